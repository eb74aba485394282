// The event search of one period, the transition finders, and the report table.
#pragma once

#include <string>

#include "data/tables.h"
#include "events/period.h"
#include "events/progress.h"

namespace tithi {

// Where report bytes go while a calculation runs.
class ReportOutput {
 public:
  virtual ~ReportOutput() = default;
  virtual void Append(std::string_view bytes) = 0;
};

// Collects the report in memory.
class StringReportOutput : public ReportOutput {
 public:
  void Append(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// Everything the search of one period reads and writes.
struct SearchContext {
  PeriodState& period;
  RowBuffers& rows;
  const NameTables& names;
  const ReportLines& lines;
  double TimeZone;               // hours, negative East
  const WeekdayTable& weekdays;  // the edition's weekday abbreviations
  ProgressState& progress;
  ProgressDisplay* display;  // may be null
  ReportOutput& output;
};

// Tithi rows of the period by its mode: whole fortnights of 15 rows each.
void FindTithiChanges(SearchContext& context);
// The 15 tithi rows of the fortnight opening at phase `t0`: first = 1 after a full moon
// (paksa "K"), 16 after a new moon ("G").
void AddFortnight(SearchContext& context, int16 first, double t0);
// The Moon's entries into naksatras, rasis, and the Sun's into rasis, before PeriodEndJd.
void FindNaksatraChanges(SearchContext& context);
void FindRasiChanges(SearchContext& context);
void FindSankrantis(SearchContext& context);

// Stable exchange sort of rows 6..RowCount-1 by EventTimes into SortIndex.
void SortRowsByTime(RowBuffers& rows);
// Copies the rows into ReportRows in time order with the bottom border after them and
// appends ReportRows 1..RowCount and two empty lines, each line with CR LF.
void WritePeriodTable(RowBuffers& rows, const DayRow& bottomBorder, ReportOutput& output);

// The ayanamsa as 9 characters: degrees (2, blank-padded), 0xF8, minutes, "'", seconds, '"'.
std::string AyanamsaText(double ayanamsa);

// The whole period: ayanamsa and line 2, start positions, the four finders, sort and write.
// ReportRows[1] and RowCount = 6 are set by the caller.
void SearchPeriodEvents(SearchContext& context);

}  // namespace tithi
