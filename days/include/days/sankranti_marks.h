// The Sun's entries into the signs (sankrantis) marked on the civil days that hold them.
#pragma once

#include "days/day_calendar.h"
#include "events/lunar_calendar.h"

namespace tithi {

// Marks each sankranti of `lunar` (the Sun entering rasi 1..12, UT instants) on the day of
// `days` whose span [sunrise, next sunrise) holds its instant, local time on `clock`; a day
// without sunrise holds the instants up to its date's end. A sankranti before the first
// day's sunrise or after the last day's end is not marked. Linear in events and days.
void MarkSankrantis(const LunarCalendar& lunar, DayCalendar& days, const LocalClock& clock);

}  // namespace tithi
