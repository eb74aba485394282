// Safe replacement of the report file.
#include "files/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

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
};

// Folder part of `path` with its final "/" ("" for a name in the current folder).
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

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

std::optional<Fault> AtomicReportFile::Open(const std::string& target) {
  Abandon();
  if (target.empty() || target.back() == '/') return Fault::BadFileName;
  target_ = target;
  const std::string folder = FolderOf(target);
  const std::string name = target.substr(folder.size());
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    const std::string candidate = folder + "." + name + suffix + ".tmp";
    const int fd = ops_.CreateExclusive(candidate);
    if (fd >= 0) {
      fd_ = fd;
      temporary_ = candidate;
      return std::nullopt;
    }
    if (fd != -EEXIST) return FileFault(-fd, Fault::CannotCreate);
  }
  return Fault::FileExists;
}

std::optional<Fault> AtomicReportFile::Commit(std::string_view bytes) {
  if (fd_ < 0) return Fault::BadFileName;
  int fault = 0;
  while (!bytes.empty()) {
    const long n = ops_.Write(fd_, bytes.data(), bytes.size());
    if (n == -EINTR) continue;
    if (n < 0) {
      fault = static_cast<int>(-n);
      break;
    }
    if (n == 0) {
      fault = ENOSPC;  // no progress: the device takes no more
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (fault == 0) {
    if (const int rc = ops_.Sync(fd_); rc < 0 && rc != -EINVAL) fault = -rc;
  }
  const int closed = ops_.Close(fd_);
  fd_ = -1;
  if (fault == 0 && closed < 0) fault = -closed;
  if (fault == 0) {
    if (const int rc = ops_.Rename(temporary_, target_); rc < 0) fault = -rc;
  }
  if (fault != 0) {
    ops_.Remove(temporary_);
    temporary_.clear();
    return FileFault(fault, Fault::WriteFailed);
  }
  temporary_.clear();
  return std::nullopt;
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
}

}  // namespace tithi
