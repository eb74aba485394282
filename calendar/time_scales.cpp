// Decimal year, Delta T and ayanamsa from the built-in tables.
#include <cmath>

#include "calendar/julian_day.h"
#include "calendar/time_scales.h"
#include "data/tables.h"
#include "ephemeris/constants.h"

namespace tithi {

float DecimalYear(double jd) {
  const CivilDate date = CalendarDate(jd);
  // The decimal year is a single-precision quantity; the expression that forms it is
  // evaluated in double precision like every intermediate not called single, and rounded
  // to single once.
  return static_cast<float>(date.year + (date.month - 1) / 12.0 + (date.day - 1) / 365.25);
}

double DeltaT(double jd) {
  const float y = DecimalYear(jd);
  const double T = CenturiesSince1900(jd);
  if (y < 1700) {
    // Polynomial in minutes; the three coefficients are single precision, the rest double.
    constexpr float c0 = 0.41f, c1 = 1.2053f, c2 = 0.4992f;
    return (static_cast<double>(c0) + static_cast<double>(c1) * T +
            static_cast<double>(c2) * (T * T)) /
           60;
  }
  if (y <= 2000) {
    // The table's values and the decimal year are single precision; the interpolation and
    // the conversion to hours are double, as every intermediate not called single.
    const int i = static_cast<int>(std::trunc((y - DeltaTFirstYear) / DeltaTStepYears));  // 0..60
    // Years past entry i, 0..5: single minus single.
    const double f =
        static_cast<double>(y - static_cast<float>(DeltaTFirstYear + DeltaTStepYears * i));
    const auto n = static_cast<std::size_t>(i);  // 0..60
    const double lo = static_cast<double>(DeltaTTable[n]);
    // n + 1 <= 61, the last of the 62 entries
    const double hi = static_cast<double>(DeltaTTable[n + 1]);
    const double seconds = lo + (hi - lo) * f / DeltaTStepYears;
    return seconds / 3600;
  }
  constexpr float kAfter2000 = 61.0f / 3600.0f;  // 61 s in hours, a single-precision constant
  return static_cast<double>(kAfter2000);
}

void Ayanamsa(double jd, double& ayanamsa) {
  const float y = DecimalYear(jd);
  constexpr int kLastYear = AyanamsaFirstYear + AyanamsaStepYears * (AyanamsaTable.size() - 1);
  if (y < AyanamsaFirstYear || y > kLastYear) return;  // outside the table: keep the value
  const int i = static_cast<int>(std::trunc((y - AyanamsaFirstYear) / AyanamsaStepYears));  // 0..31
  if (i + 1 >= static_cast<int>(AyanamsaTable.size())) {
    // 1 January 2100 exactly: the last entry, with nothing beyond it to read.
    ayanamsa = AyanamsaTable.back();
    return;
  }
  const float f = y - static_cast<float>(AyanamsaFirstYear + AyanamsaStepYears * i);  // 0 <= f < 10
  const auto n = static_cast<std::size_t>(i);  // 0..30 here
  ayanamsa = AyanamsaTable[n] +
             (AyanamsaTable[n + 1] - AyanamsaTable[n]) * static_cast<double>(f) / AyanamsaStepYears;
}

}  // namespace tithi
