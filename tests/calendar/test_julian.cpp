// Julian days and civil dates.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "calendar/julian_day.h"
#include "published_phases.h"

namespace tithi {
namespace {

using testing::GregorianJd;

// Published Julian days of civil dates (the day's fraction is the time of day), across both
// calendars: the standard epoch, the ends of the accepted years, the reform, and the
// classic textbook examples.
TEST(JulianDay, PublishedValues) {
  struct Case {
    int year, month;
    double day;
    double jd;
  };
  const Case cases[] = {
      {2000, 1, 1.5, 2451545.0},    // J2000.0
      {2000, 1, 1.0, 2451544.5},    // half a day before it
      {1800, 1, 1.0, 2378496.5},    // first day the form accepts
      {2099, 12, 31.0, 2488068.5},  // last day the form accepts
      {1900, 1, 1.0, 2415020.5},    // the epoch 1900 January 0.5 is half a day before
      {1999, 1, 1.0, 2451179.5},   {1987, 1, 27.0, 2446822.5},
      {1987, 6, 19.5, 2446966.0},  {1988, 1, 27.0, 2447187.5},
      {1988, 6, 19.5, 2447332.0},  {1957, 10, 4.81, 2436116.31},  // Sputnik 1
      {1600, 1, 1.0, 2305447.5},   {1600, 12, 31.0, 2305812.5},
      {1582, 10, 15.0, 2299160.5},  // first Gregorian day
      {1582, 10, 4.0, 2299159.5},   // last Julian day
      {837, 4, 10.3, 2026871.8},    // Julian calendar
      {333, 1, 27.5, 1842713.0},    // Julian calendar, January as month 13
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(JulianDay(static_cast<int16>(c.year), static_cast<int16>(c.month), c.day), c.jd,
                1e-6)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(JulianDay, JanuaryAndFebruaryCountAsMonthsOfTheYearBefore) {
  EXPECT_EQ(JulianDay(1997, 2, 28.0) + 1, JulianDay(1997, 3, 1.0));
  EXPECT_EQ(JulianDay(2000, 2, 29.0) + 1, JulianDay(2000, 3, 1.0));  // Gregorian leap year
  EXPECT_EQ(JulianDay(1900, 2, 28.0) + 1, JulianDay(1900, 3, 1.0));  // Gregorian common year
  EXPECT_EQ(JulianDay(1500, 2, 29.0) + 1, JulianDay(1500, 3, 1.0));  // Julian leap year
  EXPECT_EQ(JulianDay(1999, 12, 31.0) + 1, JulianDay(2000, 1, 1.0));
}

// The reform: 4 October 1582 (Julian) is followed by 15 October 1582 (Gregorian).
TEST(CalendarDate, AcrossTheReform) {
  const double last = JulianDay(1582, 10, 4.0);
  const double first = JulianDay(1582, 10, 15.0);
  EXPECT_EQ(first - last, 1);
  const CivilDate a = CalendarDate(last);
  EXPECT_EQ(a.day, 4);
  EXPECT_EQ(a.month, 10);
  EXPECT_EQ(a.year, 1582);
  const CivilDate b = CalendarDate(first);
  EXPECT_EQ(b.day, 15);
  EXPECT_EQ(b.month, 10);
  EXPECT_EQ(b.year, 1582);
  const CivilDate c = CalendarDate(last + 0.75);  // 18 h on 4 October
  EXPECT_EQ(c.day, 4);
  EXPECT_EQ(c.hour, 18);
}

// Every day of 1583-2200: JulianDay agrees with the standard library's Gregorian calendar,
// and CalendarDate gives the date back at 00:00:00.
TEST(CalendarDate, EveryDayAgreesWithGregorianCalendar) {
  using namespace std::chrono;
  const sys_days first{std::chrono::year{1583} / 1 / 1};
  const sys_days last{std::chrono::year{2200} / 12 / 31};
  for (sys_days d = first; d <= last; d += days{1}) {
    const year_month_day ymd{d};
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const double jd = JulianDay(static_cast<int16>(y), static_cast<int16>(m), day);
    ASSERT_EQ(jd, GregorianJd(y, m, day)) << y << "-" << m << "-" << day;
    const CivilDate c = CalendarDate(jd);
    ASSERT_EQ(c.year, y);
    ASSERT_EQ(c.month, m);
    ASSERT_EQ(c.day, day);
    ASSERT_EQ(c.hour, 0);
    ASSERT_EQ(c.minute, 0);
    ASSERT_EQ(c.second, 0);
  }
}

// The time of day, rounded to the nearest second with ties to the even second, never
// carrying into the date (hour 24 just before midnight).
TEST(CalendarDate, TimeOfDay) {
  struct Case {
    const char* what;
    double jd;
    int day, month, year, hour, minute, second;
  };
  const double midnight = 2451544.5;         // 0 h, 1 January 2000
  const double nextMidnight = midnight + 1;  // 0 h, 2 January 2000
  const Case cases[] = {
      {"noon of J2000.0", 2451545.0, 1, 1, 2000, 12, 0, 0},
      {"0.4 s before midnight", nextMidnight - 0.4 / 86400, 1, 1, 2000, 24, 0, 0},
      {"10 s before midnight", nextMidnight - 10.0 / 86400, 1, 1, 2000, 23, 59, 50},
      {"midnight", nextMidnight, 2, 1, 2000, 0, 0, 0},
      {"337.5 s: tie up to 338", midnight + 1.0 / 256, 1, 1, 2000, 0, 5, 38},
      {"1012.5 s: tie down to 1012", midnight + 3.0 / 256, 1, 1, 2000, 0, 16, 52},
      {"Sputnik 1", 2436116.31, 4, 10, 1957, 19, 26, 24},
      {"textbook, Julian calendar", 1842713.0, 27, 1, 333, 12, 0, 0},
      {"last second of 2099", 2488069.5 - 1.0 / 86400, 31, 12, 2099, 23, 59, 59},
  };
  for (const Case& c : cases) {
    const CivilDate d = CalendarDate(c.jd);
    EXPECT_EQ(d.day, c.day) << c.what;
    EXPECT_EQ(d.month, c.month) << c.what;
    EXPECT_EQ(d.year, c.year) << c.what;
    EXPECT_EQ(d.hour, c.hour) << c.what;
    EXPECT_EQ(d.minute, c.minute) << c.what;
    EXPECT_EQ(d.second, c.second) << c.what;
  }
}

}  // namespace
}  // namespace tithi
