// The Ekadasi fasts of a day calendar: its days and tithis as the fast rules' timeline, and
// each decision written onto the days it concerns.
#pragma once

#include <optional>

#include "data/fault.h"
#include "days/day_calendar.h"
#include "days/division_timeline.h"
#include "days/fast_rules.h"

namespace tithi {

// The timeline of the fast rules for `days` of the calendar whose divisions are `divisions`:
// the days' sunrises and sunsets, and the tithi and naksatra spans (the first naksatra from
// the first tithi start).
DayTimeline FastTimelineOf(const DivisionTimeline& divisions, const DayCalendar& days);

// Decides the fasts of every paksa of `days` with `options` and writes them onto the days:
// the fast (its name from the month table, its kind, line and margin) on the fast day, or an
// undetermined one on the Ekadasi's day; the parana window on the day after. Local times on
// `clock`. A fault of the rules (an unordered timeline) is returned.
std::optional<Fault> AttachFasts(const LunarCalendar& lunar, DayCalendar& days, const FastOptions& options,
                                 const LocalClock& clock);

}  // namespace tithi
