// Civil dates and Julian days.
#pragma once

#include <cstdint>

namespace tithi {

using int16 = std::int16_t;

// A civil date and time of day, as 16-bit signed integers.
struct CivilDate {
  int16 day;     // 1..31
  int16 month;   // 1..12
  int16 year;    // for example 1800..2100
  int16 hour;    // 0..24 (24 only within half a second before midnight)
  int16 minute;  // 0..59
  int16 second;  // 0..59
};

// Julian day of a civil date: `year`, `month` (1..12) and `day` of the month with its
// fraction (0.5 = noon); a whole `day` gives 0 h, a Julian day ending in .5. Julian calendar
// up to 4 October 1582, Gregorian from 15 October 1582 on. Classical pocket-calculator
// algorithm (months 1 and 2 counted as months 13 and 14 of the year before); arguments are
// not checked.
// Reference: Meeus, Astronomical Formulae for Calculators, Julian day (the
//  pocket-calculator algorithm); also Duffett-Smith, Practical Astronomy with your
//  Calculator.
double JulianDay(int16 year, int16 month, double day);

// Civil date and time of day for Julian day `jd`, the inverse of JulianDay. The time of day
// is rounded to the nearest second (halves to even) without carrying into the date, so an
// instant less than half a second before midnight gives hour 24 of the ending day.
// Reference: Meeus, Astronomical Formulae for Calculators, calendar date from the Julian
//  day; also Duffett-Smith, Practical Astronomy with your Calculator.
CivilDate CalendarDate(double jd);

// Decimal year of the civil date of `jd`, in single precision:
// year + (month - 1) / 12 + (day - 1) / 365.25; the time of day is not used.
float DecimalYear(double jd);

}  // namespace tithi
