// A calculation written to its report file.
#pragma once

#include <string>

#include "events/calculation.h"
#include "files/report_file.h"

namespace tithi {

// The calculation of `inputs` with its report written to `inputs.OutputFileName` (created or
// replaced; 0 months give an empty file). The file is created before the months are
// computed, so that a bad name or folder is reported at once, and it replaces the old
// report only once it is complete. Returns "" on success or the name of the file fault, in
// which case any earlier file of that name is left as it was.
std::string RunCalculation(const CalculationInputs& inputs, CalculationState& state,
                           ProgressState& progress, const CalculationEnvironment& environment,
                           FileOps& fileOps = PosixFileOps());

}  // namespace tithi
