// Progress of a calculation, counted in found events.
#pragma once

#include "calendar/julian_day.h"

namespace tithi {

// Number of cells of the progress bar.
inline constexpr int16 ProgressCells = 20;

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

// The bar's arithmetic.
struct ProgressState {
  float ProgressStepSize = 0;  // bar cells added per found event
  float ProgressLevel = 0;     // bar level reached, in cells, 0..20 (a little more at the end)
  int16 ProgressNextCell = 1;  // next bar cell to fill, 1..20 (21 once all are filled)

  // The start of a calculation: level 0, next cell 1 (the step size stays until the first
  // month sets it).
  void Begin() {
    ProgressLevel = 0.0f;
    ProgressNextCell = 1;
  }
  // The end of a calculation: the level is forced to 20 - step size and the next cell to
  // 20, then one step is made, so that cell 20 is filled and 100% shown. `display` may be
  // null.
  void Finish(ProgressDisplay* display);
};

// One found event: raises the level by the step size (single precision), fills at most one
// cell when the level reaches the next cell, and shows the percentage level x 5 (rounded,
// halves to even) while it is at most 100. `display` may be null.
void ProgressStep(ProgressState& state, ProgressDisplay* display);

// What the engine reports of its progress; the app provides it.
class CalculationProgress {
 public:
  virtual ~CalculationProgress() = default;
  // A month begins that is expected to hold `rowsPerMonth` events (70 for an ordinary
  // month, 140 for one holding an intercalary month), of `monthCount` months.
  virtual void MonthBegins(int16 rowsPerMonth, int16 monthCount) = 0;
  // One event was found.
  virtual void EventFound() = 0;
};

// The progress bar's CalculationProgress: the step size is 20 / (rows x months), the
// product in 16-bit arithmetic (at most 13860) and the quotient in single precision.
class ProgressBar : public CalculationProgress {
 public:
  ProgressBar(ProgressState& state, ProgressDisplay* display) : state_(state), display_(display) {}
  void MonthBegins(int16 rowsPerMonth, int16 monthCount) override {
    state_.ProgressStepSize =
        20.0f / static_cast<float>(static_cast<int16>(rowsPerMonth * monthCount));
  }
  void EventFound() override { ProgressStep(state_, display_); }

 private:
  ProgressState& state_;
  ProgressDisplay* display_;
};

}  // namespace tithi
