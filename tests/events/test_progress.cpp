// The progress of a calculation: the bar's arithmetic (cells filled, percentages shown, the
// finish) and the engine's reports through CalculationProgress.
#include <gtest/gtest.h>

#include <vector>

#include "data/tables.h"
#include "events/progress.h"
#include "support/engine_fixtures.h"

namespace tithi {
namespace {

// Records what the bar would show.
struct RecordingDisplay : ProgressDisplay {
  void FillCell(int16 cell) override { cells.push_back(cell); }
  void ShowPercent(int16 percent) override { percents.push_back(percent); }
  std::vector<int16> cells;
  std::vector<int16> percents;
};

// `events` events found in the first of `months` ordinary months (70 events each), through
// the progress bar as the engine reports them.
struct ProgressRun {
  RecordingDisplay display;
  ProgressState state;
  ProgressBar bar{state, &display};
  ProgressRun(int events, int months) {
    state.Begin();
    if (months > 0) bar.MonthBegins(70, static_cast<int16>(months));
    for (int i = 0; i < events; ++i) bar.EventFound();
  }
};

TEST(Progress, FillsOneCellAtATime) {
  ProgressRun run(70, 1);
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

TEST(Progress, FewerEventsStopShortAndTheFinishFillsCellTwenty) {
  ProgressRun run(40, 1);  // 40 of about 70 events
  EXPECT_EQ(run.display.cells.size(), 11u);
  EXPECT_EQ(run.display.percents.back(), 57);
  run.state.Finish(&run.display);
  EXPECT_EQ(run.display.cells.back(), 20);
  EXPECT_EQ(run.display.cells.size(), 12u);  // cells 12..19 stay empty
  EXPECT_EQ(run.display.percents.back(), 100);
}

TEST(Progress, MoreEventsStopAtTwentyCellsAndTheLastPercentageNotAboveHundred) {
  ProgressRun run(100, 1);
  EXPECT_EQ(run.display.cells.size(), 20u);
  EXPECT_EQ(run.display.cells.back(), 20);
  EXPECT_LE(run.display.percents.back(), 100);
  EXPECT_LT(run.display.percents.size(), 100u) << "steps above 100% print nothing";
  EXPECT_EQ(run.state.ProgressNextCell, 21);
}

TEST(Progress, ZeroMonthsFinishAtExactlyTwenty) {
  ProgressRun run(0, 0);
  run.state.Finish(&run.display);
  EXPECT_EQ(run.state.ProgressLevel, 20.0f);
  EXPECT_EQ(run.display.cells, std::vector<int16>{20});
  EXPECT_EQ(run.display.percents, std::vector<int16>{100});
}

TEST(Progress, NullDisplayOnlyCounts) {
  ProgressState state;
  state.ProgressStepSize = 1;
  ProgressStep(state, nullptr);
  EXPECT_EQ(state.ProgressNextCell, 2);
  EXPECT_EQ(state.ProgressLevel, 1.0f);
}

TEST(Progress, BeginResetsTheLevelAndTheNextCellOnly) {
  ProgressState state;
  state.ProgressStepSize = 0.5f;
  state.ProgressLevel = 7;
  state.ProgressNextCell = 8;
  state.Begin();
  EXPECT_EQ(state.ProgressLevel, 0.0f);
  EXPECT_EQ(state.ProgressNextCell, 1);
  EXPECT_EQ(state.ProgressStepSize, 0.5f);
}

// Records the engine's reports.
struct RecordingProgress : CalculationProgress {
  void MonthBegins(int16 rows, int16 months) override { monthSizes.push_back(rows * months); }
  void EventFound() override { ++events; }
  std::vector<int> monthSizes;
  int events = 0;
};

TEST(Progress, TheEngineReportsEveryMonthAndEveryEvent) {
  static const NameTables names = testing::NumberedNames();
  RecordingProgress progress;
  CalculationEnvironment env{names, WeekdayNamesEnglish, testing::BuiltTable(), &progress};
  // Three months from July 2023: the second holds the intercalary Purusottama.
  const CalculationResult result = ComputeCalendar(testing::Inputs(1, 6, 2023, 3), env);
  ASSERT_FALSE(result.fault);
  int events = 0;
  std::vector<int> sizes;
  for (const Month& month : result.calendar.months) {
    sizes.push_back((month.intercalary ? 140 : 70) * 3);
    for (const Period& period : month.periods) events += static_cast<int>(period.events.size());
  }
  EXPECT_EQ(progress.monthSizes, sizes);
  EXPECT_EQ(progress.events, events);
  EXPECT_NE(std::count(sizes.begin(), sizes.end(), 420), 0) << "a split month among them";
}

}  // namespace
}  // namespace tithi
