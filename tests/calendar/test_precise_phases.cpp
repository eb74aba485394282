// The precise new and full moons against the published phase table (1801-2100, UT to the
// minute), through the precise Delta T.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "calendar/precise_time.h"
#include "ephemeris/precise.h"
#include "published_phases.h"

namespace tithi {
namespace {

// Published new and full moons to the minute (UT, 1801-2100, from Espenak's phase tables):
// the precise instant in UT with the precise Delta T. Through 2025 (observed Delta T) every
// row lies within a minute, 95% within 35 s (the minute's own rounding is 30 s) and the mean
// offset is under 3 s. After 2025 the table's Delta T extrapolation and ours part (about 10 s
// by 2050, 60 s by 2100), so there only a bound of two minutes is checked.
TEST(PrecisePhases, NewAndFullMoonsMatchThePublishedTable) {
  const std::vector<testing::PublishedPhase> phases = testing::ReadPublishedPhases();
  ASSERT_GT(phases.size(), 7000u);
  const double end2025 = testing::GregorianJd(2026, 1, 1);
  PreciseEphemeris e;
  std::vector<double> observed;
  double sum = 0;
  for (const testing::PublishedPhase& p : phases) {
    const double k0 = std::round((p.utJd - 2415020.75933) / 29.53058868 - (p.full ? 0.5 : 0.0));
    const double k = k0 + (p.full ? 0.5 : 0.0);
    const double tt = e.NewMoon(k).value();
    const double ut = tt - PreciseDeltaTHours(tt) / 24.0;
    const double seconds = (ut - p.utJd) * 86400.0;
    if (p.utJd < end2025) {
      EXPECT_LT(std::fabs(seconds), 60.0) << p.text;
      observed.push_back(std::fabs(seconds));
      sum += seconds;
    } else {
      EXPECT_LT(std::fabs(seconds), 120.0) << p.text;
    }
  }
  ASSERT_GT(observed.size(), 5000u);
  std::sort(observed.begin(), observed.end());
  EXPECT_LT(observed[observed.size() * 95 / 100], 35.0);
  EXPECT_LT(std::fabs(sum / observed.size()), 3.0);
}

}  // namespace
}  // namespace tithi
