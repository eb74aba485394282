// Progress arithmetic of a calculation.
#include "events/progress.h"

#include <cmath>

namespace tithi {

void ProgressStep(int16& counter, ProgressState& state, ProgressDisplay* display) {
  ++counter;
  state.ProgressLevel = state.ProgressLevel + state.ProgressStepSize;  // single precision
  if (state.ProgressLevel >= state.ProgressNextCell && state.ProgressNextCell <= ProgressCells) {
    if (display != nullptr) display->FillCell(state.ProgressNextCell);
    ++state.ProgressNextCell;
  }
  // Percentage, rounded halves to even: 0..100 shown, anything above leaves the last one.
  const int16 percent = static_cast<int16>(std::nearbyint(state.ProgressLevel * 5.0f));
  if (percent <= 100 && display != nullptr) display->ShowPercent(percent);
}

void ProgressFinish(ProgressState& state, ProgressDisplay* display) {
  state.ProgressLevel = static_cast<float>(ProgressCells) - state.ProgressStepSize;
  state.ProgressNextCell = ProgressCells;
  int16 scratch = 0;  // the real row counter is not touched
  ProgressStep(scratch, state, display);
}

}  // namespace tithi
