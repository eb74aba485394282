// A calculation written to its report file.
#pragma once

#include <optional>

#include "data/fault.h"
#include "events/calculation.h"
#include "files/report_file.h"

namespace tithi {

// The calculation of `inputs` with its report written to `inputs.OutputFileName` (created or
// replaced; 0 months give an empty file): the Calendar is computed (events), rendered
// (report) and written (files). The file is created before the months are computed, so that
// a bad name or folder is reported at once, and it replaces the old report only once it is
// complete. Returns nullopt on success or the fault (a file fault or NotConverged), in which
// case any earlier file of that name is left as it was. `computed`, when given, receives
// the Calendar.
std::optional<Fault> RunCalculation(const CalculationInputs& inputs,
                                    const CalculationEnvironment& environment,
                                    FileOps& fileOps = PosixFileOps(),
                                    Calendar* computed = nullptr);

}  // namespace tithi
