// Writing the report file safely: a temporary file beside the target, synced, then renamed
// over it, so that a failed calculation never leaves a partial report.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/fault.h"

namespace tithi {

// The file operations used for the report; tests inject faults through them. Each returns
// 0 (or a byte count, or a descriptor) on success and -errno on failure.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // Creates a new file at `path` for writing (mode 0666 less the umask); fails if it exists.
  virtual int CreateExclusive(const std::string& path) = 0;
  virtual long Write(int fd, const char* data, std::size_t size) = 0;
  virtual int Sync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
};

// The real file system.
FileOps& PosixFileOps();

// The fault of a file operation from its errno value: PathNotFound, PermissionDenied,
// DiskFull, BadFileName, ...; `otherwise` for an errno value without a fault of its own.
Fault FileFault(int errnoValue, Fault otherwise);

// A report file being written: created as a temporary file in the target's folder,
// committed by renaming it over the target. Destroying it uncommitted removes the
// temporary file and leaves the target as it was.
class AtomicReportFile {
 public:
  explicit AtomicReportFile(FileOps& ops = PosixFileOps()) : ops_(ops) {}
  ~AtomicReportFile();
  AtomicReportFile(const AtomicReportFile&) = delete;
  AtomicReportFile& operator=(const AtomicReportFile&) = delete;

  // Creates the temporary file for `target`; nullopt or the fault.
  std::optional<Fault> Open(const std::string& target);
  // Writes `bytes` to the temporary file, syncs and closes it and renames it over the
  // target; nullopt or the fault (then the temporary file is gone, the target untouched).
  std::optional<Fault> Commit(std::string_view bytes);
  // Removes the temporary file, if any, without touching the target.
  void Abandon();
  // Path of the temporary file while one exists ("" otherwise).
  const std::string& TemporaryPath() const { return temporary_; }

 private:
  FileOps& ops_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
};

}  // namespace tithi
