// The interactive program: name file, screen, then form and calculation until Esc.
#pragma once

#include "data/tables.h"

namespace tithi {

// Runs the interactive program on the terminal; returns the process exit status.
int RunInteractive(const WeekdayTable& weekdays);

}  // namespace tithi
