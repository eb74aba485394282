// The interactive program: name file, screen, then form and calculation until Esc.
#pragma once

#include "app/edition.h"

namespace tithi {

// Runs the interactive program of `edition` on the terminal; returns the process exit
// status.
int RunInteractive(const Edition& edition);

}  // namespace tithi
