// What the program tells the user about its intercalary table beyond the file faults: a
// missing table, and a calculation that runs past the table's last record. Both modes show
// the same texts (the batch mode on standard error, the form on its status line).
#pragma once

#include <string>

#include "calendar/gaurabda.h"
#include "events/lunar_calendar.h"

namespace tithi {

// The warning for a missing table file, which is then used as 112 zero records:
// `notFound` (the file's "File not found" text) and "; month names will be wrong".
std::string MissingTableWarning(const std::string& notFound);

// Whether a month of `calendar` opens after the last record of `table`: such months are
// computed as ordinary months, the table saying nothing of them.
bool RunsPastTable(const IntercalaryTable& table, const LunarCalendar& calendar);

// The warning for such a calendar: "PATH ends in YEAR: no intercalary months checked after
// it" (at most 80 characters for a short path), YEAR from LastIntercalaryYear.
std::string TableEndText(const std::string& path, const IntercalaryTable& table);

// What the warning calls the table a method computes for itself (the precise method), which
// ends where the generated file does.
inline constexpr const char* ComputedTableName = "Computed table";

}  // namespace tithi
