// Cost of the precise ephemeris: the ERFA routines it rests on, one evaluator call of each
// kind in the finders' pattern (successive instants close together), the crossing solver,
// the event workload of 99 months and the live intercalary table.
#include <benchmark/benchmark.h>
#include <erfa.h>

#include <cmath>

#include "calendar/precise_intercalary.h"
#include "ephemeris/precise.h"

namespace tithi {
namespace {

constexpr double kJ2000 = 2451545.0;
// Full moon of lunation 1164.5 (March 1997), where the 99-month calculation starts.
constexpr double kStartLunation = 1164.5;

// One ERFA routine at TT instants 0.37 day apart from J2000; `call(t)` runs it at
// kJ2000 + t and returns one of its results.
template <typename Call>
void RunErfa(benchmark::State& state, Call call) {
  double t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(t));
    t += 0.37;
  }
}

void BM_EraEpv00(benchmark::State& state) {
  RunErfa(state, [](double t) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(kJ2000, t, pvh, pvb);
    return pvh[0][0];
  });
}
BENCHMARK(BM_EraEpv00);

void BM_EraMoon98(benchmark::State& state) {
  RunErfa(state, [](double t) {
    double pv[2][3];
    eraMoon98(kJ2000, t, pv);
    return pv[0][0];
  });
}
BENCHMARK(BM_EraMoon98);

void BM_EraNut00b(benchmark::State& state) {
  RunErfa(state, [](double t) {
    double dpsi, deps;
    eraNut00b(kJ2000, t, &dpsi, &deps);
    return dpsi;
  });
}
BENCHMARK(BM_EraNut00b);

void BM_EraNut06a(benchmark::State& state) {
  RunErfa(state, [](double t) {
    double dpsi, deps;
    eraNut06a(kJ2000, t, &dpsi, &deps);
    return dpsi;
  });
}
BENCHMARK(BM_EraNut06a);

// Evaluator calls at instants a third of a day apart (the fits amortised as in the finders).
template <typename Call>
void RunSweep(benchmark::State& state, PreciseOptions options, Call call) {
  PreciseEphemeris e(options);
  double t = kJ2000 - 3000.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(e, t));
    t += 1.0 / 3;
  }
}

void BM_PreciseSunMoon(benchmark::State& state) {
  RunSweep(state, {}, [](PreciseEphemeris& e, double t) { return e.SunMoon(t).sun.longitude; });
}
BENCHMARK(BM_PreciseSunMoon);

void BM_PreciseSunMoonUncached(benchmark::State& state) {
  RunSweep(state, {false, false},
           [](PreciseEphemeris& e, double t) { return e.SunMoon(t).sun.longitude; });
}
BENCHMARK(BM_PreciseSunMoonUncached);

void BM_PreciseSiderealMoon(benchmark::State& state) {
  RunSweep(state, {}, [](PreciseEphemeris& e, double t) { return e.SiderealMoon(t).longitude; });
}
BENCHMARK(BM_PreciseSiderealMoon);

void BM_PreciseSiderealSun(benchmark::State& state) {
  RunSweep(state, {}, [](PreciseEphemeris& e, double t) { return e.SiderealSun(t).longitude; });
}
BENCHMARK(BM_PreciseSiderealSun);

void BM_PreciseElongation(benchmark::State& state) {
  RunSweep(state, {}, [](PreciseEphemeris& e, double t) {
    return e.Evaluate(PreciseQuantity::Elongation, t).longitude;
  });
}
BENCHMARK(BM_PreciseElongation);

void BM_PreciseNewMoon(benchmark::State& state) {
  PreciseEphemeris e;
  double k = kStartLunation;
  for (auto _ : state) {
    benchmark::DoNotOptimize(e.NewMoon(k));
    k += 0.5;
  }
}
BENCHMARK(BM_PreciseNewMoon);

// The events of 99 lunar months from March 1997 with the precise solver, as the finders
// find them: 30 tithis, every naksatra, every Moon sign and every sankranti of each month,
// each search starting from the last instant and the mean motion. Counts the events and the
// evaluator calls per event.
void BM_Precise99MonthEvents(benchmark::State& state) {
  std::int64_t events = 0, moonCalls = 0;
  for (auto _ : state) {
    PreciseEphemeris e;
    events = 0;
    for (int m = 0; m < 99; ++m) {
      const double start = e.NewMoon(kStartLunation + m).value();
      const double end = e.NewMoon(kStartLunation + m + 1).value();
      double t = start;
      for (int i = 1; i < 30; ++i) {  // tithis: elongation 192, 204, ... 168
        t = e.Solve(PreciseQuantity::Elongation, std::fmod(180.0 + 12.0 * i, 360.0),
                    t + 0.9843529666666666, PreciseEphemeris::SolveStopStepSeconds)
                .value();
        ++events;
      }
      for (const double width : {40.0 / 3.0, 30.0}) {  // naksatras, then Moon signs
        t = start;
        PrecisePosition p = e.SiderealMoon(t);
        for (;;) {
          const double target = std::fmod((std::floor(p.longitude / width) + 1) * width, 360.0);
          const double ahead = std::fmod(target - p.longitude + 360.0, 360.0);
          const PreciseCrossing c =
              e.SolveCrossing(PreciseQuantity::MoonSidereal, target, t + ahead / p.dailyMotion,
                              PreciseEphemeris::SolveStopStepSeconds);
          t = c.jd;
          if (t >= end) break;
          ++events;
          p = {target, c.dailyMotion};
        }
      }
      for (Sankranti s = e.NextSankranti(start).sankranti; s.jd < end;
           s = e.NextSankranti(s.jd).sankranti)
        ++events;
    }
    moonCalls = e.Calls().moon98;
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["moon98_per_event"] = static_cast<double>(moonCalls) / events;
}
BENCHMARK(BM_Precise99MonthEvents)->Unit(benchmark::kMillisecond);

void BM_PreciseIntercalaryTable(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PreciseIntercalaryTable());
}
BENCHMARK(BM_PreciseIntercalaryTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tithi
