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

FallibleRenderer AsFallible(CalendarRenderer render) {
  return [render = std::move(render)](const LunarCalendar& calendar,
                                      std::string& bytes) -> std::optional<Fault> {
    bytes = render(calendar);
    return std::nullopt;
  };
}

namespace {

// The calendar of `inputs` computed and rendered into `bytes`, handed to `computed` when
// given: nullopt, or the fault of the calculation or of the renderer.
std::optional<Fault> ComputeAndRender(const CalculationInputs& inputs,
                                      const CalculationEnvironment& environment,
                                      const FallibleRenderer& render, LunarCalendar* computed,
                                      std::string& bytes) {
  CalculationResult result = ComputeCalendar(CalendarRequestOf(inputs), environment);
  if (result.fault) return result.fault;
  const std::optional<Fault> rendered = render(result.calendar, bytes);
  if (computed != nullptr) *computed = std::move(result.calendar);
  return rendered;
}

}  // namespace

std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment,
                                    const CalendarRenderer& render, FileOps& fileOps,
                                    LunarCalendar* computed) {
  return RunCalculation(inputs, environment, AsFallible(render), fileOps, computed);
}

std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment,
                                    const FallibleRenderer& render, FileOps& fileOps,
                                    LunarCalendar* computed) {
  // Computed and rendered first: a calculation that fails touches no file, and the file
  // (a named temporary one where the file system makes no unnamed files) lives only while
  // the finished bytes are written.
  std::string bytes;
  if (const std::optional<Fault> fault = ComputeAndRender(inputs, environment, render, computed, bytes))
    return fault;
  AtomicReportFile file(fileOps);
  if (const std::optional<Fault> fault = file.Open(inputs.OutputFileName)) return fault;
  return file.Commit(bytes);
}

std::optional<Fault> RunCalculationTo(std::FILE* out, const CalculationInputs& inputs,
                                      const CalculationEnvironment& environment,
                                      const CalendarRenderer& render, LunarCalendar* computed) {
  return RunCalculationTo(out, inputs, environment, AsFallible(render), computed);
}

std::optional<Fault> RunCalculationTo(std::FILE* out, const CalculationInputs& inputs,
                                      const CalculationEnvironment& environment,
                                      const FallibleRenderer& render, LunarCalendar* computed) {
  std::string bytes;
  if (const std::optional<Fault> fault = ComputeAndRender(inputs, environment, render, computed, bytes))
    return fault;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0)
    return FileFault(errno != 0 ? errno : EIO, Fault::WriteFailed);
  return std::nullopt;
}

}  // namespace tithi
