// The text report: a LunarCalendar rendered into the report bytes, in the edition's code page
// (the weekday abbreviations and the names are already in the LunarCalendar's printed fields).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "events/lunar_calendar.h"

namespace tithi {

// One line of the report: exactly 79 bytes.
inline constexpr int DayRowWidth = 79;
using DayRow = std::array<char, DayRowWidth>;

// `text` cut to 79 bytes or padded on the right with blanks.
DayRow ToDayRow(std::string_view text);
inline std::string_view View(const DayRow& row) {
  return {row.data(), row.size()};
}

// The report's fixed lines.
struct ReportLines {
  DayRow TopBorder;
  DayRow ColumnHeader;
  DayRow MiddleBorder;
  DayRow BottomBorder;
};

// A border of a boxed table in code page 437 (866 has the same box characters): `left`,
// each column's width of horizontal lines joined by `join`, then `right`. The top border is
// BoxBorder(w, '\xDA', '\xC2', '\xBF'), the middle one '\xC3', '\xC5', '\xB4', the bottom
// one '\xC0', '\xC1', '\xD9'.
std::string BoxBorder(std::span<const int> widths, char left, char join, char right);

// The fixed lines in code page 437: borders and the column header (NUL at 19 and 63).
const ReportLines& StandardReportLines();

// The ayanamsa as 9 characters: degrees (2, blank-padded), 0xF8, minutes, "'", seconds, '"'.
std::string AyanamsaText(double ayanamsa);

// The second line of a period's table: "     Time Zone = " and the zone's number text (or
// a named zone's name), blanks to column 60, "Ayanamsa: " and the ayanamsa text.
DayRow ZoneLine(const Period& period);

// The row of `event`: separators, the local time column and the event's name slot(s).
DayRow EventRow(const Event& event);

// The table of `period` of `month` appended to `out`: heading, zone line, top border,
// column header, middle border, the event rows (tithis, naksatras, rasis and sankrantis:
// yogas and karanas are left out), bottom border, each with CR LF, then two
// empty lines.
void AppendPeriodTable(const Month& month, const Period& period, std::string& out);

// The whole report: every period's table in order (0 months give no bytes).
std::string RenderTextReport(const LunarCalendar& calendar);

}  // namespace tithi
