// The calendar flattened into the rows the CSV, JSON and iCalendar exports share.
#include <cmath>

#include "calendar/zone.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

namespace {

// `slot` (a fixed-width name slot) with its trailing blanks cut.
template <std::size_t N>
std::string Trimmed(const std::array<char, N>& slot) {
  return std::string(TrimRight(std::string_view(slot.data(), slot.size())));
}

template <std::size_t N>
std::string Text(const std::array<char, N>& field) {
  return std::string(field.data(), field.size());
}

}  // namespace

std::string_view KindName(EventKind kind) {
  switch (kind) {
    case EventKind::Tithi:
      return "tithi";
    case EventKind::Naksatra:
      return "naksatra";
    case EventKind::Rasi:
      return "rasi";
    case EventKind::Sankranti:
      return "sankranti";
  }
  return "tithi";
}

std::string PeriodHeading(const Month& month, const Period& period) {
  const bool intercalary = period.kind == PeriodKind::IntercalaryMonth;
  return Trimmed(intercalary ? month.intercalaryName : month.monthName) + ", Gaurabda" +
         NumberText(month.gaurabdaYear);
}

void AppendPeriodRows(const Month& month, const Period& period, int periodNumber,
                      std::vector<ExportRow>& rows) {
  const bool intercalary = period.kind == PeriodKind::IntercalaryMonth;
  ExportRow base;
  base.heading = PeriodHeading(month, period);
  base.gaurabdaYear = month.gaurabdaYear;
  base.monthNumber = intercalary ? 13 : month.monthIndex;
  base.intercalary = intercalary;
  base.period = periodNumber;
  for (const Event& event : period.events) {
    ExportRow row = base;
    row.kind = event.kind;
    row.index = event.index;
    row.name = Trimmed(event.name);
    row.paksa = event.paksa;
    row.startUnix = UnixSeconds(event.instantUt);
    row.offsetSeconds = static_cast<std::int32_t>(std::nearbyint(event.utcOffsetHours * 3600));
    row.localDate = Text(event.local.date);
    row.weekday = Text(event.local.weekday);
    row.localTime = Text(event.local.time);
    rows.push_back(row);
    if (event.kind == EventKind::Naksatra && event.rasi != 0) {
      // The Moon enters rasi 1, 5 or 9 with naksatra 1, 10 or 19.
      row.kind = EventKind::Rasi;
      row.index = event.rasi;
      row.name = Trimmed(event.rasiName);
      rows.push_back(std::move(row));
    }
  }
}

std::vector<ExportRow> ExportRows(const Calendar& calendar) {
  std::vector<ExportRow> rows;
  for (const Month& month : calendar.months) {
    int periodNumber = 0;
    for (const Period& period : month.periods)
      AppendPeriodRows(month, period, ++periodNumber, rows);
  }
  return rows;
}

std::string RenderUtf8(std::string_view textReport, CodePage page) {
  return ReportToUtf8(textReport, page);
}

}  // namespace tithi
