// The calendar flattened into the rows the CSV, JSON and iCalendar exports share.
#include "calendar/number_text.h"
#include "calendar/zone.h"
#include "days/day_calendar.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

namespace {

// `slot` (a fixed-width name slot) with its trailing blanks cut.
template <std::size_t N>
std::string_view Trimmed(const std::array<char, N>& slot) {
  return TrimRight(std::string_view(slot.data(), slot.size()));
}

}  // namespace

std::string_view ExportRow::Name() const {
  // A Rasi row that ExportRows derives from a naksatra still points at the naksatra's event, so
  // its name must come from rasiName; a Rasi event of its own falls through to `name`.
  if (kind == EventKind::Rasi && event->kind == EventKind::Naksatra) return Trimmed(event->rasiName);
  // A naksatra's slot also holds its character from this column on, so the name is cut there
  // before its blanks are trimmed.
  if (kind == EventKind::Naksatra)
    return TrimRight(std::string_view(event->name.data(), NaksatraCharacterColumn));
  return Trimmed(event->name);
}

std::string_view ExportRow::Character() const {
  if (kind != EventKind::Naksatra) return {};
  const std::string_view slot(event->name.data(), event->name.size());
  return TrimRight(slot.substr(NaksatraCharacterColumn));
}

const std::array<char, 23>& PeriodNameSlot(const Month& month, const Period& period) {
  return period.kind == PeriodKind::IntercalaryMonth ? month.intercalaryName : month.monthName;
}

std::string ExportHeading(const Month& month, const Period& period) {
  // The name's bytes stay in their code page here; AppendDescription converts the whole heading to
  // UTF-8.
  return std::string(Trimmed(PeriodNameSlot(month, period))) + ", Gaurabda" +
         NumberText(month.gaurabdaYear);
}

ExportTable ExportRows(const LunarCalendar& calendar) {
  ExportTable table;
  std::size_t events = 0;
  // The 3 leaves room for the Rasi rows added below; it affects only the reserved capacity.
  for (const Month& month : calendar.months)
    for (const Period& period : month.periods) events += period.events.size() + 3;
  table.rows.reserve(events);
  for (const Month& month : calendar.months) {
    int number = 0;
    for (const Period& period : month.periods) {
      ExportPeriod& p = table.periods.emplace_back();
      p.heading = ExportHeading(month, period);
      p.gaurabdaYear = month.gaurabdaYear;
      p.monthNumber = MonthSlotOf(month, period);
      p.intercalary = period.kind == PeriodKind::IntercalaryMonth;
      // Counts from 1 again in each month, unlike row.period, which indexes the whole table from
      // 0.
      p.period = ++number;
      for (const Event& event : period.events) {
        ExportRow row;
        row.period = static_cast<std::uint32_t>(table.periods.size() - 1);
        row.kind = event.kind;
        row.index = event.index;
        // Points into `calendar`, which must outlive the table and stay unmodified.
        row.event = &event;
        row.startUnix = UnixSeconds(event.instantUt);
        // The event's offset (a named zone's is whole seconds / 3600) back in seconds.
        row.offsetSeconds = LocalClock{nullptr, event.utcOffsetHours}.OffsetSecondsAt(event.instantUt);
        table.rows.push_back(row);
        if (event.kind == EventKind::Naksatra && event.rasi != 0) {
          // The Moon enters rasi 1, 5 or 9 with naksatra 1, 10 or 19.
          row.kind = EventKind::Rasi;
          // The copy keeps the start, offset and event: naksatra 10 with rasi 5 gives row Naksatra
          // 10, then Rasi 5 at the same instant.
          row.index = event.rasi;
          table.rows.push_back(row);
        }
      }
    }
  }
  return table;
}

std::string RenderUtf8(std::string_view textReport, CodePage page) {
  return ReportToUtf8(textReport, page);
}

}  // namespace tithi
