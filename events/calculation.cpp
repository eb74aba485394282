// A whole calculation: the opening full moon, the month loop and the report file.
#include "events/calculation.h"

#include <cmath>

#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"

namespace tithi {

float OpeningLunation(double startJd) {
  // Estimate from the mean lunation: never earlier than the boundary sought. Truncation
  // toward zero matters before 1900, where the estimate is negative.
  constexpr float kLunationsPerYear = 12.3685f;
  const double x = (startJd - Epoch1900Jd) / 365.25 * kLunationsPerYear;
  float lunation = static_cast<float>(std::trunc(x) + 0.5);
  while (startJd < NewMoon(lunation)) lunation -= 1.0f;
  return lunation;
}

namespace {

// Steps 4 to 9 of a calculation: every period's table appended to `output`.
void ComputeInto(const CalculationInputs& inputs, CalculationState& state, ProgressState& progress,
                 const CalculationEnvironment& environment, ReportOutput& output) {
  InitReportRows(state.rows, StandardReportLines());
  state.StartJd =
      JulianDay(inputs.StartYear, inputs.StartMonth, static_cast<double>(inputs.StartDay));
  state.Lunation = OpeningLunation(state.StartJd);
  state.period.PeriodStartJd = NewMoon(state.Lunation);
  state.period.PeriodMode = 0;
  SearchContext context{
      state.period,    state.rows,           environment.names, StandardReportLines(),
      inputs.TimeZone, environment.weekdays, progress,          environment.display,
      output};
  for (int m = 1; m <= inputs.MonthCount; ++m) {
    if (m > 1) state.period.PeriodStartJd = NewMoon(state.Lunation);
    MonthStep(state, inputs.MonthCount, progress, context, environment.intercalaryTable);
    state.Lunation += state.period.PeriodMode == 0 ? 1.0f : 2.0f;
  }
}

}  // namespace

std::string ComputeReport(const CalculationInputs& inputs, CalculationState& state,
                          ProgressState& progress, const CalculationEnvironment& environment) {
  StringReportOutput output;
  output.text.reserve(static_cast<std::size_t>(inputs.MonthCount > 0 ? inputs.MonthCount : 0) *
                      6400);
  ComputeInto(inputs, state, progress, environment, output);
  return std::move(output.text);
}

}  // namespace tithi
