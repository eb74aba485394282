// A calculation written to its report file.
#include "app/run_calculation.h"

namespace tithi {

std::string RunCalculation(const CalculationInputs& inputs, CalculationState& state,
                           ProgressState& progress, const CalculationEnvironment& environment,
                           FileOps& fileOps) {
  AtomicReportFile file(fileOps);
  if (std::string fault = file.Open(inputs.OutputFileName); !fault.empty()) return fault;
  return file.Commit(ComputeReport(inputs, state, progress, environment));
}

}  // namespace tithi
