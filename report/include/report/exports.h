// The exports of a computed calendar: the report as UTF-8 text, CSV, JSON and iCalendar.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/code_pages.h"
#include "data/name_table.h"
#include "events/lunar_calendar.h"

namespace tithi {

// What the exports say besides the calendar itself.
struct ExportContext {
  CodePage codePage = CodePage::Cp437;  // of the names and weekdays: 866 for tithi-ru
  std::string edition = "tithi";        // the program: "tithi" or "tithi-ru"
  std::string version;                  // of the program, in the iCalendar PRODID ("1.1")
  std::int64_t stampUnixSeconds = 0;    // iCalendar DTSTAMP: when the file is made (UT)
};

// A period as the exports describe it.
struct ExportPeriod {
  std::string heading;       // "Govinda, Gaurabda 510" as the report centres it, code page bytes
  int gaurabdaYear = 0;      // of the month
  int monthNumber = 0;       // name slot of the period: 1..12, 13 for the intercalary month
  bool intercalary = false;  // whether it is the intercalary month
  int period = 1;            // 1 for a whole month; 1..3 for the pieces of a split month
};

// Where the naksatra's character code begins in its 20-byte name slot: bytes 0..15 hold
// the name, 16..19 the code the report prints under "Char".
inline constexpr std::size_t NaksatraCharacterColumn = 16;

// One event of the exports. The Moon's entry into rasi 1, 5 or 9, which the report prints
// on the naksatra's row, is a row of its own (kind rasi) right after that naksatra. The
// texts are views of the LunarCalendar's fields (code page bytes), valid while it lives.
struct ExportRow {
  std::uint32_t period = 0;  // index into ExportTable::periods
  EventKind kind = EventKind::Tithi;
  std::int16_t index = 0;          // tithi 1..30, naksatra 1..27, rasi 1..12, yoga 1..27,
                                   // karana 1..60
  std::int32_t offsetSeconds = 0;  // local time minus Universal Time at the start
  std::int64_t startUnix = 0;      // start, Universal Time, seconds since 1970 (rounded)
  const Event* event = nullptr;    // the event of the row (the naksatra's, for its rasi)

  // The name as read, trailing blanks cut; a naksatra's without its character code.
  std::string_view Name() const;
  // A naksatra's character code (the slot's last four bytes, trailing blanks cut); empty
  // for the other kinds.
  std::string_view Character() const;
  // Tithis: 'K' or 'G'.
  char Paksa() const { return event->paksa; }
  // "dd.mm.yyyy", the two weekday characters and "hh:mm", as the report prints them.
  std::string_view LocalDate() const {
    return {event->local.date.data(), event->local.date.size()};
  }
  std::string_view Weekday() const {
    return {event->local.weekday.data(), event->local.weekday.size()};
  }
  std::string_view LocalTime() const {
    return {event->local.time.data(), event->local.time.size()};
  }
};

// The periods and rows of a calendar, month by month, period by period, each period's
// events in the report's order (by instant, ties in the order found): in time order.
struct ExportTable {
  std::vector<ExportPeriod> periods;
  std::vector<ExportRow> rows;
};

// The table of `calendar`, whose fields its rows view.
ExportTable ExportRows(const LunarCalendar& calendar);

// The kinds' names in the exports.
inline constexpr NameTable<EventKind, EventKindCount> KindNames = {{
    {EventKind::Tithi, "tithi"},
    {EventKind::Naksatra, "naksatra"},
    {EventKind::Rasi, "rasi"},
    {EventKind::Sankranti, "sankranti"},
    {EventKind::Yoga, "yoga"},
    {EventKind::Karana, "karana"},
}};
static_assert(ListsValuesInOrder(KindNames));
constexpr std::string_view KindName(EventKind kind) { return NameOf(KindNames, kind); }

// The name slot of a period: the intercalary month's or the month's own, as read.
const std::array<char, 23>& PeriodNameSlot(const Month& month, const Period& period);

// The heading of a period as the exports give it (code page bytes, not centred): the name
// slot without trailing blanks, ", Gaurabda" and the year's number text ("Govinda,
// Gaurabda 510").
std::string ExportHeading(const Month& month, const Period& period);

// The classical report `textReport` (its bytes, code page `page`) as UTF-8 text with LF
// line ends and its NUL bytes as blanks.
std::string RenderUtf8(std::string_view textReport, CodePage page);

// CSV: a header row, then one row per export row; CR LF line ends, UTF-8.
// Reference: RFC 4180.
std::string RenderCsv(const LunarCalendar& calendar, const ExportContext& context);

// JSON: one document with the inputs and the months, their periods and events (UTF-8).
// Reference: RFC 8259.
std::string RenderJson(const LunarCalendar& calendar, const ExportContext& context);

// iCalendar: one VEVENT per tithi and per naksatra, lasting to the next one's start (the
// last ones to the calendar's following events), and one per sankranti as an instant; UTC
// date-times, CR LF, lines folded at 75 octets; no METHOD (the file is not a scheduling
// message). Yogas and karanas are left out (the CSV and JSON exports hold them).
// Reference: RFC 5545.
std::string RenderIcs(const LunarCalendar& calendar, const ExportContext& context);

}  // namespace tithi
