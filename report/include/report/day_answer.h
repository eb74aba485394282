// The day calendar's short answers: the next Ekadasi fasts with their paranas, one line each
// (--next), and today's civil day at the place in a few lines (--today). Pure functions over
// a computed day calendar; the words of the fasts and paranas are the edition's (DayWords).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "days/day_calendar.h"
#include "events/lunar_calendar.h"
#include "report/day_exports.h"

namespace tithi {

// What happens on a day, as the answers list it: the day's fast and the break of a fast.
// Further kinds (the observances) join this list; the answers word each kind.
enum class DayItemKind {
  Fast,    // an Ekadasi (or Mahadvadasi) fast is kept on the day
  Parana,  // a fast is broken on the day
};
struct DayItem {
  DayItemKind kind = DayItemKind::Fast;
  std::size_t dayIndex = 0;  // into DayCalendar::days
};

// The items of days[dayIndex] in the order the answers give them: the parana (of the day
// before's fast), then the fast.
std::vector<DayItem> DayItemsOf(const DayCalendar& days, std::size_t dayIndex);

// How the answers name the place and its clock: "Toronto" and "America/Toronto" (a fixed
// offset as "UTC-05:00").
struct AnswerPlace {
  std::string name;  // UTF-8
  std::string zone;
};

// The next `count` (1..) fasts kept on or after `from`, one line each, LF-ended, UTF-8:
// "Putrada Ekadasi: fast Mon 18 Jan 2027; break fast Tue 19 Jan 07:46-10:54 (Toronto,
// America/Toronto)". An undetermined fast says why (the Sun does not rise on a day the
// decision needs). Fewer lines when `days` holds fewer; one line saying why when it holds
// none (a polar place, where no fast can be decided).
std::string NextFastsAnswer(const DayCalendar& days, const DayExportContext& context,
                            const LocalDate& from, int count, const AnswerPlace& place);

// The civil day(s) dated `today` in a few LF-ended UTF-8 lines: the date and the place,
// sunrise and sunset, the tithi and the naksatra at sunrise with their ends, the lunar
// month, and the fast or parana of the day (or that there is none). A date without sunrise
// says so: nothing of the day can then be decided.
std::string TodayAnswer(const LunarCalendar& lunar, const DayCalendar& days,
                        const DayExportContext& context, const LocalDate& today,
                        const AnswerPlace& place);

}  // namespace tithi
