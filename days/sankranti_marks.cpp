// The sankrantis on the days that hold them.
#include "days/sankranti_marks.h"

#include <algorithm>

namespace tithi {

void MarkSankrantis(const LunarCalendar& lunar, DayCalendar& days, const LocalClock& clock) {
  std::vector<const Event*> entries;
  for (const Month& month : lunar.months)
    for (const Period& period : month.periods)
      for (const Event& e : period.events)
        if (e.kind == EventKind::Sankranti) entries.push_back(&e);
  std::sort(entries.begin(), entries.end(),
            [](const Event* a, const Event* b) { return a->instantUt < b->instantUt; });
  // Day i holds the instants from the end of the day before (the first day: from its
  // sunrise) to its next sunrise, or to its date's end on a date without one.
  std::size_t next = 0;
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    DayRecord& day = days.days[i];
    const std::optional<LocalInstant>& start = day.sunrise;
    const std::optional<LocalInstant>& end = day.nextSunrise ? day.nextSunrise : day.dateEnd;
    if (!end) continue;
    while (next < entries.size() && entries[next]->instantUt < end->utJd) {
      const Event& e = *entries[next++];
      if (start && e.instantUt < start->utJd && i == 0) continue;  // before the first day
      day.sankranti = SankrantiMark{e.index, {e.instantUt, clock.OffsetSecondsAt(e.instantUt)}};
    }
  }
}

}  // namespace tithi
