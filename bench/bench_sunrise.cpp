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

void BM_MoonriseYearPrecise(benchmark::State& state) {
  RunMoonDays(state, SunEphemerisKind::Precise, kNewDelhi, JulianDay(2024, 1, 1), 366, false);
}
BENCHMARK(BM_MoonriseYearPrecise)->Unit(benchmark::kMillisecond);

void BM_MoonriseYearPreciseChained(benchmark::State& state) {
  RunMoonDays(state, SunEphemerisKind::Precise, kNewDelhi, JulianDay(2024, 1, 1), 366, true);
}
BENCHMARK(BM_MoonriseYearPreciseChained)->Unit(benchmark::kMillisecond);

void BM_MoonriseYearClassical(benchmark::State& state) {
  RunMoonDays(state, SunEphemerisKind::Classical, kNewDelhi, JulianDay(2024, 1, 1), 366, false);
}
BENCHMARK(BM_MoonriseYearClassical)->Unit(benchmark::kMillisecond);

// Above the Arctic Circle near the Moon's major standstill: days up or down each month.
void BM_MoonriseYearArcticPrecise(benchmark::State& state) {
  RunMoonDays(state, SunEphemerisKind::Precise, kTromso, JulianDay(2025, 1, 1), 365, false);
}
BENCHMARK(BM_MoonriseYearArcticPrecise)->Unit(benchmark::kMillisecond);

void BM_SunriseYearPrecise(benchmark::State& state) {
  RunDays(state, SunEphemerisKind::Precise, kNewDelhi, JulianDay(2024, 1, 1), 366, false);
}
BENCHMARK(BM_SunriseYearPrecise)->Unit(benchmark::kMillisecond);

void BM_SunriseYearPreciseChained(benchmark::State& state) {
  RunDays(state, SunEphemerisKind::Precise, kNewDelhi, JulianDay(2024, 1, 1), 366, true);
}
BENCHMARK(BM_SunriseYearPreciseChained)->Unit(benchmark::kMillisecond);

void BM_SunriseYearClassical(benchmark::State& state) {
  RunDays(state, SunEphemerisKind::Classical, kNewDelhi, JulianDay(2024, 1, 1), 366, false);
}
BENCHMARK(BM_SunriseYearClassical)->Unit(benchmark::kMillisecond);

void BM_SunriseYearClassicalChained(benchmark::State& state) {
  RunDays(state, SunEphemerisKind::Classical, kNewDelhi, JulianDay(2024, 1, 1), 366, true);
}
BENCHMARK(BM_SunriseYearClassicalChained)->Unit(benchmark::kMillisecond);

// Above the Arctic Circle: some seven weeks of polar night and ten of midnight Sun.
void BM_SunriseYearArcticPrecise(benchmark::State& state) {
  RunDays(state, SunEphemerisKind::Precise, kTromso, JulianDay(2024, 1, 1), 366, false);
}
BENCHMARK(BM_SunriseYearArcticPrecise)->Unit(benchmark::kMillisecond);

// Every day of 1800-2099 (109,572 days) at one place.
void BM_Sunrise1800To2099Precise(benchmark::State& state) {
  RunDays(state, SunEphemerisKind::Precise, kNewDelhi, JulianDay(1800, 1, 1), 109572, true);
}
BENCHMARK(BM_Sunrise1800To2099Precise)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Sunrise1800To2099Classical(benchmark::State& state) {
  RunDays(state, SunEphemerisKind::Classical, kNewDelhi, JulianDay(1800, 1, 1), 109572, true);
}
BENCHMARK(BM_Sunrise1800To2099Classical)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tithi
