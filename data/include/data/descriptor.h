// A file descriptor that is closed when its owner goes out of scope.
#pragma once

namespace tithi {

// Owns file descriptor `fd` (-1 for none) and closes it on destruction; moves, never copies.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives up ownership: returns the descriptor, which the caller now closes.
  int Release();
  // Closes the descriptor held (if any) and holds `fd` instead; 0, or -errno of the close.
  int Reset(int fd = -1);

 private:
  int fd_;
};

}  // namespace tithi
