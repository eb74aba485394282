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
  }
  writer.End();
  return out;
}

}  // namespace tithi
