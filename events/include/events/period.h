// State of one search period, its row buffers, the report's fixed lines and the name tables.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calendar/calendar.h"

namespace tithi {

// One line of the report: exactly 79 bytes.
inline constexpr int DayRowWidth = 79;
using DayRow = std::array<char, DayRowWidth>;

// `text` cut to 79 bytes or padded on the right with blanks.
DayRow ToDayRow(std::string_view text);
inline std::string_view View(const DayRow& row) {
  return {row.data(), row.size()};
}

// Slots of the row buffers, index 0..100 (slot 0 unused, rows 1..5 the header block).
inline constexpr int RowSlots = 101;
// Index of the first event row.
inline constexpr int16 FirstEventRow = 6;

// The period being searched: set by the month step, completed by the event search.
struct PeriodState {
  double PeriodStartJd = 0;   // Julian day (ephemeris time) of the phase opening the period
  double PeriodEndJd = 0;     // of the phase closing it (exclusive)
  double PeriodMidJd = 0;     // of the opposite phase inside it (modes 0 and 2 only)
  int16 PeriodMode = 0;       // 0 whole month, 1 first piece, 2 intercalary month, 3 last piece
  double PeriodAyanamsa = 0;  // degrees; kept from period to period
  std::array<double, 3> StartLongitude{};  // [1] Sun, [2] Moon: sidereal degrees, 0..360
  std::array<int16, 3> StartRasi{};        // [1] Sun, [2] Moon: 1..12
  int16 StartNaksatra = 0;                 // the Moon's naksatra, 1..27
};

// The period's row buffers.
struct RowBuffers {
  std::array<double, RowSlots> EventTimes{};  // Julian day of event row i, i = 6..RowCount-1
  std::array<DayRow, RowSlots> EventRows{};   // text of event row i, in the order found
  std::array<int16, RowSlots> SortIndex{};    // rows 6..RowCount-1 in time order
  std::array<DayRow, RowSlots> ReportRows{};  // the period's table in output order
  int16 RowCount = FirstEventRow;             // next free row
};

// The report's fixed lines.
struct ReportLines {
  DayRow TopBorder;
  DayRow ColumnHeader;
  DayRow MiddleBorder;
  DayRow BottomBorder;
};

// The fixed lines in code page 437: borders and the column header (NUL at 20 and 64).
const ReportLines& StandardReportLines();

// Stores the top border, column header and middle border into ReportRows 3, 4 and 5.
void InitReportRows(RowBuffers& rows, const ReportLines& lines);

// Name-table slot widths.
inline constexpr int TithiNameWidth = 11;
inline constexpr int NaksatraNameWidth = 20;
inline constexpr int MonthNameWidth = 23;
inline constexpr int RasiNameWidth = 6;

// The four fixed-width name tables, 1-based (slot 0 unused). Every entry holds exactly its
// slot width in bytes.
struct NameTables {
  std::array<std::string, 31> TithiNames;     // 1..30, width 11; 16..29 repeat 1..14
  std::array<std::string, 28> NaksatraNames;  // 1..27, width 20 (the last 4: "Char" code)
  std::array<std::string, 14> MonthNames;     // 1..13, width 23; 13 the intercalary month
  std::array<std::string, 13> RasiNames;      // 1..12, width 6
};

// `text` cut to `width` bytes or padded on the right with blanks.
std::string FitSlot(std::string_view text, int width);

}  // namespace tithi
