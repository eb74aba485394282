// The caches of the precise ephemeris cost under a tenth of a second of event time: the
// fitted Sun and the cached nutation against the plain ERFA computation at every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ephemeris/precise.h"
#include "support/angles.h"

namespace tithi {
namespace {

using testing::Wrap180;

// 0.1 s of the Sun's motion (1.02 degree per day at most) and of the Moon's (15.4 degrees
// per day at most), arcseconds.
constexpr double SunTenthSecond = 1.02 * 3600 * 0.1 / 86400;   // 0.0043"
constexpr double MoonTenthSecond = 15.4 * 3600 * 0.1 / 86400;  // 0.064"

struct Worst {
  double sun = 0, moon = 0, sidereal = 0, ayanamsa = 0, elongation = 0;
};

Worst Compare(double from, double to, double step) {
  PreciseEphemeris cached;
  PreciseEphemeris exact(PreciseOptions{false, false});
  Worst w;
  for (double jd = from; jd < to; jd += step) {
    const PreciseSunMoon a = cached.SunMoon(jd), b = exact.SunMoon(jd);
    w.sun = std::max(w.sun, std::fabs(Wrap180(a.sun.longitude - b.sun.longitude)) * 3600);
    w.moon = std::max(w.moon, std::fabs(Wrap180(a.moon.longitude - b.moon.longitude)) * 3600);
    w.sidereal = std::max(w.sidereal, std::fabs(Wrap180(cached.SiderealSun(jd).longitude -
                                                        exact.SiderealSun(jd).longitude)) *
                                          3600);
    w.ayanamsa =
        std::max(w.ayanamsa, std::fabs(cached.TrueAyanamsa(jd) - exact.TrueAyanamsa(jd)) * 3600);
    w.elongation =
        std::max(w.elongation,
                 std::fabs(Wrap180(cached.Evaluate(PreciseQuantity::Elongation, jd).longitude -
                                   exact.Evaluate(PreciseQuantity::Elongation, jd).longitude)) *
                     3600);
  }
  return w;
}

TEST(PreciseCache, ErrsByUnderATenthOfASecondOfEventTimeOver1800To2100) {
  const Worst w = Compare(2378497.0, 2488069.0, 3.731);
  std::printf(
      "worst cache error, arcsec: Sun %.5f, sidereal Sun %.5f, Moon %.5f, ayanamsa %.5f, "
      "elongation %.5f\n",
      w.sun, w.sidereal, w.moon, w.ayanamsa, w.elongation);
  EXPECT_LT(w.sun, SunTenthSecond / 4);  // measured 0.0007"
  EXPECT_LT(w.sidereal, SunTenthSecond / 4);
  EXPECT_LT(w.moon, SunTenthSecond / 4);  // the cached nutation only: 0.0005"
  EXPECT_LT(w.ayanamsa, SunTenthSecond / 4);
  EXPECT_LT(w.elongation, SunTenthSecond / 4);  // nutation drops out; the fitted Sun stays
  EXPECT_LT(w.moon, MoonTenthSecond);
}

// Densely over window edges (128-day Sun, 16-day nutation and 16-day Moon windows from J2000).
TEST(PreciseCache, HoldsAcrossWindowEdges) {
  const double edge = 2451545.0 + 128.0 * 10;
  const Worst w = Compare(edge - 0.01, edge + 0.01, 0.0001);
  EXPECT_LT(w.sun, SunTenthSecond / 4);
  EXPECT_LT(w.moon, SunTenthSecond / 4);
}

// A cached value depends only on the instant, never on the calls before it.
TEST(PreciseCache, ResultsDoNotDependOnTheOrderOfCalls) {
  PreciseEphemeris forward, backward, scattered;
  std::vector<double> times;
  for (double jd = 2440000.3; jd < 2440400.0; jd += 3.3) times.push_back(jd);
  std::vector<double> a, b(times.size()), c(times.size());
  for (double t : times) a.push_back(forward.SunMoon(t).sun.longitude);
  for (std::size_t i = times.size(); i-- > 0;) b[i] = backward.SunMoon(times[i]).sun.longitude;
  for (std::size_t i = 0; i < times.size(); i += 2) c[i] = scattered.Sun(times[i]).longitude;
  scattered.Sun(2480000.0);
  for (std::size_t i = 1; i < times.size(); i += 2) c[i] = scattered.Sun(times[i]).longitude;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
}

// Over 128 days from J2000 (one Sun window): eraEpv00 at the Sun's 14 nodes (with eraMoon98
// there), eraNut00b at 11 nodes per 16 days, eraMoon98 at 18 nodes per 16 days.
TEST(PreciseCache, CallsTheCostlyRoutinesRarely) {
  PreciseEphemeris e;
  for (int i = 0; i < 12800; ++i) e.SunMoon(2451545.0 + i * 0.01);
  EXPECT_EQ(e.Calls().epv00, 14);
  EXPECT_EQ(e.Calls().nut00b, 8 * 11);
  EXPECT_EQ(e.Calls().moon98, 14 + 8 * 18);
}

// The windows of the last 4096 days stay kept: a second pass over 4000 days (a run's lunar
// months, then its sunrises) fits nothing; a window pushed out by one 4096 days later is
// fitted again, to the same values.
TEST(PreciseCache, KeepsTheWindowsOfTheLast4096Days) {
  PreciseEphemeris e;
  constexpr double from = 2378496.5;  // 1800 January 1, before J2000: negative window numbers
  std::vector<double> first;
  for (double jd = from; jd < from + 4000; jd += 0.7) first.push_back(e.Sun(jd).longitude);
  const PreciseCallCounts afterFirst = e.Calls();
  std::vector<double> second;
  for (double jd = from; jd < from + 4000; jd += 0.7) second.push_back(e.Sun(jd).longitude);
  EXPECT_EQ(e.Calls().epv00, afterFirst.epv00);
  EXPECT_EQ(e.Calls().moon98, afterFirst.moon98);
  EXPECT_EQ(e.Calls().nut00b, afterFirst.nut00b);
  EXPECT_EQ(first, second);
  e.Sun(from + 4096 + 1);  // takes the slots of the first windows of each quantity
  const double again = e.Sun(from).longitude;
  EXPECT_GT(e.Calls().epv00, afterFirst.epv00);
  EXPECT_EQ(again, first.front());
}

}  // namespace
}  // namespace tithi
