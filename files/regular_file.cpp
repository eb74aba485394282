// Reading a data file: regular files only, at most a given number of bytes.
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/descriptor.h"
#include "data/errno_fault.h"

namespace tithi {

std::optional<Fault> ReadRegularFile(const std::string& path, std::size_t maxBytes,
                                     std::string& bytes) {
  bytes.clear();
  if (path.empty()) return Fault::FileNotFound;
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return ErrnoFault(errno, FileUse::Reading, Fault::FileNotFound);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return Fault::DeviceIoError;
  if (!S_ISREG(status.st_mode)) return Fault::NotRegularFile;
  // The size is only a hint (the file may change while it is read): the loop stops at the
  // end of the file or at `maxBytes`, whichever comes first.
  const auto size = static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0);
  bytes.reserve(size < maxBytes ? size : maxBytes);
  char buffer[16384];
  // Each pass reads at least one byte or ends the loop; the interrupted reads retried are
  // capped as well.
  for (int interrupted = 0; bytes.size() < maxBytes;) {
    const std::size_t want =
        maxBytes - bytes.size() < sizeof buffer ? maxBytes - bytes.size() : sizeof buffer;
    const ssize_t got = ::read(file.get(), buffer, want);
    if (got < 0 && (errno == EINTR || errno == EAGAIN) && ++interrupted < 100) continue;
    if (got < 0) {
      bytes.clear();
      return Fault::DeviceIoError;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return std::nullopt;
}

}  // namespace tithi
