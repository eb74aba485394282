// The progress arithmetic: cells filled, percentages shown, and the finish.
#include <gtest/gtest.h>

#include <vector>

#include "events/progress.h"

namespace tithi {
namespace {

// Records what the bar would show.
struct RecordingDisplay : ProgressDisplay {
  void FillCell(int16 cell) override { cells.push_back(cell); }
  void ShowPercent(int16 percent) override { percents.push_back(percent); }
  std::vector<int16> cells;
  std::vector<int16> percents;
};

// `rows` steps with the step size of `months` ordinary months (70 rows each), then the
// finish.
struct ProgressRun {
  RecordingDisplay display;
  ProgressState state;
  int16 counter = 6;
  ProgressRun(int rows, int months) {
    state.ProgressStepSize = months == 0 ? 0.0f : 20.0f / static_cast<float>(70 * months);
    for (int i = 0; i < rows; ++i) ProgressStep(counter, state, &display);
  }
};

TEST(ProgressStep, CountsRowsAndFillsOneCellAtATime) {
  ProgressRun run(70, 1);
  EXPECT_EQ(run.counter, 76);
  std::vector<int16> expected;
  for (int16 c = 1; c <= 19; ++c) expected.push_back(c);
  // Twenty cells need the level to reach 20 exactly; single-precision sums of 20/70 fall
  // a hair short or reach it.
  ASSERT_GE(run.display.cells.size(), 19u);
  EXPECT_EQ(std::vector<int16>(run.display.cells.begin(), run.display.cells.begin() + 19),
            expected);
  EXPECT_EQ(run.display.percents.size(), 70u);
  EXPECT_EQ(run.display.percents.front(), 1);  // 20/70 x 5 = 1.43
  EXPECT_EQ(run.display.percents.back(), 100);
}

TEST(ProgressStep, FewerRowsStopShortAndTheFinishFillsCellTwenty) {
  ProgressRun run(40, 1);  // 40 of about 70 rows
  EXPECT_EQ(run.display.cells.size(), 11u);
  EXPECT_EQ(run.display.percents.back(), 57);
  ProgressFinish(run.state, &run.display);
  EXPECT_EQ(run.display.cells.back(), 20);
  EXPECT_EQ(run.display.cells.size(), 12u);  // cells 12..19 stay empty
  EXPECT_EQ(run.display.percents.back(), 100);
  EXPECT_EQ(run.counter, 46) << "the finish steps a scratch counter";
}

TEST(ProgressStep, MoreRowsStopAtTwentyCellsAndTheLastPercentageNotAboveHundred) {
  ProgressRun run(100, 1);
  EXPECT_EQ(run.display.cells.size(), 20u);
  EXPECT_EQ(run.display.cells.back(), 20);
  EXPECT_LE(run.display.percents.back(), 100);
  EXPECT_LT(run.display.percents.size(), 100u) << "steps above 100% print nothing";
  EXPECT_EQ(run.state.ProgressNextCell, 21);
}

TEST(ProgressStep, ZeroMonthsFinishAtExactlyTwenty) {
  ProgressRun run(0, 0);
  ProgressFinish(run.state, &run.display);
  EXPECT_EQ(run.state.ProgressLevel, 20.0f);
  EXPECT_EQ(run.display.cells, std::vector<int16>{20});
  EXPECT_EQ(run.display.percents, std::vector<int16>{100});
}

TEST(ProgressStep, NullDisplayOnlyCounts) {
  ProgressState state;
  state.ProgressStepSize = 1;
  int16 counter = 6;
  ProgressStep(counter, state, nullptr);
  EXPECT_EQ(counter, 7);
  EXPECT_EQ(state.ProgressNextCell, 2);
}

}  // namespace
}  // namespace tithi
