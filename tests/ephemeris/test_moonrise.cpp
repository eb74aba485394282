// Moonrise and moonset: against PyEphem at seven latitudes over 2025 (with the days that have
// none, and the Arctic stretches with neither), against a dense sampling of the altitude on
// grazing and polar days, and the classical Moon's latitude and distance against ERFA's.
#include <erfa.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "ephemeris/ephemeris.h"
#include "ephemeris/moonrise.h"
#include "ephemeris/precise.h"
#include "support/horizon_checks.h"

namespace tithi {
namespace {

constexpr double kSecondsPerDay = 86400.0;
// TT - UT for 2025, seconds (IERS: 69.2); a second either way moves a moonrise by 0.04 s.
constexpr double kDeltaT2025 = 69.2;

using testing::CheckAgainstSampledAltitude;
using testing::ExpectSameCrossings;
using testing::JulianDay;
using testing::KindName;
using testing::SampledTally;
using testing::ServeLunarMonths;

// One line of tests/ephemeris/moonrise_pyephem.py: the next rise or set after `fromJd`, or
// the Moon up ("always") or down ("never") through the transit PyEphem looked at.
struct JudgedEvent {
  double latitude, longitude;
  HorizonDirection direction;
  double fromJd;
  std::string event;  // a Julian day (UT), "always" or "never"
};

// PyEphem's events, or the reason to skip (empty events and a message).
std::pair<std::vector<JudgedEvent>, std::string> PyEphemEvents() {
  const std::string command = std::string("/usr/bin/python3 ") + TITHI_SOURCE_DIR +
                              "/tests/ephemeris/moonrise_pyephem.py 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {{}, "popen failed"};
  std::vector<std::string> lines;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) lines.push_back(buffer);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 127) {
    return {{}, lines.empty() ? std::string("no /usr/bin/python3") : lines.front()};
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << (lines.empty() ? "" : lines.front());
  std::vector<JudgedEvent> events;
  for (const std::string& line : lines) {
    JudgedEvent e{};
    char direction[8] = {}, event[32] = {};
    EXPECT_EQ(std::sscanf(line.c_str(), "%lf %lf %7s %lf %31s", &e.latitude, &e.longitude,
                          direction, &e.fromJd, event),
              5)
        << line;
    e.direction =
        std::string(direction) == "rise" ? HorizonDirection::Rising : HorizonDirection::Setting;
    e.event = event;
    events.push_back(e);
  }
  return {events, ""};
}

// PyEphem's next rise and set after the start of each local day of 2025 at 0, +-23, +-45, 60
// and 69.65 N (tests/ephemeris/moonrise_pyephem.py). An event in the day is found within 5 s
// with the precise method (measured 3.3 s) and within 10 s with the classical one (measured
// 5.0 s); an event after the day's end means the day has none, and the search must say None
// (events within the tolerance of the day's start or end are left out: either answer is
// right there). Every
// place below the Arctic Circle has days without moonrise and days without moonset.
TEST(Moonrise, PyEphemAgrees) {
  const auto [events, skipped] = PyEphemEvents();
  if (events.empty()) GTEST_SKIP() << skipped;
  ASSERT_EQ(events.size(), 7u * 365 * 2);
  for (const SunEphemerisKind kind : {SunEphemerisKind::Precise, SunEphemerisKind::Classical}) {
    const double allowedSeconds = kind == SunEphemerisKind::Precise ? 5.0 : 10.0;
    const double edge = allowedSeconds / kSecondsPerDay;
    std::map<double, double> worst;  // by latitude, seconds
    int compared = 0, agreedNone = 0;
    std::map<std::pair<double, double>, MoonHorizon> horizons;
    std::map<std::pair<double, HorizonDirection>, int> noneDays;
    for (const JudgedEvent& e : events) {
      if (e.event == "always" || e.event == "never") continue;
      const double event = std::stod(e.event);
      const double to = e.fromJd + 1;
      if (std::fabs(event - to) < edge || std::fabs(event - e.fromJd) < edge) continue;
      MoonHorizon& h =
          horizons.try_emplace({e.latitude, e.longitude}, kind, GeoPlace{e.latitude, e.longitude})
              .first->second;
      const HorizonCrossing c = h.Find(e.direction, e.fromJd, to, kDeltaT2025, 0.1);
      const std::string where = std::string(KindName(kind)) + " " + std::to_string(e.latitude) +
                                " " + std::to_string(e.fromJd) + " " + e.event;
      if (event >= to) {
        EXPECT_EQ(c.status, CrossingStatus::None) << where << " found " << c.utJd;
        ++agreedNone;
        ++noneDays[{e.latitude, e.direction}];
        continue;
      }
      ASSERT_EQ(c.status, CrossingStatus::Found) << where;
      const double seconds = std::fabs(c.utJd - event) * kSecondsPerDay;
      EXPECT_LE(seconds, allowedSeconds) << where;
      worst[e.latitude] = std::max(worst[e.latitude], seconds);
      ++compared;
    }
    for (const double latitude : {0.0, 23.0, -23.0, 45.0, -45.0, 60.0}) {
      EXPECT_GE((noneDays[{latitude, HorizonDirection::Rising}]), 10) << latitude;
      EXPECT_GE((noneDays[{latitude, HorizonDirection::Setting}]), 10) << latitude;
    }
    std::printf("PyEphem, %s: %d events, %d days without the event agreed; worst by latitude:",
                KindName(kind), compared, agreedNone);
    for (const auto& [latitude, seconds] : worst) std::printf(" %.2f: %.2f s", latitude, seconds);
    std::printf("\n");
  }
}

// At 69.65 N in 2025, near the Moon's major standstill, its declination passes +-20.35 deg
// each month and it stays up (or down) for days. Where PyEphem finds the Moon up (or down)
// through three or more transits in a row, the days inside such a stretch have neither a
// moonrise nor a moonset. At least one stretch of each kind is seen.
TEST(Moonrise, ArcticStretchesWithoutRiseOrSet) {
  const auto [events, skipped] = PyEphemEvents();
  if (events.empty()) GTEST_SKIP() << skipped;
  // PyEphem's word on each day at 69.65 N when it is the same for rise and set.
  std::map<double, std::string> rises, sets;
  for (const JudgedEvent& e : events) {
    if (e.latitude != 69.65) continue;
    (e.direction == HorizonDirection::Rising ? rises : sets)[e.fromJd] = e.event;
  }
  std::vector<std::pair<double, std::string>> days;  // in order of the day
  for (const auto& [from, rise] : rises) days.push_back({from, rise == sets[from] ? rise : ""});
  int interior[2] = {0, 0};  // always, never
  for (const SunEphemerisKind kind : {SunEphemerisKind::Precise, SunEphemerisKind::Classical}) {
    MoonHorizon h(kind, {69.65, 18.96});
    for (std::size_t i = 1; i + 1 < days.size(); ++i) {
      const std::string& word = days[i].second;
      if (word != "always" && word != "never") continue;
      if (days[i - 1].second != word || days[i + 1].second != word) continue;
      if (kind == SunEphemerisKind::Precise) ++interior[word == "always" ? 0 : 1];
      for (const HorizonDirection d : {HorizonDirection::Rising, HorizonDirection::Setting}) {
        const HorizonCrossing c = h.Find(d, days[i].first, days[i].first + 1, kDeltaT2025, 1.0);
        EXPECT_EQ(c.status, CrossingStatus::None)
            << KindName(kind) << " " << word << " " << days[i].first << " found " << c.utJd;
      }
      // The whole day on the one side of the target.
      const double offset = h.CentreAltitudeDegrees(days[i].first + 0.5, kDeltaT2025) -
                            h.TargetAltitudeDegrees(days[i].first + 0.5, kDeltaT2025);
      EXPECT_EQ(offset > 0, word == "always") << days[i].first;
    }
  }
  EXPECT_GE(interior[0], 3);
  EXPECT_GE(interior[1], 3);
  std::printf("69.65 N, 2025: %d days inside stretches up, %d inside stretches down\n", interior[0],
              interior[1]);
}

// Grazing and polar days (latitudes 58..72 and +-80, +-89.9, two months of 2025 near the
// standstill, both methods): every search ends within 40 evaluations (measured 23), never
// NotConverged, and agrees with the altitude sampled every 2 minutes: a sampled crossing means
// Found no later than it, Found is a real crossing of the right direction, None means no
// sampled crossing; a guess in the middle of the window gives the same answer.
TEST(Moonrise, GrazingAndPolarDaysAgreeWithSampledAltitude) {
  const std::vector<double> latitudes = {58, 62,     64, 66,  68,   69.65,
                                         72, -69.65, 80, -80, 89.9, -89.9};
  const double start = JulianDay(2025, 1, 1) + 0.3;
  SampledTally tally;
  for (const SunEphemerisKind kind : {SunEphemerisKind::Precise, SunEphemerisKind::Classical}) {
    for (const double latitude : latitudes) {
      MoonHorizon h(kind, {latitude, 25.0});
      for (int day = 0; day < 60; ++day) {
        const double from = start + day;
        CheckAgainstSampledAltitude(h, from, kDeltaT2025, 40,
                                    std::string(KindName(kind)) + " lat " +
                                        std::to_string(latitude) + " jd " + std::to_string(from),
                                    tally);
      }
    }
  }
  std::printf("grazing and polar: %d searches, %d found, at most %d evaluations\n",
              tally.windows, tally.found, tally.worstEvaluations);
}

// A window of 1.6 days holding two moonrises gives the first; the previous day's moonrise
// plus 50 minutes as the guess gives the crossing of the hour-angle guess; empty, reversed
// and not finite windows give None without a position computed.
TEST(Moonrise, WindowsAndGuesses) {
  MoonHorizon h(SunEphemerisKind::Precise, {28.61, 77.21});
  const double from = JulianDay(2025, 3, 10);
  const HorizonCrossing first = h.Find(HorizonDirection::Rising, from, from + 1, 69.2, 0.1);
  ASSERT_EQ(first.status, CrossingStatus::Found);
  const HorizonCrossing both =
      h.Find(HorizonDirection::Rising, first.utJd - 0.3, first.utJd + 1.3, 69.2, 0.1);
  ASSERT_EQ(both.status, CrossingStatus::Found);
  EXPECT_NEAR(both.utJd, first.utJd, 0.1 / kSecondsPerDay);
  const HorizonCrossing next =
      h.Find(HorizonDirection::Rising, from + 1, from + 2, 69.2, 0.1, first.utJd + 50.0 / 1440);
  const HorizonCrossing nextPlain = h.Find(HorizonDirection::Rising, from + 1, from + 2, 69.2, 0.1);
  ASSERT_EQ(next.status, CrossingStatus::Found);
  ASSERT_EQ(nextPlain.status, CrossingStatus::Found);
  EXPECT_NEAR(next.utJd, nextPlain.utJd, 0.1 / kSecondsPerDay);
  EXPECT_GT(next.utJd - first.utJd, 1.0);
  const double nan = std::nan("");
  const std::pair<double, double> bad[] = {
      {from, from}, {from + 1, from}, {nan, from}, {from, nan}};
  for (const auto& [a, b] : bad) {
    const HorizonCrossing c = h.Find(HorizonDirection::Setting, a, b, 69.2, 1.0);
    EXPECT_EQ(c.status, CrossingStatus::None);
    EXPECT_EQ(c.evaluations, 0);
  }
}

// The classical Moon's latitude and distance (MoonLatitudeAndParallax) against the precise
// Moon's (eraMoon98 on the ecliptic of date, eraEcm06) at 3000 instants over 1800-2100:
// latitude within 15" (measured 6.5"), parallax within 1" (measured 0.45"), and the
// latitude's rate against a central difference of the series within 1e-4 deg a day
// (measured under 1e-5; the rate reaches 1.2 deg a day).
TEST(Moonrise, ClassicalLatitudeAndParallaxAgreeWithErfa) {
  PreciseEphemeris precise;
  double worstLatitude = 0, worstParallax = 0, worstRate = 0;
  const double first = JulianDay(1800, 1, 1), last = JulianDay(2100, 1, 1);
  for (int i = 0; i < 3000; ++i) {
    const double jd = first + (last - first) * (i + 0.37) / 3000;
    const PreciseVector moon = precise.MoonSeenGcrs(jd);
    double rm[3][3], p[3], ecliptic[3];
    eraEcm06(jd, 0.0, rm);
    for (int k = 0; k < 3; ++k) p[k] = moon.position[static_cast<std::size_t>(k)];
    eraRxp(rm, p, ecliptic);
    const double distanceKm = eraPm(ecliptic) * 149597870.7;
    const double latitude = std::asin(ecliptic[2] / eraPm(ecliptic)) * 180 / std::numbers::pi;
    const double parallax = std::asin(6378.14 / distanceKm) * 180 / std::numbers::pi;
    const MoonLatitudeParallax c = MoonLatitudeAndParallax(jd);
    const double h = 0.01;
    const double rate =
        (MoonLatitudeAndParallax(jd + h).latitude - MoonLatitudeAndParallax(jd - h).latitude) /
        (2 * h);
    worstLatitude = std::max(worstLatitude, std::fabs(c.latitude - latitude) * 3600);
    worstParallax = std::max(worstParallax, std::fabs(c.horizontalParallax - parallax) * 3600);
    worstRate = std::max(worstRate, std::fabs(c.latitudeRate - rate));
  }
  EXPECT_LE(worstLatitude, 15.0);
  EXPECT_LE(worstParallax, 1.0);
  EXPECT_LE(worstRate, 1e-4);
  std::printf(
      "classical Moon against ERFA: latitude %.1f\", parallax %.2f\", latitude rate "
      "%.1e deg/day\n",
      worstLatitude, worstParallax, worstRate);
}

// The Moon's horizon on an evaluator that has served the lunar months of the same days gives
// the crossings of a horizon on an evaluator of its own, bit for bit, and fits no window of
// the Moon that the months did not fit already.
TEST(Moonrise, SharedEvaluatorGivesTheSameCrossings) {
  struct Case {
    GeoPlace place;
    double fromUtJd;
  };
  const Case cases[] = {
      {{23.42, 88.39}, JulianDay(1800, 1, 1)},  // Mayapur, the first year
      {{51.5, -0.12}, JulianDay(2099, 3, 1)},   // London, the last
      {{69.6, 18.9}, JulianDay(2025, 1, 1)},    // Tromso: the Moon up or down for days
      {{-33.9, 151.2}, JulianDay(1963, 6, 1)},  // Sydney
  };
  for (const Case& c : cases) {
    PreciseEphemeris shared(
        PreciseOptions{.fitSun = true, .cacheNutation = false, .fitMoon = true});
    // Lunar months over the same days: new and full moons, and the Moon in between.
    ASSERT_NO_FATAL_FAILURE(ServeLunarMonths(shared, c.fromUtJd, c.fromUtJd - 2));
    const std::int64_t moonFits = shared.Calls().moon98;
    MoonHorizon own(SunEphemerisKind::Precise, c.place);
    MoonHorizon onShared(shared, c.place);
    const int found = ExpectSameCrossings(own, onShared, c.fromUtJd, 400, kDeltaT2025,
                                          std::nullopt,
                                          std::to_string(c.place.latitudeDegrees));
    EXPECT_GT(found, c.place.latitudeDegrees > 60 ? 300 : 700) << c.place.latitudeDegrees;
    EXPECT_EQ(shared.Calls().moon98, moonFits) << c.place.latitudeDegrees;
    // And the horizon does take its Moon from the evaluator it is given.
    PreciseEphemeris fresh;
    MoonHorizon onFresh(fresh, c.place);
    onFresh.Find(HorizonDirection::Rising, c.fromUtJd, c.fromUtJd + 1, kDeltaT2025, 0.5);
    EXPECT_GT(fresh.Calls().moon98, 0) << c.place.latitudeDegrees;
  }
}

}  // namespace
}  // namespace tithi
