// The text screen the program draws on: 80 x 25 cells of code page 437 characters with a
// foreground (0..15) and background (0..7) colour, a cursor, and two pages (the drawing
// page and the shown page). It is a plain in-memory model; a presenter shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tithi {

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenCols = 80;

// The row that no screen of the program draws on (the title is row 1, the form rows 6..15,
// the progress window rows 18..22, the status line row 25). A terminal one row short of the
// screen shows every other row and leaves this one out.
inline constexpr int SpareRow = 24;
// The fewest terminal rows and columns that show the whole of every screen.
inline constexpr int MinTerminalRows = ScreenRows - 1;
inline constexpr int MinTerminalCols = ScreenCols;

// The 0-based terminal row that shows screen row `row` (1..25) on a terminal of
// `terminalRows` rows (at least MinTerminalRows): row - 1, except that on a terminal shorter
// than the screen SpareRow is not shown (-1) and the rows below it move up by one.
int TerminalRowOf(int row, int terminalRows);

// One character cell.
struct ScreenCell {
  unsigned char ch = ' ';  // code page 437 byte; 0 shows as a blank
  std::uint8_t fg = 7;     // foreground colour 0..15
  std::uint8_t bg = 0;     // background colour 0..7
  bool operator==(const ScreenCell&) const = default;
};

using ScreenPage = std::array<ScreenCell, ScreenRows * ScreenCols>;

// The screen model. Rows 1..25 and columns 1..80 (1-based, as the program addresses them).
class Screen {
 public:
  // Text mode set afresh: both pages blank in 7 on 0, page 0 drawn on and shown, cursor at
  // (1, 1) and visible, colours 7 on 0, default palette.
  Screen();

  // Selects the text mode again: everything as after construction.
  void Reset();
  // Chooses the page drawn on (0 or 1) and the page shown (0 or 1).
  void SetDrawingPage(int page);
  void SetShownPage(int page);
  int DrawingPage() const { return drawing_; }
  int ShownPage() const { return shown_; }

  // Blanks the drawing page in 7 on 0 and puts the cursor at (1, 1).
  void Clear();

  // Sets palette register `index` (0..15) to the 6-bit colour value `value` (rgbRGB bits).
  void SetPalette(int index, int value);
  // The 6-bit colour value of palette register `index` (0..15).
  int Palette(int index) const { return palette_[static_cast<std::size_t>(index & 15)]; }

  // Current colours for printing: foreground 0..15, background 0..7 (higher bits dropped).
  void SetColours(int fg, int bg);
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }

  // Moves the cursor to `row` 1..25, `col` 1..80 (clamped into the screen).
  void MoveTo(int row, int col);
  int CursorRow() const { return row_; }
  // Cursor column 1..81; 81 after printing into column 80, until the next character wraps.
  int CursorCol() const { return col_; }
  void ShowCursor(bool visible);
  bool CursorVisible() const { return cursorVisible_; }

  // Prints `text` at the cursor in the current colours and leaves the cursor after it.
  // A character past column 80 goes to column 1 of the next row; past row 25 it is dropped.
  void Print(std::string_view text);
  // Prints one character (code page 437 byte) likewise.
  void PrintChar(unsigned char ch);

  // The cell stored at `row` 1..25, `col` 1..80 of the drawing page, or of the shown page.
  const ScreenCell& CellAt(int row, int col) const;
  const ScreenCell& ShownCellAt(int row, int col) const;
  // The character stored at a position of the drawing page.
  unsigned char CharAt(int row, int col) const { return CellAt(row, col).ch; }
  // The characters of `count` cells of the drawing page from (row, col) on the same row.
  std::string TextAt(int row, int col, int count) const;

  // Counts every change that can alter what a presenter shows: a shown cell, the shown
  // page, the palette, the cursor's visibility, and the cursor's place while it is visible.
  std::uint64_t Revision() const { return revision_; }

 private:
  std::array<ScreenPage, 2> pages_;
  std::array<int, 16> palette_{};
  int drawing_ = 0, shown_ = 0;
  int fg_ = 7, bg_ = 0;
  int row_ = 1, col_ = 1;
  bool cursorVisible_ = true;
  std::uint64_t revision_ = 0;
};

// What shows the screen model to the user (the terminal), or nothing in tests.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Brings the display up to date with the model; cheap when nothing changed.
  virtual void Present() = 0;
};

}  // namespace tithi
