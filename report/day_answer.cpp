// The short answers of the day calendar: the next fasts, and today.
#include "report/day_answer.h"

#include <array>
#include <optional>

#include "day_pieces.h"
#include "report/day_words.h"
#include "report/exports.h"

namespace tithi {

namespace {

using day_pieces::ClockText;
using day_pieces::DaysAfter;
using day_pieces::DivisionName;
using day_pieces::Utf8;

// Sunday comes first, so the weekday number of a LocalDate, 0 for Sunday, is the index.
constexpr std::array<const char*, 7> WeekdayAbbreviations = {"Sun", "Mon", "Tue", "Wed",
                                                             "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> MonthAbbreviations = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "Mon 18 Jan" of `d` (its weekday 0..6, month 1..12), with " 2027" when `withYear`.
std::string ShortDate(const LocalDate& d, bool withYear) {
  // Month 1 gives (1 + 11) % 12 = 0, Jan, and month 12 gives 23 % 12 = 11, Dec. Both remainders
  // also keep the indices inside their arrays for larger numbers.
  std::string text = std::string(WeekdayAbbreviations[static_cast<std::size_t>(d.weekday % 7)]) +
                     " " + std::to_string(d.day) + " " +
                     MonthAbbreviations[static_cast<std::size_t>((d.month + 11) % 12)];
  if (withYear) text += " " + std::to_string(d.year);
  return text;
}

// "07:46" of `at`, with the date before it when, rounded to the minute, it falls on
// another local date than `day` ("Mon 4 Jan 02:13").
std::string TimeOnDay(const LocalDate& day, const LocalInstant& at) {
  if (DaysAfter(day, at) == 0) return ClockText(at);
  // utJd counts days, so 30.0 / 86400.0 is half a minute. An instant at 23:59:40 moves past
  // midnight, and the date written is the one its rounded minute belongs to.
  const LocalInstant rounded{at.utJd + 30.0 / 86400.0, at.offsetSeconds};
  return ShortDate(LocalDateOf(rounded), false) + " " + ClockText(at);
}

// The index of the day after days[fastIndex] that breaks its fast, if any within two days.
std::optional<std::size_t> ParanaDayAfter(const DayCalendar& days, std::size_t fastIndex) {
  // For fastIndex 10 only days 11 and 12 are looked at, and the earlier one wins. The size test
  // ends the search sooner when the calendar stops right after the fast.
  for (std::size_t i = fastIndex + 1; i < days.days.size() && i <= fastIndex + 2; ++i)
    if (days.days[i].parana) return i;
  return std::nullopt;
}

// "break fast Tue 19 Jan 07:46-10:54" of the parana of `day`, with the edition's words for
// an empty window or a bound near its limit.
std::string ParanaText(const DayWords& words, const DayRecord& day) {
  // The caller must pass a day that has a parana, as the optional is read unchecked.
  // ParanaDayAfter and DayItemsOf both lead only to such days.
  const DayParana& parana = *day.parana;
  std::string text = "break fast " + ShortDate(day.date, false) + " " + ClockText(parana.start) +
                     "-" + TimeOnDay(day.date, parana.end);
  if (parana.empty) text += std::string(words.noTimeLeft);
  if (parana.nearBoundary) text += std::string(words.nearBoundary);
  return text;
}

// " (Toronto, America/Toronto)".
std::string PlaceSuffix(const AnswerPlace& place) {
  return " (" + place.name + ", " + place.zone + ")";
}

}  // namespace

// An index past the end gives no items. A day can hold both kinds, and the parana is put first,
// which is the order TodayAnswer prints them in.
std::vector<DayItem> DayItemsOf(const DayCalendar& days, std::size_t dayIndex) {
  std::vector<DayItem> items;
  if (dayIndex >= days.days.size()) return items;
  const DayRecord& day = days.days[dayIndex];
  if (day.parana) items.push_back({DayItemKind::Parana, dayIndex});
  if (day.fast) items.push_back({DayItemKind::Fast, dayIndex});
  return items;
}

std::string NextFastsAnswer(const DayCalendar& days, const DayExportContext& c,
                            const LocalDate& from, int count, const AnswerPlace& place) {
  std::string out;
  int written = 0;
  // Comparing as sys_days orders dates correctly across months and years. A fast on `from` itself
  // is included.
  const date::sys_days first = SysDaysOf(from);
  for (std::size_t i = 0; i < days.days.size() && written < count; ++i) {
    if (SysDaysOf(days.days[i].date) < first) continue;
    // DayItemsOf gives at most one fast a day, so this inner loop cannot carry `written` past
    // `count`.
    for (const DayItem& item : DayItemsOf(days, i)) {
      if (item.kind != DayItemKind::Fast) continue;
      const DayRecord& day = days.days[i];
      std::string line = FastLine(*c.words, *day.fast) + " " + ShortDate(day.date, true);
      // A fast with no parana in the next two days, as at the end of the calendar, is still
      // listed, just without the "break fast" part.
      if (const std::optional<std::size_t> next = ParanaDayAfter(days, i))
        line += "; " + ParanaText(*c.words, days.days[*next]);
      out += line + PlaceSuffix(place) + "\n";
      ++written;
    }
  }
  // Fewer fasts than `count` are returned as they are; the explanation below is for none at all.
  if (written > 0) return out;
  bool sunless = false;
  // One day without a sunrise or a sunset, anywhere in the calendar, selects the polar wording.
  for (const DayRecord& day : days.days) sunless = sunless || !day.sunrise || !day.sunset;
  return "No Ekadasi fast can be decided" + PlaceSuffix(place) + " from " + ShortDate(from, true) +
         (sunless ? ": the Sun does not rise or set on days the decisions need (a polar day "
                    "or night)\n"
                  : ": none lies in the months computed\n");
}

std::string TodayAnswer(const LunarCalendar& lunar, const DayCalendar& days,
                        const DayExportContext& c, const LocalDate& today,
                        const AnswerPlace& place) {
  std::string out = ShortDate(today, true) + " at " + place.name + " (" + place.zone + ")\n";
  bool found = false;
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    const DayRecord& day = days.days[i];
    if (!(day.date == today)) continue;
    // Set before the sunrise test, so that a sunless today gets its own message and not also the
    // one after the loop.
    found = true;
    if (!day.sunrise) {
      out +=
          "The Sun does not rise today (a polar day or night): no tithi, fast or parana can "
          "be decided for this date\n";
      continue;
    }
    out += "Sunrise " + ClockText(*day.sunrise);
    out += day.sunset ? ", sunset " + TimeOnDay(day.date, *day.sunset) : ", no sunset";
    out += "\n";
    // Each pair points to an optional division of the day: the first `*` reaches the optional, the
    // second the division. One that is absent is skipped, and one without an end is printed
    // without "until".
    for (const auto& [label, division] :
         {std::pair{"Tithi ", &day.tithi}, std::pair{"Naksatra ", &day.naksatra}}) {
      if (!*division) continue;
      out += label + Utf8(c, DivisionName(c, **division));
      if ((*division)->end) out += " until " + TimeOnDay(day.date, *(*division)->end);
      out += "\n";
    }
    // The day holds only indices, so `lunar` must be the calendar that `days` was computed from.
    const Month& month = lunar.months[day.month];
    out += "Month " + Utf8(c, ExportHeading(month, month.periods[day.period])) + "\n";
    for (const DayItem& item : DayItemsOf(days, i)) {
      if (item.kind == DayItemKind::Parana) {
        std::string text = ParanaText(*c.words, day);
        // ParanaText starts with a lower-case "break fast" because NextFastsAnswer puts it after a
        // semicolon; here it opens a line and takes a capital.
        text[0] = 'B';
        out += text + "\n";
      } else {
        out += FastLine(*c.words, *day.fast) + "\n";
      }
    }
    if (DayItemsOf(days, i).empty()) out += "No fast and no parana today\n";
  }
  if (!found)
    out +=
        "No civil day at the place is dated today in the months computed: the Sun does not "
        "rise here for days (a polar day or night)\n";
  return out;
}

}  // namespace tithi
