// New and full moons from the lunation number (the comparison with published instants,
// which needs Delta T, is among the calendar tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"

namespace tithi {
namespace {

// Lunation numbers of the first new moon of 1800 and the last of 2099 (k = 0 in January
// 1900, 12.37 lunations a year).
constexpr int kFirstK = -1237;
constexpr int kLastK = 2474;

double MeanPhase(double k) {
  return 2415020.75933 + 29.53058868 * k;
}

// The phase formula written out from its definition: the mean phase, the secular and
// long-period terms, and the 13 periodic corrections in their order.
double ReferenceNewMoon(double k) {
  const double J0 = 2415020.75933 + 29.53058868 * k;
  const double T = (J0 - 2415020) / 36525;
  const double T2 = T * T, T3 = T * T * T;
  const double J = J0 + 0.0001178 * T2 - 0.000000155 * T3 +
                   0.00033 * std::sin((166.56 + 132.87 * T - 0.009173 * T2) * DegToRad);
  const double M = (359.2242 + 29.10535608 * k - 0.0000333 * T2 - 0.00000347 * T3) * DegToRad;
  const double Mm = (306.0253 + 385.81691806 * k + 0.0107306 * T2 + 0.00001236 * T3) * DegToRad;
  const double F = (21.2964 + 390.67050646 * k - 0.0016528 * T2 - 0.00000239 * T3) * DegToRad;
  const double correction =
      (0.1734 - 0.000393 * T) * std::sin(M) + 0.0021 * std::sin(2 * M) - 0.4068 * std::sin(Mm) +
      0.0161 * std::sin(2 * Mm) - 0.0004 * std::sin(3 * Mm) + 0.0104 * std::sin(2 * F) -
      0.0051 * std::sin(M + Mm) - 0.0074 * std::sin(M - Mm) + 0.0004 * std::sin(2 * F + M) -
      0.0004 * std::sin(2 * F - M) - 0.0006 * std::sin(2 * F + Mm) + 0.0010 * std::sin(2 * F - Mm) +
      0.0005 * std::sin(2 * Mm + M);
  return J + correction;
}

// Every constant and term against the written-out formula, new and full moons, 1700-2200.
TEST(NewMoon, AgreesWithWrittenOutFormula) {
  double worst = 0;
  for (int twice = -2 * 2500; twice <= 2 * 3700; ++twice) {
    const float k = static_cast<float>(twice) / 2;
    worst = std::max(worst, std::fabs(NewMoon(k) - ReferenceNewMoon(k)));
  }
  std::printf("worst difference from the written-out formula: %.3g day\n", worst);
  EXPECT_LT(worst, 1e-9);
}

TEST(NewMoon, FirstNewMoonOf1900) {
  const double jd = NewMoon(0);
  EXPECT_GT(jd, MeanPhase(0));  // a little after the mean instant
  EXPECT_LT(jd, MeanPhase(0) + 0.59);
  EXPECT_GE(jd, 2415020.5);  // 1 January 1900, 0 h
  EXPECT_LT(jd, 2415021.5);
}

// The periodic correction stays within 0.59 day of the mean phase (the T^2, T^3 and the
// long-period sine add less than a thousandth over these centuries), for new and full moons.
TEST(NewMoon, CorrectionWithinAboutHalfADay) {
  double worst = 0;
  for (int twice = 2 * kFirstK; twice <= 2 * kLastK; ++twice) {
    const float k = static_cast<float>(twice) / 2;  // callers hold k in single precision
    worst = std::max(worst, std::fabs(NewMoon(k) - MeanPhase(k)));
  }
  std::printf("largest distance from the mean phase, 1800-2099: %.4f day\n", worst);
  EXPECT_LT(worst, 0.59 + 0.002);
  EXPECT_GT(worst, 0.5);
}

// Consecutive new moons lie 29.27 to 29.83 days apart over 1800-2099, to two decimals (the
// real synodic month varies between about those bounds, so the extremes come close to both);
// each full moon falls between the two new moons that bracket it.
TEST(NewMoon, LunationLengthsAndFullMoonsBetween) {
  double shortest = 100, longest = 0;
  for (int k = kFirstK; k < kLastK; ++k) {
    const double now = NewMoon(k);
    const double full = NewMoon(k + 0.5);
    const double next = NewMoon(k + 1);
    shortest = std::min(shortest, next - now);
    longest = std::max(longest, next - now);
    EXPECT_GT(full - now, 13.5) << "k " << k;
    EXPECT_GT(next - full, 13.5) << "k " << k;
  }
  std::printf("lunation lengths, 1800-2099: %.4f..%.4f days\n", shortest, longest);
  EXPECT_GE(shortest, 29.265);
  EXPECT_LT(shortest, 29.275);
  EXPECT_LT(longest, 29.835);
  EXPECT_GE(longest, 29.825);
}

// Negative k counts back before 1900 with negative T; the instants keep their order and
// spacing far back and far ahead.
TEST(NewMoon, OrderedForNegativeAndLargeK) {
  for (int k = -5000; k < 5000; ++k) {
    const double gap = NewMoon(k + 0.5) - NewMoon(k);
    ASSERT_GT(gap, 13.5) << "k " << k;
    ASSERT_LT(gap, 16.1) << "k " << k;
  }
}

}  // namespace
}  // namespace tithi
