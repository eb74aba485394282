// Julian day and civil date conversions.
#include <cmath>

#include "calendar/julian_day.h"

namespace tithi {

double JulianDay(int16 year, int16 month, double day) {
  // January and February count as months 13 and 14 of the year before.
  int y = year;   // year or year - 1
  int m = month;  // 3..14
  if (month <= 2) {
    y = year - 1;
    m = month + 12;
  }
  // Gregorian correction from 15 October 1582 on.
  double b = 0;
  const bool gregorian =
      year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  if (gregorian) {
    const double a = std::trunc(y / 100.0);  // centuries, 15..21 in range
    b = 2 - a + std::trunc(a / 4);           // -13..-10 in range
  }
  return std::trunc(365.25 * y) + std::trunc(30.6001 * (m + 1)) + day + 1720994.5 + b;
}

CivilDate CalendarDate(double jd) {
  const double j = jd + 0.5;
  const double z = std::trunc(j);  // Julian day number of the civil day
  const double f = j - z;          // fraction of the civil day, 0 <= f < 1
  double a = z;
  if (z >= 2299161) {
    const double alpha = std::trunc((z - 1867216.25) / 36524.25);  // Gregorian centuries
    a = z + 1 + alpha - std::trunc(alpha / 4);
  }
  const double b = a + 1524;
  const double c = std::trunc((b - 122.1) / 365.25);  // year count from -4716
  const double d = std::trunc(365.25 * c);            // days to the start of that year
  const double e = std::trunc((b - d) / 30.6001);     // month count 4..15
  const double dd = b - d - std::trunc(30.6001 * e) + f;
  CivilDate out{};
  out.day = static_cast<int16>(std::trunc(dd));               // 1..31
  out.month = static_cast<int16>(e < 13.5 ? e - 1 : e - 13);  // 1..12
  out.year = static_cast<int16>(out.month > 2.5 ? c - 4716 : c - 4715);
  const double hours = (dd - out.day) * 24;
  // Seconds of the day, rounded halves to even; 0..86400 (86400 within half a second of
  // midnight, shown as hour 24).
  const std::int32_t s = static_cast<std::int32_t>(std::nearbyint(hours * 3600));
  out.hour = static_cast<int16>(s / 3600);
  out.minute = static_cast<int16>(s % 3600 / 60);
  out.second = static_cast<int16>(s % 60);
  return out;
}

}  // namespace tithi
