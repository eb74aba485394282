// Screen set-up, frames, the status line and the progress window.
#include "app/screen_kit.h"

#include <cstdio>

#include "app/state.h"

namespace tithi {

namespace {

// The six characters of a frame (code page 437).
struct FrameChars {
  // The initialisers of the two frames below list their codes in this order, so reordering the
  // fields would swap corners and edges.
  unsigned char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
constexpr FrameChars SingleFrame{218, 196, 191, 179, 192, 217};
constexpr FrameChars DoubleFrame{201, 205, 187, 186, 200, 188};

constexpr unsigned char FullBlock = 219;
// Palette value of colour 5 after set-up: rgbRGB 011100, red 2/3, green and blue 1/3.
constexpr int DullRed = 28;

// Position of the progress window, its caption, bar and percentage.
constexpr int16 ProgressTop = OriginRow + 12, ProgressLeft = OriginCol + 5;
constexpr int16 ProgressBottom = OriginRow + 16, ProgressRight = OriginCol + 31;
constexpr int16 BarRow = OriginRow + 14, BarCol = OriginCol + 8;
constexpr int16 PercentRow = OriginRow + 15, PercentCol = OriginCol + 16;

// Draws a frame with `chars` in the current colours (see SingleBox).
void DrawFrame(Screen& screen, const FrameChars& chars, int16 row1, int16 col1, int16 row2,
               int16 col2) {
  // Both end columns belong to the frame: columns 5 to 31 leave 25 inside. col2 must be greater
  // than col1, since a negative width turns into a huge count in the cast below.
  const int inner = col2 - col1 + 1 - 2;
  auto line = [&](unsigned char left, unsigned char fill, unsigned char right) {
    std::string text(1, static_cast<char>(left));
    text.append(static_cast<std::size_t>(inner), static_cast<char>(fill));
    text += static_cast<char>(right);
    return text;
  };
  screen.MoveTo(row1, col1);
  screen.Print(line(chars.topLeft, chars.horizontal, chars.topRight));
  // The spaces between the verticals clear the inside too, so a box has to be drawn before its
  // contents.
  const std::string middle = line(chars.vertical, ' ', chars.vertical);
  // Runs no turn when the two rows are adjacent, leaving just the top and bottom lines.
  for (int r = row1 + 1; r <= row2 - 1; ++r) {
    screen.MoveTo(r, col1);
    screen.Print(middle);
  }
  screen.MoveTo(row2, col1);
  screen.Print(line(chars.bottomLeft, chars.horizontal, chars.bottomRight));
}

}  // namespace

// The zero characters are added as counted strings because a zero inside a literal would end the
// text there.
const std::string TitleText =
    std::string(3, '\0') + "Soramel V1.1 (28.02.1997)" + std::string(3, '\0');

// Drawing goes to page 1 while page 0 is shown, so the title stays out of sight until
// ShowDrawingPage is called.
void SetUpScreen(Screen& screen) {
  screen.Reset();
  screen.SetDrawingPage(1);
  screen.SetShownPage(0);
  screen.Clear();
  screen.SetPalette(5, DullRed);
  screen.SetColours(5, 0);
  screen.MoveTo(1, 17);
  screen.Print(TitleText);
}

void SingleBox(Screen& screen, int16 row1, int16 col1, int16 row2, int16 col2) {
  DrawFrame(screen, SingleFrame, row1, col1, row2, col2);
}

void DoubleBox(Screen& screen, int16 row1, int16 col1, int16 row2, int16 col2) {
  DrawFrame(screen, DoubleFrame, row1, col1, row2, col2);
}

void StatusLine(Screen& screen, std::string_view text) {
  screen.MoveTo(ScreenRows, 1);
  // Blanks the full row first, so a shorter text leaves no tail of the one before; the cursor then
  // has to go back to column 1. Both prints use the colours the caller has set.
  screen.Print(std::string(ScreenCols, ' '));
  screen.MoveTo(ScreenRows, 1);
  screen.Print(text);
}

// Drawing page and shown page are the same afterwards, so later output goes straight to the
// visible page.
void ShowDrawingPage(Screen& screen) {
  screen.SetShownPage(screen.DrawingPage());
}

void ProgressWindow::Open() {
  screen_.SetColours(ProgressFg, ProgressBg);
  SingleBox(screen_, ProgressTop, ProgressLeft, ProgressBottom, ProgressRight);
  screen_.SetColours(15, ProgressBg);
  screen_.MoveTo(OriginRow + 13, OriginCol + 10);
  screen_.Print(std::string("Progress") + std::string(8, '\0'));
  screen_.SetColours(15, 0);
  screen_.MoveTo(BarRow, BarCol);
  screen_.Print(std::string(ProgressCells, ' '));
  Present();
}

void ProgressWindow::FillCell(int16 cell) {
  screen_.SetColours(15, 0);
  // Equals BarCol + cell - 1: cell 1 falls on OriginCol + 8, the bar's first column.
  screen_.MoveTo(BarRow, OriginCol + cell + 7);
  screen_.PrintChar(FullBlock);
  Present();
}

void ProgressWindow::ShowPercent(int16 percent) {
  char text[8];
  std::snprintf(text, sizeof text, "%3d%%", static_cast<int>(percent));
  screen_.SetColours(15, ProgressBg);
  screen_.MoveTo(PercentRow, PercentCol);
  screen_.Print(text);
  Present();
}

void ProgressWindow::FinishAndClose(ProgressState& progress) {
  // Finish is given this window and runs first, so whatever it draws here comes before the final
  // percentage and the erasing.
  progress.Finish(this);
  screen_.SetColours(15, 7);
  screen_.MoveTo(PercentRow, PercentCol);
  screen_.Print("100%");
  // Black on black, the box wipes its frame and everything inside it, the percentage included.
  screen_.SetColours(0, 0);
  SingleBox(screen_, ProgressTop, ProgressLeft, ProgressBottom, ProgressRight);
  Present();
}

void ProgressWindow::Present() {
  if (presenter_ != nullptr) presenter_->Present();
}

}  // namespace tithi
