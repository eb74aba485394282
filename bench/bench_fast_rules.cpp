// Cost of the fast rules: DecideFasts over a synthetic timeline of 1, 10 and 100 years
// (sunrise 06:00, sunset 18:00 UT, tithis of a mean 23 h 37 min, naksatras of 24 h 18 min),
// about 25 paksas a year. The decision is linear in the days and spans.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "bench_timeline.h"
#include "days/fast_rules.h"

namespace tithi {
namespace {

// A regular timeline of `dayCount` days from the first synthetic midnight.
DayTimeline RegularTimeline(int dayCount) {
  DayTimeline timeline;
  for (int day = 0; day < dayCount; ++day)
    timeline.days.push_back(
        {RegularFirstMidnightUtJd + day + 0.25, RegularFirstMidnightUtJd + day + 0.75});
  const double endUtJd = RegularFirstMidnightUtJd + dayCount;
  RegularSpans(RegularFirstMidnightUtJd + 0.1, RegularTithiDays, endUtJd, 30,
               [&timeline](int index, double start, double end) {
                 timeline.tithis.push_back({index, start, end});
               });
  RegularSpans(RegularFirstMidnightUtJd + 0.2, RegularNaksatraDays, endUtJd, 27,
               [&timeline](int index, double start, double end) {
                 timeline.naksatras.push_back({index, start, end});
               });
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
