// Local date-and-time text and the small padding helpers.
#include <cmath>
#include <cstdio>

#include "calendar/calendar.h"

namespace tithi {

std::string LocalTimeText(double jd, double timeZone, const WeekdayTable& weekdays) {
  const double jl = jd - DeltaT(jd) / 24 - timeZone / 24;  // local civil instant
  const CivilDate date = CalendarDate(jl);
  // Julian day of the local midnight that begins the civil day, then the weekday 0..6.
  double midnight = std::trunc(jl) + 0.5;
  if (jl < midnight) midnight -= 1;
  const double x = midnight + 1.5;
  const int weekday = static_cast<int>(x - std::trunc(x / 7) * 7);  // 0 = Sunday
  // The year as the last four characters of its number text (leading blank).
  const std::string year = NumberText(date.year);
  const std::string year4 = year.size() > 4 ? year.substr(year.size() - 4) : year;
  char text[32];
  std::snprintf(text, sizeof text, "%2d.%s.%4s %c%c %2d:%s", date.day,
                ZeroPad("0", date.month, 2).c_str(), year4.c_str(), weekdays[weekday][0],
                weekdays[weekday][1], date.hour, ZeroPad("0", date.minute, 2).c_str());
  return std::string(text, 19);
}

std::string ZeroPad(const std::string& fill, int16 value, int16 width) {
  const char c = fill.empty() ? ' ' : fill[0];
  const std::string padded = std::string(6, c) + std::to_string(value);
  if (width >= static_cast<int16>(padded.size()) || width < 0) return padded;
  return padded.substr(padded.size() - width);
}

}  // namespace tithi
