// The faults that end a calculation or a file operation, and the message of each.
#pragma once

#include <string_view>

namespace tithi {

// Every fault the program reports. Functions return a `Fault` (or std::optional<Fault>, or a
// result holding one) instead of a message; FaultText gives the message shown.
enum class Fault {
  // The name file.
  FileNotFound,        // the name file cannot be opened or read
  InputPastEndOfFile,  // the name file holds fewer items than the tables need
  // The report file.
  PathNotFound,         // a folder of the path does not exist
  PermissionDenied,     // the folder or file may not be written
  DiskFull,             // no space left on the device (or the file is too large)
  BadFileName,          // the name cannot be a file name
  PathFileAccessError,  // the name is a folder
  TooManyFiles,         // no file descriptor left
  DeviceIoError,        // the device failed
  FileExists,           // no free temporary name beside the target
  CannotCreate,         // the file cannot be created for another reason
  WriteFailed,          // writing, syncing, closing or renaming failed for another reason
  // The calculation.
  NotConverged,  // an iterative step passed its iteration cap
};

// The message of `fault`, as the program prints it.
constexpr std::string_view FaultText(Fault fault) {
  switch (fault) {
    case Fault::FileNotFound:
      return "File not found";
    case Fault::InputPastEndOfFile:
      return "Input past end of file";
    case Fault::PathNotFound:
      return "Path not found";
    case Fault::PermissionDenied:
      return "Permission denied";
    case Fault::DiskFull:
      return "Disk full";
    case Fault::BadFileName:
      return "Bad file name";
    case Fault::PathFileAccessError:
      return "Path/File access error";
    case Fault::TooManyFiles:
      return "Too many files";
    case Fault::DeviceIoError:
      return "Device I/O error";
    case Fault::FileExists:
      return "File exists";
    case Fault::CannotCreate:
      return "Cannot create file";
    case Fault::WriteFailed:
      return "Write failed";
    case Fault::NotConverged:
      return "Calculation did not converge";
  }
  return "Unknown fault";
}

}  // namespace tithi
