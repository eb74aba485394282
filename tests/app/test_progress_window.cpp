// The program's screen set-up (title line and palette) and the progress window's drawing.
#include <gtest/gtest.h>

#include <string>

#include "app/palette.h"
#include "app/progress_window.h"
#include "events/progress.h"
#include "support/screens.h"
#include "support/support.h"
#include "ui/screen.h"
#include "ui/screen_kit.h"

namespace tithi {
namespace {

using testing::ExpectCells;
using testing::Repeat;
using testing::SnapshotPresenter;

TEST(ProgramScreen, SetUpPrintsTheTitleOnTheDrawingPage) {
  Screen screen;
  screen.MoveTo(10, 10);
  screen.Print("old");
  SetUpScreen(screen, ProgramScreenSetUp());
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

// The screen as the main cycle has it when a calculation starts: set up and shown.
class ProgressWindowTest : public ::testing::Test {
 protected:
  ProgressWindowTest() {
    SetUpScreen(screen, ProgramScreenSetUp());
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
  // The finish set the level to 20 less one step and made that step: every cell done.
  EXPECT_EQ(progress.ProgressLevel, 20.0f);
  EXPECT_EQ(progress.ProgressNextCell, 21);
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

}  // namespace
}  // namespace tithi
