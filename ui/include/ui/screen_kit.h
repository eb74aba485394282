// The screen kit: set-up of the text screen with a title line, single and double frames,
// the status line on row 25, and showing the drawing page. The caller gives every colour
// and text; nothing here knows what the program draws.
#pragma once

#include <string_view>

#include "ui/screen.h"

namespace tithi {

// How the screen is set up: the 6-bit value (rgbRGB, 0..63) given to palette register
// `paletteIndex` (0..15), and the title printed at (titleRow 1..25, titleCol 1..80) in
// titleFg (0..15) on titleBg (0..7).
struct ScreenSetUp {
  int paletteIndex = 0;
  int paletteValue = 0;
  int titleRow = 1, titleCol = 1;
  int titleFg = 7, titleBg = 0;
  std::string_view title;
};

// Colour text mode 80 x 25, page 1 drawn on and page 0 shown, the drawing page cleared, the
// palette register set, and the title printed; the title's colours stay current.
void SetUpScreen(Screen& screen, const ScreenSetUp& setUp);

// Frames in the current colours from (row1, col1) to (row2, col2), 1-based, with
// col2 >= col1 + 1 and row2 >= row1 + 1; the interior is blanked.
void SingleBox(Screen& screen, int row1, int col1, int row2, int col2);
void DoubleBox(Screen& screen, int row1, int col1, int row2, int col2);

// Row 25 blanked in the current colours, then `text` printed from column 1.
void StatusLine(Screen& screen, std::string_view text);

// Makes the drawing page the shown page as well.
void ShowDrawingPage(Screen& screen);

}  // namespace tithi
