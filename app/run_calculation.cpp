// A calculation written to its report file.
#include "app/run_calculation.h"

#include <cerrno>
#include <utility>

#include "report/text_report.h"

namespace tithi {

std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment, FileOps& fileOps,
                                    LunarCalendar* computed) {
  return RunCalculation(inputs, environment, RenderTextReport, fileOps, computed);
}

namespace {

// A renderer that cannot fail as one that can.
FallibleRenderer Infallible(const CalendarRenderer& render) {
  return [&render](const LunarCalendar& calendar, std::string& bytes) -> std::optional<Fault> {
    bytes = render(calendar);
    return std::nullopt;
  };
}

}  // namespace

std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment,
                                    const CalendarRenderer& render, FileOps& fileOps,
                                    LunarCalendar* computed) {
  return RunCalculation(inputs, environment, Infallible(render), fileOps, computed);
}

std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment,
                                    const FallibleRenderer& render, FileOps& fileOps,
                                    LunarCalendar* computed) {
  // Computed and rendered first: a calculation that fails touches no file, and the file
  // (a named temporary one where the file system makes no unnamed files) lives only while
  // the finished bytes are written.
  CalculationResult result = ComputeCalendar(CalendarRequestOf(inputs), environment);
  if (result.fault) return result.fault;
  std::string bytes;
  const std::optional<Fault> rendered = render(result.calendar, bytes);
  if (computed != nullptr) *computed = std::move(result.calendar);
  if (rendered) return rendered;
  AtomicReportFile file(fileOps);
  if (const std::optional<Fault> fault = file.Open(inputs.OutputFileName)) return fault;
  return file.Commit(bytes);
}

std::optional<Fault> RunCalculationTo(std::FILE* out, const CalculationInputs& inputs,
                                      const CalculationEnvironment& environment,
                                      const CalendarRenderer& render, LunarCalendar* computed) {
  return RunCalculationTo(out, inputs, environment, Infallible(render), computed);
}

std::optional<Fault> RunCalculationTo(std::FILE* out, const CalculationInputs& inputs,
                                      const CalculationEnvironment& environment,
                                      const FallibleRenderer& render, LunarCalendar* computed) {
  CalculationResult result = ComputeCalendar(CalendarRequestOf(inputs), environment);
  if (result.fault) return result.fault;
  std::string bytes;
  const std::optional<Fault> rendered = render(result.calendar, bytes);
  if (computed != nullptr) *computed = std::move(result.calendar);
  if (rendered) return rendered;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0)
    return FileFault(errno != 0 ? errno : EIO, Fault::WriteFailed);
  return std::nullopt;
}

}  // namespace tithi
