// The batch mode: one calculation from command-line arguments.
#pragma once

#include "app/batch_options.h"  // ReadBatchArguments, InteractiveEphemeris
#include "app/edition.h"

namespace tithi {

// Runs the program of `edition` with arguments (argc > 1): computes one calendar and
// returns the exit status (0 success, 1 file fault, 2 bad input or usage).
int RunBatch(int argc, char** argv, const Edition& edition);

}  // namespace tithi
