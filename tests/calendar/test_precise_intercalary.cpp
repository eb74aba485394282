// The intercalary-month table computed live from the precise ephemeris, against the
// published record (tests/data/adhika.csv and kshaya.csv): the ten intercalary months of
// 2001-2026, the lost months of 1822-23, 1963-64 and 1982-83, and the Gaurabda years.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calendar/gaurabda.h"
#include "calendar/julian_day.h"
#include "calendar/precise_intercalary.h"
#include "calendar/precise_time.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/precise.h"
#include "support/published_calendar.h"

namespace tithi {
namespace {

using testing::Day;
using testing::DayOf;
using testing::FirstDayInIndia;

PreciseEphemeris& Ephemeris() {
  static PreciseEphemeris e;
  return e;
}

const PreciseIntercalaryRecords& Computed() {
  static const PreciseIntercalaryRecords r = ComputePreciseIntercalaryRecords(Ephemeris());
  return r;
}

const IntercalaryTable& Table() {
  static const IntercalaryTable t = [] {
    IntercalaryTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = Computed().records[i];
    return table;
  }();
  return t;
}

// Universal Time of the precise phase k.
double PhaseUt(double k) {
  const double jd = Ephemeris().NewMoon(k).value();
  return jd - PreciseDeltaTHours(jd) / 24.0;
}

Day IntercalaryMonthStart(float entry) {
  return FirstDayInIndia(PhaseUt(entry + 0.5));
}

// Lunation (whole + 0.5) of the precise full moon falling on `day` in UT.
float FullMoonOn(Day day) {
  const double jd = JulianDay(static_cast<int16>(day.year), static_cast<int16>(day.month), day.day);
  const double estimate = std::floor((jd - 2415020.75933) / 29.53058868);
  for (double k = estimate - 2.5; k <= estimate + 2.5; k += 1.0)
    if (DayOf(PhaseUt(k)) == day) return static_cast<float>(k);
  ADD_FAILURE() << "no full moon on " << day.year << "-" << day.month << "-" << day.day;
  return 0;
}

int SunSign(double k) {
  return PreciseSunSignAtNewMoon(Ephemeris(), static_cast<float>(k)).value();
}

TEST(PreciseIntercalary, TableFunctionGivesTheRecords) {
  EXPECT_EQ(PreciseIntercalaryTable(Ephemeris()), Table());
  EXPECT_EQ(PreciseIntercalaryTable(), Table());  // uncached: the same records
}

TEST(PreciseIntercalary, HoldsAscendingHalfLunationsFromMarch1799Into2102) {
  const IntercalaryTable& table = Table();
  ASSERT_EQ(Computed().records.size(), static_cast<std::size_t>(IntercalaryRecords));
  for (int r = 0; r < IntercalaryRecords; ++r) {
    EXPECT_EQ(table[r] - std::floor(table[r]), 0.5f) << "record " << r + 1;
    if (r > 0) {
      EXPECT_GE(table[r] - table[r - 1], 28.0f) << "record " << r + 1;
      EXPECT_LE(table[r] - table[r - 1], 36.0f) << "record " << r + 1;
    }
  }
  EXPECT_GE(table.front(), GaurabdaFirstLunation);
  EXPECT_EQ(IntercalaryMonthStart(table.back()).year, 2102);
}

TEST(PreciseIntercalary, MatchesThePublishedIntercalaryMonthsOf2000To2027) {
  std::vector<Day> listed;
  for (const float entry : Table()) {
    const Day start = IntercalaryMonthStart(entry);
    if (start >= Day{2000, 1, 1} && start <= Day{2027, 12, 31}) listed.push_back(start);
  }
  EXPECT_EQ(listed, testing::PublishedIntercalaryMonths2000To2027);
}

// Exactly the three published lost months between 1799 and 2102 (the next is in 2124).
TEST(PreciseIntercalary, FindsThePublishedLostMonths) {
  const std::vector<float>& lost = Computed().lost;
  ASSERT_EQ(lost.size(), 3u);
  const int years[] = {1822, 1963, 1982};  // the lunar year 1822-23, 1963-64, 1982-83
  for (int i = 0; i < 3; ++i) {
    const Day start = FirstDayInIndia(PhaseUt(lost[i]));
    EXPECT_TRUE(start.year == years[i] || start.year == years[i] + 1) << start.year;
    // Its new moons see the Sun two signs apart.
    EXPECT_EQ((SunSign(lost[i] + 1) - SunSign(lost[i]) + 12) % 12, 2);
  }
  EXPECT_EQ(Computed().skipped.size(), 3u);
}

TEST(PreciseIntercalary, ListsOnlyTheIntercalaryMonthBeforeEachLostMonth) {
  for (const testing::LostMonthCase& c : testing::PublishedLostMonths) {
    SCOPED_TRACE(c.what);
    std::vector<float> inRange;
    for (const float entry : Table()) {
      const int year = IntercalaryMonthStart(entry).year;
      if (year == c.year || year == c.year + 1) inRange.push_back(entry);
    }
    ASSERT_EQ(inRange.size(), 1u);
    const double first = inRange.front() + 0.5;
    EXPECT_EQ(IntercalaryMonthStart(inRange.front()).year, c.year);
    EXPECT_EQ(SunSign(first), c.listedSign);
    EXPECT_EQ(SunSign(first + 1), c.listedSign);
    const std::vector<float>& skipped = Computed().skipped;
    const bool partnerSkipped = std::any_of(skipped.begin(), skipped.end(), [&](float k) {
      return k > first && k < first + 13 && SunSign(k) == SunSign(k + 1);
    });
    EXPECT_TRUE(partnerSkipped);
  }
}

TEST(PreciseIntercalary, EveryListedMonthHasNoSankranti) {
  for (const float entry : Table()) {
    const double first = entry + 0.5;
    const double a = Ephemeris().NewMoon(first).value(), b = Ephemeris().NewMoon(first + 1).value();
    const Sankranti s = Ephemeris().NextSankranti(a).sankranti;
    EXPECT_GT(s.jd, b) << "record " << entry;
  }
}

TEST(PreciseIntercalary, NamesMonthsAsPrinted) {
  for (const testing::GaurabdaNewYear& c : testing::PublishedGaurabdaNewYears) {
    SCOPED_TRACE(c.year);
    const float lunation = FullMoonOn(c.fullMoon);
    const IntercalaryScan scan = ScanIntercalaryTable(Table(), lunation);
    const GaurabdaMonth month = GaurabdaNumbers(scan.Lunation, scan.IntercalaryCount);
    EXPECT_EQ(month.GaurabdaMonthNo, 1);
    EXPECT_EQ(month.GaurabdaYear, c.year);
    const IntercalaryScan before = ScanIntercalaryTable(Table(), lunation - 1.0f);
    const GaurabdaMonth previous = GaurabdaNumbers(before.Lunation, before.IntercalaryCount);
    EXPECT_EQ(previous.GaurabdaMonthNo, 12);
    EXPECT_EQ(previous.GaurabdaYear, c.year - 1);
  }
}

// Month 1 opens at Gaura Purnima, in the lunar month in which the Sun enters Mina.
TEST(PreciseIntercalary, EveryGaurabdaYearBeginsAtTheFullMoonOfPhalguna) {
  int years = 0;
  for (float lunation = GaurabdaFirstLunation; lunation <= Table().back(); lunation += 1.0f) {
    const IntercalaryScan scan = ScanIntercalaryTable(Table(), lunation);
    if (scan.lowered) continue;
    if (GaurabdaNumbers(scan.Lunation, scan.IntercalaryCount).GaurabdaMonthNo != 1) continue;
    const double sidereal =
        Ephemeris().SiderealSun(Ephemeris().NewMoon(lunation).value()).longitude;
    EXPECT_GT(sidereal, 310.0) << "lunation " << lunation;
    EXPECT_LT(sidereal, 350.0) << "lunation " << lunation;
    ++years;
  }
  EXPECT_GE(years, 300);
}

// The screening changes nothing: the same records as the precise sign at every new moon,
// and both estimates stay far inside their margins (tolerance: a fifth of each margin).
TEST(PreciseIntercalary, ScreeningChangesNothing) {
  PreciseEphemeris e;
  const PreciseIntercalaryRecords exact = ComputePreciseIntercalaryRecords(e, false);
  EXPECT_EQ(exact.records, Computed().records);
  EXPECT_EQ(exact.lost, Computed().lost);
  EXPECT_EQ(exact.skipped, Computed().skipped);
  // The coarse estimate settles most months, the classical one most of the rest.
  EXPECT_LT(Computed().classicalEstimates, 400);
  EXPECT_LT(Computed().preciseNewMoons, 30);
  double worstClassical = 0, worstCoarse = 0;
  const auto error = [](double estimate, double precise) {
    return std::fabs(std::remainder(estimate - precise, 360.0));
  };
  for (float k = GaurabdaFirstLunation + 0.5f; k < Table().back() + 2; k += 1.0f) {
    const double jd = NewMoon(k);
    const double ayanamsa =
        PreciseEphemeris::MeanAyanamsa(jd) + Nutation((jd - 2415020.0) / 36525.0) / 3600.0;
    const double precise = e.SiderealSun(e.NewMoon(k).value()).longitude;
    worstClassical = std::max(worstClassical, error(SunLongitude(jd).value() - ayanamsa, precise));
    worstCoarse = std::max(worstCoarse, error(CoarseSiderealSun(jd), precise));
  }
  std::printf(
      "worst estimate error: classical %.4f deg, coarse %.4f deg (%d classical, %d "
      "precise of the new moons)\n",
      worstClassical, worstCoarse, Computed().classicalEstimates, Computed().preciseNewMoons);
  RecordProperty("worst_estimate_error_deg", std::to_string(worstClassical));
  RecordProperty("worst_coarse_estimate_error_deg", std::to_string(worstCoarse));
  EXPECT_LT(worstClassical, ScreeningMargin / 5);
  EXPECT_LT(worstCoarse, CoarseScreeningMargin / 5);
}

}  // namespace
}  // namespace tithi
