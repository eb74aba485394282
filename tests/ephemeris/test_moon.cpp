// The Moon's longitude and daily motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"

namespace tithi {
namespace {

// Checks the longitude and daily motion that MoonLongitude returns for a Julian day, in degrees
// and degrees per day. The yardsticks are the series written out in ReferenceMoon, the exact bits
// of MoonLongitudePlain, the numerical derivative of the longitude, and fixed bounds on range and
// continuity. Each test sweeps its own span of dates, keeps the worst deviation or the extremes,
// and judges them after the loop; the tests share no state and can run in any order. Since
// longitudes restart at 0 after 360, differences between them go through AngleDifference or get a
// turn added back.
constexpr double kJd1800 = 2378496.5;  // 1 January 1800, 0 h
constexpr double kJd2100 = 2488069.5;  // 1 January 2100, 0 h

// Angle difference a - b brought into -180..180.
double AngleDifference(double a, double b) {
  // fmod keeps the sign of its first argument, so d lies strictly between -360 and 360 and one
  // correction by a full turn is enough. For a = 0.1 and b = 359.9, d is -359.8 and becomes 0.2.
  double d = std::fmod(a - b, 360);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The Moon's series written out term by term from its tables: mean elements, reduction,
// the additive corrections, then the 50 longitude and 30 motion terms in their order.
MoonPosition ReferenceMoon(double jd) {
  // Julian centuries of 36525 days counted from JD 2415020, so dates before 1900 give a negative
  // T; 1 January 1800 is just short of -1.
  const double T = (jd - 2415020) / 36525;
  const double T2 = T * T, T3 = T * T * T;
  // The elements are in degrees and the factor of T is a rate per century: 481267.8831417 / 36525
  // is 13.176397 degrees a day, the constant that the daily motion starts from.
  double Lp = 270.4341639 + 481267.8831417 * T - 0.0011333333 * T2 + 0.0000018888889 * T3;
  double Mm = 296.1046083334 + 477198.8491083 * T + 0.009191666709 * T2 + 0.0000143888893 * T3;
  double M = 358.4758333333 + 35999.04975 * T - 0.000150000006 * T2 - 0.0000033333333623 * T3;
  double D = 350.7374861111 + 445267.1142167 * T - 0.001436111132 * T2 + 0.0000018888889 * T3;
  double F = 11.2508888889 + 483202.02515 * T - 0.00321111122767 * T2 - 0.00000033333335 * T3;
  double O = 259.183275 - 1934.142008333 * T + 0.0020777778 * T2 + 0.0000022222222 * T3;
  // trunc rounds toward zero, so an element keeps its sign and ends between -360 and 360: -725
  // becomes -5. The sines accept negative angles, and lambda gets its own reduction at the end.
  for (double* x : {&Lp, &Mm, &M, &D, &F, &O}) *x -= 360 * std::trunc(*x / 360);
  if (O < 0) O += 360;
  // s is a scratch value used for two different sines. The four corrections below must be added
  // before it is overwritten with the sine of O.
  double s = std::sin((51.2 + 20.2 * T) * DegToRad);
  Lp += 0.000233 * s;
  M -= 0.001778 * s;
  Mm += 0.000817 * s;
  D += 0.002011 * s;
  // K goes equally into Lp, Mm, D and F, but not into M.
  const double K = 0.003964 * std::sin((346.56 + 132.87 * T - 0.0091731 * T2) * DegToRad);
  s = std::sin(O * DegToRad);
  Lp += K + 0.001964 * s;
  Mm += K + 0.002541 * s;
  D += K + 0.001964 * s;
  F += K - 0.024691 * s;
  F -= 0.004328 * std::sin((O + 275.05 - 2.3 * T) * DegToRad);
  // E multiplies the longitude terms whose argument holds M once, and E2 those with 2 * M. It
  // stays close to 1: at T = 4 it is about 0.990.
  const double E = 1 - 0.002495 * T - 0.00000752 * T2;
  const double E2 = E * E;
  // The conversion to radians has to follow the corrections above, which are in degrees. Lp is
  // left in degrees because it is the starting value of lambda, whose coefficients are in degrees
  // too.
  M *= DegToRad;
  Mm *= DegToRad;
  D *= DegToRad;
  F *= DegToRad;
  double lambda = Lp;
  lambda += 6.28875 * std::sin(Mm);                        // 1
  lambda += 0.05332 * std::sin(2 * D + Mm);                // 2
  lambda += 0.00055 * std::sin(4 * D + Mm);                // 3
  lambda += 0.658309 * std::sin(2 * D);                    // 4
  lambda += 0.003862 * std::sin(4 * D);                    // 5
  lambda += 1.274018 * std::sin(2 * D - Mm);               // 6
  lambda += 0.010674 * std::sin(4 * D - Mm);               // 7
  lambda += -0.006783 * std::sin(2 * D + M) * E;           // 8
  lambda += -0.185596 * std::sin(M) * E;                   // 9
  lambda += 0.045874 * std::sin(2 * D - M) * E;            // 10
  lambda += 0.000521 * std::sin(4 * D - M) * E;            // 11
  lambda += 0.213616 * std::sin(2 * Mm);                   // 12
  lambda += -0.114336 * std::sin(2 * F);                   // 13
  lambda += 0.058793 * std::sin(2 * D - 2 * Mm);           // 14
  lambda += 0.057212 * std::sin(2 * D - M - Mm) * E;       // 15
  lambda += 0.041024 * std::sin(Mm - M) * E;               // 16
  lambda += -0.034718 * std::sin(D);                       // 17
  lambda += -0.030465 * std::sin(M + Mm) * E;              // 18
  lambda += 0.015326 * std::sin(2 * D - 2 * F);            // 19
  lambda += -0.012528 * std::sin(Mm + 2 * F);              // 20
  lambda += -0.01098 * std::sin(2 * F - Mm);               // 21
  lambda += 0.010034 * std::sin(3 * Mm);                   // 22
  lambda += 0.008548 * std::sin(4 * D - 2 * Mm);           // 23
  lambda += -0.00791 * std::sin(2 * D + M - Mm) * E;       // 24
  lambda += 0.005162 * std::sin(Mm - D);                   // 25
  lambda += 0.005 * std::sin(D + M) * E;                   // 26
  lambda += 0.004049 * std::sin(2 * D + Mm - M) * E;       // 27
  lambda += 0.003996 * std::sin(2 * D + 2 * Mm);           // 28
  lambda += 0.003665 * std::sin(2 * D - 3 * Mm);           // 29
  lambda += 0.002695 * std::sin(2 * Mm - M) * E;           // 30
  lambda += 0.002602 * std::sin(Mm - 2 * D - 2 * F);       // 31
  lambda += 0.002396 * std::sin(2 * D - M - 2 * Mm) * E;   // 32
  lambda += -0.002349 * std::sin(D + Mm);                  // 33
  lambda += 0.002249 * std::sin(2 * D - 2 * M) * E2;       // 34
  lambda += -0.002125 * std::sin(M + 2 * Mm) * E;          // 35
  lambda += -0.002079 * std::sin(2 * M) * E2;              // 36
  lambda += 0.002059 * std::sin(2 * D - 2 * M - Mm) * E2;  // 37
  lambda += -0.001773 * std::sin(2 * D + Mm - 2 * F);      // 38
  lambda += -0.001595 * std::sin(2 * D + 2 * F);           // 39
  lambda += 0.00122 * std::sin(4 * D - M - Mm) * E;        // 40
  lambda += -0.00111 * std::sin(2 * Mm + 2 * F);           // 41
  lambda += 0.000892 * std::sin(Mm - 3 * D);               // 42
  lambda += -0.000811 * std::sin(2 * D + M + Mm) * E;      // 43
  lambda += 0.000761 * std::sin(4 * D - M - 2 * Mm) * E;   // 44
  lambda += 0.000717 * std::sin(Mm - 2 * M) * E2;          // 45
  lambda += 0.000704 * std::sin(Mm - 2 * D - 2 * M) * E2;  // 46
  lambda += 0.000693 * std::sin(2 * D + M - 2 * Mm) * E;   // 47
  lambda += 0.000598 * std::sin(2 * D - M - 2 * F) * E;    // 48
  lambda += 0.000538 * std::sin(4 * Mm);                   // 49
  lambda += 0.000486 * std::sin(2 * Mm - D);               // 50
  // The terms can carry the sum out of one turn on either side, and Lp itself may be negative.
  // With Lp = -3 and terms adding up to -5, lambda is -8 here and 352 after the next line.
  lambda -= 360 * std::trunc(lambda / 360);
  if (lambda < 0) lambda += 360;
  double motion = 13.176397;
  // Each cosine is the derivative of a sine term in the longitude. Mm advances 13.064993 degrees,
  // or 0.228027 radian, a day, and 6.28875 * 0.228027 gives 1.434006. Unlike the longitude terms,
  // these carry no factor E.
  motion += 1.434006 * std::cos(Mm);                   // 1
  motion += 0.280135 * std::cos(2 * D);                // 2
  motion += 0.251632 * std::cos(2 * D - Mm);           // 3
  motion += 0.09742 * std::cos(2 * Mm);                // 4
  motion += -0.052799 * std::cos(2 * F);               // 5
  motion += 0.034848 * std::cos(2 * D + Mm);           // 6
  motion += 0.018732 * std::cos(2 * D - M);            // 7
  motion += 0.010316 * std::cos(2 * D - M - Mm);       // 8
  motion += 0.008649 * std::cos(M - Mm);               // 9
  motion += -0.008642 * std::cos(Mm + 2 * F);          // 10
  motion += -0.007471 * std::cos(M + Mm);              // 11
  motion += -0.007387 * std::cos(D);                   // 12
  motion += 0.006864 * std::cos(3 * Mm);               // 13
  motion += 0.00665 * std::cos(4 * D - Mm);            // 14
  motion += 0.003523 * std::cos(2 * D + 2 * Mm);       // 15
  motion += 0.003377 * std::cos(4 * D - 2 * Mm);       // 16
  motion += 0.003287 * std::cos(4 * D);                // 17
  motion += -0.003193 * std::cos(M);                   // 18
  motion += -0.003003 * std::cos(2 * D + M);           // 19
  motion += 0.002577 * std::cos(2 * D + Mm - M);       // 20
  motion += -0.002567 * std::cos(2 * F - Mm);          // 21
  motion += -0.001794 * std::cos(2 * D - 2 * Mm);      // 22
  motion += -0.001716 * std::cos(Mm - 2 * D - 2 * F);  // 23
  motion += -0.001698 * std::cos(2 * D + M - Mm);      // 24
  motion += -0.001415 * std::cos(2 * D + 2 * F);       // 25
  motion += 0.001183 * std::cos(2 * Mm - M);           // 26
  motion += 0.00115 * std::cos(D + M);                 // 27
  motion += -0.001035 * std::cos(D + Mm);              // 28
  motion += -0.001019 * std::cos(2 * Mm + 2 * F);      // 29
  motion += -0.001006 * std::cos(M + 2 * Mm);          // 30
  return {lambda, motion};
}

// Every constant and term against the written-out series, 1600-2300.
TEST(MoonLongitude, AgreesWithWrittenOutSeries) {
  double worstLongitude = 0, worstMotion = 0;
  // Two centuries are added at both ends, where the T2 and T3 parts weigh more than they do near
  // 1900.
  for (double jd = kJd1800 - 2 * 36525; jd < kJd2100 + 2 * 36525; jd += 1.37) {
    const MoonPosition p = MoonLongitude(jd);
    const MoonPosition r = ReferenceMoon(jd);
    // A plain subtraction would report nearly 360 degrees if rounding put one value just below 360
    // and the other just above 0.
    worstLongitude = std::max(worstLongitude, std::fabs(AngleDifference(p.longitude, r.longitude)));
    worstMotion = std::max(worstMotion, std::fabs(p.dailyMotion - r.dailyMotion));
  }
  std::printf(
      "worst difference from the written-out series, 1600-2300: %.3g degree, %.3g "
      "degree/day\n",
      worstLongitude, worstMotion);
  // The periodic coefficients have at most six decimals, so a slip of one unit in the last place
  // shifts the result by up to 1e-6, a thousand times this limit.
  EXPECT_LT(worstLongitude, 1e-9);
  EXPECT_LT(worstMotion, 1e-9);
}

// The two functions must agree to the last bit, so even a changed order of additions that alters
// the rounding in one of them fails here.
TEST(MoonLongitude, SharedEvaluationGivesTheBitsOfThePlainOne) {
  int compared = 0;
  for (double jd = kJd1800 - 2 * 36525; jd < kJd2100 + 2 * 36525; jd += 0.913) {
    const MoonPosition shared = MoonLongitude(jd);
    const MoonPosition plain = MoonLongitudePlain(jd);
    // Comparing the bit patterns is stricter than comparing doubles, which would take 0.0 and -0.0
    // as equal.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(shared.longitude),
              std::bit_cast<std::uint64_t>(plain.longitude))
        << "jd " << jd;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(shared.dailyMotion),
              std::bit_cast<std::uint64_t>(plain.dailyMotion))
        << "jd " << jd;
    ++compared;
  }
  // Guards against a loop that hardly ran: the span of 255673 days at steps of 0.913 gives about
  // 280000 instants.
  EXPECT_GT(compared, 150000);
}

// The daily motion is the derivative of the longitude series less the terms below 0.001
// degree per day, so it matches the numerical derivative of the longitude to 0.006.
TEST(MoonLongitude, DailyMotionIsTheDerivativeOfTheLongitude) {
  constexpr double kTolerance = 0.006;  // degrees per day
  // For the largest term, the error of the central difference, about h * h / 6 times the third
  // derivative, is near 1e-6 degree per day, far below the tolerance.
  constexpr double h = 0.01;            // days, central difference
  double worst = 0, worstJd = 0;
  for (double jd = kJd1800; jd < kJd2100; jd += 1.71) {
    // The Moon moves about 0.26 degree between the two instants. Without AngleDifference, a pair
    // on either side of 360 would give a rate near -18000 degrees a day.
    const double derivative =
        AngleDifference(MoonLongitude(jd + h).longitude, MoonLongitude(jd - h).longitude) / (2 * h);
    const double error = std::fabs(MoonLongitude(jd).dailyMotion - derivative);
    if (error > worst) {
      worst = error;
      worstJd = jd;
    }
  }
  std::printf(
      "worst |daily motion - derivative|, 1800-2099: %.5f degree/day (jd %.2f), "
      "tolerance %.3f\n",
      worst, worstJd, kTolerance);
  EXPECT_LT(worst, kTolerance);
}

// Over 1800-2099 the daily motion spans the Moon's natural range, 11.76 to 15.39 degrees a
// day to two decimals (never near the 0 and 1 that the finders divide by), and reaches close
// to both ends.
TEST(MoonLongitude, DailyMotionRangeOver1800To2099) {
  // Both starting values lie outside the possible range on the wrong side, so the first sample
  // replaces them.
  double slowest = 100, fastest = 0;
  for (double jd = kJd1800; jd < kJd2100; jd += 0.2) {
    const double v = MoonLongitude(jd).dailyMotion;
    slowest = std::min(slowest, v);
    fastest = std::max(fastest, v);
  }
  std::printf("daily motion of the Moon, 1800-2099: %.4f..%.4f degree per day\n", slowest, fastest);
  EXPECT_GE(slowest, 11.755);
  // Together with the bound above, this pins the minimum to what rounds to 11.76. A motion whose
  // swing had become too small would pass the outer bound but fail this one; the maximum is held
  // in the same way.
  EXPECT_LT(slowest, 11.765);
  EXPECT_LT(fastest, 15.395);
  EXPECT_GE(fastest, 15.385);
}

// Before 1900 the mean elements reduce to negative values; the longitude must still lie in
// 0 <= x < 360 and advance by the daily motion from one instant to the next.
TEST(MoonLongitude, StaysInOneTurnAndFollowsItsMotion) {
  const double first = 2415020.0 - 5 * 36525;  // 1400
  const double last = 2415020.0 + 5 * 36525;   // 2400
  constexpr double kStep = 0.25;               // days
  MoonPosition previous = MoonLongitude(first);
  double worst = 0;
  for (double jd = first + kStep; jd < last; jd += kStep) {
    const MoonPosition p = MoonLongitude(jd);
    ASSERT_GE(p.longitude, 0) << "jd " << jd;
    ASSERT_LT(p.longitude, 360) << "jd " << jd;
    double step = p.longitude - previous.longitude;
    // In a quarter day the Moon advances roughly 3 to 4 degrees, so a negative step means that the
    // longitude wrapped: from 358.5 to 1.8 gives -356.7, then 3.3. A real backward move would come
    // out near 360 and fail the final check.
    if (step < 0) step += 360;
    // Trapezoid of the motion over a quarter day: good to a few thousandths of a degree.
    const double expected = (previous.dailyMotion + p.dailyMotion) / 2 * kStep;
    worst = std::max(worst, std::fabs(step - expected));
    previous = p;
  }
  std::printf("worst step against the motion, 1400-2400: %.4f degree per quarter day\n", worst);
  EXPECT_LT(worst, 0.01);
}

// Just before the longitude passes 360 it is just below 360, never 360 itself; just after,
// it starts again near 0.
TEST(MoonLongitude, PassingThrough360) {
  int crossings = 0;
  double previousJd = kJd1800;
  double previous = MoonLongitude(previousJd).longitude;
  // Half a day is less than 8 degrees of motion, so two neighbouring samples hold at most one
  // wrap, and a drop in longitude is a sure sign of it.
  for (double jd = kJd1800 + 0.5; jd < kJd1800 + 3000; jd += 0.5) {
    const double lambda = MoonLongitude(jd).longitude;
    if (lambda < previous) {
      // Bisect the wrap down to a few microseconds of time.
      double lo = previousJd, hi = jd;
      // 24 halvings take the half day below the limit. Doubles near 2.4 million are about 4.7e-10
      // apart, so mid still falls strictly between lo and hi and the loop ends.
      while (hi - lo > 4e-8) {
        // lo stays before the wrap and hi after it. Longitudes before the wrap are above 350 here
        // and those after it below 10, so a mid that is not less than lo is still before the wrap
        // and replaces lo; otherwise it replaces hi.
        const double mid = (lo + hi) / 2;
        (MoonLongitude(mid).longitude >= MoonLongitude(lo).longitude ? lo : hi) = mid;
      }
      const double before = MoonLongitude(lo).longitude;
      const double after = MoonLongitude(hi).longitude;
      // At most 4e-8 day before the wrap, the Moon is less than 1e-6 degree short of 360, so
      // 0.0001 leaves ample room.
      EXPECT_GT(before, 359.9999) << "jd " << lo;
      EXPECT_LT(before, 360) << "jd " << lo;
      EXPECT_GE(after, 0) << "jd " << hi;
      EXPECT_LT(after, 0.0001) << "jd " << hi;
      ++crossings;
    }
    // The instant and its longitude must move on together, as previousJd becomes the lower end of
    // the next bracket.
    previousJd = jd;
    previous = lambda;
  }
  // 3000 days hold about 109.8 sidereal months.
  EXPECT_GE(crossings, 109);
  // A span of 109.8 turns holds 109 or 110 wraps, depending on where in its turn the Moon starts.
  EXPECT_LE(crossings, 110);
}

}  // namespace
}  // namespace tithi
