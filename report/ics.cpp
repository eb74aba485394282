// The iCalendar export.
#include "calendar/zone.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

namespace {

// Version of both editions, in the product identifier.
constexpr std::string_view kProductId = "-//tithi//Vaishnava lunar calendar 1.1//EN";

// The event's stable identifier: kind, index and start instant; the same calendar computed
// again (in any zone, at any time) gives the same identifiers.
std::string Uid(const ExportRow& row) {
  return std::string(KindName(row.kind)) + "-" + std::to_string(row.index) + "-" +
         IcsUtc(row.startUnix) + "@tithi";
}

// The description: what begins, in which month, and its local time as the report prints it.
std::string Description(const ExportRow& row, const ExportContext& context,
                        const std::string& zoneText) {
  std::string text = std::string(KindName(row.kind)) + " " + std::to_string(row.index);
  if (row.kind == EventKind::Tithi) text += std::string(" ") + row.paksa;
  text += " of " + row.heading + "; begins " + row.localDate + " " + row.weekday + " " +
          row.localTime + " local time, " + zoneText;
  return CodePageToUtf8(text, context.codePage);
}

}  // namespace

std::string RenderIcs(const Calendar& calendar, const ExportContext& context) {
  const std::vector<ExportRow> rows = ExportRows(calendar);
  const std::string zoneText = calendar.zoneName.empty()
                                   ? "Time Zone = " + ShortNumberText(calendar.zoneHours)
                                   : calendar.zoneName;
  const std::string stamp = IcsUtc(context.stampUnixSeconds);

  // The end of each tithi and naksatra: the start of the next one of its kind. The last
  // tithi ends with the calendar, at the full moon that closes the last month; the last
  // naksatra's end lies beyond the calendar, so that naksatra is left out.
  std::vector<std::int64_t> ends(rows.size(), -1);
  std::size_t lastTithi = rows.size(), lastNaksatra = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::size_t* last = rows[i].kind == EventKind::Tithi      ? &lastTithi
                        : rows[i].kind == EventKind::Naksatra ? &lastNaksatra
                                                              : nullptr;
    if (last == nullptr) continue;
    if (*last < rows.size()) ends[*last] = rows[i].startUnix;
    *last = i;
  }
  if (lastTithi < rows.size() && !calendar.months.empty() &&
      !calendar.months.back().periods.empty()) {
    // The closing phase in Universal Time: its ephemeris-time distance from the last
    // tithi's start, added to that start (Delta T changes by far less than a second in a day).
    const Period& last = calendar.months.back().periods.back();
    const Event* lastEvent = nullptr;
    for (const Event& event : last.events)
      if (event.kind == EventKind::Tithi) lastEvent = &event;
    if (lastEvent != nullptr)
      ends[lastTithi] = UnixSeconds(lastEvent->instantUt + (last.endEt - lastEvent->instantEt));
  }

  // Events in time order, as the rows come: each period's rows are in order, and each
  // period begins where the one before it ended.
  std::vector<std::size_t> order;
  order.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const EventKind kind = rows[i].kind;
    if (kind == EventKind::Rasi) continue;
    if (kind != EventKind::Sankranti && ends[i] < 0) continue;
    order.push_back(i);
  }

  std::string out;
  out.reserve(order.size() * 400 + 200);
  const auto line = [&out](std::string_view text) { AppendIcsLine(out, text); };
  line("BEGIN:VCALENDAR");
  line("VERSION:2.0");
  line(std::string("PRODID:") + std::string(kProductId));
  line("CALSCALE:GREGORIAN");
  line("METHOD:PUBLISH");
  for (const std::size_t i : order) {
    const ExportRow& row = rows[i];
    line("BEGIN:VEVENT");
    line("UID:" + Uid(row));
    line("DTSTAMP:" + stamp);
    line("DTSTART:" + IcsUtc(row.startUnix));
    if (row.kind != EventKind::Sankranti) line("DTEND:" + IcsUtc(ends[i]));
    line("SUMMARY:" + IcsText(CodePageToUtf8(row.name, context.codePage)));
    line("DESCRIPTION:" + IcsText(Description(row, context, zoneText)));
    line("CATEGORIES:" + std::string(KindName(row.kind)));
    line("TRANSP:TRANSPARENT");
    line("END:VEVENT");
  }
  line("END:VCALENDAR");
  return out;
}

}  // namespace tithi
