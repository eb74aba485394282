// The base of the faulty file systems of the tests.
#pragma once

#include <string>

#include "files/report_file.h"

namespace tithi::testing {

// File operations whose Sync, Close, Rename and Remove are the real file system's: the base
// of the faulty file systems, which choose how files are created and written.
class PassThroughFileOps : public FileOps {
 public:
  int Sync(int fd) override { return PosixFileOps().Sync(fd); }
  int Close(int fd) override { return PosixFileOps().Close(fd); }
  int Rename(const std::string& from, const std::string& to) override {
    return PosixFileOps().Rename(from, to);
  }
  int Remove(const std::string& path) override { return PosixFileOps().Remove(path); }
};

}  // namespace tithi::testing
