// Cost of the observance decision: DecideObservances with the installed table
// (share/observances.toml) over a synthetic timeline of 1 and 10 years (sunrise 06:00, sunset
// 18:00 UT, moonrise 19:00, tithis of a mean 23 h 37 min in months of 30 tithis, naksatras of
// 24 h 18 min, a sign entry every 30.44 days, a bright and a dark Ekadasi fast each month), the
// Puri rows on the same timeline.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "days/observance_rules.h"
#include "files/observance_file.h"

namespace tithi {
namespace {

ObservanceTimeline RegularTimeline(int dayCount) {
  constexpr double FirstMidnightUtJd = 2451544.5;
  constexpr double TithiDays = (23 * 60 + 37) / 1440.0;
  constexpr double NaksatraDays = (24 * 60 + 18) / 1440.0;
  ObservanceTimeline t;
  for (int day = 0; day < dayCount; ++day) {
    const double midnight = FirstMidnightUtJd + day;
    t.days.push_back({day, midnight + 0.25, midnight + 0.75, midnight + 1.25, midnight + 0.79});
  }
  const double endUtJd = FirstMidnightUtJd + dayCount;
  int index = 1, count = 0;
  for (double s = FirstMidnightUtJd + 0.1; s + TithiDays < endUtJd;
       s += TithiDays, index = index % 30 + 1, ++count) {
    const int month = count / 30 % 12 + 1;
    t.tithis.push_back({index, month, s, s + TithiDays});
    if (index == 11 || index == 26) {
      const auto day = static_cast<std::size_t>(s + TithiDays - FirstMidnightUtJd - 0.25);
      if (day + 1 < t.days.size())
        t.ekadasis.push_back({month, index == 26, day, day + 1, *t.days[day + 1].sunriseUtJd,
                              *t.days[day + 1].sunriseUtJd + 0.15, {}});
    }
  }
  index = 1;
  for (double s = FirstMidnightUtJd + 0.2; s + NaksatraDays < endUtJd;
       s += NaksatraDays, index = index % 27 + 1)
    t.naksatras.push_back({index, s, s + NaksatraDays});
  index = 1;
  for (double s = FirstMidnightUtJd + 3.3; s < endUtJd; s += 30.44, index = index % 12 + 1)
    t.sankrantis.push_back({index, s});
  return t;
}

void BM_DecideObservances(benchmark::State& state) {
  const ObservanceTable table =
      LoadObservanceTable({std::string(TITHI_SOURCE_DIR) + "/share/observances.toml"});
  if (table.fault) {
    state.SkipWithError(ObservanceFaultMessage(*table.fault).c_str());
    return;
  }
  const ObservanceTimeline timeline = RegularTimeline(static_cast<int>(state.range(0)));
  const PlaceTimelines places = {{"puri", timeline}};
  std::size_t decided = 0;
  for (auto _ : state) {
    const ObservanceDecisions decisions = DecideObservances(timeline, places, table.rules);
    decided = decisions.observances.size();
    benchmark::DoNotOptimize(decided);
  }
  state.counters["observances"] = static_cast<double>(decided);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(decided));
}
BENCHMARK(BM_DecideObservances)->Arg(366)->Arg(3653)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tithi
