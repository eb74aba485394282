// Progress of a calculation, counted in stored report rows.
#pragma once

#include "calendar/calendar.h"

namespace tithi {

// Number of cells of the progress bar.
inline constexpr int16 ProgressCells = 20;

struct ProgressState {
  float ProgressStepSize = 0;  // bar cells added per stored report row
  float ProgressLevel = 0;     // bar level reached, in cells, 0..20 (a little more at the end)
  int16 ProgressNextCell = 1;  // next bar cell to fill, 1..20 (21 once all are filled)
};

// Where the progress is shown; the interactive program draws the bar, the batch mode may
// show nothing.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  // Fill bar cell `cell` (1..20).
  virtual void FillCell(int16 cell) = 0;
  // Show the percentage `percent` (0..100).
  virtual void ShowPercent(int16 percent) = 0;
};

// One stored report row: adds 1 to `counter`, raises the level by the step size (single
// precision), fills at most one cell when the level reaches the next cell, and shows the
// percentage level x 5 (rounded, halves to even) while it is at most 100. `display` may be
// null.
void ProgressStep(int16& counter, ProgressState& state, ProgressDisplay* display);

// The end of a calculation: the level is forced to 20 - step size and the next cell to 20,
// then one step is made on a scratch counter, so that cell 20 is filled and 100% shown.
void ProgressFinish(ProgressState& state, ProgressDisplay* display);

}  // namespace tithi
