// The short answers of the day calendar: the next fasts, and today.
#include "report/day_answer.h"

#include <array>
#include <optional>

#include "calendar/number_text.h"
#include "day_pieces.h"
#include "report/day_words.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

namespace {

using day_pieces::ClockText;
using day_pieces::DaysAfter;
using day_pieces::DivisionName;
using day_pieces::Utf8;

// "Mon 18 Jan" of `d` (its weekday 0..6, month 1..12) in the edition's words, as UTF-8,
// with " 2027" when `withYear`.
std::string ShortDate(const DayExportContext& c, const LocalDate& d, bool withYear) {
  const DayWords& w = *c.words;
  std::string text = std::string(w.weekdays[static_cast<std::size_t>(d.weekday % 7)]) + " " +
                     std::to_string(d.day) + " " +
                     std::string(w.months[static_cast<std::size_t>((d.month + 11) % 12)]);
  if (withYear) text += " " + std::to_string(d.year);
  return Utf8(c, text);
}

// "07:46" of `at`, with the date before it when, rounded to the minute, it falls on
// another local date than `day` ("Mon 4 Jan 02:13").
std::string TimeOnDay(const DayExportContext& c, const LocalDate& day, const LocalInstant& at) {
  if (DaysAfter(day, at) == 0) return ClockText(at);
  const LocalInstant rounded{at.utJd + 30.0 / 86400.0, at.offsetSeconds};
  return ShortDate(c, LocalDateOf(rounded), false) + " " + ClockText(at);
}

// The index of the day after days[fastIndex] that breaks its fast, if any within two days.
std::optional<std::size_t> ParanaDayAfter(const DayCalendar& days, std::size_t fastIndex) {
  for (std::size_t i = fastIndex + 1; i < days.days.size() && i <= fastIndex + 2; ++i)
    if (days.days[i].parana) return i;
  return std::nullopt;
}

// "break fast Tue 19 Jan 07:46-10:54" of the parana of `day` after `title` (code page
// bytes: "break fast ", or today's "Break fast "), with the edition's words for an empty
// window or a bound near its limit; UTF-8.
std::string ParanaText(const DayExportContext& c, std::string_view title, const DayRecord& day) {
  const DayWords& words = *c.words;
  const DayParana& parana = *day.parana;
  std::string text = Utf8(c, title) + ShortDate(c, day.date, false) + " " +
                     ClockText(parana.start) + "-" + TimeOnDay(c, day.date, parana.end);
  if (parana.empty) text += Utf8(c, words.noTimeLeft);
  if (parana.nearBoundary) text += Utf8(c, words.nearBoundary);
  return text;
}

// " (Toronto, America/Toronto)".
std::string PlaceSuffix(const AnswerPlace& place) {
  return " (" + place.name + ", " + place.zone + ")";
}

}  // namespace

std::vector<DayItem> DayItemsOf(const DayCalendar& days, std::size_t dayIndex) {
  std::vector<DayItem> items;
  if (dayIndex >= days.days.size()) return items;
  const DayRecord& day = days.days[dayIndex];
  if (day.parana) items.push_back({DayItemKind::Parana, dayIndex});
  if (day.fast) items.push_back({DayItemKind::Fast, dayIndex});
  for (std::size_t k = 0; k < day.observances.size(); ++k)
    items.push_back({DayItemKind::Observance, dayIndex, k});
  return items;
}

std::string NextFastsAnswer(const DayCalendar& days, const DayExportContext& c,
                            const LocalDate& from, int count, const AnswerPlace& place) {
  const DayAnswerWords& w = c.words->answers;
  std::string out;
  int written = 0;
  const date::sys_days first = SysDaysOf(from);
  for (std::size_t i = 0; i < days.days.size() && written < count; ++i) {
    if (SysDaysOf(days.days[i].date) < first) continue;
    const DayRecord& day = days.days[i];
    // The day's observances come before its fast, so that the last fast's day keeps them.
    for (const DayItem& item : DayItemsOf(days, i))
      if (item.kind == DayItemKind::Observance)
        out += day_pieces::ObservanceText(c, day, day.observances[item.observance]) + " " +
               ShortDate(c, day.date, true) + PlaceSuffix(place) + "\n";
    for (const DayItem& item : DayItemsOf(days, i)) {
      if (item.kind != DayItemKind::Fast) continue;
      std::string line =
          Utf8(c, FastLine(*c.words, *day.fast)) + " " + ShortDate(c, day.date, true);
      if (const std::optional<std::size_t> next = ParanaDayAfter(days, i))
        line += "; " + ParanaText(c, w.breakFast, days.days[*next]);
      out += line + PlaceSuffix(place) + "\n";
      ++written;
    }
  }
  if (written > 0) return out;
  bool sunless = false;
  for (const DayRecord& day : days.days) sunless = sunless || !day.sunrise || !day.sunset;
  return Utf8(c, w.noFastDecided) + PlaceSuffix(place) + Utf8(c, w.fromDate) +
         ShortDate(c, from, true) + Utf8(c, sunless ? w.sunlessMonths : w.noneComputed) + "\n";
}

std::string TodayAnswer(const LunarCalendar& lunar, const DayCalendar& days,
                        const DayExportContext& c, const LocalDate& today,
                        const AnswerPlace& place) {
  const DayAnswerWords& w = c.words->answers;
  std::string out =
      ShortDate(c, today, true) + Utf8(c, w.at) + place.name + " (" + place.zone + ")\n";
  bool found = false;
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    const DayRecord& day = days.days[i];
    if (!(day.date == today)) continue;
    found = true;
    if (!day.sunrise) {
      out += Utf8(c, w.sunlessToday) + "\n";
      continue;
    }
    out += Utf8(c, c.words->sunriseWord) + " " + ClockText(*day.sunrise);
    out +=
        day.sunset ? Utf8(c, w.sunset) + TimeOnDay(c, day.date, *day.sunset) : Utf8(c, w.noSunset);
    out += "\n";
    for (const auto& [label, division] :
         {std::pair{w.tithi, &day.tithi}, std::pair{w.naksatra, &day.naksatra}}) {
      if (!*division) continue;
      out += Utf8(c, label) + Utf8(c, DivisionName(c, **division));
      if ((*division)->end) out += Utf8(c, w.until) + TimeOnDay(c, day.date, *(*division)->end);
      out += "\n";
    }
    const Month& month = lunar.months[day.month];
    // "Narayana, Gaurabda 540", the year's word the edition's.
    const auto& name = PeriodNameSlot(month, month.periods[day.period]);
    out += Utf8(c, std::string(w.month) +
                       std::string(TrimRight(std::string_view(name.data(), name.size()))) + ", " +
                       std::string(c.words->gaurabda) + NumberText(month.gaurabdaYear)) +
           "\n";
    const std::string breakFast = std::string(c.words->breakFast) + " ";
    for (const DayItem& item : DayItemsOf(days, i)) {
      if (item.kind == DayItemKind::Parana)
        out += ParanaText(c, breakFast, day) + "\n";
      else if (item.kind == DayItemKind::Observance)
        out += day_pieces::ObservanceText(c, day, day.observances[item.observance]) + "\n";
      else
        out += Utf8(c, FastLine(*c.words, *day.fast)) + "\n";
    }
    if (DayItemsOf(days, i).empty()) out += Utf8(c, w.nothingToday) + "\n";
  }
  if (!found) out += Utf8(c, w.noDayToday) + "\n";
  return out;
}

}  // namespace tithi
