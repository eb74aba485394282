// Safe replacement of the report file.
#include "files/report_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#include "data/descriptor.h"
#include "data/errno_fault.h"

namespace tithi {

namespace {

class PosixOps : public FileOps {
 public:
  int CreateExclusive(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 ? fd : -errno;
  }
  long Write(int fd, const char* data, std::size_t size) override {
    const ssize_t n = ::write(fd, data, size);
    return n >= 0 ? static_cast<long>(n) : -errno;
  }
  int Sync(int fd) override { return ::fsync(fd) == 0 ? 0 : -errno; }
  int Close(int fd) override { return ::close(fd) == 0 ? 0 : -errno; }
  int Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -errno;
  }
  int Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : -errno; }
  int CreateUnnamed(const std::string& folder) override {
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    return fd >= 0 ? fd : -errno;
#else
    (void)folder;
    return -EOPNOTSUPP;
#endif
  }
  int Link(int fd, const std::string& path) override {
    // Through /proc, which needs no privilege; AT_EMPTY_PATH where /proc is not mounted.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int viaProc = errno;
    if (viaProc != ENOENT) return -viaProc;
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0 ? 0 : -errno;
  }
};

// Whether `error` (errno) of CreateUnnamed says that unnamed files cannot be made there,
// rather than that the folder cannot be written.
bool UnnamedUnsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Attempts at a free temporary name, and at a write interrupted by a signal.
constexpr int NameAttempts = 100;
constexpr int InterruptedWriteRetries = 1000;
// Names of the target's folder looked at for left-behind temporary files (a cap on the
// loop; a folder with more names is cleaned in part).
constexpr std::size_t FolderNameCap = 100000;

// The longest file name (bytes) of the common file systems (ext4, XFS, Btrfs, tmpfs).
constexpr std::size_t NameMaxBytes = 255;
// Bytes of the target's name kept in the short temporary name.
constexpr std::size_t ShortPrefixBytes = 32;
// The random part of a temporary name: "." and 8 hex digits; then the end ".tmp".
constexpr std::size_t RandomPartBytes = 9;
constexpr std::string_view TemporaryEnd = ".tmp";

// Folder part of `path` with its final "/" ("" for a name in the current folder).
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The 64-bit FNV-1a hash of `bytes`.
// Reference: Fowler, Noll, Vo, "The FNV Non-Cryptographic Hash Algorithm", IETF draft
// draft-eastlake-fnv, section 2 (offset basis 14695981039346656037, prime 2^40 + 2^8 + 0xb3).
std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The stems of the temporary names of the report named `name`: [0] "." NAME, used when its
// temporary name fits NameMaxBytes; [1] "." PREFIX "~" HASH, of at most 50 bytes, used
// otherwise and where the file system takes shorter names than the common ones.
std::array<std::string, 2> TemporaryStems(std::string_view name) {
  std::size_t prefix = std::min(name.size(), ShortPrefixBytes);
  // Back to the start of a UTF-8 character, so that the prefix is whole characters.
  while (prefix > 0 && prefix < name.size() &&
         (static_cast<unsigned char>(name[prefix]) & 0xC0) == 0x80)
    --prefix;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a64(name)));
  return {"." + std::string(name), "." + std::string(name.substr(0, prefix)) + "~" + hash};
}

// Whether `text` is 8 lowercase hex digits.
bool IsRandomPart(std::string_view text) {
  if (text.size() != 8) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

int FileOps::CreateUnnamed(const std::string&) {
  return -EOPNOTSUPP;
}

int FileOps::Link(int, const std::string&) {
  return -EOPNOTSUPP;
}

int FileOps::Inspect(const std::string& path, Facts& facts) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return -errno;
  facts.regular = S_ISREG(status.st_mode);
  facts.ownedBySelf = status.st_uid == ::geteuid();
  facts.permissions = static_cast<unsigned>(status.st_mode) & 0777u;
  facts.ageSeconds = static_cast<long long>(std::time(nullptr)) -
                     static_cast<long long>(status.st_mtim.tv_sec);
  return 0;
}

int FileOps::SetPermissions(int fd, unsigned permissions) {
  return ::fchmod(fd, static_cast<mode_t>(permissions & 0777u)) == 0 ? 0 : -errno;
}

int FileOps::ListFolder(const std::string& folder, std::size_t cap,
                        std::vector<std::string>& names) {
  names.clear();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return -errno;
  while (names.size() < cap) {
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return 0;
}

int FileOps::Lock(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : -errno;
}

int FileOps::LockHeld(const std::string& path) {
  const Descriptor file(
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) return -errno;
  if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) return 0;  // dropped with the descriptor
  return errno == EWOULDBLOCK ? 1 : -errno;
}

FileOps& PosixFileOps() {
  static PosixOps ops;
  return ops;
}

Fault FileFault(int e, Fault otherwise) {
  return ErrnoFault(e, FileUse::Writing, otherwise);
}

std::string ReportFileFaultText(const std::string& path, Fault fault) {
  if (fault == Fault::PathFileAccessError)
    return path + ": is a folder, not a file; the report cannot take its place";
  return path + ": " + std::string(FaultText(fault));
}

bool IsTemporaryNameOf(std::string_view entry, std::string_view targetName) {
  if (entry.size() < RandomPartBytes + TemporaryEnd.size() || !entry.ends_with(TemporaryEnd))
    return false;
  const std::size_t randomAt = entry.size() - TemporaryEnd.size() - RandomPartBytes;
  if (entry[randomAt] != '.' || !IsRandomPart(entry.substr(randomAt + 1, 8))) return false;
  const std::string_view stem = entry.substr(0, randomAt);
  for (const std::string& own : TemporaryStems(targetName))
    if (stem == own) return true;
  return false;
}

AtomicReportFile::~AtomicReportFile() {
  Abandon();
}

int AtomicReportFile::CreateTemporary(int fd, bool link) {
  const std::string folder = FolderOf(target_);
  const std::string name = target_.substr(folder.size());
  const std::array<std::string, 2> stems = TemporaryStems(name);
  std::random_device seed;
  std::mt19937 random(seed());
  int rc = -EEXIST;
  for (std::size_t s = 0; s < stems.size(); ++s) {
    // The whole name only when its temporary name fits; a file system of shorter names
    // answers ENAMETOOLONG, and the short stem follows.
    if (s == 0 && stems[0].size() + RandomPartBytes + TemporaryEnd.size() > NameMaxBytes)
      continue;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
      const std::string candidate = folder + stems[s] + suffix + std::string(TemporaryEnd);
      rc = link ? ops_.Link(fd, candidate) : ops_.CreateExclusive(candidate);
      if (rc >= 0) {
        temporary_ = candidate;
        // Locked at once, so that a run cleaning the folder leaves it alone; without locks
        // (ENOLCK) the age alone protects it.
        if (!link) ops_.Lock(rc);
        return link ? fd : rc;
      }
      if (rc != -EEXIST) break;
    }
    if (rc != -ENAMETOOLONG) return rc;
  }
  return rc;
}

std::optional<Fault> AtomicReportFile::Open(const std::string& target) {
  Abandon();
  if (target.empty() || target.back() == '/') return Fault::BadFileName;
  target_ = target;
  const std::string folder = FolderOf(target);
  const int unnamed = ops_.CreateUnnamed(folder.empty() ? "." : folder);
  if (unnamed >= 0) {
    fd_ = unnamed;
    unnamed_ = true;
    ops_.Lock(fd_);  // before it has a name, so that it is never named and unlocked
    return std::nullopt;
  }
  if (!UnnamedUnsupported(-unnamed)) return FileFault(-unnamed, Fault::CannotCreate);
  // The fallback: a named temporary file, with the end signals held while it exists.
  hold_.Hold();
  const int fd = CreateTemporary(-1, false);
  if (fd < 0) {
    hold_.Release();
    return fd == -EEXIST ? Fault::FileExists : FileFault(-fd, Fault::CannotCreate);
  }
  fd_ = fd;
  unnamed_ = false;
  return std::nullopt;
}

int AtomicReportFile::WriteAndSync(std::string_view bytes) {
  for (int interrupted = 0; !bytes.empty();) {
    const long n = ops_.Write(fd_, bytes.data(), bytes.size());
    if (n == -EINTR && ++interrupted < InterruptedWriteRetries) continue;
    if (n < 0) return static_cast<int>(-n);
    if (n == 0) return ENOSPC;  // no progress: the device takes no more
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (const int rc = ops_.Sync(fd_); rc < 0 && rc != -EINVAL) return -rc;
  return 0;
}

int AtomicReportFile::KeepPermissions() {
  FileOps::Facts old;
  // No regular file there (none, a folder, a symbolic link): the new file keeps the mode
  // it was created with, 0666 less the umask.
  if (ops_.Inspect(target_, old) != 0 || !old.regular) return 0;
  const int rc = ops_.SetPermissions(fd_, old.permissions);
  return rc < 0 ? -rc : 0;
}

std::optional<Fault> AtomicReportFile::Commit(std::string_view bytes) {
  if (fd_ < 0) return Fault::BadFileName;
  int fault = WriteAndSync(bytes);
  if (fault == 0) fault = KeepPermissions();
  // From here a name may exist: the end signals wait until it is the target's or gone. One
  // that came while a named temporary existed abandons the report; one that comes from now
  // on waits for the rename. Only SIGKILL between the link and the rename, two system
  // calls, can leave the temporary name behind (a later run removes it).
  hold_.Hold();
  const bool interrupted = fault == 0 && hold_.Pending();
  if (fault == 0 && !interrupted && unnamed_ && CreateTemporary(fd_, true) < 0) {
    // The unnamed file cannot be named here (no /proc, and no privilege to link a
    // descriptor): the bytes go to a named temporary file instead.
    ops_.Close(fd_);
    unnamed_ = false;
    fd_ = CreateTemporary(-1, false);
    fault = fd_ < 0 ? -fd_ : WriteAndSync(bytes);
    if (fault == 0) fault = KeepPermissions();
  }
  bool renamed = false;
  if (fault == 0 && !interrupted) {
    if (const int rc = ops_.Rename(temporary_, target_); rc < 0)
      fault = -rc;
    else
      renamed = true;
  }
  // Closed after the rename: the bytes were synced before it, so a fault of the close can
  // change nothing of the report now in place.
  if (fd_ >= 0) {
    const int closed = ops_.Close(fd_);
    if (!renamed && fault == 0 && closed < 0) fault = -closed;
  }
  fd_ = -1;
  std::optional<Fault> result;
  if (interrupted) result = Fault::Interrupted;
  if (fault != 0) result = FileFault(fault, Fault::WriteFailed);
  if (result && !temporary_.empty()) ops_.Remove(temporary_);
  temporary_.clear();
  hold_.Release();
  if (renamed) RemoveStaleTemporaries();
  return result;
}

void AtomicReportFile::RemoveStaleTemporaries() {
  const std::string folder = FolderOf(target_);
  const std::string name = target_.substr(folder.size());
  std::vector<std::string> names;
  if (ops_.ListFolder(folder.empty() ? "." : folder, FolderNameCap, names) != 0) return;
  for (const std::string& entry : names) {
    if (!IsTemporaryNameOf(entry, name)) continue;
    FileOps::Facts facts;
    const std::string path = folder + entry;
    if (ops_.Inspect(path, facts) != 0 || !facts.regular || !facts.ownedBySelf) continue;
    if (facts.ageSeconds < StaleTemporarySeconds) continue;
    const int held = ops_.LockHeld(path);
    if (held == 0 || (held < 0 && facts.ageSeconds >= StaleUnlockableSeconds)) ops_.Remove(path);
  }
}

void AtomicReportFile::Abandon() {
  if (fd_ >= 0) {
    ops_.Close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ops_.Remove(temporary_);
    temporary_.clear();
  }
  hold_.Release();
}

}  // namespace tithi
