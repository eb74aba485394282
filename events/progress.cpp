// Progress arithmetic of a calculation.
#include "events/progress.h"

#include <cmath>

namespace tithi {

void ProgressStep(ProgressState& state, ProgressDisplay* display) {
  state.ProgressLevel = state.ProgressLevel + state.ProgressStepSize;  // single precision
  if (state.ProgressLevel >= state.ProgressNextCell && state.ProgressNextCell <= ProgressCells) {
    if (display != nullptr) display->FillCell(state.ProgressNextCell);
    ++state.ProgressNextCell;
  }
  // Percentage, rounded halves to even: 0..100 shown, anything above leaves the last one.
  const int16 percent = static_cast<int16>(std::nearbyint(state.ProgressLevel * 5.0f));
  if (percent <= 100 && display != nullptr) display->ShowPercent(percent);
}

void ProgressState::Finish(ProgressDisplay* display) {
  ProgressLevel = static_cast<float>(ProgressCells) - ProgressStepSize;
  ProgressNextCell = ProgressCells;
  ProgressStep(*this, display);
}

}  // namespace tithi
