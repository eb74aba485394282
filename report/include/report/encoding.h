// The low-level pieces of the exports: UTF-8 from the report's code pages, CSV fields,
// ISO 8601 and iCalendar date-times, iCalendar text escaping and line folding. Each piece
// appends to an output text, so that a whole export is written into one buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/code_pages.h"
#include "data/utf8.h"  // EncodeUtf8, AppendUtf8

namespace tithi {

// Appends bytes of code page `page` as UTF-8, each byte through the code page's table (NUL
// as a blank, control codes as their glyphs). For names and weekdays, which hold no line
// ends.
void AppendCodePageUtf8(std::string& out, std::string_view bytes, CodePage page);
// The same as a new text.
std::string CodePageToUtf8(std::string_view bytes, CodePage page);

// A whole report as UTF-8 text: CR LF becomes LF, NUL a blank, every other byte its
// character of code page `page`; a lone CR or LF (the report has none) is kept as it is.
std::string ReportToUtf8(std::string_view report, CodePage page);

// `text` with its trailing blanks cut.
std::string_view TrimRight(std::string_view text);

// Appends one CSV field: `text` as it is when it holds no comma, double quote, CR or LF,
// otherwise enclosed in double quotes with each double quote doubled.
// Reference: RFC 4180, section 2.
void AppendCsvField(std::string& out, std::string_view text);
// The same as a new text.
std::string CsvField(std::string_view text);

// A civil date and time of day in Universal Time or local time.
struct CivilSeconds {
  int year, month, day;      // proleptic Gregorian
  int hour, minute, second;  // 0..23, 0..59, 0..59
};

// The civil date and time `seconds` after 1970-01-01 0 h (negative before), by whole days
// of the proleptic Gregorian calendar, through std::chrono's calendar (year_month_day of
// sys_days). Reference: ISO C++20, [time.cal]; H. Hinnant, "chrono-Compatible Low-Level
// Date Algorithms", civil_from_days (the algorithm the standard library follows).
CivilSeconds CivilFromUnixSeconds(std::int64_t seconds);

// Appends the ISO 8601 extended form of a Universal Time instant, to the second:
// "1997-03-09T01:15:00Z". Years 0..9999. Reference: ISO 8601-1:2019, 5.4.2; RFC 3339, 5.6.
void AppendIsoUtc(std::string& out, std::int64_t unixSeconds);
std::string IsoUtc(std::int64_t unixSeconds);

// Appends the ISO 8601 local date and time of the instant with the zone's offset
// `offsetSeconds` (positive East, less than 100 hours): "1997-03-09T06:45:00+05:30"; an
// offset of whole minutes is written "+hh:mm", one with seconds (local mean time of the
// 1800s) "+hh:mm:ss"; zero is "+00:00". Reference: ISO 8601-1:2019, 4.3.13 and 5.4.2.
void AppendIsoLocal(std::string& out, std::int64_t unixSeconds, std::int32_t offsetSeconds);
std::string IsoLocal(std::int64_t unixSeconds, std::int32_t offsetSeconds);

// Appends the iCalendar UTC date-time "19970309T011500Z". Reference: RFC 5545, 3.3.5
// (form 2).
void AppendIcsUtc(std::string& out, std::int64_t unixSeconds);
std::string IcsUtc(std::int64_t unixSeconds);

// Appends the iCalendar TEXT value of `text` (UTF-8): backslash, semicolon and comma
// escaped with a backslash, a line end (CR LF, CR or LF) written as "\n".
// Reference: RFC 5545, 3.3.11.
void AppendIcsText(std::string& out, std::string_view text);
std::string IcsText(std::string_view text);

// Appends content line `line` (UTF-8, without its line end) folded so that no line exceeds
// 75 octets without its CR LF: each continuation line begins with one blank, and a fold
// never splits a UTF-8 character. Reference: RFC 5545, 3.1.
void AppendIcsLine(std::string& out, std::string_view line);

// One event of a published calendar (no METHOD, no ORGANIZER). Reference: RFC 5545, 3.6.1.
struct IcsEvent {
  std::string_view uid;          // the UID value, globally unique and stable
  std::string_view start;        // DTSTART after the property name: ":19970309T011500Z",
                                 // ";VALUE=DATE:20250101"
  std::string_view end;          // DTEND likewise; empty: none (the event is an instant)
  std::string_view summary;      // SUMMARY text (UTF-8), escaped here
  std::string_view description;  // DESCRIPTION text (UTF-8), escaped here
  std::string_view category;     // CATEGORIES value (one plain word)
  // A reminder (VALARM, ACTION:DISPLAY): its TRIGGER after the property name
  // (";VALUE=DATE-TIME:20270117T230000Z") and its DESCRIPTION text; empty: none.
  // Reference: RFC 5545, 3.6.6.
  std::string_view alarmTrigger = {};
  std::string_view alarmText = {};
};

// Writes a published calendar into `out`: its opening lines, its events, its end. One
// buffer for the content lines is kept over the events.
class IcsWriter {
 public:
  // Appends BEGIN:VCALENDAR, VERSION:2.0, the PRODID of the program at `version` and
  // CALSCALE:GREGORIAN; `stampLine` (the whole "DTSTAMP:..." line, the time the file is
  // made) is written into every event. Reference: RFC 5545, 3.4 and 3.7.
  IcsWriter(std::string& out, std::string_view version, std::string_view stampLine);

  // Appends the folded content lines of `event`: BEGIN:VEVENT, UID, DTSTAMP, DTSTART,
  // DTEND, SUMMARY, DESCRIPTION, CATEGORIES, TRANSP:TRANSPARENT (a calendar of observances
  // blocks no time), END:VEVENT. Reference: RFC 5545, 3.6.1 and 3.8.2.7.
  void Event(const IcsEvent& event);

  // Appends the calendar's property `name` (such as "X-WR-CALNAME:" or "DESCRIPTION:",
  // RFC 7986, 5.2) with the TEXT value `text`; only before the first event.
  void CalendarText(std::string_view name, std::string_view text);

  // Appends END:VCALENDAR.
  void End();

 private:
  // Appends the content line `name` + `value`, the value escaped as TEXT when `text`.
  void Property(std::string_view name, std::string_view value, bool text = false);

  std::string& out_;
  std::string_view stampLine_;
  std::string line_;
};

}  // namespace tithi
