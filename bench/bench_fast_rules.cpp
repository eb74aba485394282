// Cost of the fast rules: DecideFasts over a synthetic timeline of 1, 10 and 100 years
// (sunrise 06:00, sunset 18:00 UT, tithis of a mean 23 h 37 min, naksatras of 24 h 18 min),
// about 25 paksas a year. The decision is linear in the days and spans.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "days/fast_rules.h"

namespace tithi {
namespace {

// A regular timeline of `dayCount` days from UT Julian day 2451544.5.
DayTimeline RegularTimeline(int dayCount) {
  constexpr double FirstMidnightUtJd = 2451544.5;
  constexpr double TithiDays = (23 * 60 + 37) / 1440.0;
  constexpr double NaksatraDays = (24 * 60 + 18) / 1440.0;
  DayTimeline timeline;
  for (int day = 0; day < dayCount; ++day)
    timeline.days.push_back({FirstMidnightUtJd + day + 0.25, FirstMidnightUtJd + day + 0.75});
  const double endUtJd = FirstMidnightUtJd + dayCount;
  int index = 1;
  for (double t = FirstMidnightUtJd + 0.1; t + TithiDays < endUtJd;
       t += TithiDays, index = index % 30 + 1)
    timeline.tithis.push_back({index, t, t + TithiDays});
  index = 1;
  for (double t = FirstMidnightUtJd + 0.2; t + NaksatraDays < endUtJd;
       t += NaksatraDays, index = index % 27 + 1)
    timeline.naksatras.push_back({index, t, t + NaksatraDays});
  return timeline;
}

void BM_DecideFasts(benchmark::State& state) {
  const DayTimeline timeline = RegularTimeline(static_cast<int>(state.range(0)));
  std::size_t paksas = 0;
  for (auto _ : state) {
    const FastDecisions decisions = DecideFasts(timeline);
    paksas = decisions.paksas.size();
    benchmark::DoNotOptimize(paksas);
  }
  state.counters["paksas"] = static_cast<double>(paksas);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(paksas));
}
BENCHMARK(BM_DecideFasts)->Arg(366)->Arg(3653)->Arg(36525)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tithi
