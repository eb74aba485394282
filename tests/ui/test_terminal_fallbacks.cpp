// What the terminal shows where it differs from the screen model: the rows of a terminal one
// row short, and the characters of a locale that cannot encode code page 437.
#include <gtest/gtest.h>

#include <string>

#include "ui/cp437.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace tithi {
namespace {

TEST(TerminalRows, AShortTerminalLeavesOutTheSpareRowAndKeepsTheStatusLineLast) {
  const struct {
    int row, terminalRows, expected;
  } cases[] = {
      {1, 25, 0}, {23, 25, 22}, {24, 25, 23}, {25, 25, 24}, {25, 40, 24}, {1, 24, 0},
      {6, 24, 5}, {22, 24, 21}, {23, 24, 22}, {24, 24, -1}, {25, 24, 23},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalRowOf(c.row, c.terminalRows), c.expected)
        << "row " << c.row << " on " << c.terminalRows << " rows";
  }
  // On 24 rows every other screen row has a terminal row of its own, in order.
  int last = -1;
  for (int row = 1; row <= ScreenRows; ++row) {
    if (row == SpareRow) continue;
    EXPECT_EQ(TerminalRowOf(row, MinTerminalRows), last + 1) << "row " << row;
    last = TerminalRowOf(row, MinTerminalRows);
  }
  EXPECT_EQ(last, MinTerminalRows - 1);
}

TEST(TerminalText, TheNoCursorMessageNamesTheTerminalAndTheWayOut) {
  const std::string message = NoCursorAddressing("dumb");
  EXPECT_NE(message.find("\"dumb\""), std::string::npos) << message;
  EXPECT_NE(message.find("cannot place the cursor"), std::string::npos) << message;
  EXPECT_NE(message.find("--help"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);
}

TEST(TerminalText, EachRefusalOfTheTerminalKeepsItsWords) {
  EXPECT_EQ(TerminalFaultText({TerminalRefusal::NotATerminal, ""}), "Not a terminal");
  EXPECT_EQ(TerminalFaultText({TerminalRefusal::UnknownType, "vt9999"}),
            "Unknown terminal type \"vt9999\"");
  EXPECT_EQ(TerminalFaultText({TerminalRefusal::NoCursorAddressing, "dumb"}),
            NoCursorAddressing("dumb"));
}

TEST(AsciiFallback, FramesMapToLineShapesOfTheirOwnKind) {
  using enum LineGlyph;
  const struct {
    unsigned char code;
    LineGlyph glyph;
    char ascii;
  } cases[] = {
      // The single frame, the double frame and the bar cell of the program's screens.
      {218, TopLeft, '+'},  {196, Horizontal, '-'}, {191, TopRight, '+'},
      {179, Vertical, '|'}, {192, BottomLeft, '+'}, {217, BottomRight, '+'},
      {201, TopLeft, '+'},  {205, Horizontal, '-'}, {187, TopRight, '+'},
      {186, Vertical, '|'}, {200, BottomLeft, '+'}, {188, BottomRight, '+'},
      {219, Block, '#'},    {195, TeeRight, '+'},   {180, TeeLeft, '+'},
      {203, TeeDown, '+'},  {202, TeeUp, '+'},      {206, Cross, '+'},
      {177, Shade, '#'},    {'A', None, 'A'},       {0, None, ' '},
      {130, None, 'e'},     {128, None, 'C'},       {165, None, 'N'},
      {224, None, 'a'},     {1, None, '?'},         {127, None, '?'},
      {255, None, ' '},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437LineGlyph(c.code), c.glyph) << "code " << int(c.code);
    EXPECT_EQ(Cp437ToAscii(c.code), c.ascii) << "code " << int(c.code);
  }
}

TEST(AsciiFallback, EveryCodeHasAPrintableStandInAndLinesStayLines) {
  for (int code = 0; code <= 255; ++code) {
    const auto c = static_cast<unsigned char>(code);
    const char ascii = Cp437ToAscii(c);
    EXPECT_GE(ascii, ' ') << "code " << code;
    EXPECT_LE(ascii, '~') << "code " << code;
    // Where the terminal has no line drawing, a line still shows as a line.
    if (Cp437LineGlyph(c) != LineGlyph::None) {
      EXPECT_NE(std::string("|-+#").find(ascii), std::string::npos) << "code " << code;
    }
  }
}

}  // namespace
}  // namespace tithi
