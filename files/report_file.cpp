// Safe replacement of the report file.
#include "files/report_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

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

// The signals that end the program, held back while a named temporary file exists.
constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The set of EndSignals.
sigset_t EndSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : EndSignals) sigaddset(&set, s);
  return set;
}

// Whether `error` (errno) of CreateUnnamed says that unnamed files cannot be made there,
// rather than that the folder cannot be written.
bool UnnamedUnsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Attempts at a free temporary name, and at a write interrupted by a signal.
constexpr int NameAttempts = 100;
constexpr int InterruptedWriteRetries = 1000;

// Folder part of `path` with its final "/" ("" for a name in the current folder).
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

int FileOps::CreateUnnamed(const std::string&) {
  return -EOPNOTSUPP;
}

int FileOps::Link(int, const std::string&) {
  return -EOPNOTSUPP;
}

FileOps& PosixFileOps() {
  static PosixOps ops;
  return ops;
}

Fault FileFault(int e, Fault otherwise) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return Fault::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return Fault::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Fault::DiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return Fault::BadFileName;
    case EEXIST:
      return Fault::FileExists;
    case EISDIR:
      return Fault::PathFileAccessError;
    case EMFILE:
    case ENFILE:
      return Fault::TooManyFiles;
    case EIO:
      return Fault::DeviceIoError;
    default:
      return otherwise;
  }
}

AtomicReportFile::~AtomicReportFile() {
  Abandon();
}

void AtomicReportFile::HoldEndSignals() {
  if (held_) return;
  const sigset_t set = EndSignalSet();
  held_ = pthread_sigmask(SIG_BLOCK, &set, &savedMask_) == 0;
}

void AtomicReportFile::ReleaseEndSignals() {
  if (!held_) return;
  held_ = false;
  pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}

bool AtomicReportFile::EndSignalPending() const {
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) return false;
  for (const int s : EndSignals) {
    // A signal the caller held before Open is the caller's to handle.
    if (sigismember(&pending, s) == 1 && sigismember(&savedMask_, s) != 1) return true;
  }
  return false;
}

int AtomicReportFile::CreateTemporary(int fd, bool link) {
  const std::string folder = FolderOf(target_);
  const std::string name = target_.substr(folder.size());
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < NameAttempts; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    const std::string candidate = folder + "." + name + suffix + ".tmp";
    const int rc = link ? ops_.Link(fd, candidate) : ops_.CreateExclusive(candidate);
    if (rc >= 0) {
      temporary_ = candidate;
      return link ? fd : rc;
    }
    if (rc != -EEXIST) return rc;
  }
  return -EEXIST;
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
    return std::nullopt;
  }
  if (!UnnamedUnsupported(-unnamed)) return FileFault(-unnamed, Fault::CannotCreate);
  // The fallback: a named temporary file, with the end signals held while it exists.
  HoldEndSignals();
  const int fd = CreateTemporary(-1, false);
  if (fd < 0) {
    ReleaseEndSignals();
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

std::optional<Fault> AtomicReportFile::Commit(std::string_view bytes) {
  if (fd_ < 0) return Fault::BadFileName;
  int fault = WriteAndSync(bytes);
  // From here a name may exist: the end signals wait until it is the target's or gone. One
  // that came while a named temporary existed abandons the report; one that comes from now
  // on waits for the rename. Only SIGKILL between the link and the rename, a few system
  // calls, can leave the temporary name behind.
  HoldEndSignals();
  const bool interrupted = fault == 0 && EndSignalPending();
  if (fault == 0 && !interrupted && unnamed_ && CreateTemporary(fd_, true) < 0) {
    // The unnamed file cannot be named here (no /proc, and no privilege to link a
    // descriptor): the bytes go to a named temporary file instead.
    ops_.Close(fd_);
    unnamed_ = false;
    fd_ = CreateTemporary(-1, false);
    fault = fd_ < 0 ? -fd_ : WriteAndSync(bytes);
  }
  if (fd_ >= 0) {
    const int closed = ops_.Close(fd_);
    if (fault == 0 && closed < 0) fault = -closed;
  }
  fd_ = -1;
  if (fault == 0 && !interrupted) {
    if (const int rc = ops_.Rename(temporary_, target_); rc < 0) fault = -rc;
  }
  std::optional<Fault> result;
  if (interrupted) result = Fault::Interrupted;
  if (fault != 0) result = FileFault(fault, Fault::WriteFailed);
  if (result && !temporary_.empty()) ops_.Remove(temporary_);
  temporary_.clear();
  ReleaseEndSignals();
  return result;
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
  ReleaseEndSignals();
}

}  // namespace tithi
