// The Ekadasi fasts of a day calendar: its days and tithis as the fast rules' timeline, and
// each decision written onto the days it concerns.
#pragma once

#include <optional>

#include "data/fault.h"
#include "days/day_calendar.h"
#include "days/division_timeline.h"
#include "days/fast_rules.h"
#include "days/observance_days.h"

namespace tithi {

// The timeline of the fast rules for `days` of the calendar whose divisions are `divisions`:
// the days' sunrises and sunsets, and the tithi and naksatra spans (the first naksatra from
// the first tithi start).
DayTimeline FastTimelineOf(const DivisionTimeline& divisions, const DayCalendar& days);

// Decides the fasts of every paksa of `days` with `options` and writes them onto the days:
// the fast (its month slot and paksa, its kind and margin) on the fast day, or an
// undetermined one on the Ekadasi's day; the parana window on the day after. Local times on
// `clock`. A fault of the rules (Fault::TimelineOutOfOrder) is returned.
std::optional<Fault> AttachFasts(const LunarCalendar& lunar, DayCalendar& days, const FastOptions& options,
                                 const LocalClock& clock);

// Lunar months a day calendar computes beyond those it shows: the days of the one after the
// last shown decide the last paksa's fast and parana.
inline constexpr int DayCalendarExtraMonths = 1;

// A span of local civil dates, both ends shown.
struct DateRange {
  LocalDate first;
  LocalDate last;  // on or after first
};

// The day calendar of a request, as shown: the lunar months and their days.
struct ShownDays {
  LunarCalendar lunar;  // the shown months; `following` from the first events of the next one
  DayCalendar days;     // the days of the shown months, with their fasts
  std::optional<Fault> fault;  // NotConverged (a sunrise search), TimelineOutOfOrder
};

// The day calendar of `shownMonths` (>= 0) lunar months at the place of `settings`, from
// `computed`: a calculation of shownMonths + DayCalendarExtraMonths months with its day
// divisions, by `method`. Computes the days and their fasts (with `options`) over all of
// `computed`, then cuts the extra months off, their first events becoming the `following`
// of the last shown month. With `observances`, the days get them too (AttachObservances,
// decided over all of `computed`'s days before the cut).
//
// With `range`, the days shown are instead those dated within it (the months of `computed`
// must cover it with a margin, so that every fast and parana of its days is decided): the
// months before the first shown day are dropped and those after the last cut off as above;
// a month is kept whole in `lunar` even where only some of its days are shown.
ShownDays ComputeShownDays(const LunarCalendar& computed, int shownMonths, EphemerisMethod& method,
                           const DayCalendarSettings& settings, const FastOptions& options,
                           const std::optional<DateRange>& range = std::nullopt,
                           const ObservanceSetup* observances = nullptr);

}  // namespace tithi
