// Writing the report file safely: an unnamed file in the target's folder (or, where the
// file system cannot make one, a named temporary file beside the target), synced, then
// named and renamed over the target, so that neither a failed calculation nor a killed
// process leaves a partial report; a temporary file that a killed run left behind is
// removed by a later run that writes the same target.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/end_signals.h"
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

  // What Inspect tells of a file.
  struct Facts {
    bool regular = false;       // a regular file (a symbolic link is not followed)
    bool ownedBySelf = false;   // owned by the process's user
    unsigned permissions = 0;   // permission bits, 0..0777
    long long ageSeconds = 0;   // seconds since its last change of contents (mtime)
  };
  // The facts of the file at `path`, not following a symbolic link: 0, or -errno (-ENOENT
  // when nothing is there). By default the real file system's.
  virtual int Inspect(const std::string& path, Facts& facts);
  // Sets the permission bits (0..0777) of the open file `fd`. By default the real fchmod.
  virtual int SetPermissions(int fd, unsigned permissions);
  // The names in folder `folder` ("." for the current one), at most `cap` of them, into
  // `names` (replaced). By default the real folder's.
  virtual int ListFolder(const std::string& folder, std::size_t cap,
                         std::vector<std::string>& names);
  // Takes an exclusive lock on the open file `fd` without waiting (flock), which the system
  // drops when the process ends in any way: 0 or -errno. By default the real flock.
  virtual int Lock(int fd);
  // Whether a process holds the lock of the file at `path` (a symbolic link is not
  // followed): 1 held, 0 free, or -errno when it cannot be told (no locks on the file
  // system, no read permission). By default the real file system's.
  virtual int LockHeld(const std::string& path);
};

// The real file system.
FileOps& PosixFileOps();

// The fault of a file operation from its errno value: PathNotFound, PermissionDenied,
// DiskFull, BadFileName, ...; `otherwise` for an errno value without a fault of its own.
// The map of writing in data/errno_fault.h.
Fault FileFault(int errnoValue, Fault otherwise);

// The words of `fault` in writing the report `path`, for the batch mode's message: "PATH:
// FAULT", and for a folder standing at the report's name (PathFileAccessError, which only
// EISDIR gives in writing) "PATH: is a folder, not a file; the report cannot take its place".
std::string ReportFileFaultText(const std::string& path, Fault fault);

// When a temporary file of the report's name pattern counts as left behind by a killed run,
// so that a run writing the same target removes it: a regular file of the process's user
// that no process holds locked (a live run locks its file before it has a name and keeps the
// lock until after the rename) and unchanged for StaleTemporarySeconds (which covers the
// instant between creating and locking a named temporary file); where the file system
// cannot tell a lock, unchanged for StaleUnlockableSeconds (a live run changes its file last
// when it writes it, a second or so before renaming it).
inline constexpr long long StaleTemporarySeconds = 10;
inline constexpr long long StaleUnlockableSeconds = 300;

// Whether `entry` (a name in the target's folder) is the name pattern of a temporary file
// for the report named `targetName` (its last path component): "." NAME "." 8 hex digits
// ".tmp", or for a name whose temporary would not fit a file name, "." PREFIX "~" 16 hex
// digits "." 8 hex digits ".tmp" with PREFIX the first 32 bytes or less of the name (cut
// at a character boundary) and the 16 digits the FNV-1a hash of the whole name: at most 63
// bytes, so that every name is written on a file system that takes names of 63 bytes.
bool IsTemporaryNameOf(std::string_view entry, std::string_view targetName);

// A report file being written. Open creates an unnamed file in the target's folder; where
// that cannot be done it falls back to a named temporary file beside the target. Commit
// writes and syncs the file, gives it the permission bits of the report it replaces, names
// it with a temporary name, renames it over the target and only then closes it; it then
// removes temporary files of the target's name pattern in the folder that a killed run left
// behind (see StaleTemporarySeconds). The file is locked from its creation to its close.
// Destroying it uncommitted leaves nothing behind and the target as it was. A symbolic
// link at the target is replaced by the report (the file it named stays as it was).
//
// A process killed in any way while the file is unnamed leaves nothing behind. While a
// named temporary file exists (the fallback, from Open to the rename, and the two system
// calls between naming and renaming), the end signals SIGINT, SIGTERM and SIGHUP are held
// back; one that arrives meanwhile makes Commit remove the temporary file and return
// Interrupted, and is delivered when the hold ends (at the end of Commit or Abandon). Open
// it only when the bytes are ready, so that the fallback's named file lives only while
// they are written.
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
  // Writes `bytes` to the open file and syncs it: 0 or the errno value of the fault.
  int WriteAndSync(std::string_view bytes);
  // Gives the open file the permission bits of the regular file at the target, if one is
  // there: 0 or the errno value of the fault.
  int KeepPermissions();
  // Creates a named temporary file beside the target (`fd` >= 0, or -errno), named as
  // IsTemporaryNameOf describes. `link` names the unnamed file `fd` instead of creating one.
  int CreateTemporary(int fd, bool link);
  // Removes the temporary files of the target that killed runs left in its folder.
  void RemoveStaleTemporaries();

  FileOps& ops_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool unnamed_ = false;
  EndSignalHold hold_;  // the end signals, held while a named temporary file exists
};

}  // namespace tithi
