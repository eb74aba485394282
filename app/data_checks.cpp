// Warnings about the intercalary table.
#include "app/data_checks.h"

#include "calendar/calendar.h"
#include "ephemeris/ephemeris.h"

namespace tithi {

std::string MissingTableWarning(const std::string& notFound) {
  return notFound + "; month names will be wrong";
}

int LastIntercalaryYear(const IntercalaryTable& table) {
  const double newMoon = NewMoon(table.back() + 0.5f);  // ephemeris time
  return CalendarDate(newMoon - DeltaT(newMoon) / 24.0).year;
}

std::optional<std::string> TableEndWarning(const std::string& path, const IntercalaryTable& table,
                                           const Calendar& calendar) {
  bool past = false;
  for (const Month& month : calendar.months) past = past || month.lunation > table.back();
  if (!past) return std::nullopt;
  return path + " ends in " + std::to_string(LastIntercalaryYear(table)) +
         ": no intercalary months checked after it";
}

}  // namespace tithi
