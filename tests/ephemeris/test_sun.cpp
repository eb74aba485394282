// The Sun's apparent longitude: the Kepler step, the reduction into one turn, agreement of
// the shared and the plain evaluation, and agreement with an independent solar formula.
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

constexpr double kJd1800 = 2378496.5;  // 1 January 1800, 0 h
constexpr double kJd2100 = 2488069.5;  // 1 January 2100, 0 h

// How the reference below ends Newton's iteration on Kepler's equation.
enum class KeplerRule {
  kTolerance02,   // stop once a correction is at most 0.2 degree (the rule of this system)
  kTolerance002,  // the same with 0.02 degree, a tempting misreading
  kOneCorrection,
  kTwoCorrections,
};

struct ReferenceSun {
  double longitude;  // degrees, 0..360
  double M1;         // perturbed mean anomaly, degrees, reduced to 0..360 for messages
  int corrections;   // Newton corrections made
};

// The Sun's longitude written out step by step from the definition of the method, with a
// choice of the rule that ends the Kepler iteration; nutation comes from Nutation().
ReferenceSun Reference(double jd, KeplerRule rule) {
  const double T = (jd - 2415020) / 36525;
  const double L = 279.69668 + 36000.76892 * T + 0.0003025 * (T * T);
  const double M = 358.475833 + 35999.0498 * T - 0.00015 * (T * T) - 0.0000033 * (T * T * T);
  const double M1 = M + 0.0017778 * std::sin((231.19 + 20.2 * T) * DegToRad) +
                    0.00052278 * std::sin((57.24 + 150.27 * T) * DegToRad);
  const double e = 0.01675104 - 0.0000418 * T - 0.000000126 * (T * T);
  double E = M1;
  double next = M1;
  int corrections = 0;
  for (;;) {
    next = E + (M1 + e * RadToDeg * std::sin(E * DegToRad) - E) / (1 - e * std::cos(E * DegToRad));
    ++corrections;
    const double step = std::fabs(E - next);
    bool more = false;
    switch (rule) {
      case KeplerRule::kTolerance02:
        more = step > 0.2;
        break;
      case KeplerRule::kTolerance002:
        more = step > 0.02;
        break;
      case KeplerRule::kOneCorrection:
        more = false;
        break;
      case KeplerRule::kTwoCorrections:
        more = corrections < 2;
        break;
    }
    if (!more) break;
    E = next;
  }
  double v = 2 * RadToDeg * std::atan(std::tan(next / 2 * DegToRad) * std::sqrt((1 + e) / (1 - e)));
  if (v < 0) v += 360;
  const double A = (153.23 + 22518.7541 * T) * DegToRad;
  const double B = (216.57 + 45037.5082 * T) * DegToRad;
  const double C = (312.69 + 32964.3577 * T) * DegToRad;
  const double D = (350.74 + 445267.1142 * T - 0.00144 * (T * T)) * DegToRad;
  const double H = (353.40 + 65928.7155 * T) * DegToRad;
  const double dL =
      0.00134 * std::cos(A) + 0.00154 * std::cos(B) + 0.00200 * std::cos(C) + 0.00179 * std::sin(D);
  const double dR = 0.00000543 * std::sin(A) + 0.00001575 * std::sin(B) + 0.00001627 * std::sin(C) +
                    0.00003076 * std::cos(D) + 0.00000927 * std::sin(H);
  const double trueLongitude = L + dL + (v - M);
  const double R = 1.0000002 * (1 - e * e) / (1 + e * std::cos(v * DegToRad)) + dR;
  const double aberration = 20.496 * (1 - e * e) / (3600 * R);
  double lambda = Nutation(T) / 3600 - aberration + trueLongitude;
  lambda = lambda - 360 * std::trunc(lambda / 360);
  if (lambda < 0) lambda += 360;
  return {lambda, std::fmod(std::fmod(M1, 360) + 360, 360), corrections};
}

// The instant, close to 1 January of `year`, at which the unperturbed mean anomaly is
// `anomaly` degrees (modulo 360).
double InstantOfMeanAnomaly(int year, double anomaly) {
  const double T0 = (year - 1900) / 100.0;
  const double M0 = 358.475833 + 35999.0498 * T0;
  const double turns = std::round((M0 - anomaly) / 360);
  const double T = (anomaly + 360 * turns - 358.475833) / 35999.0498;
  return 2415020 + 36525 * T;
}

// Angle difference a - b brought into -180..180.
double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Mean anomalies near 0 and 180 degrees take one Newton correction; near 90 and 270 they
// take two. Each case is checked against the reference with the system's rule, and the
// check is shown to see the difference from the other rules at that instant.
TEST(SunLongitude, KeplerCorrectionsOneNearApsesTwoBetween) {
  struct Case {
    int year;
    double anomaly;        // degrees
    int corrections;       // expected under the 0.2-degree rule
    KeplerRule different;  // a rule that gives a visibly different longitude here
  };
  const Case cases[] = {
      {1950, 5, 1, KeplerRule::kTolerance002},     {1950, 5, 1, KeplerRule::kTwoCorrections},
      {2040, 11, 1, KeplerRule::kTwoCorrections},  {1830, 176, 1, KeplerRule::kTolerance002},
      {1990, 352, 1, KeplerRule::kTwoCorrections}, {1999, 90, 2, KeplerRule::kOneCorrection},
      {1850, 270, 2, KeplerRule::kOneCorrection},  {2090, 60, 2, KeplerRule::kOneCorrection},
      {1801, 300, 2, KeplerRule::kOneCorrection},
  };
  constexpr double kSame = 1e-10;  // degrees: the same computation up to rounding
  for (const Case& c : cases) {
    const double jd = InstantOfMeanAnomaly(c.year, c.anomaly);
    const ReferenceSun ref = Reference(jd, KeplerRule::kTolerance02);
    SCOPED_TRACE(::testing::Message() << "year " << c.year << ", M1 " << ref.M1);
    EXPECT_EQ(ref.corrections, c.corrections);
    const double lambda = SunLongitude(jd).value();
    EXPECT_NEAR(AngleDifference(lambda, ref.longitude), 0, kSame);
    const double other = Reference(jd, c.different).longitude;
    EXPECT_GT(std::fabs(AngleDifference(lambda, other)), 10 * kSame)
        << "the case cannot tell the rules apart";
  }
}

// The written-out reference agrees with SunLongitude everywhere, which checks every
// constant of the method against an independent transcription.
TEST(SunLongitude, AgreesWithStepByStepReference) {
  double worst = 0;
  for (double jd = kJd1800 - 36525; jd < kJd2100 + 36525; jd += 3.7) {
    worst = std::max(worst,
                     std::fabs(AngleDifference(SunLongitude(jd).value(),
                                               Reference(jd, KeplerRule::kTolerance02).longitude)));
  }
  std::printf("worst difference from the reference, 1700-2200: %.3g degree\n", worst);
  EXPECT_LT(worst, 1e-10);
}

TEST(SunLongitude, SharedEvaluationGivesTheBitsOfThePlainOne) {
  int compared = 0;
  for (double jd = kJd1800 - 2 * 36525; jd < kJd2100 + 2 * 36525; jd += 1.37) {
    const double shared = SunLongitude(jd).value();
    const double plain = SunLongitudePlain(jd).value();
    ASSERT_EQ(std::bit_cast<std::uint64_t>(shared), std::bit_cast<std::uint64_t>(plain))
        << "jd " << jd << ": " << shared << " vs " << plain;
    ++compared;
  }
  EXPECT_GT(compared, 100000);
}

// Before 1900 (negative T) the truncating reduction leaves a negative remainder that must be
// lifted; late instants carry mean and eccentric anomalies of tens of thousands of degrees.
// Everywhere the result is within 0 <= x < 360 and advances smoothly by about a degree a day.
TEST(SunLongitude, StaysInOneTurnAndMovesSmoothly) {
  const double first = 2415020.0 - 5 * 36525;  // 1400
  const double last = 2415020.0 + 5 * 36525;   // 2400
  double previous = SunLongitude(first).value();
  double slowest = 10, fastest = 0;
  for (double jd = first + 0.5; jd < last; jd += 0.5) {
    const double lambda = SunLongitude(jd).value();
    ASSERT_GE(lambda, 0) << "jd " << jd;
    ASSERT_LT(lambda, 360) << "jd " << jd;
    double step = lambda - previous;
    if (step < 0) step += 360;
    slowest = std::min(slowest, step / 0.5);
    fastest = std::max(fastest, step / 0.5);
    previous = lambda;
  }
  // The Sun's apparent motion runs from about 0.953 (July) to 1.019 (January) degree a day.
  std::printf("daily motion of the Sun, 1400-2400: %.4f..%.4f degree per day\n", slowest, fastest);
  EXPECT_GT(slowest, 0.95);
  EXPECT_LT(fastest, 1.022);
}

// At 1900 January 0.5 (T = 0) the longitude is the mean longitude 279.69668 pulled by the
// equation of the centre (mean anomaly 358.4758, e = 0.01675104: 1.91946 sin M + 0.020094
// sin 2M = -0.05218), the long-period terms counted directly (-0.00095), the perturbations
// (0.00134 cos 153.23 + 0.00154 cos 216.57 + 0.002 cos 312.69 + 0.00179 sin 350.74 =
// -0.00137), the aberration (20.496" (1 - e^2) / R with R = 0.98327: -0.00579) and the
// nutation (+17.373" = +0.00483): 279.6412 degrees, worked by hand to about 0.0001.
TEST(SunLongitude, StartOf1900) {
  EXPECT_NEAR(SunLongitude(2415020.0).value(), 279.6412, 0.0005);
}

// The Sun's longitude from the short formula of the astronomical almanacs (mean equinox of
// date, aberration included, quoted as good to 0.01 degree for 1950-2050): L = 280.460 +
// 0.9856474 n, g = 357.528 + 0.9856003 n, lambda = L + 1.915 sin g + 0.020 sin 2g, with n
// days from J2000.0. Compared with SunLongitude less the nutation, within the formula's own
// years and over the whole range of the form, where the formula itself drifts.
TEST(SunLongitude, AgreesWithAlmanacFormula) {
  struct Span {
    int firstYear, lastYear;
    double tolerance;  // degrees
  };
  const Span spans[] = {{1950, 2050, 0.015}, {1800, 2099, 0.025}};
  for (const Span& span : spans) {
    double worst = 0, worstJd = 0;
    const double first = 2415020.5 + 365.2425 * (span.firstYear - 1900);
    const double last = 2415020.5 + 365.2425 * (span.lastYear + 1 - 1900);
    for (double jd = first; jd < last; jd += 2.3) {
      const double n = jd - 2451545.0;
      const double L = 280.460 + 0.9856474 * n;
      const double g = (357.528 + 0.9856003 * n) * std::numbers::pi / 180;
      const double almanac = L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g);
      const double T = (jd - 2415020) / 36525;
      const double mean = SunLongitude(jd).value() - Nutation(T) / 3600;
      const double error = std::fabs(AngleDifference(mean, almanac));
      if (error > worst) {
        worst = error;
        worstJd = jd;
      }
    }
    std::printf(
        "worst difference from the almanac formula, %d-%d: %.4f degree (jd %.1f), "
        "tolerance %.3f\n",
        span.firstYear, span.lastYear, worst, worstJd, span.tolerance);
    EXPECT_LT(worst, span.tolerance) << span.firstYear << "-" << span.lastYear;
  }
}

}  // namespace
}  // namespace tithi
