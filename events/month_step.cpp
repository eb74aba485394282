// One pass of the month loop: a whole month, or a month split around its intercalary month.
#include "ephemeris/ephemeris.h"
#include "events/calculation.h"

namespace tithi {

namespace {
// Index of the intercalary month's name in the month names.
constexpr int kIntercalaryName = 13;
}  // namespace

void MonthStep(CalculationState& state, int16 monthCount, ProgressState& progress,
               SearchContext& context, const IntercalaryTable& intercalaryTable) {
  PeriodState& p = state.period;
  const IntercalaryScan scan =
      ScanIntercalaryTable(intercalaryTable, state.Lunation);
  p.PeriodMode = scan.PeriodMode;
  if (scan.lowered) {
    state.Lunation = scan.Lunation;
    p.PeriodStartJd = NewMoon(state.Lunation);
  }
  const float L = state.Lunation;
  const GaurabdaMonth month = GaurabdaNumbers(L, scan.IntercalaryCount);
  auto heading = [&](int nameIndex) {
    state.rows.ReportRows[1] =
        ToDayRow(HeadingText(context.names.MonthNames[nameIndex], month.GaurabdaYear));
  };

  if (p.PeriodMode == 0) {
    p.PeriodEndJd = NewMoon(L + 1.0f);
    p.PeriodMidJd = NewMoon(L + 0.5f);
    heading(month.GaurabdaMonthNo);
    // The product in 16-bit arithmetic (at most 6930), the quotient in single precision.
    progress.ProgressStepSize = 20.0f / static_cast<float>(static_cast<int16>(70 * monthCount));
    state.rows.RowCount = FirstEventRow;
    SearchPeriodEvents(context);
    return;
  }

  // The fortnight after the opening full moon, the intercalary month from new moon to new
  // moon, and the fortnight before the closing full moon.
  p.PeriodEndJd = NewMoon(L + 0.5f);
  heading(month.GaurabdaMonthNo);
  progress.ProgressStepSize = 20.0f / static_cast<float>(static_cast<int16>(140 * monthCount));
  state.rows.RowCount = FirstEventRow;
  p.PeriodMode = 1;
  SearchPeriodEvents(context);

  p.PeriodStartJd = p.PeriodEndJd;
  p.PeriodEndJd = NewMoon(L + 1.5f);
  p.PeriodMidJd = NewMoon(L + 1.0f);
  heading(kIntercalaryName);
  state.rows.RowCount = FirstEventRow;
  p.PeriodMode = 2;
  SearchPeriodEvents(context);

  p.PeriodStartJd = p.PeriodEndJd;
  p.PeriodEndJd = NewMoon(L + 2.0f);
  heading(month.GaurabdaMonthNo);
  state.rows.RowCount = FirstEventRow;
  p.PeriodMode = 3;
  SearchPeriodEvents(context);
}

}  // namespace tithi
