// The observances of a day calendar: the one adapter from the computed days (their sunrises,
// moonrises, tithis and Ekadasi fasts) to the observance timeline, and each decision written
// onto the civil day it falls on as plain values the renderers word for their edition.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/fault.h"
#include "days/day_calendar.h"
#include "days/observance_rules.h"
#include "events/ephemeris_method.h"
#include "events/lunar_calendar.h"

namespace tithi {

// The observance timeline of `days`, computed from `lunar` by `method` (its Delta T turns the
// periods' ephemeris-time bounds into Universal Time): the days' sunrises, sunsets and
// moonrises; the tithis, each with the month slot of the period holding its start; the
// naksatras; the Sun's sign entries; the Ekadasi fasts as AttachFasts wrote them onto the
// days (a fast day and the first later day holding a parana).
ObservanceTimeline ObservanceTimelineOf(const LunarCalendar& lunar, const DayCalendar& days,
                                        EphemerisMethod& method);

// The place rows are decided at with its clock: Puri on Indian Standard Time, a fixed
// +5:30 (Asia/Kolkata's offset since 1945), unless the caller gives the zone.
struct ObservancePlaceClock {
  ObservancePlace place;
  LocalClock clock;
};

// The clock of `place`: its zone looked up by the caller when `zone` is given; else Puri's
// fixed +5:30 and, for another place, the mean solar offset of its longitude (degrees / 15).
ObservancePlaceClock ClockOfPlace(const ObservancePlace& place, const ZoneRule* zone = nullptr);

// The observance table of a day calendar with its readings and the clocks of its places.
struct ObservanceSetup {
  std::vector<ObservanceRule> table;  // merged, in table order
  ObservanceOptions options;
  std::vector<ObservancePlaceClock> places;
  std::vector<std::shared_ptr<const ZoneRule>> zones;  // the zones `places` point to
};

// Decides the observances of `table` over the days of `days` (from `lunar`, at
// `settings`' place, whose fasts AttachFasts has written) and writes each onto its first
// civil day (`DayRecord::observances`, in the decision's order), with the intercalary
// month's first and last days marked. Rows with a `place` are decided on a second day
// calendar at that place computed from the same lunar months (`places`: the clock of each;
// a place not given is on ClockOfPlace's clock) and shown on that civil date. An empty
// table leaves the days as they are. NotConverged from a search at a place, TimelineOutOfOrder.
std::optional<Fault> AttachObservances(const LunarCalendar& lunar, DayCalendar& days,
                                       EphemerisMethod& method, const DayCalendarSettings& settings,
                                       const std::vector<ObservanceRule>& table,
                                       const ObservanceOptions& options,
                                       const std::vector<ObservancePlaceClock>& places = {});

}  // namespace tithi
