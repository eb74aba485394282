// The exports of a computed calendar: the report as UTF-8 text, CSV, JSON and iCalendar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/code_pages.h"
#include "events/calendar.h"

namespace tithi {

// What the exports say besides the calendar itself.
struct ExportContext {
  CodePage codePage = CodePage::Cp437;  // of the names and weekdays: 866 for tithi-ru
  std::string edition = "tithi";        // the program: "tithi" or "tithi-ru"
  std::string ephemeris = "classical";  // the method the positions came from
  std::int64_t stampUnixSeconds = 0;    // iCalendar DTSTAMP: when the file is made (UT)
};

// One event of the exports, in time order, with the fields of its month and period. The
// Moon's entry into rasi 1, 5 or 9, which the report prints on the naksatra's row, is a
// row of its own (kind rasi) right after that naksatra.
struct ExportRow {
  std::string heading;       // the period's heading: "Govinda, Gaurabda 510", code page bytes
  int gaurabdaYear = 0;      // of the month
  int monthNumber = 0;       // name slot of the period: 1..12, 13 for the intercalary month
  bool intercalary = false;  // whether the event lies in an intercalary month
  int period = 1;            // 1 for a whole month; 1..3 for the pieces of a split month
  EventKind kind = EventKind::Tithi;
  int index = 0;                   // tithi 1..30, naksatra 1..27, rasi 1..12
  std::string name;                // the name as read, trailing blanks cut, code page bytes
  char paksa = ' ';                // tithis: 'K' or 'G'
  std::int64_t startUnix = 0;      // start, Universal Time, seconds since 1970 (rounded)
  std::int32_t offsetSeconds = 0;  // local time minus Universal Time at the start
  std::string localDate;           // "dd.mm.yyyy" as the report prints it
  std::string weekday;             // two characters as printed, code page bytes
  std::string localTime;           // "hh:mm" as printed
};

// The heading of `period` of `month` as the report centres it: the month's name slot
// (MonthNames[13] for the intercalary month) without its trailing blanks, ", Gaurabda" and
// the year's number text: "Govinda, Gaurabda 510", code page bytes.
std::string PeriodHeading(const Month& month, const Period& period);

// Appends the rows of `period`, number `periodNumber` (1..3) of `month`, to `rows`.
void AppendPeriodRows(const Month& month, const Period& period, int periodNumber,
                      std::vector<ExportRow>& rows);

// The rows of `calendar`, month by month, period by period, each period's events in the
// report's order (by instant, ties in the order found).
std::vector<ExportRow> ExportRows(const Calendar& calendar);

// The kind's name in the exports: "tithi", "naksatra", "rasi", "sankranti".
std::string_view KindName(EventKind kind);

// The classical report `textReport` (its bytes, code page `page`) as UTF-8 text with LF
// line ends and its NUL bytes as blanks.
std::string RenderUtf8(std::string_view textReport, CodePage page);

// CSV: a header row, then one row per export row; CR LF line ends, UTF-8.
// Reference: RFC 4180.
std::string RenderCsv(const Calendar& calendar, const ExportContext& context);

// JSON: one document with the inputs and the months, their periods and events (UTF-8).
// Reference: RFC 8259.
std::string RenderJson(const Calendar& calendar, const ExportContext& context);

// iCalendar: one VEVENT per tithi and per naksatra, lasting to the next one's start, and
// one per sankranti as an instant; UTC date-times, CR LF, lines folded at 75 octets.
// Reference: RFC 5545.
std::string RenderIcs(const Calendar& calendar, const ExportContext& context);

}  // namespace tithi
