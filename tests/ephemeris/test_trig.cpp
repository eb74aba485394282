// The ephemeris' own trigonometry against the C library: accuracy, quadrants, symmetry and
// the batch form.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "ephemeris/trig.h"

namespace tithi {
namespace {

// Distance in units in the last place between two finite doubles.
std::int64_t Ulps(double a, double b) {
  auto ordered = [](double x) {
    const std::int64_t bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

// Error measured against the library's sine, relative to the larger of the value and 1e-3,
// so that values near a zero are judged by their absolute error.
double ScaledError(double ours, double reference) {
  return std::fabs(ours - reference) / std::max(std::fabs(reference), 1e-3) / 0x1p-52;
}

TEST(Trigonometry, SineAndCosineWithinTwoUlpsUpToSixteenHundredThousandRadians) {
  // Tolerance: 2 units in the last place (relative to max(|value|, 1e-3)), over the ranges
  // the series use: a few turns (the Moon's reduced arguments) up to the Sun's unreduced
  // perturbation arguments over centuries.
  std::mt19937_64 random(20261223);
  double worstSine = 0, worstCosine = 0;
  for (const double range : {1.0, 30.0, 2.0e4, 1.6e6}) {
    std::uniform_real_distribution<double> angle(-range, range);
    for (int i = 0; i < 200000; ++i) {
      const double x = angle(random);
      double s, c;
      trig::SinCos(x, s, c);
      worstSine = std::max(worstSine, ScaledError(s, std::sin(x)));
      worstCosine = std::max(worstCosine, ScaledError(c, std::cos(x)));
    }
  }
  std::printf("worst error: sine %.2f ulp, cosine %.2f ulp\n", worstSine, worstCosine);
  EXPECT_LE(worstSine, 2.0);
  EXPECT_LE(worstCosine, 2.0);
}

TEST(Trigonometry, QuadrantBoundariesAndSigns) {
  const double quarter = 1.57079632679489661923;
  for (int n = -8; n <= 8; ++n) {
    for (const double offset : {-1e-9, 0.0, 1e-9, 0.3, -0.3, 0.785}) {
      const double x = n * quarter + offset;
      EXPECT_LE(ScaledError(trig::Sin(x), std::sin(x)), 2.0) << x;
      EXPECT_LE(ScaledError(trig::Cos(x), std::cos(x)), 2.0) << x;
    }
  }
  EXPECT_EQ(trig::Sin(0.0), 0.0);
  EXPECT_EQ(trig::Cos(0.0), 1.0);
}

TEST(Trigonometry, CosineIsEvenAndSineOddBitForBit) {
  // The Moon's motion takes cos(M - M') from the sine term of M' - M.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> angle(-50, 50);
  for (int i = 0; i < 100000; ++i) {
    const double x = angle(random);
    ASSERT_EQ(trig::Cos(-x), trig::Cos(x)) << x;
    ASSERT_EQ(trig::Sin(-x), -trig::Sin(x)) << x;
  }
}

TEST(Trigonometry, BatchGivesTheBitsOfSingleCalls) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> angle(-2.0e4, 2.0e4);
  for (int round = 0; round < 2000; ++round) {
    double x[50], s[50], c[50];
    for (double& v : x) v = angle(random);
    trig::SinCosMany<50>(x, s, c);
    for (int i = 0; i < 50; ++i) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(s[i]), std::bit_cast<std::uint64_t>(trig::Sin(x[i])));
      ASSERT_EQ(std::bit_cast<std::uint64_t>(c[i]), std::bit_cast<std::uint64_t>(trig::Cos(x[i])));
    }
  }
}

TEST(Trigonometry, TangentAndArctangent) {
  // Tolerances: tangent 4 ulp (a quotient of two values within 2), arctangent 1 ulp.
  std::mt19937_64 random(3);
  std::int64_t worstTan = 0, worstAtan = 0;
  std::uniform_real_distribution<double> angle(-1.5, 1.5), slope(-100, 100);
  for (int i = 0; i < 200000; ++i) {
    const double x = angle(random);
    worstTan = std::max(worstTan, Ulps(trig::Tan(x), std::tan(x)));
    const double y = slope(random);
    worstAtan = std::max(worstAtan, Ulps(trig::Atan(y), std::atan(y)));
  }
  // Each reduction interval of the arctangent and its edges.
  for (const double y :
       {0.0, 1e-30, 0.1, 0.4375, 0.5, 0.6875, 1.0, 1.1875, 1.5, 2.4375, 3.0, 1e10}) {
    worstAtan = std::max(
        {worstAtan, Ulps(trig::Atan(y), std::atan(y)), Ulps(trig::Atan(-y), std::atan(-y))});
  }
  std::printf("worst error: tangent %lld ulp, arctangent %lld ulp\n",
              static_cast<long long>(worstTan), static_cast<long long>(worstAtan));
  EXPECT_LE(worstTan, 4);
  EXPECT_LE(worstAtan, 1);
}

}  // namespace
}  // namespace tithi
