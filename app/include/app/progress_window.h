// The progress window of a calculation: rows 18..22 and columns 27..53 with its 20-cell bar.
#pragma once

#include "calendar/julian_day.h"
#include "events/progress.h"
#include "ui/screen.h"

namespace tithi {

// The progress window, rows 18..22 and columns 27..53, with its bar at row 20, columns
// 30..49, and the percentage at (21, 38). The presenter, when given, is asked to show the
// screen after each change of a bar cell or of the percentage.
class ProgressWindow : public ProgressDisplay {
 public:
  explicit ProgressWindow(Screen& screen, Presenter* presenter = nullptr)
      : screen_(screen), presenter_(presenter) {}

  // Draws the window with its "Progress" caption and the empty bar (the caller has reset
  // the bar state to cell 1, level 0).
  void Open();
  // Fills bar cell `cell` (1..20) with the full block in 15 on 0.
  void FillCell(int16 cell) override;
  // Shows `percent` (0..100) as "###%" at (21, 38) in 15 on the window's cyan.
  void ShowPercent(int16 percent) override;
  // Forces the bar to its end (ProgressFinish), shows "100%" in 15 on 7, and blanks the
  // whole window with a frame in 0 on 0.
  void FinishAndClose(ProgressState& progress);
  // Blanks the whole window with a frame in 0 on 0, the bar as it is (a calculation that
  // ended in a file fault).
  void Close();

 private:
  // Asks the presenter, if any, to show the screen.
  void Present();
  Screen& screen_;
  Presenter* presenter_;
};

}  // namespace tithi
