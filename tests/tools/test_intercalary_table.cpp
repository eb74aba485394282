// The built TITHI.PUR against the published calendar: intercalary months, lost months and
// the Gaurabda month names that the table produces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "calendar/gaurabda.h"
#include "calendar/julian_day.h"
#include "calendar/time_scales.h"
#include "data/tables.h"
#include "ephemeris/ephemeris.h"
#include "files/intercalary_table.h"
#include "support/published_calendar.h"

namespace tithi {
namespace {

// The table the build wrote next to the programs.
const std::string TablePath = std::string(TITHI_BINARY_DIR) + "/TITHI.PUR";

// Reads the built table once.
const IntercalaryTable& BuiltTable() {
  static const IntercalaryTable table = ReadIntercalaryTable(TablePath).table;
  return table;
}

using testing::Day;
using testing::DayOf;
using testing::FirstDayInIndia;

// Universal Time of phase `k` (NewMoon lunation number) as a Julian day.
double PhaseUt(double k) {
  const double jd = NewMoon(k);
  return jd - DeltaT(jd) / 24.0;
}

// Start of the intercalary month held in the month that opens at full moon `entry`.
Day IntercalaryMonthStart(float entry) {
  return FirstDayInIndia(PhaseUt(entry + 0.5));
}

// The Sun's sidereal sign (0 Mesa .. 11 Mina) at phase `k`; `ayanamsa` is Ayanamsa's
// in/out value.
int SunSign(double k, double& ayanamsa) {
  const double jd = NewMoon(k);
  Ayanamsa(jd, ayanamsa);
  double sidereal = SunLongitude(jd).value() - ayanamsa;
  sidereal -= 360.0 * std::trunc(sidereal / 360.0);
  if (sidereal < 0) sidereal += 360.0;
  return static_cast<int>(sidereal / 30.0);
}

// Lunation (whole + 0.5) of the full moon falling on `day` in UT.
float FullMoonOn(Day day) {
  const double jd = JulianDay(static_cast<int16>(day.year), static_cast<int16>(day.month), day.day);
  const double estimate = std::floor((jd - 2415020.75933) / 29.53058868);
  for (double k = estimate - 2.5; k <= estimate + 2.5; k += 1.0)
    if (DayOf(PhaseUt(k)) == day) return static_cast<float>(k);
  ADD_FAILURE() << "no full moon on " << day.year << "-" << day.month << "-" << day.day;
  return 0;
}

// Gaurabda month of the month opening at full moon `lunation`, as the month step names it.
GaurabdaMonth MonthAt(float lunation) {
  const IntercalaryScan scan = ScanIntercalaryTable(BuiltTable(), lunation);
  return GaurabdaNumbers(scan.Lunation, scan.IntercalaryCount);
}

TEST(IntercalaryTable, HoldsAscendingHalfLunationsFromMarch1799Into2102) {
  ASSERT_TRUE(std::filesystem::exists(TablePath));
  EXPECT_EQ(std::filesystem::file_size(TablePath), 4u * IntercalaryRecords);
  const IntercalaryTable& table = BuiltTable();
  for (int r = 0; r < IntercalaryRecords; ++r) {
    EXPECT_EQ(table[r] - std::floor(table[r]), 0.5f) << "record " << r + 1;
    if (r > 0) {
      EXPECT_GT(table[r], table[r - 1]) << "record " << r + 1;
    }
  }
  EXPECT_GE(table.front(), -1246.5f);
  EXPECT_EQ(IntercalaryMonthStart(table.back()).year, 2102);
  // Intercalary months come every 28 to 36 lunations (about 2.3 to 2.9 years).
  for (int r = 1; r < IntercalaryRecords; ++r) {
    EXPECT_GE(table[r] - table[r - 1], 28.0f) << "record " << r + 1;
    EXPECT_LE(table[r] - table[r - 1], 36.0f) << "record " << r + 1;
  }
}

TEST(IntercalaryTable, MatchesThePublishedIntercalaryMonthsOf2000To2027) {
  std::vector<Day> listed;
  for (const float entry : BuiltTable()) {
    const Day start = IntercalaryMonthStart(entry);
    if (start >= Day{2000, 1, 1} && start <= Day{2027, 12, 31}) listed.push_back(start);
  }
  EXPECT_EQ(listed, testing::PublishedIntercalaryMonths2000To2027);
}

// The year around a lost month: which intercalary month the table lists and the Sun's sign
// during it, for the three lost months from 1799 to 2102.
TEST(IntercalaryTable, ListsOnlyTheIntercalaryMonthBeforeEachLostMonth) {
  const IntercalaryTable& table = BuiltTable();
  for (const testing::LostMonthCase& c : testing::PublishedLostMonths) {
    SCOPED_TRACE(c.what);
    // Exactly one listed intercalary month in the year and the next.
    std::vector<float> inRange;
    for (const float entry : table) {
      const int year = IntercalaryMonthStart(entry).year;
      if (year == c.year || year == c.year + 1) inRange.push_back(entry);
    }
    ASSERT_EQ(inRange.size(), 1u);
    const float entry = inRange.front();
    EXPECT_EQ(IntercalaryMonthStart(entry).year, c.year);
    double ayanamsa = AyanamsaTable.front();
    const double first = entry + 0.5;  // the intercalary month's opening new moon
    EXPECT_EQ(SunSign(first, ayanamsa), c.listedSign);
    EXPECT_EQ(SunSign(first + 1, ayanamsa), c.listedSign);
    // A lost month (two sign entries) follows within six months, and after it a month
    // without a sign entry that the table leaves out.
    double lost = 0;
    for (double k = first + 1; k < first + 7 && lost == 0; k += 1)
      if ((SunSign(k + 1, ayanamsa) - SunSign(k, ayanamsa) + 12) % 12 == 2) lost = k;
    ASSERT_NE(lost, 0) << "no lost month after the intercalary month";
    double partner = 0;
    for (double k = lost + 1; k < lost + 7 && partner == 0; k += 1)
      if (SunSign(k + 1, ayanamsa) == SunSign(k, ayanamsa)) partner = k;
    ASSERT_NE(partner, 0) << "no month without a sign entry after the lost month";
    EXPECT_EQ(std::count(table.begin(), table.end(), static_cast<float>(partner - 0.5)), 0);
  }
}

TEST(IntercalaryTable, EveryListedMonthHasNoSignEntry) {
  double ayanamsa = AyanamsaTable.front();
  for (const float entry : BuiltTable()) {
    const double first = entry + 0.5;
    EXPECT_EQ(SunSign(first, ayanamsa), SunSign(first + 1, ayanamsa)) << "record " << entry;
  }
}

TEST(IntercalaryTable, NamesMonthsAsPrinted) {
  for (const testing::GaurabdaNewYear& c : testing::PublishedGaurabdaNewYears) {
    SCOPED_TRACE(c.year);
    const float lunation = FullMoonOn(c.fullMoon);
    const GaurabdaMonth month = MonthAt(lunation);
    EXPECT_EQ(month.GaurabdaMonthNo, 1);
    EXPECT_EQ(month.GaurabdaYear, c.year);
    std::string heading = HeadingText("Visnu", month.GaurabdaYear);
    heading.erase(0, heading.find_first_not_of(' '));
    heading.erase(heading.find_last_not_of(' ') + 1);
    EXPECT_EQ(heading, "Visnu, Gaurabda " + std::to_string(c.year));
    // The month before is Govinda, the last month of the year before.
    const GaurabdaMonth before = MonthAt(lunation - 1.0f);
    EXPECT_EQ(before.GaurabdaMonthNo, 12);
    EXPECT_EQ(before.GaurabdaYear, c.year - 1);
  }
}

TEST(IntercalaryTable, EveryGaurabdaYearBeginsAtTheFullMoonOfPhalguna) {
  // Month 1 opens at Gaura Purnima, the full moon in the middle of the lunar month in which
  // the Sun enters Mina (sidereal 330 degrees): the Sun then stands within about half a
  // month's motion of 330 degrees. A missing or extra record would move every later year's
  // start by a month, about 30 degrees.
  const IntercalaryTable& table = BuiltTable();
  double ayanamsa = AyanamsaTable.front();
  int years = 0;
  for (float lunation = GaurabdaFirstLunation; lunation <= table.back(); lunation += 1.0f) {
    const IntercalaryScan scan = ScanIntercalaryTable(table, lunation);
    if (scan.lowered) continue;  // the second lunation of a split month opens no month
    if (GaurabdaNumbers(scan.Lunation, scan.IntercalaryCount).GaurabdaMonthNo != 1) continue;
    const double jd = NewMoon(lunation);
    Ayanamsa(jd, ayanamsa);
    double sidereal = SunLongitude(jd).value() - ayanamsa;
    if (sidereal < 0) sidereal += 360.0;
    EXPECT_GT(sidereal, 310.0) << "lunation " << lunation;
    EXPECT_LT(sidereal, 350.0) << "lunation " << lunation;
    ++years;
  }
  EXPECT_GE(years, 300);  // 1799 to 2102
}

}  // namespace
}  // namespace tithi
