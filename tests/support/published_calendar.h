// The published record of the Gaurabda calendar that both intercalary tables (the generated
// TITHI.PUR and the one computed live by the precise method) must reproduce, and the day
// arithmetic of Indian month starts that the checks share.
// Sources: tests/data/adhika.csv and kshaya.csv (the intercalary and lost months as the
// calendars list them); the Gaurabda years at Gaura Purnima as Vaishnava calendars print them.
#pragma once

#include <compare>
#include <vector>

#include "calendar/julian_day.h"

namespace tithi::testing {

// A civil date.
struct Day {
  int year, month, day;
  bool operator==(const Day&) const = default;
  auto operator<=>(const Day&) const = default;
};

// Civil date of Julian day `jd` (a civil instant, not ephemeris time).
inline Day DayOf(double jd) {
  const CivilDate d = CalendarDate(jd);
  return {d.year, d.month, d.day};
}

// Indian calendars begin a month on the first day whose sunrise follows the new moon; with
// sunrise taken as 6:00 Indian time (UT + 5:30) that is the day of (new moon - 6 h) plus
// one. `newMoonUt` is a Julian day in Universal Time.
inline Day FirstDayInIndia(double newMoonUt) {
  return DayOf(newMoonUt + (5.5 - 6.0) / 24.0 + 1.0);
}

// First days of the ten intercalary months of 2000-2027, as published.
inline const std::vector<Day> PublishedIntercalaryMonths2000To2027 = {
    {2001, 9, 18}, {2004, 7, 18}, {2007, 5, 17}, {2010, 4, 15}, {2012, 8, 18},
    {2015, 6, 17}, {2018, 5, 16}, {2020, 9, 18}, {2023, 7, 18}, {2026, 5, 17},
};

// The year around each of the three lost months from 1799 to 2102 (the next is in 2124):
// the table lists only the intercalary month before the lost month.
struct LostMonthCase {
  int year;          // the listed intercalary month begins in this year
  int listedSign;    // the Sun's sidereal sign throughout it (0 Mesa .. 11 Mina)
  const char* what;  // as the published calendar names it
};
inline const LostMonthCase PublishedLostMonths[] = {
    {1822, 5, "an intercalary Asvina in 1822, then a lost month"},
    {1963, 6, "an intercalary Kartika in 1963, then a lost month"},
    {1982, 5, "two months Asvina in 1982, then a lost month"},
};

// Full moons that open month 1 (Visnu) of a Gaurabda year, by their UT date.
struct GaurabdaNewYear {
  Day fullMoon;  // UT date of the full moon opening month 1
  int year;      // its Gaurabda year
};
inline const GaurabdaNewYear PublishedGaurabdaNewYears[] = {
    {{2020, 3, 9}, 534},
    {{2021, 3, 28}, 535},
    {{2024, 3, 25}, 538},
};

}  // namespace tithi::testing
