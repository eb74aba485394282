// The iCalendar export.
#include <array>

#include "calendar/number_text.h"
#include "calendar/zone.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

namespace {

// The product identifier around the program's version. Reference: RFC 5545, 3.7.3.
constexpr std::string_view kProductIdBefore = "PRODID:-//tithi//Vaishnava lunar calendar ";
constexpr std::string_view kProductIdAfter = "//EN";

}  // namespace

std::string RenderIcs(const LunarCalendar& calendar, const ExportContext& context) {
  const ExportTable table = ExportRows(calendar);
  const std::vector<ExportRow>& rows = table.rows;
  const std::string zoneText = calendar.zoneName.empty()
                                   ? "Time Zone = " + ShortNumberText(-calendar.utcOffsetHours)
                                   : calendar.zoneName;
  std::string stamp = "DTSTAMP:";
  AppendIcsUtc(stamp, context.stampUnixSeconds);

  // Each row's start as an iCalendar UTC date-time, formatted once (UID, DTSTART and the
  // DTEND of the row before).
  constexpr std::size_t kTimeSize = 16;  // "19970309T011500Z"
  std::string times;
  times.reserve(rows.size() * kTimeSize);
  for (const ExportRow& row : rows) AppendIcsUtc(times, row.startUnix);
  const auto timeOf = [&times](std::size_t i) {
    return std::string_view(times).substr(i * kTimeSize, kTimeSize);
  };

  // The end of each tithi and naksatra: the start of the next one of its kind, as the
  // index of that row; the last ones end at the calendar's following events (the closing
  // full moon and the first naksatra after it).
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> next(rows.size(), kNone);
  std::size_t lastTithi = kNone, lastNaksatra = kNone;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::size_t* last = rows[i].kind == EventKind::Tithi      ? &lastTithi
                        : rows[i].kind == EventKind::Naksatra ? &lastNaksatra
                                                              : nullptr;
    if (last == nullptr) continue;
    if (*last != kNone) next[*last] = i;
    *last = i;
  }
  std::string tithiEnd, naksatraEnd;  // of the last ones; "" when the calendar has none
  for (const Event& e : calendar.following) {
    if (e.kind == EventKind::Tithi) AppendIcsUtc(tithiEnd, UnixSeconds(e.instantUt));
    if (e.kind == EventKind::Naksatra) AppendIcsUtc(naksatraEnd, UnixSeconds(e.instantUt));
  }
  const auto endOf = [&](std::size_t i) -> std::string_view {
    if (next[i] != kNone) return timeOf(next[i]);
    return rows[i].kind == EventKind::Tithi ? tithiEnd : naksatraEnd;
  };

  // The escaped SUMMARY text of each name, by kind and index, formatted once.
  std::array<std::array<std::string, 61>, EventKindCount> summaries;

  std::string out;
  out.reserve(rows.size() * 480 + 200);  // about 450 bytes an event
  std::string line;                      // one content line before folding
  std::string text;                      // a text value before escaping
  const auto put = [&out](std::string_view content) { AppendIcsLine(out, content); };
  put("BEGIN:VCALENDAR");
  put("VERSION:2.0");
  put(line.assign(kProductIdBefore).append(context.version).append(kProductIdAfter));
  put("CALSCALE:GREGORIAN");
  // The events in time order, as the rows come: each period's rows are in order, and each
  // period begins where the one before it ended.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ExportRow& row = rows[i];
    if (row.kind != EventKind::Tithi && row.kind != EventKind::Naksatra &&
        row.kind != EventKind::Sankranti)
      continue;
    const bool lasts = row.kind != EventKind::Sankranti;
    if (lasts && endOf(i).empty()) continue;  // no end known (a calendar without following)
    const std::string_view kind = KindName(row.kind);
    put("BEGIN:VEVENT");
    // A stable identifier: kind, index and start; the same calendar computed again (in any
    // zone, at any time) gives the same identifiers.
    line.assign("UID:").append(kind).append("-").append(std::to_string(row.index)).append("-");
    line.append(timeOf(i)).append("@tithi");
    put(line);
    put(stamp);
    put(line.assign("DTSTART:").append(timeOf(i)));
    if (lasts) put(line.assign("DTEND:").append(endOf(i)));
    // The name, from code page bytes to escaped UTF-8, once per kind and index.
    std::string& summary =
        summaries[static_cast<std::size_t>(row.kind)][static_cast<std::size_t>(row.index)];
    if (summary.empty()) {
      summary = "SUMMARY:";
      AppendIcsText(summary, CodePageToUtf8(row.Name(), context.codePage));
    }
    put(summary);
    // What begins, in which month, and its local time as the report prints it.
    text.assign(kind).append(" ").append(std::to_string(row.index));
    if (row.kind == EventKind::Tithi) text.append(" ").append(1, row.Paksa());
    text.append(" of ");
    AppendCodePageUtf8(text, table.periods[row.period].heading, context.codePage);
    text.append("; begins ").append(row.LocalDate()).append(" ");
    AppendCodePageUtf8(text, row.Weekday(), context.codePage);
    text.append(" ").append(row.LocalTime()).append(" local time, ").append(zoneText);
    line.assign("DESCRIPTION:");
    AppendIcsText(line, text);
    put(line);
    line.assign("CATEGORIES:").append(kind);
    put(line);
    put("TRANSP:TRANSPARENT");
    put("END:VEVENT");
  }
  put("END:VCALENDAR");
  return out;
}

}  // namespace tithi
