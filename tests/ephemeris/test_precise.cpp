// The precise ephemeris: worked examples, agreement with the classical series, rates, the
// solvers, and the new and full moons against the published phase table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ephemeris/ephemeris.h"
#include "ephemeris/precise.h"
#include "support/angles.h"

namespace tithi {
namespace {

using testing::Wrap180;

constexpr double Arcsec = 1.0 / 3600.0;

// Meeus, Astronomical Algorithms (2nd ed.), Example 47.a: 1992 April 12, 0h TD, apparent
// longitude of the Moon 133.167265 degrees (his ELP2000-82 truncation, the series of
// eraMoon98, with light time in its mean longitude and nutation 0.004610 degree).
TEST(PreciseEphemeris, MoonMatchesMeeusExample47a) {
  PreciseEphemeris e;
  EXPECT_NEAR(Wrap180(e.Moon(2448724.5).longitude - 133.167265), 0, 1.0 * Arcsec);
}

// Meeus, Example 25.b: 1992 October 13.0 TD, apparent longitude of the Sun from the full
// VSOP87, 199 deg 54' 21.818" (FK5, nutation and aberration included); DE-based values lie
// about 0.2" lower (ours agrees with DE431 to 0.01" in this era).
TEST(PreciseEphemeris, SunMatchesMeeusExample25b) {
  PreciseEphemeris e;
  const double meeus = 199.0 + 54.0 / 60 + 21.818 / 3600;
  EXPECT_NEAR(Wrap180(e.Sun(2448908.5).longitude - meeus), 0, 0.3 * Arcsec);
}

// The classical series are good to some arcseconds (Sun) and arcminutes (Moon).
TEST(PreciseEphemeris, AgreesWithTheClassicalSeries) {
  PreciseEphemeris e;
  double sunMax = 0, moonMax = 0;
  for (double jd = 2378497.0; jd < 2488069.0; jd += 97.3) {
    const PreciseSunMoon p = e.SunMoon(jd);
    sunMax = std::max(sunMax, std::fabs(Wrap180(p.sun.longitude - SunLongitude(jd).value())));
    const double T = (jd - 2415020.0) / 36525.0;
    const double moon = MoonLongitude(jd).longitude + Nutation(T) / 3600.0;
    moonMax = std::max(moonMax, std::fabs(Wrap180(p.moon.longitude - moon)));
  }
  EXPECT_LT(sunMax, 0.01);
  EXPECT_LT(moonMax, 0.1);
}

TEST(PreciseEphemeris, LongitudesLieInOneTurn) {
  PreciseEphemeris e;
  for (double jd = 2378497.0; jd < 2488069.0; jd += 1001.1) {
    for (const PreciseQuantity q :
         {PreciseQuantity::SunTropical, PreciseQuantity::MoonTropical, PreciseQuantity::SunSidereal,
          PreciseQuantity::MoonSidereal, PreciseQuantity::Elongation}) {
      const double l = e.Evaluate(q, jd).longitude;
      EXPECT_GE(l, 0.0);
      EXPECT_LT(l, 360.0);
    }
  }
}

TEST(PreciseEphemeris, RatesMatchDifferences) {
  PreciseEphemeris e;
  for (double jd = 2378497.0; jd < 2488069.0; jd += 3333.3) {
    const double h = 0.01;
    const PrecisePosition m0 = e.Moon(jd - h), m1 = e.Moon(jd + h), m = e.Moon(jd);
    EXPECT_NEAR(m.dailyMotion, Wrap180(m1.longitude - m0.longitude) / (2 * h), 0.002);
    EXPECT_GT(m.dailyMotion, 11.5);
    EXPECT_LT(m.dailyMotion, 15.5);
    const PrecisePosition s0 = e.Sun(jd - h), s1 = e.Sun(jd + h), s = e.Sun(jd);
    EXPECT_NEAR(s.dailyMotion, Wrap180(s1.longitude - s0.longitude) / (2 * h), 0.0005);
  }
}

TEST(PreciseEphemeris, SiderealIsTropicalLessTheTrueAyanamsa) {
  PreciseEphemeris e;
  for (double jd = 2378497.0; jd < 2488069.0; jd += 777.7) {
    const double a = e.TrueAyanamsa(jd);
    EXPECT_NEAR(Wrap180(e.Sun(jd).longitude - a - e.SiderealSun(jd).longitude), 0, 1e-9);
    EXPECT_NEAR(Wrap180(e.Moon(jd).longitude - a - e.SiderealMoon(jd).longitude), 0, 1e-9);
    EXPECT_NEAR(a - PreciseEphemeris::MeanAyanamsa(jd), e.NutationInLongitude(jd), 1e-12);
  }
}

// The definition: 23 deg 15' 00.658" true on 1956 March 21, 0h.
TEST(PreciseEphemeris, AyanamsaHoldsItsPublishedValueAtTheEpoch) {
  PreciseOptions exact{false, false};
  PreciseEphemeris e(exact);
  EXPECT_NEAR(e.TrueAyanamsa(LahiriEpochJd), LahiriAtEpoch, 1e-9);
  // p_A grows by 5028.796" per century at J2000.
  EXPECT_NEAR(
      GeneralPrecessionInLongitude(2451545.0 + 36525.0) - GeneralPrecessionInLongitude(2451545.0),
      5028.796195 + 1.1054348, 1e-4);
}

// Newton to a step of 1e-9 day from Solve's result: the crossing to 0.1 ms.
double Tight(PreciseEphemeris& e, PreciseQuantity q, double target, double t) {
  for (int i = 0; i < 20; ++i) {
    const PrecisePosition p = e.Evaluate(q, t);
    const double step = Wrap180(target - p.longitude) / p.dailyMotion;
    t += step;
    if (std::fabs(step) < 1e-9) break;
  }
  return t;
}

// From guesses up to a third of a day (Moon) or three days (Sun) off, as the mean-motion
// guesses of the finders are, Solve lands within 0.01 s of the crossing, after at most four
// evaluations (mostly two or three).
TEST(PreciseEphemeris, SolveFixesCrossingsToATenthOfASecond) {
  PreciseEphemeris e;
  const struct {
    PreciseQuantity q;
    double target;
    double offset;  // days
  } cases[] = {
      {PreciseQuantity::Elongation, 12.0, 0.35},  {PreciseQuantity::MoonSidereal, 40.0, 0.3},
      {PreciseQuantity::SunSidereal, 270.0, 3.0}, {PreciseQuantity::MoonTropical, 0.0, 0.3},
      {PreciseQuantity::SunTropical, 0.0, 3.0},   {PreciseQuantity::Elongation, 348.0, 0.35},
      {PreciseQuantity::Elongation, 180.0, 0.35}};
  double worst = 0;
  int maxSteps = 0, totalSteps = 0, solves = 0;
  for (const auto& c : cases) {
    for (double from = 2378600.0; from < 2488000.0; from += 987.65) {
      const PrecisePosition p = e.Evaluate(c.q, from);
      const double ahead = std::fmod(c.target - p.longitude + 360.0, 360.0);
      const double crossing = Tight(e, c.q, c.target, from + ahead / p.dailyMotion);
      for (const double off : {-c.offset, -c.offset / 3, c.offset / 3, c.offset}) {
        const PreciseCrossing found =
            e.SolveCrossing(c.q, c.target, crossing + off, PreciseEphemeris::SolveStopStepSeconds);
        EXPECT_EQ(found.status, SolveStatus::Found);
        worst = std::max(worst, std::fabs(found.jd - crossing) * 86400.0);
        maxSteps = std::max(maxSteps, found.steps);
        totalSteps += found.steps;
        ++solves;
      }
    }
  }
  RecordProperty("worst_seconds", std::to_string(worst));
  EXPECT_LT(worst, 0.01);
  EXPECT_LE(maxSteps, 4);
  EXPECT_LT(static_cast<double>(totalSteps) / solves, 3.2);
}

TEST(PreciseEphemeris, NewAndFullMoonsFollowTheClassicalNumbering) {
  PreciseEphemeris e;
  double last = 0;
  for (double k = -1250; k < 2480; k += 0.5) {
    const double t = e.NewMoon(k).value();
    EXPECT_NEAR(t, NewMoon(k), 0.02) << k;  // the classical phase is good to minutes
    EXPECT_GT(t, last);
    last = t;
    const double el = e.Evaluate(PreciseQuantity::Elongation, t).longitude;
    EXPECT_LT(std::fabs(Wrap180(el - (std::fmod(k + 1000, 1.0) == 0 ? 0 : 180))), 1e-5) << k;
  }
}

TEST(PreciseEphemeris, SankrantisStepThroughTheSigns) {
  PreciseEphemeris e;
  double jd = 2378500.0;
  Sankranti s = e.NextSankranti(jd).sankranti;
  for (int i = 0; i < 12 * 300; ++i) {
    const SankrantiSearch search = e.NextSankranti(s.jd);
    ASSERT_EQ(search.status, SolveStatus::Found);
    const Sankranti next = search.sankranti;
    EXPECT_EQ(next.rasi, s.rasi % 12 + 1);
    EXPECT_GT(next.jd - s.jd, 27.0);
    EXPECT_LT(next.jd - s.jd, 33.0);
    EXPECT_LT(std::fabs(Wrap180(e.SiderealSun(next.jd).longitude - (next.rasi - 1) * 30.0)),
              0.1 * 1.02 / 86400.0);
    s = next;
  }
}

// Each way a solve can fail ends with its status, within the step cap, and the searches
// built on the solver give no instant.
TEST(PreciseEphemeris, SolversReportWhatTheyCouldNotFind) {
  PreciseEphemeris e;
  const double jd = 2451545.0;
  // A quantity outside PreciseQuantity evaluates to a standing value at rate 1: every
  // Newton step is the same 90 degrees, so no step ever falls under the stopping step.
  const PreciseCrossing standing = e.SolveCrossing(static_cast<PreciseQuantity>(99), 90.0, jd,
                                                   PreciseEphemeris::SolveStopStepSeconds);
  EXPECT_EQ(standing.status, SolveStatus::NotConverged);
  EXPECT_EQ(standing.steps, PreciseEphemeris::SolveLimit);
  EXPECT_EQ(
      e.Solve(static_cast<PreciseQuantity>(99), 90.0, jd, PreciseEphemeris::SolveStopStepSeconds),
      std::nullopt);
  // A NaN guess gives no residual: one step, not converged.
  const double nan = std::nan("");
  const PreciseCrossing lost = e.SolveCrossing(PreciseQuantity::MoonTropical, 90.0, nan,
                                               PreciseEphemeris::SolveStopStepSeconds);
  EXPECT_EQ(lost.status, SolveStatus::NotConverged);
  EXPECT_EQ(lost.steps, 1);
  EXPECT_EQ(e.RangeFault(), std::nullopt);  // none of these asked for the Sun
  // A NaN instant gives NextSankranti no sign to start from; a Sun asked for at NaN is
  // outside eraEpv00's years too.
  EXPECT_NE(e.NextSankranti(nan).status, SolveStatus::Found);
  EXPECT_EQ(e.SankrantiInto(1, nan), std::nullopt);
  EXPECT_EQ(e.RangeFault(), SolveStatus::OutsideRange);
  PreciseEphemeris fresh;
  EXPECT_EQ(fresh.NextSankranti(nan).status, SolveStatus::NotConverged);
}

// eraEpv00's status: accepted within EpvAcceptedFirstJd .. EpvAcceptedEndJd (its +1 warns
// outside 1900-2100), a fault outside them, for the exact and the fitted Sun alike.
TEST(PreciseEphemeris, TheSunOutsideTheAcceptedYearsIsAFault) {
  struct Case {
    double jd;
    bool accepted;
  };
  const Case cases[] = {
      {EpvAcceptedFirstJd + 200, true},  // 1798, status +1 accepted
      {2451545.0, true},                 // 2000, status 0
      {EpvAcceptedEndJd - 200, true},    // 2108, status +1 accepted
      {2341972.5, false},                // 1700
      {EpvAcceptedEndJd + 400, false},   // 2110
  };
  for (const Case& c : cases) {
    for (const bool fitted : {false, true}) {
      PreciseEphemeris e(
          PreciseOptions{.fitSun = fitted, .cacheNutation = false, .fitMoon = false});
      const std::optional<double> newMoonNear =
          e.Solve(PreciseQuantity::SunTropical, 90.0, c.jd, PreciseEphemeris::SolveStopStepSeconds);
      EXPECT_EQ(e.RangeFault().has_value(), !c.accepted) << c.jd << " fitted " << fitted;
      EXPECT_EQ(newMoonNear.has_value(), c.accepted) << c.jd << " fitted " << fitted;
      if (!c.accepted) {
        EXPECT_EQ(e.RangeFault(), SolveStatus::OutsideRange);
        EXPECT_EQ(e.SolveCrossing(PreciseQuantity::MoonTropical, 0.0, 2451545.0,
                                  PreciseEphemeris::SolveStopStepSeconds)
                      .status,
                  SolveStatus::OutsideRange);  // the fault stays with the evaluator
      }
    }
  }
}

}  // namespace
}  // namespace tithi
