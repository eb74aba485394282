// The screen primitives of the program: set-up with the title, single and double frames,
// the status line on row 25, the progress window with its 20-cell bar, and showing the
// drawing page.
#pragma once

#include <string>
#include <string_view>

#include "ui/screen.h"
#include "calendar/calendar.h"
#include "events/progress.h"

namespace tithi {

// The title line's text with its NUL characters: 3 NULs, the name and date, 3 NULs.
extern const std::string TitleText;

// Colour text mode 80 x 25, page 1 drawn on and page 0 shown, the drawing page cleared,
// palette register 5 set to 28 (a dull red), and the title at row 1, column 17 in 5 on 0.
void SetUpScreen(Screen& screen);

// Frames in the current colours from (row1, col1) to (row2, col2), 1-based, with
// col2 >= col1 + 1 and row2 >= row1 + 1; the interior is blanked.
void SingleBox(Screen& screen, int16 row1, int16 col1, int16 row2, int16 col2);
void DoubleBox(Screen& screen, int16 row1, int16 col1, int16 row2, int16 col2);

// Row 25 blanked in the current colours, then `text` printed from column 1.
void StatusLine(Screen& screen, std::string_view text);

// Makes the drawing page the shown page as well.
void ShowDrawingPage(Screen& screen);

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

 private:
  // Asks the presenter, if any, to show the screen.
  void Present();
  Screen& screen_;
  Presenter* presenter_;
};

}  // namespace tithi
