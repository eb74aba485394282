// A calculation written to its report file.
#include "app/run_calculation.h"

#include <cerrno>
#include <utility>

#include "report/text_report.h"

namespace tithi {

std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment, FileOps& fileOps,
                                    Calendar* computed) {
  return RunCalculation(inputs, environment, RenderTextReport, fileOps, computed);
}

std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment,
                                    const CalendarRenderer& render, FileOps& fileOps,
                                    Calendar* computed) {
  AtomicReportFile file(fileOps);
  if (const std::optional<Fault> fault = file.Open(inputs.OutputFileName)) return fault;
  CalculationResult result = ComputeCalendar(inputs, environment);
  if (result.fault) return result.fault;  // the temporary file goes, the old report stays
  const std::optional<Fault> fault = file.Commit(render(result.calendar));
  if (computed != nullptr) *computed = std::move(result.calendar);
  return fault;
}

std::optional<Fault> RunCalculationTo(std::FILE* out, const CalculationInputs& inputs,
                                      const CalculationEnvironment& environment,
                                      const CalendarRenderer& render, Calendar* computed) {
  CalculationResult result = ComputeCalendar(inputs, environment);
  if (result.fault) return result.fault;
  const std::string bytes = render(result.calendar);
  if (computed != nullptr) *computed = std::move(result.calendar);
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0)
    return FileFault(errno != 0 ? errno : EIO, Fault::WriteFailed);
  return std::nullopt;
}

}  // namespace tithi
