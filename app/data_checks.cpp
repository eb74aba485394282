// Warnings about the intercalary table.
#include "app/data_checks.h"

namespace tithi {

std::string MissingTableWarning(const std::string& notFound) {
  return notFound + "; month names will be wrong";
}

// True when a month's lunation lies beyond the table's last entry, which is taken as the highest,
// so the entries must ascend. A lunation equal to it is still covered; a calendar without months
// gives false.
bool RunsPastTable(const IntercalaryTable& table, const LunarCalendar& calendar) {
  bool past = false;
  for (const Month& month : calendar.months) past = past || month.lunation > table.back();
  return past;
}

std::string TableEndText(const std::string& path, const IntercalaryTable& table) {
  return path + " ends in " + std::to_string(LastIntercalaryYear(table)) +
         ": no intercalary months checked after it";
}

}  // namespace tithi
