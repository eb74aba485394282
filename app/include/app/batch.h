// The batch mode: one calculation from command-line arguments.
#pragma once

#include "data/tables.h"

namespace tithi {

// Runs the program with arguments (argc > 1): computes one calendar and returns the exit
// status (0 success, 1 file fault, 2 bad input or usage);
// `weekdays` is the edition's weekday table.
int RunBatch(int argc, char** argv, const WeekdayTable& weekdays);

}  // namespace tithi
