// Both intercalary-month tables against the published calendar (tests/data/adhika.csv and
// kshaya.csv): the TITHI.PUR the build wrote with the classical ephemeris, and the table
// computed live from the precise ephemeris. Each must list the intercalary months of
// 2000-2027, only the intercalary month before each lost month of 1799-2102, months without
// a sign entry, and give the Gaurabda month names as printed. What only the precise
// computation has (its lost and skipped months, its screening) is tested in
// tests/calendar/test_precise_intercalary.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "calendar/gaurabda.h"
#include "calendar/julian_day.h"
#include "calendar/precise_intercalary.h"
#include "calendar/precise_time.h"
#include "calendar/time_scales.h"
#include "data/tables.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/precise.h"
#include "files/intercalary_table.h"
#include "support/precise_table.h"
#include "support/published_calendar.h"

namespace tithi {
namespace {

using testing::Day;
using testing::DayOf;
using testing::FirstDayInIndia;

// The table the build wrote next to the programs.
const std::string TablePath = std::string(TITHI_BINARY_DIR) + "/TITHI.PUR";

// One method's table and the ephemeris it was made with. Lunation numbers k are those of
// NewMoon (whole: new moon, + 0.5: full moon).
struct Method {
  const char* name;
  const IntercalaryTable& (*table)();
  std::size_t (*records)();          // the records the method holds (file or computation)
  double (*phaseUt)(double k);       // Universal Time of phase k, Julian day
  double (*siderealSun)(double k);   // the Sun's sidereal longitude at phase k, degrees
  bool (*noSignEntry)(float entry);  // the month opening at full moon `entry` holds none
};

// Prints a method's name in test output.
void PrintTo(const Method& m, std::ostream* out) {
  *out << m.name;
}

// The classical method: the built table, the classical new moon and the tabulated ayanamsa.
// Outside the ayanamsa table's years (1800-2100) the nearest end's value stands, as it does
// for the calculation, which keeps the last value it read.
namespace classical {

const IntercalaryTable& Table() {
  static const IntercalaryTable table = ReadIntercalaryTable(TablePath).table;
  return table;
}

std::size_t Records() {
  return std::filesystem::exists(TablePath) ? std::filesystem::file_size(TablePath) / 4 : 0;
}

double PhaseUt(double k) {
  const double jd = NewMoon(k);
  return jd - DeltaT(jd) / 24.0;
}

double SiderealSun(double k) {
  const double jd = NewMoon(k);
  double ayanamsa = jd < 2433282.5 ? AyanamsaTable.front() : AyanamsaTable.back();  // 1950
  Ayanamsa(jd, ayanamsa);
  double sidereal = SunLongitude(jd).value() - ayanamsa;
  sidereal -= 360.0 * std::floor(sidereal / 360.0);
  return sidereal;
}

// The Sun's sidereal sign (0 Mesa .. 11 Mina) at phase k.
int SunSign(double k) {
  return static_cast<int>(SiderealSun(k) / 30.0);
}

bool NoSignEntry(float entry) {
  return SunSign(entry + 0.5) == SunSign(entry + 1.5);
}

}  // namespace classical

// The precise method: the table computed from the precise ephemeris.
namespace precise {

using testing::precise::Computed;
using testing::precise::Ephemeris;
using testing::precise::PhaseUt;
using testing::precise::Table;

std::size_t Records() {
  return Computed().records.size();
}

double SiderealSun(double k) {
  return Ephemeris().SiderealSun(Ephemeris().NewMoon(k).value()).longitude;
}

// No sankranti between the month's opening new moon and the next.
bool NoSignEntry(float entry) {
  const double a = Ephemeris().NewMoon(entry + 0.5).value();
  const double b = Ephemeris().NewMoon(entry + 1.5).value();
  return Ephemeris().NextSankranti(a).sankranti.jd > b;
}

}  // namespace precise

class IntercalaryTables : public ::testing::TestWithParam<Method> {
 protected:
  const IntercalaryTable& table() const { return GetParam().table(); }

  // Start of the intercalary month held in the month that opens at full moon `entry`.
  Day IntercalaryMonthStart(float entry) const {
    return FirstDayInIndia(GetParam().phaseUt(entry + 0.5));
  }

  // The Sun's sidereal sign (0 Mesa .. 11 Mina) at phase k.
  int SunSign(double k) const { return static_cast<int>(GetParam().siderealSun(k) / 30.0); }

  // Lunation (whole + 0.5) of the full moon falling on `day` in UT.
  float FullMoonOn(Day day) const {
    const double jd =
        JulianDay(static_cast<int16>(day.year), static_cast<int16>(day.month), day.day);
    const double estimate = std::floor((jd - 2415020.75933) / 29.53058868);
    for (double k = estimate - 2.5; k <= estimate + 2.5; k += 1.0)
      if (DayOf(GetParam().phaseUt(k)) == day) return static_cast<float>(k);
    ADD_FAILURE() << "no full moon on " << day.year << "-" << day.month << "-" << day.day;
    return 0;
  }

  // Gaurabda month of the month opening at full moon `lunation`, as the month step names it.
  GaurabdaMonth MonthAt(float lunation) const {
    const IntercalaryScan scan = ScanIntercalaryTable(table(), lunation);
    return GaurabdaNumbers(scan.Lunation, scan.IntercalaryCount);
  }
};

TEST_P(IntercalaryTables, HoldAscendingHalfLunationsFromMarch1799Into2102) {
  ASSERT_EQ(GetParam().records(), static_cast<std::size_t>(IntercalaryRecords));
  const IntercalaryTable& t = table();
  for (int r = 0; r < IntercalaryRecords; ++r) {
    EXPECT_EQ(t[r] - std::floor(t[r]), 0.5f) << "record " << r + 1;
    // Intercalary months come every 28 to 36 lunations (about 2.3 to 2.9 years).
    if (r > 0) {
      EXPECT_GE(t[r] - t[r - 1], 28.0f) << "record " << r + 1;
      EXPECT_LE(t[r] - t[r - 1], 36.0f) << "record " << r + 1;
    }
  }
  EXPECT_GE(t.front(), GaurabdaFirstLunation);
  EXPECT_EQ(IntercalaryMonthStart(t.back()).year, 2102);
}

TEST_P(IntercalaryTables, MatchThePublishedIntercalaryMonthsOf2000To2027) {
  std::vector<Day> listed;
  for (const float entry : table()) {
    const Day start = IntercalaryMonthStart(entry);
    if (start >= Day{2000, 1, 1} && start <= Day{2027, 12, 31}) listed.push_back(start);
  }
  EXPECT_EQ(listed, testing::PublishedIntercalaryMonths2000To2027);
}

// The year around a lost month: which intercalary month the table lists and the Sun's sign
// during it, for the three lost months from 1799 to 2102.
TEST_P(IntercalaryTables, ListOnlyTheIntercalaryMonthBeforeEachLostMonth) {
  const IntercalaryTable& t = table();
  for (const testing::LostMonthCase& c : testing::PublishedLostMonths) {
    SCOPED_TRACE(c.what);
    // Exactly one listed intercalary month in the year and the next.
    std::vector<float> inRange;
    for (const float entry : t) {
      const int year = IntercalaryMonthStart(entry).year;
      if (year == c.year || year == c.year + 1) inRange.push_back(entry);
    }
    ASSERT_EQ(inRange.size(), 1u);
    const float entry = inRange.front();
    EXPECT_EQ(IntercalaryMonthStart(entry).year, c.year);
    const double first = entry + 0.5;  // the intercalary month's opening new moon
    EXPECT_EQ(SunSign(first), c.listedSign);
    EXPECT_EQ(SunSign(first + 1), c.listedSign);
    // A lost month (two sign entries) follows within six months, and after it a month
    // without a sign entry that the table leaves out.
    double lost = 0;
    for (double k = first + 1; k < first + 7 && lost == 0; k += 1)
      if ((SunSign(k + 1) - SunSign(k) + 12) % 12 == 2) lost = k;
    ASSERT_NE(lost, 0) << "no lost month after the intercalary month";
    double partner = 0;
    for (double k = lost + 1; k < lost + 7 && partner == 0; k += 1)
      if (SunSign(k + 1) == SunSign(k)) partner = k;
    ASSERT_NE(partner, 0) << "no month without a sign entry after the lost month";
    EXPECT_EQ(std::count(t.begin(), t.end(), static_cast<float>(partner - 0.5)), 0);
  }
}

TEST_P(IntercalaryTables, ListOnlyMonthsWithoutASignEntry) {
  for (const float entry : table())
    EXPECT_TRUE(GetParam().noSignEntry(entry)) << "record " << entry;
}

TEST_P(IntercalaryTables, NameMonthsAsPrinted) {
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

TEST_P(IntercalaryTables, BeginEveryGaurabdaYearAtTheFullMoonOfPhalguna) {
  // Month 1 opens at Gaura Purnima, the full moon in the middle of the lunar month in which
  // the Sun enters Mina (sidereal 330 degrees): the Sun then stands within about half a
  // month's motion of 330 degrees. A missing or extra record would move every later year's
  // start by a month, about 30 degrees.
  const IntercalaryTable& t = table();
  int years = 0;
  for (float lunation = GaurabdaFirstLunation; lunation <= t.back(); lunation += 1.0f) {
    const IntercalaryScan scan = ScanIntercalaryTable(t, lunation);
    if (scan.lowered) continue;  // the second lunation of a split month opens no month
    if (GaurabdaNumbers(scan.Lunation, scan.IntercalaryCount).GaurabdaMonthNo != 1) continue;
    const double sidereal = GetParam().siderealSun(lunation);
    EXPECT_GT(sidereal, 310.0) << "lunation " << lunation;
    EXPECT_LT(sidereal, 350.0) << "lunation " << lunation;
    ++years;
  }
  EXPECT_GE(years, 300);  // 1799 to 2102
}

INSTANTIATE_TEST_SUITE_P(
    Methods, IntercalaryTables,
    ::testing::Values(Method{"Classical", classical::Table, classical::Records, classical::PhaseUt,
                             classical::SiderealSun, classical::NoSignEntry},
                      Method{"Precise", precise::Table, precise::Records, precise::PhaseUt,
                             precise::SiderealSun, precise::NoSignEntry}),
    [](const ::testing::TestParamInfo<Method>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tithi
