// What only the intercalary-month computation from the precise ephemeris has: its table
// function, the lost months it finds and the months it skips after them, and its screening.
// Its table against the published calendar, beside the classical one, is tested in
// tests/tools/test_intercalary_table.cpp.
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
#include "support/precise_table.h"
#include "support/published_calendar.h"

namespace tithi {
namespace {

using testing::Day;
using testing::DayOf;
using testing::FirstDayInIndia;

using testing::precise::Computed;
using testing::precise::Ephemeris;
using testing::precise::PhaseUt;
using testing::precise::Table;

// A table entry is the full moon that opens the calendar month. Adding 0.5 moves to the next new
// moon, where the lunar month without a sankranti starts.
Day IntercalaryMonthStart(float entry) {
  return FirstDayInIndia(PhaseUt(entry + 0.5));
}

int SunSign(double k) {
  return PreciseSunSignAtNewMoon(Ephemeris(), static_cast<float>(k)).value();
}

TEST(PreciseIntercalary, TableFunctionGivesTheRecords) {
  EXPECT_EQ(PreciseIntercalaryTable(Ephemeris()), Table());
  EXPECT_EQ(PreciseIntercalaryTable(), Table());  // uncached: the same records
}

// Exactly the three published lost months between 1799 and 2102 (the next is in 2124).
TEST(PreciseIntercalary, FindsThePublishedLostMonths) {
  const std::vector<float>& lost = Computed().lost;
  ASSERT_EQ(lost.size(), 3u);
  const int years[] = {1822, 1963, 1982};  // the lunar year 1822-23, 1963-64, 1982-83
  for (int i = 0; i < 3; ++i) {
    // Lost months are stored as the new moon that opens them, so unlike table entries they take no
    // added 0.5.
    const Day start = FirstDayInIndia(PhaseUt(lost[i]));
    // A lunar year runs over two civil years, so the month may start in either.
    EXPECT_TRUE(start.year == years[i] || start.year == years[i] + 1) << start.year;
    // Its new moons see the Sun two signs apart.
    EXPECT_EQ((SunSign(lost[i] + 1) - SunSign(lost[i]) + 12) % 12, 2);
  }
  EXPECT_EQ(Computed().skipped.size(), 3u);
}

// After each lost month the month without a sankranti that the table leaves out is among
// the months the computation skipped, within a year of the intercalary month before it.
TEST(PreciseIntercalary, SkipsThePartnerOfEachLostMonth) {
  for (const testing::LostMonthCase& c : testing::PublishedLostMonths) {
    SCOPED_TRACE(c.what);
    std::vector<float> inRange;
    for (const float entry : Table()) {
      const int year = IntercalaryMonthStart(entry).year;
      if (year == c.year || year == c.year + 1) inRange.push_back(entry);
    }
    ASSERT_EQ(inRange.size(), 1u);
    const double first = inRange.front() + 0.5;
    const std::vector<float>& skipped = Computed().skipped;
    const bool partnerSkipped = std::any_of(skipped.begin(), skipped.end(), [&](float k) {
      return k > first && k < first + 13 && SunSign(k) == SunSign(k + 1);
    });
    EXPECT_TRUE(partnerSkipped);
  }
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
