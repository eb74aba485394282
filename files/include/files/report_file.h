// Writing the report file safely: an unnamed file in the target's folder (or, where the
// file system cannot make one, a named temporary file beside the target), synced, then
// named and renamed over the target, so that neither a failed calculation nor a killed
// process leaves a partial report or a stray file behind.
#pragma once

#include <signal.h>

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
  // Creates an unnamed file in the folder `folder` ("." for the current one) for writing
  // (mode 0666 less the umask): it vanishes with its descriptor unless Link names it.
  // -EOPNOTSUPP (or -EISDIR, -EINVAL) where the file system or kernel cannot; so by
  // default, which makes the writer use a named temporary file.
  virtual int CreateUnnamed(const std::string& folder);
  // Gives the unnamed file `fd` the name `path`; -EEXIST when the name is taken.
  virtual int Link(int fd, const std::string& path);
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

// A report file being written. Open creates an unnamed file in the target's folder; where
// that cannot be done it falls back to a named temporary file beside the target. Commit
// names the file with a temporary name and renames it over the target. Destroying it
// uncommitted leaves nothing behind and the target as it was.
//
// A process killed in any way while the file is unnamed leaves nothing behind. While a
// named temporary file exists (the fallback, and the instant between naming and renaming),
// the end signals SIGINT, SIGTERM and SIGHUP are held back; one that arrives meanwhile
// makes Commit remove the temporary file and return Interrupted, and is delivered when the
// hold ends (at the end of Commit or Abandon).
class AtomicReportFile {
 public:
  explicit AtomicReportFile(FileOps& ops = PosixFileOps()) : ops_(ops) {}
  ~AtomicReportFile();
  AtomicReportFile(const AtomicReportFile&) = delete;
  AtomicReportFile& operator=(const AtomicReportFile&) = delete;

  // Creates the file for `target`; nullopt or the fault.
  std::optional<Fault> Open(const std::string& target);
  // Writes `bytes` to the file, syncs it, names it and renames it over the target, and
  // closes it; nullopt or the fault (then no temporary file is left and the target is
  // untouched; Interrupted when an end signal arrived before the rename).
  std::optional<Fault> Commit(std::string_view bytes);
  // Drops the file, if any, without touching the target.
  void Abandon();
  // Whether the open file is unnamed (false when none is open, or for the fallback).
  bool Unnamed() const { return fd_ >= 0 && unnamed_; }
  // Path of the named temporary file while one exists ("" otherwise).
  const std::string& TemporaryPath() const { return temporary_; }

 private:
  // Blocks the end signals, keeping the mask they replace; idempotent.
  void HoldEndSignals();
  // Restores the mask HoldEndSignals replaced; a signal held meanwhile is delivered here.
  void ReleaseEndSignals();
  // Whether an end signal is pending while held.
  bool EndSignalPending() const;
  // Writes `bytes` to the open file and syncs it: 0 or the errno value of the fault.
  int WriteAndSync(std::string_view bytes);
  // Creates a named temporary file beside the target: ".NAME.xxxxxxxx.tmp" (`fd` >= 0, or
  // -errno). `link` names the unnamed file `fd` instead of creating one.
  int CreateTemporary(int fd, bool link);

  FileOps& ops_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool unnamed_ = false;
  bool held_ = false;
  sigset_t savedMask_{};  // the signal mask replaced while held
};

}  // namespace tithi
