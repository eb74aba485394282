// The in-memory text screen.
#include "ui/screen.h"

#include <algorithm>
#include <string>

namespace tithi {

namespace {

// The default 6-bit palette of the colour text mode (rgbRGB bits), registers 0..15.
constexpr std::array<int, 16> DefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                56, 57, 58, 59, 60, 61, 62, 63};

// Index of (row 1..25, col 1..80) in a page.
std::size_t CellIndex(int row, int col) {
  // Clamping keeps a position off the screen inside the page: (25, 80) gives 1999, the last cell,
  // and (30, 90) gives the same.
  row = std::clamp(row, 1, ScreenRows);
  col = std::clamp(col, 1, ScreenCols);
  return static_cast<std::size_t>((row - 1) * ScreenCols + (col - 1));
}

}  // namespace

int TerminalRowOf(int row, int terminalRows) {
  if (terminalRows >= ScreenRows || row < SpareRow) return row - 1;
  if (row == SpareRow) return -1;
  return row - 2;
}

Screen::Screen() {
  Reset();
}

void Screen::Reset() {
  for (ScreenPage& page : pages_) page.fill(ScreenCell{});
  palette_ = DefaultPalette;
  drawing_ = shown_ = 0;
  fg_ = 7;
  bg_ = 0;
  row_ = col_ = 1;
  cursorVisible_ = true;
  // The count goes on rising instead of restarting at 0, so a presenter that remembers an earlier
  // value still sees a change.
  ++revision_;
}

void Screen::SetDrawingPage(int page) {
  // No revision here: choosing where to draw alters nothing that is shown.
  drawing_ = page & 1;
}

void Screen::SetShownPage(int page) {
  if (shown_ != (page & 1)) ++revision_;
  shown_ = page & 1;
}

void Screen::Clear() {
  // Uses the default cell, not the current colours, which stay as they were.
  pages_[static_cast<std::size_t>(drawing_)].fill(ScreenCell{});
  if (drawing_ == shown_) ++revision_;
  MoveTo(1, 1);
}

void Screen::SetPalette(int index, int value) {
  const auto i = static_cast<std::size_t>(index & 15);
  if (palette_[i] != (value & 63)) ++revision_;
  palette_[i] = value & 63;
}

void Screen::SetColours(int fg, int bg) {
  fg_ = fg & 15;
  bg_ = bg & 7;
}

void Screen::MoveTo(int row, int col) {
  row = std::clamp(row, 1, ScreenRows);
  col = std::clamp(col, 1, ScreenCols);
  // Compares the clamped position, so a move that ends where the cursor already stands is not
  // counted.
  if (cursorVisible_ && (row != row_ || col != col_)) ++revision_;
  row_ = row;
  col_ = col;
}

void Screen::ShowCursor(bool visible) {
  if (visible != cursorVisible_) ++revision_;
  cursorVisible_ = visible;
}

void Screen::PrintChar(unsigned char ch) {
  // The wrap is delayed until another character comes, so filling column 80 leaves the cursor on
  // its row at column 81.
  if (col_ > ScreenCols) {
    col_ = 1;
    ++row_;
  }
  // After (25, 81) the wrap gives row 26, and the cursor is put back at (25, 81). Further
  // characters take the same path and are dropped, and the screen does not scroll.
  if (row_ > ScreenRows) {
    row_ = ScreenRows;
    col_ = ScreenCols + 1;
    return;
  }
  ScreenCell& cell = pages_[static_cast<std::size_t>(drawing_)][CellIndex(row_, col_)];
  const ScreenCell next{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  // Rewriting an identical cell, or drawing on the hidden page, is no visible change; only the
  // cursor's step below may still count.
  if (!(cell == next)) {
    cell = next;
    if (drawing_ == shown_) ++revision_;
  }
  ++col_;
  if (cursorVisible_) ++revision_;
}

void Screen::Print(std::string_view text) {
  for (const char c : text) PrintChar(static_cast<unsigned char>(c));
}

const ScreenCell& Screen::CellAt(int row, int col) const {
  return pages_[static_cast<std::size_t>(drawing_)][CellIndex(row, col)];
}

const ScreenCell& Screen::ShownCellAt(int row, int col) const {
  return pages_[static_cast<std::size_t>(shown_)][CellIndex(row, col)];
}

std::string Screen::TextAt(int row, int col, int count) const {
  std::string text;
  // Stops at column 80, so the result can be shorter than asked: 5 cells from column 78 give 3
  // characters.
  for (int c = col; c < col + count && c <= ScreenCols; ++c)
    text += static_cast<char>(CharAt(row, c));
  return text;
}

}  // namespace tithi
