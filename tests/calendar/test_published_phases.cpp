// New and full moons against the instants published for 1801-2100, through Delta T: the
// phase formula itself, and the Sun's and Moon's longitudes at the published instants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calendar/time_scales.h"
#include "ephemeris/ephemeris.h"
#include "published_phases.h"

namespace tithi {
namespace {

using testing::PublishedPhase;
using testing::ReadPublishedPhases;

// Lunation number (whole for a new moon, plus one half for a full moon) nearest to `jd`.
float NearestLunation(double jd) {
  return static_cast<float>(std::round((jd - 2415020.75933) / 29.53058868 * 2) / 2);
}

// NewMoon(k) less Delta T, in Universal Time, against every published instant.
TEST(PublishedPhases, NewMoonLessDeltaTWithinMinutes) {
  constexpr double kToleranceMinutes = 5;
  const std::vector<PublishedPhase> phases = ReadPublishedPhases();
  ASSERT_GT(phases.size(), 7400u);
  // Worst error before and from 2000: the published instants after the present rest on a
  // predicted Delta T that grows well beyond the 61 s held here.
  double worst[2] = {0, 0};
  std::string worstText[2];
  double sum = 0;
  for (const PublishedPhase& p : phases) {
    const float k = NearestLunation(p.utJd);
    ASSERT_EQ(k != std::floor(k), p.full) << p.text;
    const double et = NewMoon(k);
    const double ut = et - DeltaT(et) / 24;
    const double minutes = (ut - p.utJd) * 1440;
    sum += std::fabs(minutes);
    const int part = p.text < "2000" ? 0 : 1;
    if (std::fabs(minutes) > std::fabs(worst[part])) {
      worst[part] = minutes;
      worstText[part] = p.text;
    }
  }
  std::printf(
      "NewMoon - Delta T against %zu published phases: mean |error| %.2f minutes; worst "
      "%+.2f minutes 1801-1999 (%s), %+.2f minutes 2000-2100 (%s); tolerance %.0f "
      "minutes\n",
      phases.size(), sum / phases.size(), worst[0], worstText[0].c_str(), worst[1],
      worstText[1].c_str(), kToleranceMinutes);
  EXPECT_LT(std::fabs(worst[0]), kToleranceMinutes);
  EXPECT_LT(std::fabs(worst[1]), kToleranceMinutes);
}

// The two phases that open the year 2000: new moon 2000 January 6, 18:14 UT (k = 1237) and
// full moon 2000 January 21, 04:40 UT (k = 1237.5).
TEST(PublishedPhases, January2000) {
  struct Case {
    float k;
    double utJd;
  };
  const Case cases[] = {
      {1237.0f, testing::GregorianJd(2000, 1, 6, 18 + 14 / 60.0)},
      {1237.5f, testing::GregorianJd(2000, 1, 21, 4 + 40 / 60.0)},
      {0.0f, testing::GregorianJd(1900, 1, 1, 13 + 52 / 60.0)},    // first new moon of 1900
      {954.0f, testing::GregorianJd(1977, 2, 18, 3 + 37 / 60.0)},  // 1977 February 18
      {954.5f, testing::GregorianJd(1977, 3, 5, 17 + 13 / 60.0)},  // the full moon after it
  };
  for (const Case& c : cases) {
    const double et = NewMoon(c.k);
    EXPECT_NEAR((et - DeltaT(et) / 24 - c.utJd) * 1440, 0, 3) << "k " << c.k;
  }
}

// At the published instants (Universal Time plus Delta T) the Moon's apparent longitude
// (its longitude plus the nutation) less the Sun's is 0 at a new moon and 180 at a full
// moon. The Moon gains about 0.5 degree an hour on the Sun, so 0.03 degree is some 3.5
// minutes of time.
TEST(PublishedPhases, ElongationAtPublishedInstants) {
  constexpr double kTolerance = 0.03;  // degrees
  const std::vector<PublishedPhase> phases = ReadPublishedPhases();
  double worst = 0;
  std::string worstText;
  for (const PublishedPhase& p : phases) {
    const double et = p.utJd + DeltaT(p.utJd) / 24;
    const double T = (et - 2415020) / 36525;
    const double moon = MoonLongitude(et).longitude + Nutation(T) / 3600;
    double elongation = std::fmod(moon - SunLongitude(et).value() - (p.full ? 180 : 0) + 720, 360);
    if (elongation > 180) elongation -= 360;
    if (std::fabs(elongation) > std::fabs(worst)) {
      worst = elongation;
      worstText = p.text;
    }
  }
  std::printf(
      "elongation at %zu published phases, 1801-2100: worst %+.4f degree (%s), "
      "tolerance %.2f\n",
      phases.size(), worst, worstText.c_str(), kTolerance);
  EXPECT_LT(std::fabs(worst), kTolerance);
}

}  // namespace
}  // namespace tithi
