// A calculation written to its report file.
#include "app/run_calculation.h"

#include <utility>

#include "report/text_report.h"

namespace tithi {

std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment, FileOps& fileOps,
                                    Calendar* computed) {
  AtomicReportFile file(fileOps);
  if (const std::optional<Fault> fault = file.Open(inputs.OutputFileName)) return fault;
  CalculationResult result = ComputeCalendar(inputs, environment);
  if (result.fault) return result.fault;  // the temporary file goes, the old report stays
  const std::optional<Fault> fault = file.Commit(RenderTextReport(result.calendar));
  if (computed != nullptr) *computed = std::move(result.calendar);
  return fault;
}

}  // namespace tithi
