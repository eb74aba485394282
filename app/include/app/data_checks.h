// What the program tells the user about its intercalary table beyond the file faults: a
// missing table, and a calculation that runs past the table's last record. Both modes show
// the same texts (the batch mode on standard error, the form on its status line).
#pragma once

#include <optional>
#include <string>

#include "calendar/gaurabda.h"
#include "events/calendar.h"

namespace tithi {

// The warning for a missing table file, which is then used as 112 zero records:
// `notFound` (the file's "File not found" text, with the folders tried) and "; month names
// will be wrong".
std::string MissingTableWarning(const std::string& notFound);

// Year (UT) in which the intercalary month of the last record of `table` begins (2102 for
// the generated table).
int LastIntercalaryYear(const IntercalaryTable& table);

// The warning for a calendar with a month that opens after the last record of `table`:
// such months are computed as ordinary months, the table saying nothing of them.
// "PATH ends in YEAR: no intercalary months checked after it" (at most 80
// characters for a short path), or nullopt when every month lies within the table.
std::optional<std::string> TableEndWarning(const std::string& path, const IntercalaryTable& table,
                                           const Calendar& calendar);

// What the warning calls the table a method computes for itself (the precise method), which
// ends where the generated file does.
inline constexpr const char* ComputedTableName = "Computed table";

}  // namespace tithi
