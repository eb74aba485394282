// The intercalary-month table file (TITHI.PUR): 112 records of 4-byte IEEE single
// precision, least significant byte first.
#pragma once

#include <string>

#include "calendar/gaurabda.h"

namespace tithi {

// Reads the table from `path`: 4-byte IEEE single records, least significant byte first.
// The file is only ever opened for reading; a missing file or records past its end read as
// 0.0.
IntercalaryTable ReadIntercalaryTable(const std::string& path);

// Writes `table` to `path` in the same format; false when the file cannot be written.
bool WriteIntercalaryTable(const std::string& path, const IntercalaryTable& table);

}  // namespace tithi
