// The interactive program: name file, screen, then form and calculation until Esc.
#pragma once

#include "app/edition.h"
#include "events/lunar_calendar.h"

namespace tithi {

// Runs the interactive program of `edition` on the terminal, computing with `method`;
// returns the process exit status.
int RunInteractive(const Edition& edition, EphemerisKind method = EphemerisKind::Classical);

}  // namespace tithi
