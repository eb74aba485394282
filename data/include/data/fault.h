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
  // Any data file, and the intercalary table's records.
  NotRegularFile,         // a folder, FIFO, device or socket given as a data file
  RecordNotFinite,        // a table record is NaN or an infinity
  RecordNotAscending,     // a table record is not above the record before it
  RecordNotHalfLunation,  // a table record is not a whole number + 0.5
  RecordOutOfRange,       // a table record lies outside the lunations the calendar reaches
  RecordTooClose,         // a table record lies closer to the one before it than any two
                          // intercalary months can (MinTableGapLunations)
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
  Interrupted,          // a signal asked the program to end before the report was in place
  // The named time zone.
  UnknownTimeZone,             // no zone of that name in the system's time-zone database
  TimeZoneDatabaseUnreadable,  // the database's folder, or the system's zone file, unreadable
  MalformedZoneFile,           // bytes that are no zone file (TZif, RFC 8536) tithi reads
  // The calculation.
  NotConverged,  // an iterative step passed its iteration cap
  // The day calendar.
  TimelineOutOfOrder,  // days or tithi/naksatra spans not ascending, or tithis out of sequence
  // The observance files.
  ObservanceSyntax,           // not a TOML document
  ObservanceUnknownKey,       // a key the table does not have
  ObservanceWrongType,        // a value of the wrong type (a string for an integer, ...)
  ObservanceUnknownMonth,     // a month name that is not the calendar's
  ObservanceOutOfRange,       // a number outside its range (a tithi outside 1..30, ...)
  ObservanceUnknownValue,     // a value that is none of its key's choices
  ObservanceMissingKey,       // a key the observance needs is not given
  ObservanceConflictingKeys,  // keys that exclude each other (two anchors of the day, ...)
  ObservanceBadId,            // an id not of lower case letters, digits and "-"
  ObservanceDuplicateId,      // an id given twice in one file
  ObservanceUnknownAfter,     // `after` names no observance of the table
  ObservanceAfterCycle,       // `after` leads back to the observance itself
  ObservanceFileTooLarge,     // an observance file beyond the size read
};

// The message of `fault`, as the program prints it.
constexpr std::string_view FaultText(Fault fault) {
  switch (fault) {
    case Fault::FileNotFound:
      return "File not found";
    case Fault::InputPastEndOfFile:
      return "Input past end of file";
    case Fault::NotRegularFile:
      return "not a regular file";
    case Fault::RecordNotFinite:
      return "not a finite number";
    case Fault::RecordNotAscending:
      return "not above the record before it";
    case Fault::RecordNotHalfLunation:
      return "not a whole number + 0.5";
    case Fault::RecordOutOfRange:
      return "outside the range -1246.5 to 2671.5";
    case Fault::RecordTooClose:
      return "closer than 20 lunations to the record before it";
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
    case Fault::Interrupted:
      return "Interrupted";
    case Fault::UnknownTimeZone:
      return "Unknown time zone";
    case Fault::TimeZoneDatabaseUnreadable:
      return "Time-zone database unreadable";
    case Fault::MalformedZoneFile:
      return "Malformed zone file";
    case Fault::NotConverged:
      return "Calculation did not converge";
    case Fault::TimelineOutOfOrder:
      return "Day timeline out of order";
    case Fault::ObservanceSyntax:
      return "malformed TOML";
    case Fault::ObservanceUnknownKey:
      return "unknown key";
    case Fault::ObservanceWrongType:
      return "wrong type";
    case Fault::ObservanceUnknownMonth:
      return "not a month of the calendar";
    case Fault::ObservanceOutOfRange:
      return "out of range";
    case Fault::ObservanceUnknownValue:
      return "not one of the allowed values";
    case Fault::ObservanceMissingKey:
      return "missing key";
    case Fault::ObservanceConflictingKeys:
      return "keys that exclude each other";
    case Fault::ObservanceBadId:
      return "an id is lower case letters, digits and -";
    case Fault::ObservanceDuplicateId:
      return "duplicate id";
    case Fault::ObservanceUnknownAfter:
      return "names no observance";
    case Fault::ObservanceAfterCycle:
      return "makes a cycle";
    case Fault::ObservanceFileTooLarge:
      return "larger than 4 MiB";
  }
  return "Unknown fault";
}

}  // namespace tithi
