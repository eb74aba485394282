// The cost of the progress window: a 99-month calculation with no display (as the batch
// mode runs it) against the same calculation drawing its bar on the screen model, with a
// presenter that compares the whole shown page whenever the screen changed (what the
// terminal does before it sends anything).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/palette.h"
#include "app/progress_window.h"
#include "app/run_calculation.h"
#include "bench_inputs.h"
#include "data/tables.h"
#include "files/name_file.h"
#include "ui/screen.h"
#include "ui/screen_kit.h"

namespace tithi {
namespace {

// A presenter doing the terminal's model-side work: on each change of the screen, every
// shown cell is compared with the copy last shown and the changed ones are counted.
class DiffingPresenter : public Presenter {
 public:
  explicit DiffingPresenter(const Screen& screen) : screen_(screen) {}
  // Compares the shown page with the last copy when the screen changed.
  void Present() override {
    if (screen_.Revision() == revision_) return;
    revision_ = screen_.Revision();
    for (int r = 1; r <= ScreenRows; ++r)
      for (int c = 1; c <= ScreenCols; ++c) {
        ScreenCell& old = shown_[static_cast<std::size_t>((r - 1) * ScreenCols + c - 1)];
        const ScreenCell& now = screen_.ShownCellAt(r, c);
        if (old == now) continue;
        old = now;
        ++changedCells;
      }
    ++redraws;
  }
  long redraws = 0, changedCells = 0;

 private:
  const Screen& screen_;
  ScreenPage shown_{};
  std::uint64_t revision_ = ~std::uint64_t{0};
};

// The run folder's names, as the program loads them.
NameTables RunFolderNames() {
  NameTables names;
  LoadNameFile(std::string(TITHI_BINARY_DIR) + "/run-en/TITHI.NAM", names);
  return names;
}

// 99 months with the progress window opened, advanced and finished as the main cycle does;
// BM_Calculation99Months, with the same inputs and no display, is the baseline.
void BM_Calculation99MonthsProgressWindow(benchmark::State& state) {
  const NameTables names = RunFolderNames();
  const CalculationInputs in = Inputs99Months("tithi-bench-interactive.txt");
  Screen screen;
  SetUpScreen(screen, ProgramScreenSetUp());
  ShowDrawingPage(screen);
  screen.ShowCursor(false);
  DiffingPresenter presenter(screen);
  ProgressWindow window(screen, &presenter);
  ProgressState progress;
  ProgressBar bar(progress, &window);
  const CalculationEnvironment env{names, WeekdayNamesEnglish, BenchTable(), &bar};
  for (auto _ : state) {
    progress.Begin();
    window.Open();
    const std::optional<Fault> fault = RunCalculation(in, env);
    if (fault) state.SkipWithError(std::string(FaultText(*fault)).c_str());
    window.FinishAndClose(progress);
  }
  state.counters["redraws"] = benchmark::Counter(static_cast<double>(presenter.redraws),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Calculation99MonthsProgressWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tithi
