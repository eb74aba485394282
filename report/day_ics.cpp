// The day calendar's fasts and parana windows as iCalendar events.
#include <date/date.h>

#include <algorithm>
#include <cstdio>

#include "calendar/zone.h"
#include "day_pieces.h"
#include "report/day_exports.h"
#include "report/encoding.h"

namespace tithi {

using namespace day_pieces;

namespace {
// The place in identifiers: the coordinates to four decimals, which name it for good.
std::string PlaceId(const DayExportContext& c) {
  char text[48];
  std::snprintf(text, sizeof text, "%+.4f%+.4f", c.latitudeDegrees, c.longitudeDegrees);
  return text;
}

// "yyyymmdd".
std::string CompactDate(const LocalDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
  return text;
}

// The date after the fast day `i` ends: the next day's date, or (the last day, or a next
// day on the same date) the local date a day after its sunrise.
LocalDate FastEventEnd(const DayCalendar& days, std::size_t i) {
  const DayRecord& day = days.days[i];
  if (i + 1 < days.days.size() && !(days.days[i + 1].date == day.date)) return days.days[i + 1].date;
  const LocalInstant dayLater{(day.sunrise ? day.sunrise->utJd : 0) + 1.0,
                              day.sunrise ? day.sunrise->offsetSeconds : 0};
  return LocalDateOf(dayLater);
}

// The reminder of the fast on day `i`: the UTC instant of the local time `minutes` (after
// midnight) on the date before it, taken with the clock's offset at the sunrise of the day
// before (else of the fast day): the offset in force that evening, as zones change their
// offsets in the small hours.
std::string AlarmTrigger(const DayCalendar& days, std::size_t i, int minutes) {
  const DayRecord& day = days.days[i];
  const std::optional<LocalInstant>& reference =
      i > 0 && days.days[i - 1].sunrise ? days.days[i - 1].sunrise : day.sunrise;
  const std::int64_t offset = reference ? reference->offsetSeconds : 0;
  const std::int64_t eve = static_cast<std::int64_t>((SysDaysOf(day.date) - date::days{1}).time_since_epoch().count());
  return ";VALUE=DATE-TIME:" + IcsUtc(eve * 86400 + minutes * 60 - offset);
}

// The fast of day `i` as an all-day event, its parana (on one of the next two days) in its
// description; an undetermined one says so in its title; with an alarm, the reminder the
// evening before.
void AppendFastEvent(IcsWriter& writer, const DayCalendar& days, std::size_t i,
                     const std::string& placeId, const DayExportContext& c) {
  const DayRecord& day = days.days[i];
  const DayFast& f = *day.fast;
  const DayWords& words = *c.words;
  const std::string date = CompactDate(day.date);
  const std::string uid = "fast-" + std::string(FastKindName(f.kind)) + "-" + date + placeId + "@tithi";
  const std::string start = ";VALUE=DATE:" + date;
  const std::string end = ";VALUE=DATE:" + CompactDate(FastEventEnd(days, i));
  const std::string line = FastLine(words, f);
  std::string summary = Utf8(c, EkadasiNameOf(f).empty() ? line : EkadasiTitle(words, f));
  if (f.kind == FastKind::Undetermined && !EkadasiNameOf(f).empty()) summary += Utf8(c, words.undeterminedMark);
  char margin[32];
  std::snprintf(margin, sizeof margin, "%.1f", f.marginMinutes);
  std::string text = line;
  text.append(words.kindLabel).append(FastKindName(f.kind));
  text.append(words.marginLabel).append(margin).append(words.minutes);
  if (f.nearBoundary) text += words.nearBoundary;
  if (f.near) text += "; " + NearLine(words, c.names, f, day.date);
  for (std::size_t j = i + 1; j < days.days.size() && j <= i + 2; ++j) {
    if (!days.days[j].parana) continue;
    const DayParana& p = *days.days[j].parana;
    text += std::string(words.breakFastLabel) + IsoOf(p.start) + std::string(words.to) + IsoOf(p.end) + " (" +
            std::string(BoundText(words, p.endReason)) + ")";
    break;
  }
  text += "; " + c.placeName;
  text = Utf8(c, text);
  std::string trigger, reminder;
  if (c.alarmMinutes && f.kind != FastKind::Undetermined) {
    trigger = AlarmTrigger(days, i, *c.alarmMinutes);
    reminder = Utf8(c, std::string(words.alarmText) + EkadasiTitle(words, f));
  }
  writer.Event({uid, start, end, summary, text, "fast", trigger, reminder});
}

// The fast the parana on day `i` breaks: the last fast on the two days before it.
const DayFast* FastBrokenOn(const DayCalendar& days, std::size_t i) {
  for (std::size_t back = 1; back <= 2 && back <= i; ++back)
    if (days.days[i - back].fast && days.days[i - back].fast->kind != FastKind::Undetermined)
      return &*days.days[i - back].fast;
  return nullptr;
}

// The parana window of day `i` as a timed event in UTC, titled with the Ekadasi it ends
// ("Break fast: Putrada Ekadasi"), an empty window said in the title.
void AppendParanaEvent(IcsWriter& writer, const DayCalendar& days, std::size_t i,
                       const std::string& placeId, const DayExportContext& c) {
  const DayRecord& day = days.days[i];
  const DayParana& p = *day.parana;
  const DayWords& words = *c.words;
  const std::string uid = "parana-" + CompactDate(day.date) + placeId + "@tithi";
  const std::string start = ":" + IcsUtc(UnixSeconds(p.start.utJd));
  const std::string end = ":" + IcsUtc(UnixSeconds(std::max(p.end.utJd, p.start.utJd)));
  std::string text = std::string(words.from) + std::string(BoundText(words, p.startReason)) +
                     std::string(words.to) + std::string(BoundText(words, p.endReason));
  if (p.dvadasiEndedBeforeSunrise) text += words.dvadasiEnded;
  if (p.empty) text += words.windowEmpty;
  text += "; " + c.placeName;
  std::string summary(words.breakFast);
  if (const DayFast* fast = FastBrokenOn(days, i)) summary = std::string(words.breakFastFor) + EkadasiTitle(words, *fast);
  if (p.empty) summary += words.noTimeToBreak;
  writer.Event({uid, start, end, Utf8(c, summary), Utf8(c, text), "parana"});
}

// The sankranti of `day` as an instant in UTC: "Makara sankranti".
void AppendSankrantiEvent(IcsWriter& writer, const DayRecord& day, const std::string& placeId,
                          const DayExportContext& c) {
  if (c.names == nullptr) return;
  const SankrantiMark& s = *day.sankranti;
  const std::string uid = "sankranti-" + std::to_string(s.rasi) + "-" + CompactDate(day.date) + placeId + "@tithi";
  const std::string start = ":" + IcsUtc(UnixSeconds(s.at.utJd));
  const std::string summary =
      std::string(TrimRight(c.names->RasiNames[static_cast<std::size_t>(s.rasi)])) + std::string(c.words->sankrantiWord);
  const std::string text = summary + " " + IsoOf(s.at) + "; " + c.placeName;
  writer.Event({uid, start, "", Utf8(c, summary), Utf8(c, text), "sankranti"});
}

// The first or last day (`first`) of the intercalary month that holds `day`, as an all-day
// event.
void AppendIntercalaryEvent(IcsWriter& writer, const LunarCalendar& lunar, const DayCalendar& days,
                            std::size_t i, bool first, const std::string& placeId, const DayExportContext& c) {
  const DayRecord& day = days.days[i];
  const Month& month = lunar.months[day.month];
  const std::string date = CompactDate(day.date);
  const std::string uid = std::string(first ? "intercalary-begins-" : "intercalary-ends-") + date + placeId + "@tithi";
  const std::string start = ";VALUE=DATE:" + date;
  const std::string end = ";VALUE=DATE:" + CompactDate(FastEventEnd(days, i));
  const std::string name(TrimRight(std::string_view(month.intercalaryName.data(), month.intercalaryName.size())));
  const std::string summary = std::string(first ? c.words->intercalaryBegins : c.words->intercalaryEnds) + name;
  writer.Event({uid, start, end, Utf8(c, summary), Utf8(c, summary + "; " + c.placeName), "intercalary"});
}

// Whether day `i` is the first (`first`) or the last day of an intercalary month: the day
// before (after) is of another period, or the shown days begin (end) with it where the
// period begins (ends) within its span.
bool BoundsIntercalary(const LunarCalendar& lunar, const DayCalendar& days, std::size_t i, bool first) {
  const DayRecord& d = days.days[i];
  const Period& period = lunar.months[d.month].periods[d.period];
  if (period.kind != PeriodKind::IntercalaryMonth) return false;
  const auto samePeriod = [&d](const DayRecord& o) { return o.month == d.month && o.period == d.period; };
  if (first) {
    if (i > 0) return !samePeriod(days.days[i - 1]);
    return d.sunrise && d.sunrise->utJd - 1.0 < period.startEt;
  }
  if (i + 1 < days.days.size()) return !samePeriod(days.days[i + 1]);
  return d.nextSunrise && d.nextSunrise->utJd >= period.endEt;
}

// The calendar's description: the rules, the sunrise definition and the method that
// decided its fasts, so that the file alone tells them.
std::string RulesDescription(const DayExportContext& c) {
  std::string text(c.words->rulesDescription);
  for (std::size_t k = 0; k < c.rules.size(); ++k)
    text += (k == 0 ? "" : ", ") + c.rules[k].first + " " + c.rules[k].second;
  text.append(c.words->sunriseLabel).append(c.sunrise);
  text.append(c.words->ephemerisLabel).append(c.ephemeris);
  return text;
}

// The place in the observances' identifiers: the coordinates to 0.01 degree.
std::string ObservancePlaceId(const DayExportContext& c) {
  char text[48];
  std::snprintf(text, sizeof text, "%+.2f%+.2f", c.latitudeDegrees, c.longitudeDegrees);
  return text;
}

// The observance `o` of `day` as an all-day event over its span: its line as the summary,
// its fast and the fast's end, its rule and margin and its sources in the description. The
// UID is made of its id, the instant of the day's sunrise (its date on a day without one)
// and the place, so that a run again gives the same.
void AppendObservanceEvent(IcsWriter& writer, const DayRecord& day, const DayObservance& o,
                           const DayExportContext& c) {
  const std::string when = day.sunrise ? IcsUtc(UnixSeconds(day.sunrise->utJd)) : CompactDate(day.date);
  const std::string uid = "observance-" + o.id + "-" + when + ObservancePlaceId(c) + "@tithi";
  const std::string start = ";VALUE=DATE:" + CompactDate(o.spanFirst);
  const std::string end = ";VALUE=DATE:" + CompactDate(LocalDateOf(SysDaysOf(o.spanLast) + date::days{1}));
  const std::string line = ObservanceText(c, day, o);
  std::string text = line;
  if (o.fast != ObservanceFast::None) {
    text += "; fast " + std::string(ObservanceFastName(o.fast));
    if (o.keeping == FastKeeping::Own && o.fastUntil) text += " until " + IsoOf(o.fastUntil);
    if (o.keeping != FastKeeping::Own) text += " (" + std::string(FastKeepingName(o.keeping)) + ")";
  }
  if (o.kind == DayObservanceKind::Observance) {
    char margin[32];
    std::snprintf(margin, sizeof margin, "%.1f", o.marginMinutes);
    text += "; rule " + std::string(DayChoiceName(o.choice)) + "; margin " + margin + " min";
    if (o.nearBoundary) text += Utf8(c, c.words->nearBoundary);
  }
  if (!o.source.empty()) text += "; " + o.source;
  text += "; " + Utf8(c, c.placeName);
  writer.Event({uid, start, end, ObservanceName(c, o), text, "OBSERVANCE"});
}

}  // namespace

std::string RenderDayIcs(const LunarCalendar& lunar, const DayCalendar& days,
                         const DayExportContext& c) {
  std::string out;
  std::string stamp = "DTSTAMP:";
  AppendIcsUtc(stamp, c.stampUnixSeconds);
  const std::string placeId = PlaceId(c);
  IcsWriter writer(out, c.version, stamp);
  writer.CalendarText("X-WR-CALNAME:", Utf8(c, std::string(c.words->calendarName) + c.placeName));
  const std::string rules = Utf8(c, RulesDescription(c));
  writer.CalendarText("DESCRIPTION:", rules);
  writer.CalendarText("X-WR-CALDESC:", rules);
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    if (!c.observances && BoundsIntercalary(lunar, days, i, true))
      AppendIntercalaryEvent(writer, lunar, days, i, true, placeId, c);
    if (days.days[i].fast) AppendFastEvent(writer, days, i, placeId, c);
    if (days.days[i].parana) AppendParanaEvent(writer, days, i, placeId, c);
    for (const DayObservance& o : days.days[i].observances) AppendObservanceEvent(writer, days.days[i], o, c);
    // The Sun's entries and the intercalary month's bounds, where no observance table names them.
    if (!c.observances && days.days[i].sankranti) AppendSankrantiEvent(writer, days.days[i], placeId, c);
    if (!c.observances && BoundsIntercalary(lunar, days, i, false))
      AppendIntercalaryEvent(writer, lunar, days, i, false, placeId, c);
  }
  writer.End();
  return out;
}

}  // namespace tithi
