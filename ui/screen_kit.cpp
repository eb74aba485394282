// Screen set-up, frames and the status line.
#include "ui/screen_kit.h"

#include <cstddef>
#include <string>

namespace tithi {

namespace {

// The six characters of a frame (code page 437).
struct FrameChars {
  unsigned char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
// The values follow the field order of FrameChars, corners and lines mixed.
constexpr FrameChars SingleFrame{218, 196, 191, 179, 192, 217};
constexpr FrameChars DoubleFrame{201, 205, 187, 186, 200, 188};

// Draws a frame with `chars` in the current colours (see SingleBox).
void DrawFrame(Screen& screen, const FrameChars& chars, int row1, int col1, int row2, int col2) {
  // Columns between the two sides: 78 for a frame from 1 to 80. With col2 equal to col1 it would
  // be -1, a huge length once cast to size_t, hence the callers' precondition.
  const int inner = col2 - col1 + 1 - 2;
  auto line = [&](unsigned char left, unsigned char fill, unsigned char right) {
    std::string text(1, static_cast<char>(left));
    text.append(static_cast<std::size_t>(inner), static_cast<char>(fill));
    text += static_cast<char>(right);
    return text;
  };
  screen.MoveTo(row1, col1);
  screen.Print(line(chars.topLeft, chars.horizontal, chars.topRight));
  const std::string middle = line(chars.vertical, ' ', chars.vertical);
  // Does not run when row2 is row1 + 1, which leaves just the top and bottom lines.
  for (int r = row1 + 1; r <= row2 - 1; ++r) {
    screen.MoveTo(r, col1);
    screen.Print(middle);
  }
  screen.MoveTo(row2, col1);
  screen.Print(line(chars.bottomLeft, chars.horizontal, chars.bottomRight));
}

}  // namespace

// Reset comes first because it puts back page 0, the palette and the colours. The drawing page is
// chosen before Clear and Print, since both act on it. The title stays hidden until
// ShowDrawingPage.
void SetUpScreen(Screen& screen, const ScreenSetUp& setUp) {
  screen.Reset();
  screen.SetDrawingPage(1);
  screen.SetShownPage(0);
  screen.Clear();
  screen.SetPalette(setUp.paletteIndex, setUp.paletteValue);
  screen.SetColours(setUp.titleFg, setUp.titleBg);
  screen.MoveTo(setUp.titleRow, setUp.titleCol);
  screen.Print(setUp.title);
}

void SingleBox(Screen& screen, int row1, int col1, int row2, int col2) {
  DrawFrame(screen, SingleFrame, row1, col1, row2, col2);
}

void DoubleBox(Screen& screen, int row1, int col1, int row2, int col2) {
  DrawFrame(screen, DoubleFrame, row1, col1, row2, col2);
}

void StatusLine(Screen& screen, std::string_view text) {
  screen.MoveTo(ScreenRows, 1);
  screen.Print(std::string(ScreenCols, ' '));
  // The 80 blanks leave the cursor at column 81, where more text would be dropped.
  screen.MoveTo(ScreenRows, 1);
  screen.Print(text);
}

void ShowDrawingPage(Screen& screen) {
  screen.SetShownPage(screen.DrawingPage());
}

}  // namespace tithi
