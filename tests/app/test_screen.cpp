// The screen model, the screen kit (set-up, frames, status line, progress window), code
// page 437 glyphs, key translation and the terminal's colour mapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen_kit.h"
#include "app/state.h"
#include "events/progress.h"
#include "ui/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace tithi {
namespace {

// Expects cells (row, col .. col + text size - 1) of the drawing page to hold `text` in
// fg on bg.
void ExpectCells(const Screen& screen, int row, int col, const std::string& text, int fg, int bg) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const ScreenCell& cell = screen.CellAt(row, col + static_cast<int>(i));
    SCOPED_TRACE("row " + std::to_string(row) + " col " + std::to_string(col + i));
    EXPECT_EQ(cell.ch, static_cast<unsigned char>(text[i]));
    EXPECT_EQ(cell.fg, fg);
    EXPECT_EQ(cell.bg, bg);
  }
}

// `count` copies of the code page 437 byte `ch`.
std::string Repeat(unsigned char ch, int count) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(ch));
}

TEST(ScreenModel, PrintingMovesTheCursorAndWrapsIntoTheNextRow) {
  Screen screen;
  screen.SetColours(14, 9);  // background keeps its low three bits: 1
  screen.MoveTo(3, 79);
  screen.Print(std::string("ab\0c", 4));
  ExpectCells(screen, 3, 79, "ab", 14, 1);
  EXPECT_EQ(screen.CharAt(4, 1), 0);  // a NUL occupies a cell
  EXPECT_EQ(screen.CharAt(4, 2), 'c');
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorCol(), 3);
}

TEST(ScreenModel, PrintingPastTheLastCellDropsTheRest) {
  Screen screen;
  screen.MoveTo(25, 79);
  screen.Print("xyz");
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
  EXPECT_EQ(screen.CharAt(2, 2), 'Q');
  EXPECT_EQ(screen.ShownCellAt(2, 2).ch, ' ');
  ShowDrawingPage(screen);
  EXPECT_EQ(screen.ShownPage(), 1);
  EXPECT_EQ(screen.ShownCellAt(2, 2).ch, 'Q');
}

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

TEST(ScreenKit, SetUpPrintsTheTitleOnTheDrawingPage) {
  Screen screen;
  screen.MoveTo(10, 10);
  screen.Print("old");
  SetUpScreen(screen);
  EXPECT_EQ(screen.DrawingPage(), 1);
  EXPECT_EQ(screen.ShownPage(), 0);
  EXPECT_EQ(screen.Palette(5), 28);
  const std::string title =
      std::string(3, '\0') + "Soramel V1.1 (28.02.1997)" + std::string(3, '\0');
  ExpectCells(screen, 1, 17, title, 5, 0);
  EXPECT_EQ(screen.CharAt(1, 16), ' ');
  EXPECT_EQ(screen.CharAt(1, 48), ' ');
  EXPECT_EQ(screen.CharAt(10, 10), ' ');  // the drawing page was cleared
  EXPECT_EQ(screen.ShownCellAt(1, 20).ch, ' ');
}

struct BoxCase {
  const char* name;
  void (*draw)(Screen&, int16, int16, int16, int16);
  unsigned char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
// Names a box case in test output.
void PrintTo(const BoxCase& box, std::ostream* out) {
  *out << box.name;
}

class Boxes : public testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, FrameOfTheGivenCornersWithABlankInterior) {
  const BoxCase& box = GetParam();
  Screen screen;
  for (int r = 17; r <= 23; ++r) {
    screen.MoveTo(r, 26);
    screen.Print(Repeat('#', 29));
  }
  screen.SetColours(15, 3);
  box.draw(screen, 18, 27, 22, 53);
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
  box.draw(screen, 2, 2, 3, 3);
  EXPECT_EQ(screen.CharAt(2, 2), box.topLeft);
  EXPECT_EQ(screen.CharAt(2, 3), box.topRight);
  EXPECT_EQ(screen.CharAt(3, 2), box.bottomLeft);
  EXPECT_EQ(screen.CharAt(3, 3), box.bottomRight);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenKit, Boxes,
    testing::Values(BoxCase{"Single", SingleBox, 218, 196, 191, 179, 192, 217},
                    BoxCase{"Double", DoubleBox, 201, 205, 187, 186, 200, 188}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(ScreenKit, StatusLineBlanksTheRowBeforePrinting) {
  Screen screen;
  screen.SetColours(12, 0);
  StatusLine(screen, std::string(79, 'x'));
  screen.SetColours(3, 0);
  StatusLine(screen, std::string(" Calculate") + std::string(4, '\0'));
  ExpectCells(screen, 25, 1, " Calculate", 3, 0);
  ExpectCells(screen, 25, 11, std::string(4, '\0') + std::string(66, ' '), 3, 0);
}

TEST(ScreenKit, SingleBlankInBlackOnBlackLeavesTheStatusLineBlack) {
  Screen screen;
  screen.SetColours(12, 0);
  StatusLine(screen, std::string(80, 'E'));
  screen.SetColours(0, 0);
  StatusLine(screen, " ");
  ExpectCells(screen, 25, 1, std::string(80, ' '), 0, 0);
  EXPECT_EQ(screen.CharAt(24, 80), ' ');  // the row above is untouched
}

// A presenter that keeps a copy of the drawing page whenever the screen changed.
class SnapshotPresenter : public Presenter {
 public:
  explicit SnapshotPresenter(const Screen& screen) : screen_(screen) {}
  // Copies the screen when its revision moved since the last call.
  void Present() override {
    ++calls;
    if (screen_.Revision() == last_) return;
    last_ = screen_.Revision();
    snapshots.push_back(screen_);
  }
  std::vector<Screen> snapshots;
  int calls = 0;

 private:
  const Screen& screen_;
  std::uint64_t last_ = ~std::uint64_t{0};
};

// The screen as the main cycle has it when a calculation starts: set up and shown.
class ProgressWindowTest : public testing::Test {
 protected:
  ProgressWindowTest() {
    SetUpScreen(screen);
    ShowDrawingPage(screen);
    screen.ShowCursor(false);
  }
  // Opens the window with the bar reset, as the main cycle does.
  void Open() {
    progress.Begin();
    window.Open();
  }
  // Stores `rows` report rows.
  void Steps(int rows) {
    for (int i = 0; i < rows; ++i) {
      ProgressStep(progress, &window);
      ++counter;
    }
  }
  // Number of filled bar cells in `s` (row 20, columns 30..49), counted from the left.
  static int FilledCells(const Screen& s) {
    int filled = 0;
    while (filled < 20 && s.CharAt(20, 30 + filled) == 219) ++filled;
    return filled;
  }
  Screen screen;
  SnapshotPresenter presenter{screen};
  ProgressWindow window{screen, &presenter};
  ProgressState progress;
  int16 counter = 6;
};

TEST_F(ProgressWindowTest, OpenDrawsFrameCaptionAndEmptyBar) {
  Open();
  ExpectCells(screen, 18, 27, "\xDA" + Repeat(196, 25) + "\xBF", 15, 3);
  ExpectCells(screen, 22, 27, "\xC0" + Repeat(196, 25) + "\xD9", 15, 3);
  ExpectCells(screen, 19, 32, std::string("Progress") + std::string(8, '\0'), 15, 3);
  ExpectCells(screen, 20, 30, std::string(20, ' '), 15, 0);
  ExpectCells(screen, 20, 28, "  ", 15, 3);
  ExpectCells(screen, 20, 50, std::string(3, ' '), 15, 3);
  ASSERT_FALSE(presenter.snapshots.empty());
}

TEST_F(ProgressWindowTest, FewerRowsThanExpectedStopShortThenFinishFillsOnlyCell20) {
  Open();
  progress.ProgressStepSize = 0.25f;  // 80 rows expected, exact in single precision
  Steps(40);
  EXPECT_EQ(FilledCells(screen), 10);
  EXPECT_EQ(screen.TextAt(21, 38, 4), " 50%");
  ExpectCells(screen, 21, 38, " 50%", 15, 3);
  window.FinishAndClose(progress);
  // The last picture before the window was blanked: cells 11..19 empty, cell 20 full.
  ASSERT_GE(presenter.snapshots.size(), 2u);
  const Screen& beforeBlanking = presenter.snapshots[presenter.snapshots.size() - 2];
  EXPECT_EQ(FilledCells(beforeBlanking), 10);
  for (int cell = 11; cell <= 19; ++cell) EXPECT_EQ(beforeBlanking.CharAt(20, 29 + cell), ' ');
  EXPECT_EQ(beforeBlanking.CharAt(20, 49), 219);
  EXPECT_EQ(beforeBlanking.TextAt(21, 38, 4), "100%");
  // Finally "100%" in 15 on 7 under a frame in black on black: the window is blank.
  for (int r = 18; r <= 22; ++r) {
    for (int c = 27; c <= 53; ++c) {
      const ScreenCell& cell = screen.CellAt(r, c);
      EXPECT_EQ(cell.fg, 0);
      EXPECT_EQ(cell.bg, 0);
    }
  }
  EXPECT_EQ(counter, 6 + 40);  // the finish steps a scratch counter
}

TEST_F(ProgressWindowTest, MoreRowsThanExpectedFillTwentyCellsAndKeepTheLastPercentage) {
  Open();
  progress.ProgressStepSize = 20.0f / 70.0f;
  Steps(100);
  EXPECT_EQ(FilledCells(screen), 20);
  EXPECT_EQ(screen.CharAt(20, 50), ' ');  // no 21st cell
  EXPECT_EQ(screen.CellAt(20, 50).bg, 3);
  EXPECT_EQ(screen.TextAt(21, 38, 4), "100%");
  EXPECT_EQ(progress.ProgressNextCell, 21);
}

TEST_F(ProgressWindowTest, ZeroMonthsFinishFillsCell20AndShows100) {
  Open();
  progress.ProgressStepSize = 0;  // never set by a month step
  window.FinishAndClose(progress);
  ASSERT_GE(presenter.snapshots.size(), 2u);
  const Screen& beforeBlanking = presenter.snapshots[presenter.snapshots.size() - 2];
  EXPECT_EQ(beforeBlanking.CharAt(20, 49), 219);
  EXPECT_EQ(beforeBlanking.CharAt(20, 48), ' ');
  EXPECT_EQ(beforeBlanking.TextAt(21, 38, 4), "100%");
  EXPECT_EQ(progress.ProgressLevel, 20.0f);
}

TEST_F(ProgressWindowTest, ScreenChangesOnlyWhenACellOrThePercentageChanges) {
  Open();
  // 99 passes of about 70 rows: the percentage moves every 70 rows or so.
  progress.ProgressStepSize = 20.0f / (70.0f * 99.0f);
  const std::size_t before = presenter.snapshots.size();
  Steps(700);
  const std::size_t changes = presenter.snapshots.size() - before;
  // Asked after every percentage and every cell (and once by Open)...
  EXPECT_EQ(presenter.calls, 1 + 700 + FilledCells(screen));
  // ...but the picture changed only with the 2 cells and the 10 percentages reached.
  EXPECT_EQ(FilledCells(screen), 2);
  EXPECT_EQ(screen.TextAt(21, 38, 4), " 10%");
  EXPECT_LE(changes, 2u + 11u);
  EXPECT_GE(changes, 10u);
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
  for (const auto& c : cases) {
    EXPECT_EQ(KeyCodesForCharacter(c.typed), c.codes) << "U+" << std::hex << int(c.typed);
  }
}

TEST(Keys, ScriptedKeysGiveExtendedKeysAsTwoCodesAndEscAtTheEnd) {
  ScriptedKeys keys;
  keys.Up().Type("a").Right(2);
  EXPECT_TRUE(ReadKeyStroke(keys).IsExtended(ScanUp));
  EXPECT_TRUE(ReadKeyStroke(keys).Is('a'));
  EXPECT_TRUE(ReadKeyStroke(keys).IsExtended(ScanRight));
  EXPECT_TRUE(ReadKeyStroke(keys).IsExtended(ScanRight));
  EXPECT_FALSE(keys.Overrun());
  EXPECT_TRUE(ReadKeyStroke(keys).Is(KeyEsc));
  EXPECT_TRUE(keys.Overrun());
}

TEST(TerminalColours, TextColoursInTerminalOrder) {
  // Curses numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const struct {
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
  EXPECT_NE(request.find("80 x 25"), std::string::npos);
  EXPECT_NE(request.find("79 x 24"), std::string::npos);
  EXPECT_EQ(request.find('\n'), std::string::npos);
  EXPECT_LE(request.size(), 79u);
}

}  // namespace
}  // namespace tithi
