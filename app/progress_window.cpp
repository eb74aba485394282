// The progress window.
#include "app/progress_window.h"

#include <cstdio>
#include <string>

#include "app/palette.h"
#include "ui/screen_kit.h"

namespace tithi {

namespace {

constexpr unsigned char FullBlock = 219;

// Position of the progress window, its caption, bar and percentage.
constexpr int16 ProgressTop = OriginRow + 12, ProgressLeft = OriginCol + 5;
// Rows 12 to 16 below the origin leave three inside the frame, one each for caption, bar and
// percentage.
constexpr int16 ProgressBottom = OriginRow + 16, ProgressRight = OriginCol + 31;
constexpr int16 CaptionRow = OriginRow + 13, CaptionCol = OriginCol + 10;
constexpr int16 BarRow = OriginRow + 14, BarCol = OriginCol + 8;
constexpr int16 PercentRow = OriginRow + 15, PercentCol = OriginCol + 16;

}  // namespace

// The bar's cells are blanked in black, ready for FillCell to overwrite them one by one.
void ProgressWindow::Open() {
  screen_.SetColours(ProgressFg, ProgressBg);
  SingleBox(screen_, ProgressTop, ProgressLeft, ProgressBottom, ProgressRight);
  screen_.SetColours(15, ProgressBg);
  screen_.MoveTo(CaptionRow, CaptionCol);
  screen_.Print(std::string("Progress") + std::string(8, '\0'));
  screen_.SetColours(15, 0);
  screen_.MoveTo(BarRow, BarCol);
  screen_.Print(std::string(ProgressCells, ' '));
  Present();
}

// Cells count from 1: cell 1 lands on BarCol itself, so a 0 would draw left of the bar.
void ProgressWindow::FillCell(int16 cell) {
  screen_.SetColours(15, 0);
  screen_.MoveTo(BarRow, BarCol + cell - 1);
  screen_.PrintChar(FullBlock);
  Present();
}

void ProgressWindow::ShowPercent(int16 percent) {
  char text[8];
  // Padding to three digits keeps the text four characters wide up to 100, so each value covers
  // the last. The buffer just holds the longest int16, "-32768%", with its terminator.
  std::snprintf(text, sizeof text, "%3d%%", static_cast<int>(percent));
  screen_.SetColours(15, ProgressBg);
  screen_.MoveTo(PercentRow, PercentCol);
  screen_.Print(text);
  Present();
}

void ProgressWindow::FinishAndClose(ProgressState& progress) {
  progress.Finish(this);
  screen_.SetColours(15, 7);
  screen_.MoveTo(PercentRow, PercentCol);
  screen_.Print("100%");
  Close();
}

// Erases by redrawing the frame black on black; what the window covered is not restored.
void ProgressWindow::Close() {
  screen_.SetColours(0, 0);
  SingleBox(screen_, ProgressTop, ProgressLeft, ProgressBottom, ProgressRight);
  Present();
}

void ProgressWindow::Present() {
  // Without a presenter the drawing still goes to the screen object.
  if (presenter_ != nullptr) presenter_->Present();
}

}  // namespace tithi
