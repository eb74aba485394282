// Cost of sunrise and sunset: a year of daily rises and sets at one place with both methods,
// with the hour-angle guess and with the previous day's crossing as the guess, a year above
// the Arctic Circle (polar days and nights take the careful search), and every day of
// 1800-2099 at one place. Next to them the same year of moonrises and moonsets (the Moon's
// searches should cost about as much as the Sun's). Reports the cost per crossing and the
// evaluations per crossing.
#include <benchmark/benchmark.h>
#include <erfa.h>

#include <cstdint>
#include <optional>

#include "ephemeris/moonrise.h"
#include "ephemeris/sunrise.h"

namespace tithi {
namespace {

constexpr GeoPlace kNewDelhi{28.61, 77.21};
constexpr GeoPlace kTromso{69.65, 18.96};
constexpr double kDeltaTSeconds = 69.2;

double JulianDay(int year, int month, int day) {
  double jd0 = 0, fraction = 0;
  eraCal2jd(year, month, day, &jd0, &fraction);
  return jd0 + fraction;
}

// The mean interval between two moonrises, days (24 h 50 min).
constexpr double kLunarDayDays = 1.0350;

// Rises and sets of `days` local days (windows of one day from local midnight by the
// longitude) from `startJd`, to 1 s, by the horizon `make()` builds; with `chained`, each
// search takes the previous day's crossing plus `periodDays` as its guess. Counts crossings
// found and evaluations.
template <class Make>
void RunHorizonDays(benchmark::State& state, Make make, GeoPlace place, double startJd,
                    int days, bool chained, double periodDays) {
  std::int64_t crossings = 0, searches = 0, evaluations = 0;
  for (auto _ : state) {
    auto horizon = make();
    std::optional<double> riseGuess, setGuess;
    const double from0 = startJd - place.longitudeDegrees / 360;
    for (int day = 0; day < days; ++day) {
      const double from = from0 + day;
      const HorizonCrossing rise =
          horizon.Find(HorizonDirection::Rising, from, from + 1, kDeltaTSeconds, 1.0, riseGuess);
      const HorizonCrossing set =
          horizon.Find(HorizonDirection::Setting, from, from + 1, kDeltaTSeconds, 1.0, setGuess);
      benchmark::DoNotOptimize(rise.utJd);
      benchmark::DoNotOptimize(set.utJd);
      searches += 2;
      crossings += (rise.status == CrossingStatus::Found) + (set.status == CrossingStatus::Found);
      evaluations += rise.evaluations + set.evaluations;
      if (chained) {
        riseGuess = rise.status == CrossingStatus::Found ? std::optional(rise.utJd + periodDays)
                                                         : std::nullopt;
        setGuess = set.status == CrossingStatus::Found ? std::optional(set.utJd + periodDays)
                                                       : std::nullopt;
      }
    }
  }
  state.counters["searches"] = benchmark::Counter(static_cast<double>(searches),
                                                  benchmark::Counter::kAvgIterations);
  state.counters["found"] = benchmark::Counter(static_cast<double>(crossings),
                                               benchmark::Counter::kAvgIterations);
  state.counters["s_per_search"] = benchmark::Counter(
      static_cast<double>(searches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["evals_per_search"] =
      static_cast<double>(evaluations) / static_cast<double>(searches);
}

// Sunrises and sunsets (upper limb), the guess of a chained search one day on.
void RunDays(benchmark::State& state, SunEphemerisKind kind, GeoPlace place, double startJd,
             int days, bool chained) {
  RunHorizonDays(
      state, [&] { return SunHorizon(kind, place, SunriseDefinition::UpperLimb); }, place,
      startJd, days, chained, 1.0);
}

// Moonrises and moonsets, the guess of a chained search one lunar day on.
void RunMoonDays(benchmark::State& state, SunEphemerisKind kind, GeoPlace place,
                 double startJd, int days, bool chained) {
  RunHorizonDays(
      state, [&] { return MoonHorizon(kind, place); }, place, startJd, days, chained,
      kLunarDayDays);
}

// One benchmark of the table below: its name, the body, the method, the place, the first
// day, the number of days, whether each search takes the previous crossing as its guess,
// and a fixed count of iterations (0: as many as the library wants).
struct HorizonCase {
  const char* name;
  bool moon;
  SunEphemerisKind kind;
  GeoPlace place;
  int year;
  int days;
  bool chained;
  int iterations;
};

constexpr SunEphemerisKind kPrecise = SunEphemerisKind::Precise;
constexpr SunEphemerisKind kClassical = SunEphemerisKind::Classical;

constexpr HorizonCase kHorizonCases[] = {
    {"BM_MoonriseYearPrecise", true, kPrecise, kNewDelhi, 2024, 366, false, 0},
    {"BM_MoonriseYearPreciseChained", true, kPrecise, kNewDelhi, 2024, 366, true, 0},
    {"BM_MoonriseYearClassical", true, kClassical, kNewDelhi, 2024, 366, false, 0},
    // Above the Arctic Circle near the Moon's major standstill: days up or down each month.
    {"BM_MoonriseYearArcticPrecise", true, kPrecise, kTromso, 2025, 365, false, 0},
    {"BM_SunriseYearPrecise", false, kPrecise, kNewDelhi, 2024, 366, false, 0},
    {"BM_SunriseYearPreciseChained", false, kPrecise, kNewDelhi, 2024, 366, true, 0},
    {"BM_SunriseYearClassical", false, kClassical, kNewDelhi, 2024, 366, false, 0},
    {"BM_SunriseYearClassicalChained", false, kClassical, kNewDelhi, 2024, 366, true, 0},
    // Above the Arctic Circle: some seven weeks of polar night and ten of midnight Sun.
    {"BM_SunriseYearArcticPrecise", false, kPrecise, kTromso, 2024, 366, false, 0},
    // Every day of 1800-2099 (109,572 days) at one place.
    {"BM_Sunrise1800To2099Precise", false, kPrecise, kNewDelhi, 1800, 109572, true, 1},
    {"BM_Sunrise1800To2099Classical", false, kClassical, kNewDelhi, 1800, 109572, true, 1},
};

// Registers the table's benchmarks, in milliseconds, before the library's main runs them.
const bool kHorizonCasesRegistered = [] {
  for (const HorizonCase& c : kHorizonCases) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(
        c.name, [c](benchmark::State& state) {
          const double startJd = JulianDay(c.year, 1, 1);
          if (c.moon) {
            RunMoonDays(state, c.kind, c.place, startJd, c.days, c.chained);
          } else {
            RunDays(state, c.kind, c.place, startJd, c.days, c.chained);
          }
        });
    b->Unit(benchmark::kMillisecond);
    if (c.iterations > 0) b->Iterations(c.iterations);
  }
  return true;
}();

}  // namespace
}  // namespace tithi
