// Cost of one call of each ephemeris function, over instants spread across 1800..2100.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "ephemeris/ephemeris.h"

namespace tithi {
namespace {

// Julian days of 1 January 1800 and 1 January 2100, 0 h.
constexpr double kFirstJd = 2378496.5;
constexpr double kLastJd = 2488069.5;

// 4096 instants spread over the three centuries with an odd step, so that successive calls
// see unrelated arguments (different quadrants, different Kepler iteration counts).
const std::vector<double>& Instants() {
  static const std::vector<double> instants = [] {
    std::vector<double> jds;
    constexpr int kCount = 4096;
    const double step = (kLastJd - kFirstJd) / kCount;
    for (int i = 0; i < kCount; ++i) {
      const int j = (i * 1237) % kCount;  // 1237 is prime to 4096: a permutation
      jds.push_back(kFirstJd + (j + 0.37) * step);
    }
    return jds;
  }();
  return instants;
}

// Instants in time order, a third of a day apart, through 1800..2100: the pattern of the
// finders, whose successive calls fall close together.
const std::vector<double>& Sweep() {
  static const std::vector<double> instants = [] {
    std::vector<double> jds;
    for (double jd = kFirstJd; jd < kLastJd; jd += 1.0 / 3) jds.push_back(jd);
    return jds;
  }();
  return instants;
}

// Lunation numbers of the same span: new and full moons from 1800 to 2100.
const std::vector<double>& Lunations() {
  static const std::vector<double> lunations = [] {
    std::vector<double> ks;
    for (int i = -2480; i <= 2480; ++i) ks.push_back(static_cast<float>(i * 0.75));
    return ks;
  }();
  return lunations;
}

template <typename F>
void RunOver(benchmark::State& state, const std::vector<double>& inputs, F f) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(inputs[i]));
    if (++i == inputs.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SunLongitude(benchmark::State& state) {
  RunOver(state, Instants(), [](double jd) { return SunLongitude(jd); });
}
BENCHMARK(BM_SunLongitude);

void BM_SunLongitudeSweep(benchmark::State& state) {
  RunOver(state, Sweep(), [](double jd) { return SunLongitude(jd); });
}
BENCHMARK(BM_SunLongitudeSweep);

void BM_SunLongitudePlain(benchmark::State& state) {
  RunOver(state, Instants(), [](double jd) { return SunLongitudePlain(jd); });
}
BENCHMARK(BM_SunLongitudePlain);

void BM_MoonLongitude(benchmark::State& state) {
  RunOver(state, Instants(), [](double jd) { return MoonLongitude(jd); });
}
BENCHMARK(BM_MoonLongitude);

void BM_MoonLongitudeSweep(benchmark::State& state) {
  RunOver(state, Sweep(), [](double jd) { return MoonLongitude(jd); });
}
BENCHMARK(BM_MoonLongitudeSweep);

void BM_MoonLongitudePlain(benchmark::State& state) {
  RunOver(state, Instants(), [](double jd) { return MoonLongitudePlain(jd); });
}
BENCHMARK(BM_MoonLongitudePlain);

void BM_Nutation(benchmark::State& state) {
  RunOver(state, Instants(), [](double jd) { return Nutation((jd - 2415020.0) / 36525.0); });
}
BENCHMARK(BM_Nutation);

void BM_NewMoon(benchmark::State& state) {
  RunOver(state, Lunations(), [](double k) { return NewMoon(k); });
}
BENCHMARK(BM_NewMoon);

}  // namespace
}  // namespace tithi
