// The screen model, the screen kit (set-up, frames, status line), code page 437 glyphs, key
// translation and the terminal's colour mapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screens.h"
#include "support/support.h"
#include "ui/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/screen_kit.h"
#include "ui/terminal.h"

namespace tithi {
namespace {

using testing::ExpectCells;
using testing::Repeat;

TEST(ScreenModel, PrintingMovesTheCursorAndWrapsIntoTheNextRow) {
  Screen screen;
  screen.SetColours(14, 9);  // background keeps its low three bits: 1
  screen.MoveTo(3, 79);
  // The explicit length 4 keeps the NUL and the c; built from the literal alone, the string would
  // end at "ab".
  screen.Print(std::string("ab\0c", 4));
  ExpectCells(screen, 3, 79, "ab", 14, 1);
  EXPECT_EQ(screen.CharAt(4, 1), 0);  // a NUL occupies a cell
  EXPECT_EQ(screen.CharAt(4, 2), 'c');
  EXPECT_EQ(screen.CursorRow(), 4);
  // Columns 79 and 80 take a and b, then the NUL and c take columns 1 and 2 of row 4, which leaves
  // the cursor at column 3.
  EXPECT_EQ(screen.CursorCol(), 3);
}

TEST(ScreenModel, PrintingPastTheLastCellDropsTheRest) {
  Screen screen;
  screen.MoveTo(25, 79);
  screen.Print("xyz");
  // Only columns 79 and 80 are left, so z has no cell. It must neither wrap to the top of the page
  // nor scroll it, hence the checks of cell (1, 1) and of the cursor row.
  EXPECT_EQ(screen.TextAt(25, 79, 2), "xy");
  EXPECT_EQ(screen.CharAt(1, 1), ' ');
  EXPECT_EQ(screen.CursorRow(), 25);
}

TEST(ScreenModel, DrawingPageStaysHiddenUntilShown) {
  Screen screen;
  screen.SetDrawingPage(1);
  screen.SetShownPage(0);
  screen.MoveTo(2, 2);
  screen.Print("Q");
  // CharAt reads the drawing page and ShownCellAt the shown one, so the same position gives Q here
  // and a blank there until the pages are switched.
  EXPECT_EQ(screen.CharAt(2, 2), 'Q');
  EXPECT_EQ(screen.ShownCellAt(2, 2).ch, ' ');
  ShowDrawingPage(screen);
  EXPECT_EQ(screen.ShownPage(), 1);
  EXPECT_EQ(screen.ShownCellAt(2, 2).ch, 'Q');
}

// SnapshotPresenter copies the screen only when the revision differs from the last one it saw, so
// a change that nobody can see must leave the number alone and a visible one must raise it.
TEST(ScreenModel, RevisionCountsOnlyVisibleChanges) {
  Screen screen;
  screen.ShowCursor(false);
  const auto start = screen.Revision();
  screen.MoveTo(5, 5);  // hidden cursor: nothing to show
  screen.Print(" ");    // a blank in 7 on 0 over a blank in 7 on 0
  EXPECT_EQ(screen.Revision(), start);
  screen.MoveTo(5, 5);
  screen.Print("x");
  EXPECT_GT(screen.Revision(), start);
  const auto afterText = screen.Revision();
  screen.SetDrawingPage(1);  // drawing on a page that is not shown
  screen.Print("hidden");
  EXPECT_EQ(screen.Revision(), afterText);
  screen.ShowCursor(true);
  EXPECT_GT(screen.Revision(), afterText);
}

TEST(ScreenKit, SetUpClearsTheDrawingPageAndPrintsTheTitleInItsColours) {
  Screen screen;
  screen.MoveTo(10, 10);
  screen.Print("old");
  // A palette entry other than the one set up below is changed first, to show that the set-up puts
  // it back to its default.
  screen.SetPalette(3, 9);
  ScreenSetUp setUp;
  setUp.paletteIndex = 4;
  setUp.paletteValue = 33;
  setUp.titleRow = 2;
  setUp.titleCol = 70;
  setUp.titleFg = 13;
  setUp.titleBg = 6;
  const std::string title = std::string("T\0") + "itle 12345";  // wraps into row 3
  setUp.title = title;
  SetUpScreen(screen, setUp);
  EXPECT_EQ(screen.DrawingPage(), 1);
  // The set-up leaves page 0 on view and draws on page 1, so the title stays out of sight until
  // the caller shows the drawing page.
  EXPECT_EQ(screen.ShownPage(), 0);
  EXPECT_EQ(screen.Palette(4), 33);
  EXPECT_EQ(screen.Palette(3), 3);  // the mode set afresh: the default palette elsewhere
  ExpectCells(screen, 2, 70, title.substr(0, 11), 13, 6);
  ExpectCells(screen, 3, 1, title.substr(11), 13, 6);
  EXPECT_EQ(screen.CharAt(2, 69), ' ');
  EXPECT_EQ(screen.CharAt(10, 10), ' ');  // the drawing page was cleared
  EXPECT_EQ(screen.ShownCellAt(2, 70).ch, ' ');
  // The title's colours stay in force afterwards, so text printed next without SetColours takes
  // them too.
  EXPECT_EQ(screen.Foreground(), 13);
  EXPECT_EQ(screen.Background(), 6);
}

struct BoxCase {
  const char* name;
  // Called with the top row, left column, bottom row and right column; the frame itself lies on
  // these cells.
  void (*draw)(Screen&, int, int, int, int);
  unsigned char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
// Names a box case in test output.
void PrintTo(const BoxCase& box, std::ostream* out) {
  *out << box.name;
}

// Each TEST_P below runs once for the single and once for the double frame, with the expected code
// page 437 bytes taken from the case.
class Boxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, FrameOfTheGivenCornersWithABlankInterior) {
  const BoxCase& box = GetParam();
  Screen screen;
  // The # field covers rows 17 to 23 and columns 26 to 54, one cell more than the box on each
  // side. It reveals both an interior left unblanked and a frame drawn too large.
  for (int r = 17; r <= 23; ++r) {
    screen.MoveTo(r, 26);
    screen.Print(Repeat('#', 29));
  }
  screen.SetColours(15, 3);
  box.draw(screen, 18, 27, 22, 53);
  // Columns 27 to 53 are 27 cells: two corners and 25 horizontal bytes.
  ExpectCells(screen, 18, 27,
              std::string(1, static_cast<char>(box.topLeft)) + Repeat(box.horizontal, 25) +
                  std::string(1, static_cast<char>(box.topRight)),
              15, 3);
  for (int r = 19; r <= 21; ++r) {
    ExpectCells(screen, r, 27,
                std::string(1, static_cast<char>(box.vertical)) + std::string(25, ' ') +
                    std::string(1, static_cast<char>(box.vertical)),
                15, 3);
  }
  ExpectCells(screen, 22, 27,
              std::string(1, static_cast<char>(box.bottomLeft)) + Repeat(box.horizontal, 25) +
                  std::string(1, static_cast<char>(box.bottomRight)),
              15, 3);
  // Nothing outside the rectangle is touched.
  EXPECT_EQ(screen.CharAt(17, 27), '#');
  EXPECT_EQ(screen.CharAt(23, 53), '#');
  EXPECT_EQ(screen.CharAt(20, 26), '#');
  EXPECT_EQ(screen.CharAt(20, 54), '#');
}

TEST_P(Boxes, SmallestFrameHasNoInterior) {
  const BoxCase& box = GetParam();
  Screen screen;
  // With corners at (2, 2) and (3, 3) the run between them is 3 - 2 - 1 = 0 cells, so the drawing
  // must cope with empty edges and an empty interior.
  box.draw(screen, 2, 2, 3, 3);
  EXPECT_EQ(screen.CharAt(2, 2), box.topLeft);
  EXPECT_EQ(screen.CharAt(2, 3), box.topRight);
  EXPECT_EQ(screen.CharAt(3, 2), box.bottomLeft);
  EXPECT_EQ(screen.CharAt(3, 3), box.bottomRight);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenKit, Boxes,
    ::testing::Values(BoxCase{"Single", SingleBox, 218, 196, 191, 179, 192, 217},
                      BoxCase{"Double", DoubleBox, 201, 205, 187, 186, 200, 188}),
    [](const ::testing::TestParamInfo<BoxCase>& param) { return std::string(param.param.name); });

TEST(ScreenKit, StatusLineBlanksTheRowBeforePrinting) {
  Screen screen;
  screen.SetColours(12, 0);
  StatusLine(screen, std::string(79, 'x'));
  screen.SetColours(3, 0);
  StatusLine(screen, std::string(" Calculate") + std::string(4, '\0'));
  ExpectCells(screen, 25, 1, " Calculate", 3, 0);
  // The text has 10 visible characters and 4 NULs, so 66 blanks fill the row to column 80. They
  // carry the new colours, and no x of the longer first line may remain.
  ExpectCells(screen, 25, 11, std::string(4, '\0') + std::string(66, ' '), 3, 0);
}

TEST(ScreenKit, SingleBlankInBlackOnBlackLeavesTheStatusLineBlack) {
  Screen screen;
  screen.SetColours(12, 0);
  // 80 characters reach the last cell of the screen, which must be filled without scrolling the
  // page.
  StatusLine(screen, std::string(80, 'E'));
  screen.SetColours(0, 0);
  StatusLine(screen, " ");
  ExpectCells(screen, 25, 1, std::string(80, ' '), 0, 0);
  EXPECT_EQ(screen.CharAt(24, 80), ' ');  // the row above is untouched
}

TEST(Cp437, GlyphsOfTheCodePage) {
  const struct {
    unsigned char code;
    char32_t glyph;
  } cases[] = {
      {0, U' '},   {1, U'☺'},        {31, U'▼'},  {'A', U'A'}, {127, U'⌂'}, {128, U'Ç'},
      {130, U'é'}, {176, U'░'},      {179, U'│'}, {186, U'║'}, {187, U'╗'}, {188, U'╝'},
      {191, U'┐'}, {192, U'└'},      {196, U'─'}, {200, U'╚'}, {201, U'╔'}, {205, U'═'},
      {217, U'┘'}, {218, U'┌'},      {219, U'█'}, {224, U'α'}, {239, U'∩'}, {248, U'°'},
      {254, U'■'}, {255, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << "code " << int(c.code);
  }
}

TEST(Cp437, EveryPrintableCodeComesBackFromItsGlyph) {
  // Code 0 also has a blank as its glyph, so the way back from a blank must choose 32. Code 127 is
  // skipped; as a typed character it means Backspace, as the key test below shows.
  for (int code = 32; code <= 255; ++code) {
    if (code == 127) continue;
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(code))), code);
  }
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\t'), -1);
  EXPECT_EQ(UnicodeToCp437(U'☺'), -1);  // a control code's glyph is not typed
}

TEST(Keys, TypedCharactersGiveTheirCodes) {
  const struct {
    char32_t typed;
    std::vector<int> codes;
  } cases[] = {
      {U'7', {'7'}},     {U'-', {'-'}},         {U'é', {130}},       {U'ñ', {164}},
      {U'α', {224}},     {U'\r', {KeyEnter}},   {U'\n', {KeyEnter}}, {U'\x1b', {KeyEsc}},
      {U'\t', {KeyTab}}, {127, {KeyBackspace}}, {U'€', {}},          {0, {}},
  };
  // An empty list means that the character gives no key at all, as for the euro sign, which the
  // code page lacks, and for 0. Carriage return and line feed both give Enter.
  for (const auto& c : cases) {
    EXPECT_EQ(KeyCodesForCharacter(c.typed), c.codes) << "U+" << std::hex << int(c.typed);
  }
}

TEST(Keys, ScriptedKeysGiveExtendedKeysAsTwoCodesAndEscAtTheEnd) {
  ScriptedKeys keys;
  keys.Up().Type("a").Right(2);
  // An arrow key arrives as two codes, which ReadKeyStroke joins into one stroke; a plain letter
  // takes a single code.
  EXPECT_TRUE(ReadKeyStroke(keys).IsExtended(ScanUp));
  EXPECT_TRUE(ReadKeyStroke(keys).Is('a'));
  EXPECT_TRUE(ReadKeyStroke(keys).IsExtended(ScanRight));
  EXPECT_TRUE(ReadKeyStroke(keys).IsExtended(ScanRight));
  EXPECT_FALSE(keys.Overrun());
  // Reading past the script gives Esc, so a loop that leaves on Esc ends instead of waiting, and
  // Overrun tells the test that it happened.
  EXPECT_TRUE(ReadKeyStroke(keys).Is(KeyEsc));
  EXPECT_TRUE(keys.Overrun());
}

TEST(TerminalColours, TextColoursInTerminalOrder) {
  // Curses numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const struct {
    // The PC numbers have red and blue swapped against the curses ones: 1 becomes 4 and 6 becomes
    // 3. Bright colours add 8, so 12 becomes 1 + 8 = 9. With only 8 colours there is no such
    // number, and the base colour comes with the flag true. Colour 5 alone depends on palette5,
    // while 13 does not. Backgrounds drop the bright bit: 9 becomes 1, then 4.
    int pc, colours, palette5;
    bool foreground;
    TerminalColour expected;
  } cases[] = {
      {0, 256, 28, true, {0, false}},  {1, 256, 28, true, {4, false}},
      {2, 256, 28, true, {2, false}},  {3, 256, 28, true, {6, false}},
      {4, 256, 28, true, {1, false}},  {6, 256, 28, true, {3, false}},
      {7, 256, 28, true, {7, false}},  {8, 256, 28, true, {8, false}},
      {9, 16, 28, true, {12, false}},  {12, 256, 28, true, {9, false}},
      {14, 16, 28, true, {11, false}}, {15, 256, 28, true, {15, false}},
      {12, 8, 28, true, {1, true}},    {14, 8, 28, true, {3, true}},
      {15, 8, 28, true, {7, true}},    {5, 256, 28, true, {131, false}},
      {5, 16, 28, true, {1, false}},   {5, 8, 28, true, {1, false}},
      {5, 256, 5, true, {5, false}},   {13, 256, 28, true, {13, false}},
      {13, 8, 28, true, {5, true}},    {1, 8, 28, false, {4, false}},
      {3, 256, 28, false, {6, false}}, {5, 256, 28, false, {131, false}},
      {9, 256, 28, false, {4, false}},  // backgrounds have only 0..7
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapTextColour(c.pc, c.colours, c.palette5, c.foreground), c.expected)
        << "pc " << c.pc << " colours " << c.colours << (c.foreground ? " fg" : " bg");
  }
}

TEST(TerminalColours, EnlargeRequestFitsOneLineAndNamesTheSize) {
  const std::string request = EnlargeRequest(24, 79);
  EXPECT_NE(request.find("80 x 24"), std::string::npos);
  EXPECT_NE(request.find("79 x 24"), std::string::npos);
  EXPECT_EQ(request.find('\n'), std::string::npos);
  // The request is shown on the very screen that is too narrow, so it must fit into its 79
  // columns.
  EXPECT_LE(request.size(), 79u);
}

}  // namespace
}  // namespace tithi
