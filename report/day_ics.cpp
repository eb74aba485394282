// The day calendar's fasts and parana windows as iCalendar events.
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

// The fast of day `i` as an all-day event, its parana (on one of the next two days) in its
// description.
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
  const std::string summary = EkadasiNameOf(f).empty() ? line : EkadasiTitle(words, f);
  char margin[32];
  std::snprintf(margin, sizeof margin, "%.1f", f.marginMinutes);
  std::string text = line;
  text.append(words.kindLabel).append(FastKindName(f.kind));
  text.append(words.marginLabel).append(margin).append(words.minutes);
  if (f.nearBoundary) text += words.nearBoundary;
  for (std::size_t j = i + 1; j < days.days.size() && j <= i + 2; ++j) {
    if (!days.days[j].parana) continue;
    const DayParana& p = *days.days[j].parana;
    text += std::string(words.breakFastLabel) + IsoOf(p.start) + std::string(words.to) + IsoOf(p.end) + " (" +
            std::string(BoundText(words, p.endReason)) + ")";
    break;
  }
  text += "; " + c.placeName;
  writer.Event({uid, start, end, summary, text, "fast"});
}

// The parana window of `day` as a timed event in UTC.
void AppendParanaEvent(IcsWriter& writer, const DayRecord& day, const std::string& placeId,
                       const DayExportContext& c) {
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
  writer.Event({uid, start, end, words.breakFast, text, "parana"});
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
    if (o.nearBoundary) text += c.words->nearBoundary;
  }
  if (!o.source.empty()) text += "; " + o.source;
  text += "; " + c.placeName;
  writer.Event({uid, start, end, ObservanceName(c, o), text, "OBSERVANCE"});
}

}  // namespace

std::string RenderDayIcs(const LunarCalendar& lunar, const DayCalendar& days,
                         const DayExportContext& c) {
  (void)lunar;
  std::string out;
  std::string stamp = "DTSTAMP:";
  AppendIcsUtc(stamp, c.stampUnixSeconds);
  const std::string placeId = PlaceId(c);
  IcsWriter writer(out, c.version, stamp);
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    if (days.days[i].fast) AppendFastEvent(writer, days, i, placeId, c);
    if (days.days[i].parana) AppendParanaEvent(writer, days.days[i], placeId, c);
    for (const DayObservance& o : days.days[i].observances) AppendObservanceEvent(writer, days.days[i], o, c);
  }
  writer.End();
  return out;
}

}  // namespace tithi
