// A calculation written to its report file.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "app/calculation_inputs.h"
#include "data/fault.h"
#include "events/calculation.h"
#include "files/report_file.h"

namespace tithi {

// The calculation of `inputs` with its report written to `inputs.OutputFileName` (created or
// replaced; 0 months give an empty file): the LunarCalendar is computed (events), rendered
// (report) and written (files). The file is opened only once the report's bytes are ready
// (a calculation that fails creates no file at all; a bad name or folder is reported after
// the calculation), and it replaces the old report only once it is complete. Returns
// nullopt on success or the fault (a file fault or NotConverged), in which case any earlier
// file of that name is left as it was. `computed`, when given, receives the LunarCalendar, also
// when the file fault came after the calculation.
std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment,
                                    FileOps& fileOps = PosixFileOps(),
                                    LunarCalendar* computed = nullptr);

// The bytes a computed LunarCalendar is written as (the text report, or an export).
using CalendarRenderer = std::function<std::string(const LunarCalendar&)>;

// The bytes of a computed LunarCalendar from a step that can fail (a day calendar, whose sunrise
// searches may not converge): nullopt with `bytes` set, or the fault.
using FallibleRenderer = std::function<std::optional<Fault>(const LunarCalendar&, std::string& bytes)>;

// A renderer that cannot fail as one that can (it keeps its own copy of `render`).
FallibleRenderer AsFallible(CalendarRenderer render);

// The same with the LunarCalendar written as `render` gives it.
std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment,
                                    const CalendarRenderer& render,
                                    FileOps& fileOps = PosixFileOps(),
                                    LunarCalendar* computed = nullptr);

// The calculation of `inputs` written as `render` gives it to `out` (standard output in the
// batch mode) instead of a file: nothing is written when the calculation fails. Returns
// nullopt, NotConverged, or the fault of `out` ("Disk full", WriteFailed, ...) when it does
// not take every byte. `computed`, when given, receives the LunarCalendar.
std::optional<Fault> RunCalculationTo(std::FILE* out, const CalculationInputs& inputs,
                                      const CalculationEnvironment& environment,
                                      const CalendarRenderer& render, LunarCalendar* computed = nullptr);

// RunCalculation and RunCalculationTo with a renderer that can fail: its fault is returned
// as a calculation's, and nothing is written.
std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment,
                                    const FallibleRenderer& render, FileOps& fileOps,
                                    LunarCalendar* computed);
std::optional<Fault> RunCalculationTo(std::FILE* out, const CalculationInputs& inputs,
                                      const CalculationEnvironment& environment,
                                      const FallibleRenderer& render, LunarCalendar* computed);

}  // namespace tithi
