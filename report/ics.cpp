// The iCalendar export.
#include <array>

#include "calendar/number_text.h"
#include "calendar/zone.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

namespace {

// The size of an iCalendar UTC date-time: "19970309T011500Z".
constexpr std::size_t IcsTimeSize = 16;

// Each row's start as an iCalendar UTC date-time, formatted once (UID, DTSTART and the
// DTEND of the row before), and each tithi's and naksatra's end: the start of the next one
// of its kind, the last ones at the calendar's following events (the closing full moon and
// the first naksatra after it).
class RowTimes {
 public:
  RowTimes(const LunarCalendar& calendar, const std::vector<ExportRow>& rows)
      : rows_(rows), next_(rows.size(), None) {
    times_.reserve(rows.size() * IcsTimeSize);
    for (const ExportRow& row : rows) AppendIcsUtc(times_, row.startUnix);
    std::size_t lastTithi = None, lastNaksatra = None;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::size_t* last = rows[i].kind == EventKind::Tithi      ? &lastTithi
                          : rows[i].kind == EventKind::Naksatra ? &lastNaksatra
                                                                : nullptr;
      if (last == nullptr) continue;
      if (*last != None) next_[*last] = i;
      *last = i;
    }
    for (const Event& e : calendar.following) {
      if (e.kind == EventKind::Tithi) AppendIcsUtc(tithiEnd_, UnixSeconds(e.instantUt));
      if (e.kind == EventKind::Naksatra) AppendIcsUtc(naksatraEnd_, UnixSeconds(e.instantUt));
    }
  }

  // The start of row `i`.
  std::string_view Start(std::size_t i) const {
    return std::string_view(times_).substr(i * IcsTimeSize, IcsTimeSize);
  }
  // The end of tithi or naksatra row `i`; empty when none is known (a calendar without
  // following events).
  std::string_view End(std::size_t i) const {
    if (next_[i] != None) return Start(next_[i]);
    return rows_[i].kind == EventKind::Tithi ? tithiEnd_ : naksatraEnd_;
  }

 private:
  static constexpr std::size_t None = static_cast<std::size_t>(-1);
  const std::vector<ExportRow>& rows_;
  std::string times_;
  std::vector<std::size_t> next_;
  std::string tithiEnd_, naksatraEnd_;
};

// What begins, in which month, and its local time as the report prints it: "tithi 16 G of
// Govinda, Gaurabda 510; begins 09.03.1997 Su 06:45 local time, Time Zone = -5.5".
void AppendDescription(std::string& text, const ExportTable& table, const ExportRow& row,
                       std::string_view zoneText, CodePage page) {
  text.assign(KindName(row.kind)).append(" ").append(std::to_string(row.index));
  if (row.kind == EventKind::Tithi) text.append(" ").append(1, row.Paksa());
  text.append(" of ");
  AppendCodePageUtf8(text, table.periods[row.period].heading, page);
  text.append("; begins ").append(row.LocalDate()).append(" ");
  AppendCodePageUtf8(text, row.Weekday(), page);
  text.append(" ").append(row.LocalTime()).append(" local time, ").append(zoneText);
}

}  // namespace

std::string RenderIcs(const LunarCalendar& calendar, const ExportContext& context) {
  const ExportTable table = ExportRows(calendar);
  const std::vector<ExportRow>& rows = table.rows;
  const RowTimes times(calendar, rows);
  const std::string zoneText = calendar.zoneName.empty()
                                   ? "Time Zone = " + ShortNumberText(-calendar.utcOffsetHours)
                                   : calendar.zoneName;
  std::string stamp = "DTSTAMP:";
  AppendIcsUtc(stamp, context.stampUnixSeconds);
  // The UTF-8 name of each kind and index, converted once.
  std::array<std::array<std::string, 61>, EventKindCount> names;

  std::string out;
  out.reserve(rows.size() * 480 + 200);  // about 450 bytes an event
  IcsWriter writer(out, context.version, stamp);
  std::string uid, start, end, description;
  // The events in time order, as the rows come: each period's rows are in order, and each
  // period begins where the one before it ended.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ExportRow& row = rows[i];
    if (row.kind != EventKind::Tithi && row.kind != EventKind::Naksatra &&
        row.kind != EventKind::Sankranti)
      continue;
    const bool lasts = row.kind != EventKind::Sankranti;
    if (lasts && times.End(i).empty()) continue;  // no end known
    const std::string_view kind = KindName(row.kind);
    // A stable identifier: kind, index and start; the same calendar computed again (in any
    // zone, at any time) gives the same identifiers.
    uid.assign(kind).append("-").append(std::to_string(row.index)).append("-");
    uid.append(times.Start(i)).append("@tithi");
    start.assign(":").append(times.Start(i));
    end.clear();
    if (lasts) end.assign(":").append(times.End(i));
    std::string& name = names[static_cast<std::size_t>(row.kind)][static_cast<std::size_t>(row.index)];
    if (name.empty()) name = CodePageToUtf8(row.Name(), context.codePage);
    AppendDescription(description, table, row, zoneText, context.codePage);
    writer.Event({uid, start, end, name, description, kind});
  }
  writer.End();
  return out;
}

}  // namespace tithi
