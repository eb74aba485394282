// Civil dates, Julian days and the time scales between ephemeris and Universal Time.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/tables.h"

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

// Delta T (ephemeris time minus Universal Time) in hours at `jd` (ephemeris time): a
// polynomial before 1700, linear interpolation in the 5-year table for 1700..2000, and a
// constant 61 s after 2000.
// Reference: Meeus, Astronomical Algorithms (1991), dynamical time and universal time (the
//  tabulated values, after Stephenson and Morrison); the parabola before 1700 from Meeus,
//  Astronomical Formulae for Calculators.
double DeltaT(double jd);

// Ayanamsa in degrees at `jd`, interpolated in the 10-year table for decimal years
// 1790..2100. `ayanamsa` is in and out: outside those years it is left as it was.
// Reference: the Lahiri (Chitrapaksha) ayanamsa of the Indian Astronomical Ephemeris
//  (Calendar Reform Committee, 1955), tabulated every 10 years.
void Ayanamsa(double jd, double& ayanamsa);

// The printed local fields of an instant, as the report's 19-character time column shows
// them ("dd.mm.yyyy ww hh:mm").
struct LocalFields {
  std::array<char, 10> date;    // "dd.mm.yyyy": day blank-padded, month zero-padded
  std::array<char, 2> weekday;  // the edition's two-character abbreviation
  std::array<char, 5> time;     // "hh:mm": hour blank-padded (0..24), minute zero-padded
};

// The local fields of instant `ut` (Universal Time, Julian day) in time zone `timeZone`
// (hours, negative East of Greenwich: local = UT - timeZone), with the edition's
// `weekdays`, Sunday first. The one place where an instant becomes printed local time.
// Reference: Meeus, Astronomical Algorithms (1991), day of the week: (JD + 1.5) mod 7, 0 =
//  Sunday.
LocalFields LocalFieldsAt(double ut, double timeZone, const WeekdayTable& weekdays);

// The 19 characters "dd.mm.yyyy ww hh:mm" of `fields` written to text[0..18].
void WriteLocalFields(const LocalFields& fields, char* text);

// Local civil date, weekday and time of instant `jd` (ephemeris time) as exactly 19
// characters "dd.mm.yyyy ww hh:mm" (day and hour blank-padded, month and minute zero-padded).
// `timeZone` is in hours, negative East of Greenwich (local = UT - timeZone); `weekdays`
// gives the edition's abbreviations, Sunday first.
// Reference: as LocalFieldsAt.
std::string LocalTimeText(double jd, double timeZone, const WeekdayTable& weekdays);
// The same 19 characters written to text[0..18].
void LocalTimeText(double jd, double timeZone, const WeekdayTable& weekdays, char* text);

// Successor of `a` in the cycle 1..n: (a mod n) + 1.
inline int16 CyclicNext(int16 a, int16 n) {
  return static_cast<int16>(a % n + 1);
}

// `a` wrapped into 1..n after a step of one up or down: ((a + n - 1) mod n) + 1.
inline int16 CyclicWrap(int16 a, int16 n) {
  return static_cast<int16>((a + n - 1) % n + 1);
}

// The last `width` characters of six copies of fill[0] followed by the decimal digits of
// `value` (with "-" when negative): ZeroPad("0", 5, 2) = "05", ZeroPad("0", 123, 2) = "23".
std::string ZeroPad(const std::string& fill, int16 value, int16 width);

// Number text of `value`: a leading blank for zero and positive values, "-" for negative
// ones, no zero before the decimal point below 1, no trailing zeros, whole numbers without a
// point; the digits are the shortest that read back as `value` (" 5.5", "-5", " .5").
std::string NumberText(double value);

// The same without the leading blank of non-negative values ("5.5", "-5", ".5").
std::string ShortNumberText(double value);

}  // namespace tithi
