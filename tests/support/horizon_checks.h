// Checks shared by the sunrise and moonrise tests: the Julian day of a date, the method's
// name for messages, and the crossing search of a horizon against its altitude sampled
// every two minutes.
#pragma once

#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "ephemeris/precise.h"
#include "ephemeris/sunrise.h"

namespace tithi::testing {

inline constexpr double kHorizonSecondsPerDay = 86400.0;

// Julian day at 0h UT of a Gregorian date (eraCal2jd).
inline double JulianDay(int year, int month, int day) {
  double jd0 = 0;
  double fraction = 0;
  eraCal2jd(year, month, day, &jd0, &fraction);
  return jd0 + fraction;
}

inline const char* KindName(SunEphemerisKind kind) {
  return kind == SunEphemerisKind::Precise ? "precise" : "classical";
}

// Offset of the centre's altitude from the horizon's target, degrees, at `utJd` (UT) with
// `deltaTSeconds` = TT - UT; SunHorizon or MoonHorizon.
template <class Horizon>
double TargetOffsetDegrees(Horizon& h, double utJd, double deltaTSeconds) {
  return h.CentreAltitudeDegrees(utJd, deltaTSeconds) -
         h.TargetAltitudeDegrees(utJd, deltaTSeconds);
}

// What the sampled checks have seen: searches made, crossings found, the most positions one
// search computed.
struct SampledTally {
  int windows = 0;
  int found = 0;
  int worstEvaluations = 0;
};

// The searches of both directions in the one-day window [from, from + 1) of `h` against the
// altitude sampled every 2 minutes: never NotConverged, at most `maxEvaluations` positions;
// a sampled sign change means Found no later than it; Found lies in the window and is a real
// crossing of its direction (the offset changes sign over +-2 s); a guess in the middle of
// the window gives the same status and, when Found, the same instant to a second. `where`
// names the window in the messages.
template <class Horizon>
void CheckAgainstSampledAltitude(Horizon& h, double from, double deltaTSeconds,
                                 int maxEvaluations, const std::string& where,
                                 SampledTally& tally) {
  constexpr double kStep = 2.0 / 1440;
  const double to = from + 1.0;
  // The first sampled sign change of each direction.
  double firstRise = 0, firstSet = 0;
  double before = TargetOffsetDegrees(h, from, deltaTSeconds);
  for (double t = from + kStep; t < to; t += kStep) {
    const double now = TargetOffsetDegrees(h, t, deltaTSeconds);
    if (firstRise == 0 && before < 0 && now >= 0) firstRise = t;
    if (firstSet == 0 && before >= 0 && now < 0) firstSet = t;
    before = now;
  }
  for (const HorizonDirection d : {HorizonDirection::Rising, HorizonDirection::Setting}) {
    SCOPED_TRACE(where + (d == HorizonDirection::Rising ? " rising" : " setting"));
    const double sampled = d == HorizonDirection::Rising ? firstRise : firstSet;
    const HorizonCrossing c = h.Find(d, from, to, deltaTSeconds, 1.0);
    ++tally.windows;
    tally.worstEvaluations = std::max(tally.worstEvaluations, c.evaluations);
    ASSERT_NE(c.status, CrossingStatus::NotConverged);
    EXPECT_LE(c.evaluations, maxEvaluations);
    if (sampled != 0) {
      ASSERT_EQ(c.status, CrossingStatus::Found);
      EXPECT_LE(c.utJd, sampled + 1e-9);
    }
    const HorizonCrossing guessed = h.Find(d, from, to, deltaTSeconds, 1.0, from + 0.5);
    EXPECT_EQ(guessed.status, c.status);
    if (guessed.status == CrossingStatus::Found && c.status == CrossingStatus::Found) {
      EXPECT_NEAR(guessed.utJd, c.utJd, 1.0 / kHorizonSecondsPerDay);
    }
    if (c.status == CrossingStatus::Found) {
      ++tally.found;
      EXPECT_GE(c.utJd, from);
      EXPECT_LT(c.utJd, to);
      const double a = TargetOffsetDegrees(h, c.utJd - 2 / kHorizonSecondsPerDay, deltaTSeconds);
      const double b = TargetOffsetDegrees(h, c.utJd + 2 / kHorizonSecondsPerDay, deltaTSeconds);
      if (d == HorizonDirection::Rising) {
        EXPECT_TRUE(a < 0 && b > 0) << a << " " << b;
      } else {
        EXPECT_TRUE(a > 0 && b < 0) << a << " " << b;
      }
    }
  }
}

// Serves `shared` as the lunar months of the days from `fromUtJd` would before their
// sunrises and moonrises: the new and full moons of the sixteen lunations from the one
// before, and the sidereal Moon every 0.3 day from `moonFromUtJd` to `fromUtJd` + 420.
inline void ServeLunarMonths(PreciseEphemeris& shared, double fromUtJd, double moonFromUtJd) {
  const double k0 = std::floor((fromUtJd - 2415020.75933) / 29.53058868);
  for (double k = k0 - 1; k < k0 + 15; k += 0.5) {
    ASSERT_TRUE(shared.NewMoon(k).has_value()) << "lunation " << k;
  }
  for (double jd = moonFromUtJd; jd < fromUtJd + 420; jd += 0.3) shared.SiderealMoon(jd);
}

// The crossings of both directions in `days` one-day windows from `fromUtJd`, to 0.5 s, by
// `own` and by `onShared` (the same horizon on a shared evaluator), each search from
// `guessAfterStartDays` into its window when given: the same status and the same instant
// to the last bit; the first difference of status ends the comparison. Gives the number
// of crossings found.
template <class Horizon>
int ExpectSameCrossings(Horizon& own, Horizon& onShared, double fromUtJd, int days,
                        double deltaTSeconds, std::optional<double> guessAfterStartDays,
                        const std::string& where) {
  int found = 0;
  for (int day = 0; day < days; ++day) {
    const double from = fromUtJd + day;
    const std::optional<double> guess =
        guessAfterStartDays ? std::optional(from + *guessAfterStartDays) : std::nullopt;
    for (const HorizonDirection direction :
         {HorizonDirection::Rising, HorizonDirection::Setting}) {
      const HorizonCrossing a = own.Find(direction, from, from + 1, deltaTSeconds, 0.5, guess);
      const HorizonCrossing b =
          onShared.Find(direction, from, from + 1, deltaTSeconds, 0.5, guess);
      if (a.status != b.status) {
        ADD_FAILURE() << where << " day " << day << ": statuses differ";
        return found;
      }
      EXPECT_EQ(a.utJd, b.utJd) << where << " day " << day;
      found += a.status == CrossingStatus::Found;
    }
  }
  return found;
}

}  // namespace tithi::testing
