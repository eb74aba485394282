// A whole calculation: from the form's inputs to the report file.
#pragma once

#include <string>

#include "calendar/gaurabda.h"
#include "events/report.h"

namespace tithi {

// The form's inputs; they keep their last accepted values for the whole run.
struct CalculationInputs {
  int16 StartDay = 1;      // day of a date in the first month, 1..31
  int16 StartMonth = 1;    // 1..12
  int16 StartYear = 1990;  // 1800..2099
  double TimeZone = 0.0;   // hours, negative East of Greenwich, -12..12
  int16 MonthCount = 1;    // passes of the month loop, 0..99
  std::string OutputFileName = "T.TXT";
};

// The calculation state, recomputed by every calculation.
struct CalculationState {
  double StartJd = 0;  // Julian day of 0 h on the start date
  float Lunation = 0;  // lunation of the current month's opening full moon (whole + 0.5)
  PeriodState period;
  RowBuffers rows;
};

// What a calculation needs besides its inputs.
struct CalculationEnvironment {
  const NameTables& names;
  const WeekdayTable& weekdays;
  const IntercalaryTable& intercalaryTable;  // read once per calculation by the caller
  ProgressDisplay* display = nullptr;        // may be null
};

// Lunation of the last full moon at or before `startJd`: the estimate
// trunc((startJd - 2415020) / 365.25 * 12.3685) + 0.5 (factor in single precision), then
// stepped back while the full moon lies after the start.
float OpeningLunation(double startJd);

// One pass of the month loop: the intercalary scan of the table file, the Gaurabda heading,
// and one period (an ordinary month) or three (a month holding an intercalary month) handed
// to SearchPeriodEvents. `state.Lunation` may be lowered by 1; PeriodMode is left 0 or 3.
void MonthStep(CalculationState& state, int16 monthCount, ProgressState& progress,
               SearchContext& context, const IntercalaryTable& intercalaryTable);

// The report bytes of a calculation, computed in memory (no file is touched): start date to
// Julian day, the opening full moon and `MonthCount` passes of the month step. Progress goes
// to `progress` (reset by the caller) and `environment.display`.
std::string ComputeReport(const CalculationInputs& inputs, CalculationState& state,
                          ProgressState& progress, const CalculationEnvironment& environment);

}  // namespace tithi
