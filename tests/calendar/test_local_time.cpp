// The local date-and-time text, and the cyclic and padding helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "calendar/julian_day.h"
#include "calendar/local_time.h"
#include "calendar/number_text.h"
#include "calendar/time_scales.h"
#include "data/tables.h"
#include "published_phases.h"

namespace tithi {
namespace {

using testing::GregorianJd;

// The ephemeris-time instant whose Universal Time is `utJd`: Delta T is taken at the
// instant itself, as LocalTimeText takes it.
double EphemerisInstant(double utJd) {
  double jd = utJd;
  for (int i = 0; i < 3; ++i) jd = utJd + DeltaT(jd) / 24;
  return jd;
}

// Julian day (Universal Time) of a Julian-calendar date: 4 October 1582 is Julian day
// 2299159.5 at 0 h, and the Julian calendar counts back one day per day.
double JulianCalendarUt(int day, double hours) {
  return 2299159.5 - (4 - day) + hours / 24;
}

struct TextCase {
  const char* what;
  double utJd;      // the instant in Universal Time
  double utcOffsetHours;  // local time minus UT, hours, positive East
  const char* text;
  int weekday;  // 0 = Sunday, the weekday of the printed date
};

// Events given in Universal Time, with the texts read off a calendar.
const TextCase kTextCases[] = {
    {"12:41 local on Wednesday 5 March 1997, 5.5 h East",
     GregorianJd(1997, 3, 5, 12 + 41.5 / 60 - 5.5), 5.5, " 5.03.1997 We 12:41", 3},
    {"29 s after midnight, Saturday 1 January 2000", GregorianJd(2000, 1, 1, 29 / 3600.0), 0,
     " 1.01.2000 Sa  0:00", 6},
    {"0.3 s before midnight: hour 24 of the ending day", GregorianJd(2000, 1, 2, -0.3 / 3600), 0,
     " 1.01.2000 Sa 24:00", 6},
    {"10 s before midnight", GregorianJd(2000, 1, 2, -10 / 3600.0), 0, " 1.01.2000 Sa 23:59", 6},
    {"12:41:45 keeps minute 41", GregorianJd(2000, 1, 1, 12 + 41.75 / 60), 0, " 1.01.2000 Sa 12:41",
     6},
    {"18:00 UT, 12 h East: 06:00 the next day", GregorianJd(2000, 1, 1, 18), 12,
     " 2.01.2000 Su  6:00", 0},
    {"06:00 UT, 12 h West: 18:00 the day before, across the year", GregorianJd(2000, 1, 1, 6), -12,
     "31.12.1999 Fr 18:00", 5},
    {"18:00 UT, 12 h West: 06:00 the same day", GregorianJd(2000, 1, 1, 18), -12,
     " 1.01.2000 Sa  6:00", 6},
    {"11:59:30 UT, 12 h East: 23:59 local", GregorianJd(1999, 12, 31, 11 + 59.5 / 60), 12,
     "31.12.1999 Fr 23:59", 5},
    {"12:00:30 UT, 12 h East: past local midnight", GregorianJd(1999, 12, 31, 12 + 0.5 / 60), 12,
     " 1.01.2000 Sa  0:00", 6},
    {"leap day", GregorianJd(2000, 2, 29, 13 + 7.5 / 60), 0, "29.02.2000 Tu 13:07", 2},
    {"1 January 1900", GregorianJd(1900, 1, 1, 9.5 + 0.2 / 60), 0, " 1.01.1900 Mo  9:30", 1},
    {"1 March 1900, after the skipped leap day", GregorianJd(1900, 3, 1, 21 + 5.5 / 60), 0,
     " 1.03.1900 Th 21:05", 4},
    {"4 July 1776", GregorianJd(1776, 7, 4, 17 + 20.5 / 60), 0, " 4.07.1776 Th 17:20", 4},
    {"first day of 1800", GregorianJd(1800, 1, 1, 0.5 / 60), 0, " 1.01.1800 We  0:00", 3},
    {"last minute of 2099, 3 h East", GregorianJd(2099, 12, 31, 20 + 59.5 / 60), 3,
     "31.12.2099 Th 23:59", 4},
    {"first Gregorian day", GregorianJd(1582, 10, 15, 10 + 0.5 / 60), 0, "15.10.1582 Fr 10:00", 5},
    {"last Julian day", JulianCalendarUt(4, 10 + 0.5 / 60), 0, " 4.10.1582 Th 10:00", 4},
};

TEST(LocalTimeText, WorkedExamplesBothEditions) {
  for (const TextCase& c : kTextCases) {
    const double jd = EphemerisInstant(c.utJd);
    const std::string english = LocalTimeText(jd, c.utcOffsetHours, WeekdayNamesEnglish);
    EXPECT_EQ(english, c.text) << c.what;
    // The Russian edition differs in the two bytes of the weekday only.
    std::string russian = c.text;
    russian[11] = WeekdayNamesRussian[c.weekday][0];
    russian[12] = WeekdayNamesRussian[c.weekday][1];
    EXPECT_EQ(LocalTimeText(jd, c.utcOffsetHours, WeekdayNamesRussian), russian) << c.what;
  }
}

TEST(LocalTimeText, WeekdayTables) {
  const char* english[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  // Code page 866: Vs, Pn, Vt, Sr, Cht, Pt, Sb.
  const unsigned char russian[7][2] = {{0x82, 0xE1}, {0x8F, 0xAD}, {0x82, 0xE2}, {0x91, 0xE0},
                                       {0x97, 0xE2}, {0x8F, 0xE2}, {0x91, 0xA1}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(std::string(WeekdayNamesEnglish[i].data(), 2), english[i]) << i;
    EXPECT_EQ(static_cast<unsigned char>(WeekdayNamesRussian[i][0]), russian[i][0]) << i;
    EXPECT_EQ(static_cast<unsigned char>(WeekdayNamesRussian[i][1]), russian[i][1]) << i;
  }
}

// Over 1800-2099, at scattered times of day and time zones, the text always has 19
// characters, and its date and weekday are those of the standard library's calendar for the
// local time.
TEST(LocalTimeText, DateAndWeekdayFollowTheLocalDay) {
  using namespace std::chrono;
  const char* names[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  const double offsetsHours[] = {-12, -5.5, 0, 3, 12};
  const sys_days first{std::chrono::year{1800} / 1 / 1};
  const sys_days last{std::chrono::year{2099} / 12 / 31};
  int n = 0;
  for (sys_days d = first; d <= last; d += days{13}, ++n) {
    // Local time of day, kept away from the minute's edges.
    const double localHours = ((n * 7919) % 1440 + 0.5) / 60;
    const double utcOffsetHours = offsetsHours[n % 5];
    const year_month_day ymd{d};
    const double localJd =
        GregorianJd(static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                    static_cast<unsigned>(ymd.day()), localHours);
    const std::string text =
        LocalTimeText(EphemerisInstant(localJd - utcOffsetHours / 24), utcOffsetHours,
                      WeekdayNamesEnglish);
    ASSERT_EQ(text.size(), 19u);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%2u.%02u.%04d %s", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()),
                  names[weekday{d}.c_encoding()]);
    ASSERT_EQ(text.substr(0, 13), expected) << text;
    char clock[8];
    std::snprintf(clock, sizeof clock, "%2d:%02d", static_cast<int>(localHours),
                  static_cast<int>(localHours * 60) % 60);
    ASSERT_EQ(text.substr(13), std::string(" ") + clock) << text;
  }
}

TEST(CyclicNext, Table) {
  struct Case {
    int a, n, expected;
  };
  const Case cases[] = {{27, 27, 1}, {5, 27, 6},   {26, 27, 27}, {1, 27, 2},
                        {12, 12, 1}, {11, 12, 12}, {0, 12, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CyclicNext(static_cast<int16>(c.a), static_cast<int16>(c.n)), c.expected)
        << c.a << " of " << c.n;
  }
}

TEST(CyclicWrap, Table) {
  struct Case {
    int a, n, expected;
  };
  const Case cases[] = {{0, 5, 5}, {6, 5, 1}, {3, 5, 3}, {1, 5, 1},
                        {5, 5, 5}, {0, 2, 2}, {3, 2, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CyclicWrap(static_cast<int16>(c.a), static_cast<int16>(c.n)), c.expected)
        << c.a << " of " << c.n;
  }
}

TEST(ZeroPad, Table) {
  struct Case {
    const char* fill;
    int value, width;
    const char* expected;
  };
  const Case cases[] = {
      {"0", 5, 2, "05"},
      {"0", 12, 2, "12"},
      {"0", 123, 2, "23"},
      {"0", 0, 2, "00"},
      {"0", -5, 2, "-5"},
      {"0", -5, 3, "0-5"},
      {" ", 7, 2, " 7"},
      {"ab", 5, 3, "aa5"},
      {"0", 5, 0, ""},
      {"0", 5, 7, "0000005"},   // six fills and the digit: all of it
      {"0", 5, 10, "0000005"},  // wider than that: still the whole padded text
      {"0", 1234, 12, "0000001234"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZeroPad(c.fill, static_cast<int16>(c.value), static_cast<int16>(c.width)), c.expected)
        << "'" << c.fill << "' " << c.value << " " << c.width;
  }
}

}  // namespace
}  // namespace tithi
