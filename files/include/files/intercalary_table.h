// The intercalary-month table file (TITHI.PUR): 112 records of 4-byte IEEE single
// precision, least significant byte first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calendar/gaurabda.h"
#include "data/fault.h"

namespace tithi {

// Size of the table file in bytes: 112 records of 4 bytes. Bytes after them are ignored.
inline constexpr std::size_t IntercalaryTableBytes = 4 * IntercalaryRecords;

// The lunations a record may hold. The lowest is the full moon of March 1799 at which the
// Gaurabda month count starts: a record below it would make a month count negative. The
// highest is the farthest full moon a calculation can reach: the opening full moon of the
// last start date (31.12.2099, lunation 2473.5) plus 99 months of at most 2 lunations each.
inline constexpr float FirstTableLunation = GaurabdaFirstLunation;
inline constexpr float LastTableLunation = 2671.5f;

// The least distance, in lunations, between two records. An intercalary month comes when
// the lunar months have gained a whole month on the Sun's signs: 32.5 lunations apart on
// average, and never fewer than 29 in the generated table (build/TITHI.PUR, 1799-2102) or in
// the published record (tests/data/adhika.csv, 1999-2026: 29 to 36). 20 lies safely below
// every real pair and far above the one lunation of a table of consecutive records, which
// would split every month and print each fortnight twice.
inline constexpr float MinTableGapLunations = 20.0f;

// The records of the table file's bytes, without any check: record r from bytes 4r..4r+3;
// records past the end of `bytes` are 0.0.
IntercalaryTable DecodeIntercalaryTable(std::string_view bytes);

// The first record that makes `table` unusable, if any: every record must be finite,
// above the one before it by MinTableGapLunations or more, a whole number + 0.5, and within
// FirstTableLunation .. LastTableLunation.
struct TableRecordFault {
  Fault fault;     // RecordNotFinite, RecordNotAscending, RecordTooClose, RecordNotHalfLunation,
                   // RecordOutOfRange
  int record = 0;  // 1..112
  float value = 0;
};
std::optional<TableRecordFault> CheckIntercalaryTable(const IntercalaryTable& table);

// A table read from its file.
struct IntercalaryTableRead {
  // The records; all 0.0 unless the read succeeded. A missing file (fault FileNotFound)
  // leaves them 0.0, the table the program has always used without its file, with a
  // warning; after any other fault the table must not be used.
  IntercalaryTable table{};
  std::optional<Fault> fault;  // nullopt: a whole, valid table
  int record = 0;              // for a record fault: the first bad record, 1..112
  float value = 0;             // and its value
};

// Reads and checks the table at `path`. Only a regular file is read (no FIFO or device),
// and only its first IntercalaryTableBytes bytes. Faults: FileNotFound, PermissionDenied,
// NotRegularFile, DeviceIoError, InputPastEndOfFile (fewer than 448 bytes), or the record
// faults of CheckIntercalaryTable. The file is only ever opened for reading.
IntercalaryTableRead ReadIntercalaryTable(const std::string& path);

// The message for a failed read of the table file `path`: "PATH: FAULT", with the record
// for a record fault ("TITHI.PUR: record 7 (nan): not a finite number").
std::string TableFaultMessage(const std::string& path, const IntercalaryTableRead& read);

// Writes `table` to `path` in the same format (created or truncated); nullopt when written,
// else the fault of the errno value as FileFault maps it (PathNotFound, PermissionDenied,
// DiskFull, ...; CannotCreate or WriteFailed for other values).
std::optional<Fault> WriteIntercalaryTable(const std::string& path, const IntercalaryTable& table);

}  // namespace tithi
