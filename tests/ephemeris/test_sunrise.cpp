// Sunrise and sunset: the USNO tables (four places in 2019, one in 1750, the polar rows of
// 2022), the gap between the two definitions, and the polar and grazing days against a dense
// sampling of the altitude.
#include <gtest/gtest.h>
#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <sys/wait.h>
#include <vector>

#include "ephemeris/sunrise.h"
#include "support/horizon_checks.h"

namespace tithi {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// TT - UT, seconds, for the years of the tables (the crossing moves by under 0.01 s per
// second of Delta T, so a second either way does not matter): 2019 and 2022 from the IERS
// values (69.2 and 69.3 s), 1750 from the Espenak-Meeus polynomial for 1700-1800 (13.4 s).
double DeltaTSecondsFor(int year) {
  if (year < 1800) return 13.4;
  return year < 2020 ? 69.2 : 69.3;
}

using testing::CheckAgainstSampledAltitude;
using testing::ExpectSameCrossings;
using testing::JulianDay;
using testing::KindName;
using testing::SampledTally;
using testing::ServeLunarMonths;

struct UsnoRow {
  double longitudeDegrees;
  double latitudeDegrees;
  int year, month, day;
  double utJd;  // to the minute
  HorizonDirection direction;
};

// tests/data/sunrise_usno.csv: longitude,latitude,utc (YYYY-MM-DDTHH:MMZ),event (rise/set).
std::vector<UsnoRow> ReadUsno() {
  std::ifstream in(std::string(TITHI_TEST_DATA) + "/sunrise_usno.csv");
  std::vector<UsnoRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("longitude", 0) == 0) continue;
    UsnoRow r{};
    int hour = 0, minute = 0;
    char event[8] = {};
    if (std::sscanf(line.c_str(), "%lf,%lf,%d-%d-%dT%d:%dZ,%7s", &r.longitudeDegrees,
                    &r.latitudeDegrees, &r.year, &r.month, &r.day, &hour, &minute,
                    event) != 8) {
      ADD_FAILURE() << "unreadable row: " << line;
      continue;
    }
    r.utJd = JulianDay(r.year, r.month, r.day) + (hour * 60 + minute) / 1440.0;
    r.direction = std::string(event) == "rise" ? HorizonDirection::Rising : HorizonDirection::Setting;
    rows.push_back(r);
  }
  return rows;
}

bool Polar(const UsnoRow& r) {
  return std::fabs(r.latitudeDegrees) > 85;
}

// Every table instant: the crossing found in the day around it, rounded to the minute, lies
// within a minute of the table (the tables round to the minute, refraction itself varies by
// about a minute). Both methods.
TEST(Sunrise, MatchesTheUsnoTablesToTheMinute) {
  const std::vector<UsnoRow> rows = ReadUsno();
  ASSERT_EQ(rows.size(), 2988u);
  for (const SunEphemerisKind kind : {SunEphemerisKind::Precise, SunEphemerisKind::Classical}) {
    // The classical Sun's declination is good to some arcseconds: at the poles, where the
    // declination alone moves the Sun (0.4 deg a day), 1" is a minute of time, so its pole
    // rows are printed but not held to the minute.
    const auto held = [kind](const UsnoRow& r) {
      return kind == SunEphemerisKind::Precise || std::fabs(r.latitudeDegrees) < 89.5;
    };
    std::map<std::pair<double, double>, double> worstByPlace;
    double worstSeconds = 0;
    double sumSeconds = 0;
    int compared = 0;
    std::map<std::pair<double, double>, SunHorizon> horizons;
    for (const UsnoRow& r : rows) {
      SunHorizon& horizon = horizons
                                .try_emplace({r.latitudeDegrees, r.longitudeDegrees}, kind,
                                             GeoPlace{r.latitudeDegrees, r.longitudeDegrees},
                                             SunriseDefinition::UpperLimb)
                                .first->second;
      const HorizonCrossing c = horizon.Find(r.direction, r.utJd - 0.5, r.utJd + 0.5,
                                             DeltaTSecondsFor(r.year), 1.0);
      ASSERT_EQ(c.status, CrossingStatus::Found)
          << KindName(kind) << " " << r.latitudeDegrees << "," << r.longitudeDegrees << " "
          << r.year << "-" << r.month << "-" << r.day;
      const double rounded = std::round(c.utJd * 1440.0) / 1440.0;
      if (held(r)) {
        EXPECT_LE(std::fabs(rounded - r.utJd) * kSecondsPerDay, 60.5)
          << KindName(kind) << " " << r.latitudeDegrees << "," << r.longitudeDegrees << " "
          << r.year << "-" << r.month << "-" << r.day;
      }
      const double seconds = std::fabs(c.utJd - r.utJd) * kSecondsPerDay;
      double& placeWorst = worstByPlace[{r.latitudeDegrees, r.longitudeDegrees}];
      placeWorst = std::max(placeWorst, seconds);
      if (!held(r)) continue;
      worstSeconds = std::max(worstSeconds, seconds);
      sumSeconds += seconds;
      ++compared;
    }
    std::printf("USNO, upper limb, %s: %d rows held to the minute, worst %.1f s, mean %.1f s "
                "(unrounded; the table rounds to the minute)\n",
                KindName(kind), compared, worstSeconds, sumSeconds / compared);
    for (const auto& [place, worst] : worstByPlace) {
      std::printf("  %6.1f,%7.1f: worst %.1f s\n", place.first, place.second, worst);
    }
  }
}

// At the polar points the table lists every rise and set of the days around the ends of the
// polar day and night: searching each UT day of March and September 2022 finds a rise (a set)
// on exactly the table's dates and on no other, the days without one being None.
TEST(Sunrise, PolarRowsFallOnTheTableDates) {
  const std::vector<UsnoRow> rows = ReadUsno();
  std::map<std::pair<double, double>, std::vector<UsnoRow>> places;
  for (const UsnoRow& r : rows) {
    if (Polar(r)) places[{r.latitudeDegrees, r.longitudeDegrees}].push_back(r);
  }
  ASSERT_EQ(places.size(), 4u);
  int daysSearched = 0;
  for (const auto& [place, placeRows] : places) {
    for (const HorizonDirection direction : {HorizonDirection::Rising, HorizonDirection::Setting}) {
      std::set<std::pair<int, int>> tableDates;  // (month, day) of the first event of the UT day
      for (const UsnoRow& r : placeRows) {
        if (r.direction == direction) tableDates.insert({r.month, r.day});
      }
      SunHorizon horizon(SunEphemerisKind::Precise, {place.first, place.second},
                         SunriseDefinition::UpperLimb);
      std::set<std::pair<int, int>> foundDates;
      for (const int month : {3, 9}) {
        for (int day = 1; day <= 30; ++day) {
          const double from = JulianDay(2022, month, day);
          const HorizonCrossing c = horizon.Find(direction, from, from + 1, 69.3, 1.0);
          ASSERT_NE(c.status, CrossingStatus::NotConverged);
          if (c.status == CrossingStatus::Found) foundDates.insert({month, day});
          ++daysSearched;
        }
      }
      EXPECT_EQ(foundDates, tableDates)
          << place.first << "," << place.second
          << (direction == HorizonDirection::Rising ? " rise" : " set");
    }
  }
  std::printf("polar points: %d UT days searched\n", daysSearched);
}

// The two definitions: the centre reaches the horizon after the upper limb at sunrise and
// before it at sunset, by 3.5-4 min in India and 5-7 min at London, every day of 2024. The
// gap grows with the latitude and at the solstices: 4.04 min at Ujjain (23.2 N) and 4.27 min
// at New Delhi (28.6 N) in June and December, so the bounds of those two are 4.1 and 4.3.
TEST(Sunrise, DefinitionsDifferByTheirPublishedGaps) {
  struct Case {
    const char* name;
    GeoPlace place;
    double minMinutes, maxMinutes;
  };
  const Case cases[] = {
      {"Ujjain", {23.18, 75.78}, 3.5, 4.1},
      {"New Delhi", {28.61, 77.21}, 3.5, 4.3},
      {"London", {51.51, -0.13}, 5.0, 7.0},
  };
  for (const Case& c : cases) {
    SunHorizon limb(SunEphemerisKind::Precise, c.place, SunriseDefinition::UpperLimb);
    SunHorizon centre(SunEphemerisKind::Precise, c.place, SunriseDefinition::Centre);
    double lo = 1e9, hi = -1e9;
    const double start = JulianDay(2024, 1, 1) - c.place.longitudeDegrees / 360;
    for (int day = 0; day < 366; ++day) {
      for (const HorizonDirection d : {HorizonDirection::Rising, HorizonDirection::Setting}) {
        const HorizonCrossing a = limb.Find(d, start + day, start + day + 1, 69.2, 1.0);
        const HorizonCrossing b = centre.Find(d, start + day, start + day + 1, 69.2, 1.0);
        ASSERT_EQ(a.status, CrossingStatus::Found);
        ASSERT_EQ(b.status, CrossingStatus::Found);
        const double minutes = (d == HorizonDirection::Rising ? b.utJd - a.utJd : a.utJd - b.utJd) * 1440;
        lo = std::min(lo, minutes);
        hi = std::max(hi, minutes);
      }
    }
    std::printf("%s: centre minus upper limb %.3f..%.3f min\n", c.name, lo, hi);
    EXPECT_GE(lo, c.minMinutes) << c.name;
    EXPECT_LE(hi, c.maxMinutes) << c.name;
  }
}

// The target altitudes of the definitions: centre 0; upper limb -(34' + semidiameter), the
// semidiameter 15'44" to 16'16" (959.63" / r, r = 0.9833 and 1.0167 AU) over the year (perihelion in January).
TEST(Sunrise, TargetAltitudes) {
  SunHorizon centre(SunEphemerisKind::Precise, {0, 0}, SunriseDefinition::Centre);
  SunHorizon limb(SunEphemerisKind::Precise, {0, 0}, SunriseDefinition::UpperLimb);
  SunHorizon classical(SunEphemerisKind::Classical, {0, 0}, SunriseDefinition::UpperLimb);
  const double january = JulianDay(2024, 1, 3), july = JulianDay(2024, 7, 5);
  EXPECT_EQ(centre.TargetAltitudeDegrees(january, 69), 0.0);
  EXPECT_NEAR(limb.TargetAltitudeDegrees(january, 69), -(34.0 + 16.0 + 15.9 / 60) / 60, 0.2 / 3600);
  EXPECT_NEAR(limb.TargetAltitudeDegrees(july, 69), -(34.0 + 15.0 + 43.9 / 60) / 60, 0.2 / 3600);
  EXPECT_NEAR(classical.TargetAltitudeDegrees(july, 69), -50.0 / 60, 1e-12);
}

// The low-precision distance against ERFA's Earth (eraEpv00, heliocentric) over 1800-2100.
TEST(Sunrise, DistanceSeriesHoldsItsBound) {
  double worst = 0;
  for (double jd = 2378496.5; jd < 2488070.5; jd += 3.7) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(jd, 0.0, pvh, pvb);
    const double r = std::sqrt(pvh[0][0] * pvh[0][0] + pvh[0][1] * pvh[0][1] + pvh[0][2] * pvh[0][2]);
    worst = std::max(worst, std::fabs(SunDistanceAu(jd) - r));
  }
  std::printf("Sun distance series: worst %.2e AU over 1800-2100\n", worst);
  EXPECT_LT(worst, 1.5e-4);
}

// The precise Sun interpolated on its two-day grid against the direct values, instants 0.37
// day apart over 1800-2100: right ascension, declination and sidereal time within 0.02"
// (0.0013 s of time; measured 0.016"), the rates within 0.5%.
TEST(Sunrise, PreciseInterpolationHoldsItsBound) {
  SunHorizon fitted(SunEphemerisKind::Precise, {0, 0}, SunriseDefinition::UpperLimb);
  SunHorizon direct(SunEphemerisKind::Precise, {0, 0}, SunriseDefinition::UpperLimb, false);
  constexpr double kArcsecondsPerRadian = 206264.80624709636;
  double worstPlace = 0, worstRate = 0;
  int compared = 0;
  for (double jd = 2378496.5; jd < 2488070.5; jd += 37.37) {
    for (int step = 0; step < 6; ++step) {
      const double ut = jd + 0.37 * step;
      const SunEquatorial a = fitted.Equatorial(ut, 60);
      const SunEquatorial b = direct.Equatorial(ut, 60);
      const double ra = std::remainder(a.rightAscensionRadians - b.rightAscensionRadians, 2 * M_PI);
      const double gast = std::remainder(a.apparentSiderealTimeRadians - b.apparentSiderealTimeRadians, 2 * M_PI);
      worstPlace = std::max({worstPlace, std::fabs(ra) * kArcsecondsPerRadian,
                             std::fabs(a.declinationRadians - b.declinationRadians) * kArcsecondsPerRadian,
                             std::fabs(gast) * kArcsecondsPerRadian});
      worstRate = std::max(worstRate, std::fabs(a.rightAscensionRateRadiansPerDay /
                                                b.rightAscensionRateRadiansPerDay - 1));
      ++compared;
    }
  }
  std::printf("precise interpolation: %d instants, worst %.5f\" in place, %.2e in rate\n",
              compared, worstPlace, worstRate);
  EXPECT_LT(worstPlace, 0.02);
  EXPECT_LT(worstRate, 0.005);
}

// PyEphem (Debian python3-ephem, its own VSOP87 Sun, topocentric) as the judge:
// tests/ephemeris/sunrise_pyephem.py gives the next rise and set after the start of each
// local day of 2024 at five places between 34 S and 64 N, with the same two definitions
// (upper limb 34' below the horizon with no further refraction, or the centre on it). Every
// event lying in the day is found within 1 s with the precise method (measured 0.3 s); the
// classical one, with its fixed 16' semidiameter, within 10 s (measured 8 s at 64 N). Skipped when /usr/bin/python3 or PyEphem is missing.
TEST(Sunrise, PyEphemAgrees) {
  const std::string command = std::string("/usr/bin/python3 ") + TITHI_SOURCE_DIR +
                              "/tests/ephemeris/sunrise_pyephem.py 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> lines;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) lines.push_back(buffer);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 127) {
    GTEST_SKIP() << (lines.empty() ? std::string("no /usr/bin/python3") : lines.front());
  }
  ASSERT_EQ(WEXITSTATUS(status), 0) << (lines.empty() ? "" : lines.front());
  ASSERT_EQ(lines.size(), 7320u);
  for (const SunEphemerisKind kind : {SunEphemerisKind::Precise, SunEphemerisKind::Classical}) {
    const double allowedSeconds = kind == SunEphemerisKind::Precise ? 1.0 : 10.0;
    double worst[2] = {0, 0};
    int compared = 0;
    std::map<std::tuple<double, double, bool>, SunHorizon> horizons;
    for (const std::string& line : lines) {
      double latitude = 0, longitude = 0, from = 0, event = 0;
      char definition[16] = {}, direction[8] = {};
      ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %15s %7s %lf %lf", &latitude, &longitude,
                            definition, direction, &from, &event),
                6)
          << line;
      if (event >= from + 1) continue;  // that day has none (polar night or day near 64 N)
      const bool centre = std::string(definition) == "centre";
      SunHorizon& h =
          horizons
              .try_emplace({latitude, longitude, centre}, kind, GeoPlace{latitude, longitude},
                           centre ? SunriseDefinition::Centre : SunriseDefinition::UpperLimb)
              .first->second;
      const HorizonDirection d =
          std::string(direction) == "rise" ? HorizonDirection::Rising : HorizonDirection::Setting;
      const HorizonCrossing c = h.Find(d, from, from + 1, 69.2, 0.1);
      ASSERT_EQ(c.status, CrossingStatus::Found) << line;
      const double seconds = std::fabs(c.utJd - event) * kSecondsPerDay;
      EXPECT_LE(seconds, allowedSeconds) << KindName(kind) << " " << line;
      worst[centre] = std::max(worst[centre], seconds);
      ++compared;
    }
    std::printf("PyEphem, %s: %d events, worst %.2f s (upper limb), %.2f s (centre)\n",
                KindName(kind), compared, worst[0], worst[1]);
  }
}

// The worked case of a published Ekadasi calendar for New Delhi (IST, UT + 5:30), Saphala
// Ekadasi 2024: sunrise on 27 December at 07:12, a fifth of the daytime after it 09:16 and a
// third 10:39 (upper limb). The arunodaya before that sunrise starts 4/60 of the interval
// from the previous sunrise earlier: 05:36.
TEST(Sunrise, NewDelhiWorkedCase) {
  SunHorizon h(SunEphemerisKind::Precise, {28.61, 77.21}, SunriseDefinition::UpperLimb);
  const double istOffset = 5.5 / 24;
  const double dec26 = JulianDay(2024, 12, 26) - istOffset, dec27 = dec26 + 1;
  const HorizonCrossing rise = h.Find(HorizonDirection::Rising, dec27, dec27 + 1, 69.2, 1.0);
  const HorizonCrossing set = h.Find(HorizonDirection::Setting, dec27, dec27 + 1, 69.2, 1.0);
  ASSERT_EQ(rise.status, CrossingStatus::Found);
  ASSERT_EQ(set.status, CrossingStatus::Found);
  // Minutes after local midnight, rounded to the minute.
  const auto ist = [&](double utJd) { return std::round((utJd - dec27) * 1440); };
  const double daytime = set.utJd - rise.utJd;
  EXPECT_EQ(ist(rise.utJd), 7 * 60 + 12);
  EXPECT_EQ(ist(rise.utJd + daytime / 5), 9 * 60 + 16);
  EXPECT_EQ(ist(rise.utJd + daytime / 3), 10 * 60 + 39);
  std::printf("New Delhi 2024-12-27: sunrise %.2f, sunset %.2f min after midnight IST\n",
              (rise.utJd - dec27) * 1440, (set.utJd - dec27) * 1440);
}

// Polar and grazing days (latitudes +-90, +-89.9 and +-66.5..70, thirty days around each
// solstice and equinox of 2022, both methods): every search ends in a few dozen evaluations,
// never NotConverged, and agrees with the altitude sampled every 2 minutes: a sampled crossing
// means Found no later than it, Found is a real crossing of the right direction (the offset
// changes sign across it), and None means no sampled crossing; a guess gives the same answer.
TEST(Sunrise, PolarAndGrazingDaysAgreeWithSampledAltitude) {
  std::vector<double> latitudes = {90, 89.9, -89.9, -90};
  for (double l = 66.5; l <= 70.01; l += 0.5) {
    latitudes.push_back(l);
    latitudes.push_back(-l);
  }
  const double seasons[] = {JulianDay(2022, 3, 20), JulianDay(2022, 6, 21),
                            JulianDay(2022, 9, 23), JulianDay(2022, 12, 21)};
  constexpr double kDeltaT = 69.3;
  SampledTally tally;
  for (const SunEphemerisKind kind : {SunEphemerisKind::Precise, SunEphemerisKind::Classical}) {
    for (const double latitude : latitudes) {
      SunHorizon h(kind, {latitude, 25.0}, SunriseDefinition::UpperLimb);
      for (const double season : seasons) {
        for (int day = -15; day < 15; ++day) {
          const double from = season + day + 0.3;
          CheckAgainstSampledAltitude(h, from, kDeltaT, 60,
                                      std::string(KindName(kind)) + " lat " +
                                          std::to_string(latitude) + " jd " +
                                          std::to_string(from),
                                      tally);
        }
      }
    }
  }
  std::printf("polar and grazing: %d searches, %d found, at most %d evaluations\n",
              tally.windows, tally.found, tally.worstEvaluations);
}

// Named cases at the edges: no sunrise at 89.9 N in December, nor a sunset in June; at the
// December solstice the Sun's upper limb still shows at noon at 67.0 N and no longer at
// 67.6 N (noon altitude of the centre 90 - 67.0 - 23.44 = -0.44 and -1.04 deg, the target
// -0.83 deg).
TEST(Sunrise, PolarNightAndDayBoundaries) {
  struct Case {
    double latitudeDegrees;
    int month, day;
    HorizonDirection direction;
    CrossingStatus expected;
  };
  const Case cases[] = {
      {89.9, 12, 10, HorizonDirection::Rising, CrossingStatus::None},
      {89.9, 12, 21, HorizonDirection::Setting, CrossingStatus::None},
      {89.9, 6, 21, HorizonDirection::Setting, CrossingStatus::None},
      {-89.9, 6, 21, HorizonDirection::Rising, CrossingStatus::None},
      {67.0, 12, 21, HorizonDirection::Rising, CrossingStatus::Found},
      {67.0, 12, 21, HorizonDirection::Setting, CrossingStatus::Found},
      {67.6, 12, 21, HorizonDirection::Rising, CrossingStatus::None},
      {-67.0, 6, 21, HorizonDirection::Rising, CrossingStatus::Found},
      {-67.6, 6, 21, HorizonDirection::Rising, CrossingStatus::None},
      {68.0, 6, 21, HorizonDirection::Setting, CrossingStatus::None},
      {65.0, 6, 21, HorizonDirection::Setting, CrossingStatus::Found},
  };
  for (const SunEphemerisKind kind : {SunEphemerisKind::Precise, SunEphemerisKind::Classical}) {
    for (const Case& c : cases) {
      SunHorizon h(kind, {c.latitudeDegrees, 0.0}, SunriseDefinition::UpperLimb);
      const double from = JulianDay(2022, c.month, c.day);
      const HorizonCrossing r = h.Find(c.direction, from, from + 1, 69.3, 1.0);
      EXPECT_EQ(r.status, c.expected) << KindName(kind) << " " << c.latitudeDegrees << " "
                                      << c.month << "-" << c.day;
    }
  }
}

// A guess (the previous day's crossing plus a day) gives the same crossing as the hour-angle
// guess, and the first one of a window of 1.5 days holding two.
// A horizon on a shared evaluator, built as the precise method builds its own (no nutation
// cache) and used first for the lunar months' searches, gives the crossings of a horizon
// with an evaluator of its own to the last bit, and fits none of the Sun's windows again.
TEST(Sunrise, SharedEvaluatorGivesTheSameCrossings) {
  struct Case {
    GeoPlace place;
    double fromUtJd;
  };
  const Case cases[] = {
      {{23.42, 88.39}, JulianDay(1800, 1, 1)},  // Mayapur, the first year
      {{51.5, -0.12}, JulianDay(2099, 3, 1)},   // London, the last
      {{69.6, 18.9}, JulianDay(2022, 1, 1)},    // Tromso: polar night and day, grazing days
      {{-33.9, 151.2}, JulianDay(1963, 6, 1)},  // Sydney
  };
  for (const Case& c : cases) {
    PreciseEphemeris shared(
        PreciseOptions{.fitSun = true, .cacheNutation = false, .fitMoon = true});
    // Lunar months over the same days: new and full moons, and the Moon in between.
    ASSERT_NO_FATAL_FAILURE(ServeLunarMonths(shared, c.fromUtJd, c.fromUtJd));
    const std::int64_t sunFits = shared.Calls().epv00;
    SunHorizon own(SunEphemerisKind::Precise, c.place, SunriseDefinition::UpperLimb);
    SunHorizon onShared(shared, c.place, SunriseDefinition::UpperLimb);
    const int found = ExpectSameCrossings(own, onShared, c.fromUtJd, 400, 69.2, 0.3,
                                          std::to_string(c.place.latitudeDegrees));
    EXPECT_GT(found, 400) << c.place.latitudeDegrees;
    EXPECT_EQ(shared.Calls().epv00, sunFits) << c.place.latitudeDegrees;
  }
}

TEST(Sunrise, GuessAndLongWindowsKeepTheFirstCrossing) {
  SunHorizon h(SunEphemerisKind::Precise, {51.51, -0.13}, SunriseDefinition::UpperLimb);
  const double from = JulianDay(2024, 3, 1);
  const HorizonCrossing plain = h.Find(HorizonDirection::Rising, from, from + 1, 69.2, 0.1);
  ASSERT_EQ(plain.status, CrossingStatus::Found);
  const HorizonCrossing next =
      h.Find(HorizonDirection::Rising, from + 1, from + 2, 69.2, 0.1, plain.utJd + 1);
  const HorizonCrossing nextPlain = h.Find(HorizonDirection::Rising, from + 1, from + 2, 69.2, 0.1);
  ASSERT_EQ(next.status, CrossingStatus::Found);
  EXPECT_NEAR(next.utJd, nextPlain.utJd, 0.1 / kSecondsPerDay);
  // A 1.5-day window from just before the first sunrise holds two; a guess at the second
  // still gives the first.
  const HorizonCrossing longWindow = h.Find(HorizonDirection::Rising, plain.utJd - 0.01,
                                            plain.utJd + 1.49, 69.2, 0.1, nextPlain.utJd);
  ASSERT_EQ(longWindow.status, CrossingStatus::Found);
  EXPECT_NEAR(longWindow.utJd, plain.utJd, 0.1 / kSecondsPerDay);
  // A window starting just after it gives the next day's.
  const HorizonCrossing after =
      h.Find(HorizonDirection::Rising, plain.utJd + 1e-4, plain.utJd + 1.2, 69.2, 0.1);
  ASSERT_EQ(after.status, CrossingStatus::Found);
  EXPECT_NEAR(after.utJd, nextPlain.utJd, 0.1 / kSecondsPerDay);
  // Empty and reversed windows.
  EXPECT_EQ(h.Find(HorizonDirection::Rising, from, from, 69.2, 1).status, CrossingStatus::None);
  EXPECT_EQ(h.Find(HorizonDirection::Rising, from + 1, from, 69.2, 1).status,
            CrossingStatus::None);
}

}  // namespace
}  // namespace tithi
