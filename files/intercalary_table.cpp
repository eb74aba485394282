// Reading, checking and writing the intercalary-month table file.
#include "files/intercalary_table.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "files/regular_file.h"
#include "files/report_file.h"

namespace tithi {

// Decodes whole 4-byte records only: a cut-off last record is ignored, and records the bytes do
// not reach stay 0 from `table{}`. A caller that must notice a short file compares the size first,
// as ReadIntercalaryTable does.
IntercalaryTable DecodeIntercalaryTable(std::string_view bytes) {
  IntercalaryTable table{};
  for (std::size_t r = 0; r < table.size() && r * 4 + 4 <= bytes.size(); ++r) {
    const auto byte = [&](std::size_t i) {
      return std::uint32_t{static_cast<unsigned char>(bytes[r * 4 + i])};
    };
    // Lowest byte first whatever the host's order: 00 00 28 41 gives 0x41280000, which is 10.5.
    // The unsigned cast above keeps a byte from 0x80 up from sign-extending over the higher ones.
    const std::uint32_t bits = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    table[r] = std::bit_cast<float>(bits);
  }
  return table;
}

std::optional<TableRecordFault> CheckIntercalaryTable(const IntercalaryTable& table) {
  for (std::size_t r = 0; r < table.size(); ++r) {
    const float v = table[r];
    const int record = static_cast<int>(r) + 1;
    // Tested first because a NaN would pass both comparisons of the range check.
    if (!std::isfinite(v)) return TableRecordFault{Fault::RecordNotFinite, record, v};
    if (v < FirstTableLunation || v > LastTableLunation)
      return TableRecordFault{Fault::RecordOutOfRange, record, v};
    // The exact comparison is sound since a half is exact in binary; floor makes it hold below
    // zero too: -3.5 - (-4) = 0.5.
    if (v - std::floor(v) != 0.5f) return TableRecordFault{Fault::RecordNotHalfLunation, record, v};
    if (r > 0 && !(v > table[r - 1])) return TableRecordFault{Fault::RecordNotAscending, record, v};
    if (r > 0 && v - table[r - 1] < MinTableGapLunations)
      return TableRecordFault{Fault::RecordTooClose, record, v};
  }
  return std::nullopt;
}

IntercalaryTableRead ReadIntercalaryTable(const std::string& path) {
  IntercalaryTableRead read;
  std::string bytes;
  if (const std::optional<Fault> fault = ReadRegularFile(path, IntercalaryTableBytes, bytes)) {
    read.fault = fault;
    return read;
  }
  // The read stops at the table's size, so bytes beyond it go unnoticed and only a shorter file is
  // refused.
  if (bytes.size() < IntercalaryTableBytes) {
    read.fault = Fault::InputPastEndOfFile;
    return read;
  }
  const IntercalaryTable table = DecodeIntercalaryTable(bytes);
  if (const std::optional<TableRecordFault> bad = CheckIntercalaryTable(table)) {
    read.fault = bad->fault;
    read.record = bad->record;
    read.value = bad->value;
    return read;
  }
  read.table = table;
  return read;
}

std::string TableFaultMessage(const std::string& path, const IntercalaryTableRead& read) {
  if (!read.fault) return path + ": no fault";
  // Record numbers start at 1, so 0 marks a fault of the file as a whole, with no record or value
  // to print.
  if (read.record == 0) return path + ": " + std::string(FaultText(*read.fault));
  char record[64];
  std::snprintf(record, sizeof record, ": record %d (%g): ", read.record,
                static_cast<double>(read.value));
  return path + record + std::string(FaultText(*read.fault));
}

std::optional<Fault> WriteIntercalaryTable(const std::string& path, const IntercalaryTable& table) {
  unsigned char bytes[IntercalaryTableBytes];
  for (std::size_t r = 0; r < table.size(); ++r) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(table[r]);
    for (int b = 0; b < 4; ++b)
      bytes[r * 4 + static_cast<std::size_t>(b)] = static_cast<unsigned char>(bits >> (8 * b));
  }
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return FileFault(errno, Fault::CannotCreate);
  std::optional<Fault> fault;
  if (std::fwrite(bytes, 1, sizeof bytes, file) != sizeof bytes || std::fflush(file) != 0)
    fault = FileFault(errno, Fault::WriteFailed);
  // Cleared so that a failed close does not report an errno left by an earlier call. The file is
  // closed even after a failed write, whose fault is then kept.
  errno = 0;
  if (std::fclose(file) != 0 && !fault) fault = FileFault(errno, Fault::WriteFailed);
  return fault;
}

}  // namespace tithi
