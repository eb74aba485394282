// Decimal year, Delta T and ayanamsa from the built-in tables.
#include <cmath>

#include "calendar/calendar.h"
#include "ephemeris/constants.h"

namespace tithi {

float DecimalYear(double jd) {
  const CivilDate date = CalendarDate(jd);
  // Every operand is single precision: the year, the month's twelfths, the day's fraction.
  return static_cast<float>(date.year) + static_cast<float>(date.month - 1) / 12.0f +
         static_cast<float>(date.day - 1) / 365.25f;
}

double DeltaT(double jd) {
  const float y = DecimalYear(jd);
  const double T = CenturiesSince1900(jd);
  if (y < 1700) {
    // Polynomial in minutes with single-precision coefficients, evaluated in double.
    constexpr float c0 = 0.41f, c1 = 1.2053f, c2 = 0.4992f;
    return (c0 + c1 * T + c2 * T * T) / 60;
  }
  if (y <= 2000) {
    // Interpolation in single precision (table, decimal year and fraction are single);
    // the hours are then formed in single precision too, like the constant after 2000.
    const int i = static_cast<int>(std::trunc((y - DeltaTFirstYear) / DeltaTStepYears));  // 0..60
    const float f = y - static_cast<float>(DeltaTFirstYear + DeltaTStepYears * i);       // 0 <= f < 5
    const float lo = DeltaTTable[i];
    const float hi = DeltaTTable[i + 1];  // i + 1 <= 60 + 1, within the 62 entries
    const float seconds = lo + (hi - lo) * f / static_cast<float>(DeltaTStepYears);
    return seconds / 3600.0f;
  }
  constexpr float kAfter2000 = 61.0f / 3600.0f;  // 61 s in hours, single precision
  return kAfter2000;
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
  ayanamsa = AyanamsaTable[i] + (AyanamsaTable[i + 1] - AyanamsaTable[i]) * f / AyanamsaStepYears;
}

}  // namespace tithi
