// A file descriptor closed with its owner.
#include "data/descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace tithi {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

int Descriptor::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int Descriptor::Reset(int fd) {
  int rc = 0;
  // close(2) is not retried on EINTR: on Linux the descriptor is gone either way.
  if (fd_ >= 0 && ::close(fd_) != 0) rc = -errno;
  fd_ = fd;
  return rc;
}

}  // namespace tithi
