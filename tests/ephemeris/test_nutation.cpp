// Nutation in longitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"

namespace tithi {
namespace {

// T of 1 January 1800 and 1 January 2100.
constexpr double kT1800 = (2378496.5 - 2415020) / 36525;
constexpr double kT2100 = (2488069.5 - 2415020) / 36525;

// At T = 0 the 13 terms, worked out term by term from their arguments (Omega = 259.1833,
// L = 279.69668, L' = 270.4342, M = 358.475833, M' = 296.104608 degrees), sum to
// +17.3727008 arcseconds: 16.92633 from sin Omega, 0.42269 from sin 2L, and the rest small.
TEST(Nutation, AtEpoch1900) {
  EXPECT_NEAR(Nutation(0), 17.3727008, 1e-6);
}

// The 13-term series written out from its definition, arguments in degrees turned into
// radians before their multiples are formed.
double ReferenceNutation(double T) {
  const double L = (279.69668 + 36000.76892 * T + 0.0003025 * (T * T)) * DegToRad;
  const double Lm = (270.4342 + 481267.8831 * T - 0.001133 * (T * T)) * DegToRad;
  const double M =
      (358.475833 + 35999.0498 * T - 0.00015 * (T * T) - 0.0000033 * (T * T * T)) * DegToRad;
  const double Mm =
      (296.104608 + 477198.8491 * T + 0.009192 * (T * T) + 0.0000144 * (T * T * T)) * DegToRad;
  const double O = (259.1833 - 1934.142 * T + 0.002078 * (T * T)) * DegToRad;
  return -(17.2327 + 0.01737 * T) * std::sin(O) - (1.2729 + 0.00013 * T) * std::sin(2 * L) +
         0.2088 * std::sin(2 * O) - 0.2037 * std::sin(2 * Lm) +
         (0.1261 - 0.00031 * T) * std::sin(M) + 0.0675 * std::sin(Mm) -
         (0.0497 - 0.00012 * T) * std::sin(2 * L + M) - 0.0342 * std::sin(2 * Lm - O) -
         0.0261 * std::sin(2 * Lm + Mm) + 0.0214 * std::sin(2 * L - M) -
         0.0149 * std::sin(2 * L - 2 * Lm + Mm) + 0.0124 * std::sin(2 * L - O) +
         0.0114 * std::sin(2 * Lm - Mm);
}

// Every coefficient, including the T parts, against the written-out series far from 1900,
// where the T parts weigh most.
TEST(Nutation, AgreesWithWrittenOutSeries) {
  double worst = 0;
  for (double T = -10; T < 10; T += 0.00107)
    worst = std::max(worst, std::fabs(Nutation(T) - ReferenceNutation(T)));
  std::printf("worst difference from the written-out series, T -10..10: %.3g\"\n", worst);
  EXPECT_LT(worst, 1e-10);
}

TEST(Nutation, WrittenOutSumGivesTheBitsOfTheLoop) {
  for (double T = -10; T < 10; T += 0.000137) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(Nutation(T)),
              std::bit_cast<std::uint64_t>(NutationPlain(T)))
        << "T " << T;
  }
}

// The four largest terms of the nutation in longitude with the arguments referred to
// J2000.0 (the short form quoted as good to 0.5 arcsecond): -17.20 sin Omega - 1.32 sin 2L
// - 0.23 sin 2L' + 0.21 sin 2 Omega. Before 1900 (negative T) the unreduced arguments must
// behave exactly as after it.
TEST(Nutation, AgreesWithShortJ2000FormOver1800To2099) {
  constexpr double kTolerance = 0.5;  // arcseconds
  double worst = 0, worstT = 0, largest = 0;
  for (double T = kT1800; T < kT2100; T += 0.00021) {
    const double t = (T * 36525 - (2451545.0 - 2415020)) / 36525;  // centuries from J2000.0
    const double d = std::numbers::pi / 180;
    const double L = (280.4665 + 36000.7698 * t) * d;
    const double LMoon = (218.3165 + 481267.8813 * t) * d;
    const double Node = (125.04452 - 1934.136261 * t) * d;
    const double shortForm = -17.20 * std::sin(Node) - 1.32 * std::sin(2 * L) -
                             0.23 * std::sin(2 * LMoon) + 0.21 * std::sin(2 * Node);
    const double psi = Nutation(T);
    largest = std::max(largest, std::fabs(psi));
    const double error = std::fabs(psi - shortForm);
    if (error > worst) {
      worst = error;
      worstT = T;
    }
  }
  std::printf(
      "worst difference from the short J2000 form, 1800-2099: %.3f\" (T %.4f), "
      "tolerance %.1f\"; largest |nutation| %.2f\"\n",
      worst, worstT, kTolerance, largest);
  EXPECT_LT(worst, kTolerance);
  EXPECT_LT(largest, 19.5);
}

}  // namespace
}  // namespace tithi
