// The main cycle against the screen model with scripted keys: the name file first, the
// calculation between two forms, the report file it leaves, file faults and signals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/report_fixtures.h"
#include "app/main_cycle.h"
#include "app/state.h"
#include "calendar/precise_intercalary.h"
#include "data/tables.h"
#include "events/calculation.h"
#include "events/ephemeris_method.h"
#include "files/intercalary_table.h"
#include "files/name_file.h"
#include "report/text_report.h"
#include "support/file_ops.h"
#include "support/screens.h"
#include "support/support.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;

// The host of the cycle in tests: records what the cycle asked of it and can report a
// signal, either at once or as arriving during a calculation.
class TestHost : public CycleHost {
 public:
  // Counts the call; never fails.
  std::optional<TerminalFault> Open() override {
    ++opened;
    return std::nullopt;
  }
  // Records that signals are held.
  void HoldSignals() override {
    ++holds;
    held = true;
  }
  // Releases them; a signal "sent during the calculation" is delivered now.
  void ReleaseSignals() override {
    EXPECT_TRUE(held);
    held = false;
    ++releases;
    if (signalDuringCalculation != 0) pending = signalDuringCalculation;
  }
  // The delivered signal, 0 when none.
  int PendingSignal() const override { return pending; }

  int opened = 0, holds = 0, releases = 0;
  bool held = false;
  int pending = 0;
  int signalDuringCalculation = 0;
};

// The real file system, except that the first report file fails with `error` (an errno
// value): when it is created, or at its first write.
class FaultOnce : public testing::PassThroughFileOps {
 public:
  FaultOnce(bool atCreate, int error) : atCreate_(atCreate), error_(error) {}
  // Fails the first creation when so asked.
  int CreateExclusive(const std::string& path) override {
    if (atCreate_ && !failed_) return Fail();
    return PosixFileOps().CreateExclusive(path);
  }
  // Fails the first write when so asked.
  long Write(int fd, const char* data, std::size_t size) override {
    if (!atCreate_ && !failed_) return Fail();
    return PosixFileOps().Write(fd, data, size);
  }

 private:
  // Notes the failure and returns the error.
  int Fail() {
    failed_ = true;
    return -error_;
  }
  bool atCreate_;
  int error_;
  bool failed_ = false;
};

using testing::SnapshotPresenter;
using testing::TempFolder;
using testing::WatchingKeys;

// A working folder holding copies of the run folder's name file and intercalary table,
// made the current folder for the test and removed afterwards.
class MainCycleTest : public ::testing::Test {
 protected:
  MainCycleTest() {
    testing::CopyDataFiles(folder_.path());
    fs::current_path(folder_.path());
  }
  ~MainCycleTest() override { fs::current_path(previous_); }

  CycleSettings settings;  // the defaults: the files of the working folder
  // Runs the cycle with the scripted keys until it ends.
  CycleOutcome Run() {
    WatchingKeys watching(screen, keys);
    const CycleOutcome outcome = RunMainCycle(state, screen, watching, presenter, host, settings);
    seen = std::move(watching.seen);
    return outcome;
  }

  // Keys that fill the form with `date`, `zone`, `months`, `name` and press Enter on OK.
  void Request(const std::string& date, const std::string& zone, const std::string& months,
               const std::string& name) {
    keys.Type(date).Down().Type(zone).Down().Type(months).Down().Type(name).Down();
    keys.Add(KeyEnter);
  }

  // The report the engine makes for these inputs, computed in memory.
  static std::string ExpectedReport(int16 day, int16 month, int16 year, double zone, int16 months) {
    NameTables names;
    EXPECT_EQ(LoadNameFile("TITHI.NAM", names), std::nullopt);
    CalculationInputs inputs;
    inputs.StartDay = day;
    inputs.StartMonth = month;
    inputs.StartYear = year;
    inputs.TimeZone = zone;
    inputs.MonthCount = months;
    const IntercalaryTable table = ReadIntercalaryTable("TITHI.PUR").table;
    const CalculationEnvironment environment{names, WeekdayNamesEnglish, table};
    return RenderTextReport(ComputeCalendar(CalendarRequestOf(inputs), environment).calendar);
  }

  // The bytes of file `name` in the working folder, which must exist.
  static std::string FileBytes(const std::string& name) {
    EXPECT_TRUE(fs::is_regular_file(name)) << name;
    return testing::FileBytes(name);
  }

  // The names of the files in the working folder.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  // Expects the progress window's rectangle (rows 18..22, columns 27..53) to be black.
  static void ExpectWindowBlank(const Screen& s) {
    for (int r = 18; r <= 22; ++r)
      for (int c = 27; c <= 53; ++c) {
        EXPECT_EQ(s.CellAt(r, c).bg, 0) << r << "," << c;
        EXPECT_EQ(s.CellAt(r, c).fg, 0) << r << "," << c;
      }
  }

  const fs::path previous_ = fs::current_path();
  TempFolder folder_{"tithi_cycle_"};
  ProgramState state;
  Screen screen;
  ScriptedKeys keys;
  TestHost host;
  SnapshotPresenter presenter{screen};
  std::vector<Screen> seen;
};

TEST_F(MainCycleTest, NameFileFaultsEndTheRunBeforeTheScreenIsTouched) {
  const struct {
    const char* content;  // nullptr: no name file at all; "FIFO": a FIFO without a writer
    const char* fault;
  } cases[] = {{nullptr, "TITHI.NAM: File not found"},
               {"one\r\ntwo\r\n", "TITHI.NAM: Input past end of file"},
               {"FIFO", "TITHI.NAM: not a regular file"}};
  for (const auto& c : cases) {
    fs::remove("TITHI.NAM");
    if (c.content != nullptr && std::string_view(c.content) == "FIFO") {
      ASSERT_EQ(mkfifo("TITHI.NAM", 0600), 0);
    } else if (c.content != nullptr) {
      std::ofstream("TITHI.NAM", std::ios::binary) << c.content;
    }
    const auto revision = screen.Revision();
    const CycleOutcome outcome = Run();
    EXPECT_EQ(outcome.exitStatus, 1);
    ASSERT_TRUE(outcome.fault.has_value());
    EXPECT_EQ(CycleFaultText(*outcome.fault), c.fault);
    EXPECT_EQ(host.opened, 0);
    EXPECT_EQ(screen.Revision(), revision);
    EXPECT_TRUE(seen.empty());
  }
}

TEST_F(MainCycleTest, EscOnTheFirstFormEndsWithStatusZero) {
  keys.Add(KeyEsc);
  const CycleOutcome outcome = Run();
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_FALSE(outcome.fault.has_value());
  EXPECT_EQ(host.opened, 1);
  EXPECT_EQ(host.holds, 0);
  // The title is on the shown page with the form.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].ShownCellAt(1, 20).ch, 'S');
  EXPECT_EQ(seen[0].ShownCellAt(8, 35).ch, '0');
  EXPECT_EQ((Files()), (std::set<std::string>{"TITHI.NAM", "TITHI.PUR"}));
}

TEST_F(MainCycleTest, ZeroMonthsGiveAnEmptyFileAndTheFormAgain) {
  std::ofstream("CAL.TXT", std::ios::binary) << "an older report";
  Request("01.03.1997", "-5.5", "0", "cal");
  keys.Add(KeyEsc);
  const CycleOutcome outcome = Run();
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_FALSE(keys.Overrun());
  EXPECT_EQ(keys.Remaining(), 0u);
  EXPECT_EQ(FileBytes("CAL.TXT"), "");
  // The finish still showed "100%" with cell 20 full, then the window was wiped.
  bool finished = false;
  for (const Screen& s : presenter.snapshots)
    finished = finished || (s.TextAt(21, 38, 4) == "100%" && s.CharAt(20, 49) == 219);
  EXPECT_TRUE(finished);
  ExpectWindowBlank(seen.back());
  EXPECT_EQ(seen.back().TextAt(10, 35, 2), "0 ");
  EXPECT_EQ(seen.back().TextAt(25, 1, 41), " Calendar of 0 months written to CAL.TXT ");
}

TEST_F(MainCycleTest, CalculationWritesTheReportAndTheFormReopensWithTheLastInputs) {
  Request("01.03.1997", "-5.5", "1", "cal");
  keys.Add(KeyEsc);
  const CycleOutcome outcome = Run();
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(FileBytes("CAL.TXT"), ExpectedReport(1, 3, 1997, -5.5, 1));
  EXPECT_EQ(host.holds, 1);
  EXPECT_EQ(host.releases, 1);
  const Screen& reopened = seen.back();
  EXPECT_EQ(reopened.TextAt(8, 35, 10), "01.03.1997");
  EXPECT_EQ(reopened.TextAt(9, 35, 4), "-5.5");
  EXPECT_EQ(reopened.TextAt(10, 35, 2), "1 ");
  // The field shows the name written, and the status line says what was written.
  EXPECT_EQ(reopened.TextAt(11, 43, 8), "CAL     ");
  EXPECT_EQ(reopened.TextAt(25, 1, 80), FitSlot(" Calendar of 1 month written to CAL.TXT", 80));
  EXPECT_EQ(reopened.CellAt(25, 2).fg, 3);
  ExpectWindowBlank(reopened);
  EXPECT_EQ((Files()), (std::set<std::string>{"CAL.TXT", "TITHI.NAM", "TITHI.PUR"}));
}

// The precise method: the title line says so after the classical title, which keeps its
// cells; the report is the engine's precise calendar, and TITHI.PUR is not needed.
TEST_F(MainCycleTest, PreciseMethodNamedOnTheTitleLineAndComputedWithoutTheTable) {
  keys.Add(KeyEsc);
  ASSERT_EQ(Run().exitStatus, 0);
  const Screen classical = seen.front();

  fs::remove("TITHI.PUR");
  PreciseEphemerisMethod precise;
  settings.ephemeris = &precise;
  Request("01.03.1997", "-5.5", "2", "cal");
  keys.Add(KeyEsc);
  ASSERT_EQ(Run().exitStatus, 0);
  const Screen& shown = seen.front();
  const std::string suffix = "precise ephemeris";
  for (int col = 1; col <= 80; ++col) {
    SCOPED_TRACE("column " + std::to_string(col));
    const ScreenCell& cell = shown.ShownCellAt(1, col);
    if (col >= 48 && col < 48 + static_cast<int>(suffix.size())) {
      EXPECT_EQ(cell.ch, static_cast<unsigned char>(suffix[static_cast<std::size_t>(col - 48)]));
      EXPECT_EQ(cell.fg, 5);
      EXPECT_EQ(cell.bg, 0);
      EXPECT_EQ(classical.ShownCellAt(1, col).ch, classical.ShownCellAt(1, 80).ch);  // blank
    } else {
      EXPECT_EQ(cell.ch, classical.ShownCellAt(1, col).ch);
      EXPECT_EQ(cell.fg, classical.ShownCellAt(1, col).fg);
    }
  }

  NameTables names;
  ASSERT_EQ(LoadNameFile("TITHI.NAM", names), std::nullopt);
  PreciseEphemerisMethod fresh;
  const IntercalaryTable computed = PreciseIntercalaryTable().value();
  CalculationEnvironment environment{names, WeekdayNamesEnglish, computed};
  environment.ephemeris = &fresh;
  const CalculationResult expected =
      ComputeCalendar(testing::Inputs(1, 3, 1997, 2, 5.5), environment);
  EXPECT_EQ(FileBytes("CAL.TXT"), RenderTextReport(expected.calendar));
  EXPECT_EQ((Files()), (std::set<std::string>{"CAL.TXT", "TITHI.NAM"}));
}

TEST_F(MainCycleTest, ProgressWindowFollowsTheCalculationOnABlankStatusLine) {
  Request("01.03.1997", "0", "3", "p");
  keys.Add(KeyEsc);
  Run();
  std::vector<int> cellsSeen;
  for (const Screen& s : presenter.snapshots) {
    if (s.TextAt(19, 32, 8) != "Progress") continue;
    EXPECT_EQ(s.TextAt(25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(s.CellAt(25, 1).fg, 0);
    int filled = 0;
    while (filled < 20 && s.CharAt(20, 30 + filled) == 219) ++filled;
    cellsSeen.push_back(filled);
  }
  ASSERT_FALSE(cellsSeen.empty());
  // The bar only grows, one cell at a time, up to all 20.
  EXPECT_TRUE(std::is_sorted(cellsSeen.begin(), cellsSeen.end()));
  for (std::size_t i = 1; i < cellsSeen.size(); ++i) EXPECT_LE(cellsSeen[i] - cellsSeen[i - 1], 1);
  EXPECT_EQ(cellsSeen.back(), 20);
  EXPECT_EQ(cellsSeen.front(), 0);
}

TEST_F(MainCycleTest, SameFileNameTwiceReplacesTheFile) {
  Request("01.03.1997", "-5.5", "2", "cal");
  // Second calculation: one month, straight from the month count up to the button, so that
  // the file-name field is never left and the name stays CAL.TXT.
  keys.Down(2).Type("1").Up(3).Add(KeyEnter);
  keys.Add(KeyEsc);
  const CycleOutcome outcome = Run();
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(keys.Remaining(), 0u);
  EXPECT_EQ(host.holds, 2);
  EXPECT_EQ(FileBytes("CAL.TXT"), ExpectedReport(1, 3, 1997, -5.5, 1));
  EXPECT_EQ((Files()), (std::set<std::string>{"CAL.TXT", "TITHI.NAM", "TITHI.PUR"}));
}

TEST_F(MainCycleTest, ReportFileFaultKeepsTheFormOpenWithTheInputsAndTheFault) {
  const struct {
    const char* typed;   // the file name typed
    const char* folder;  // a folder made first, or nullptr
    int createError;     // errno of a failing creation, or 0
    int writeError;      // errno of a failing first write, or 0
    const char* status;  // the status line afterwards
  } cases[] = {
      {"no/x", nullptr, 0, 0, " Error. no/X.TXT: Path not found"},
      {"cal", "CAL.TXT", 0, 0, " Error. CAL.TXT: Path/File access error"},  // a folder
      {"ro", nullptr, EACCES, 0, " Error. RO.TXT: Permission denied"},      // a read-only folder
      {"full", nullptr, 0, ENOSPC, " Error. FULL.TXT: Disk full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    if (c.folder != nullptr) fs::create_directory(c.folder);
    FaultOnce ops(c.createError != 0, c.createError != 0 ? c.createError : c.writeError);
    settings.fileOps = c.createError != 0 || c.writeError != 0 ? &ops : nullptr;
    state = ProgramState();
    keys = ScriptedKeys();
    Request("01.03.1997", "-5.5", "1", c.typed);
    // The form is back on the file name: a new name is typed and the report written.
    keys.Type("ok").Down().Add(KeyEnter).Add(KeyEsc);
    const CycleOutcome outcome = Run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_FALSE(outcome.fault.has_value());
    EXPECT_FALSE(keys.Overrun());
    const auto faulted = std::find_if(
        seen.begin(), seen.end(), [&](const Screen& s) { return s.TextAt(25, 1, 7) == " Error."; });
    ASSERT_NE(faulted, seen.end());
    EXPECT_EQ(faulted->TextAt(25, 1, 80), FitSlot(c.status, 80));
    EXPECT_EQ(faulted->CellAt(25, 2).fg, 12);
    EXPECT_EQ(faulted->TextAt(8, 35, 10), "01.03.1997");
    EXPECT_EQ(faulted->TextAt(9, 35, 4), "-5.5");
    EXPECT_EQ(faulted->TextAt(10, 35, 2), "1 ");
    EXPECT_EQ(faulted->CellAt(11, 43).bg, 3);  // the mark on the file name
    ExpectWindowBlank(*faulted);
    EXPECT_EQ(state.inputs.OutputFileName, "OK.TXT");
    EXPECT_EQ(FileBytes("OK.TXT"), ExpectedReport(1, 3, 1997, -5.5, 1));
    std::set<std::string> expected{"OK.TXT", "TITHI.NAM", "TITHI.PUR"};
    if (c.folder != nullptr) expected.insert(c.folder);
    EXPECT_EQ(Files(), expected);
    fs::remove("OK.TXT");
    if (c.folder != nullptr) fs::remove(c.folder);
  }
}

TEST_F(MainCycleTest, TableThatCannotBeTrustedIsRefusedOnTheStatusLineAndTheFormStays) {
  std::string nanRecord = testing::FileBytes("TITHI.PUR");
  const char nan[4] = {0x00, 0x00, static_cast<char>(0xC0), 0x7F};  // a quiet NaN
  nanRecord.replace(4 * 29, 4, nan, 4);
  const struct {
    const char* what;
    std::string bytes;  // "" with `folder`: a folder in the table's place
    bool folder;
    const char* status;
  } cases[] = {
      {"a NaN record", nanRecord, false, " Error. TITHI.PUR: record 30 (nan): not a finite number"},
      {"3 bytes", "abc", false, " Error. TITHI.PUR: Input past end of file"},
      {"a folder", "", true, " Error. TITHI.PUR: not a regular file"},
  };
  const std::string good = testing::FileBytes("TITHI.PUR");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("TITHI.PUR");
    if (c.folder) {
      fs::create_directory("TITHI.PUR");
    } else {
      std::ofstream("TITHI.PUR", std::ios::binary) << c.bytes;
    }
    state = ProgramState();
    keys = ScriptedKeys();
    Request("01.03.1997", "-5.5", "1", "cal");
    keys.Add(KeyEsc);
    const CycleOutcome outcome = Run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_FALSE(outcome.fault.has_value());
    EXPECT_FALSE(keys.Overrun());
    // The form came back with the inputs and the fault, nothing was computed or written.
    ASSERT_FALSE(seen.empty());
    const Screen& after = seen.back();
    EXPECT_EQ(after.TextAt(25, 1, 80), FitSlot(c.status, 80));
    EXPECT_EQ(after.CellAt(25, 2).fg, 12);
    EXPECT_EQ(after.TextAt(8, 35, 10), "01.03.1997");
    EXPECT_EQ(host.holds, 0);
    EXPECT_EQ(Files(), (std::set<std::string>{"TITHI.NAM", "TITHI.PUR"}));
    fs::remove_all("TITHI.PUR");
  }
  std::ofstream("TITHI.PUR", std::ios::binary) << good;
}

TEST_F(MainCycleTest, MissingTableOrARunPastItsEndIsComputedWithAWarning) {
  const struct {
    const char* what;
    bool removeTable;
    EphemerisKind method;
    const char* date;
    const char* months;
    const char* status;
  } cases[] = {
      {"no table", true, EphemerisKind::Classical, "01.03.1997", "1",
       " Warning. TITHI.PUR: File not found; month names will be wrong"},
      {"past the table's end", false, EphemerisKind::Classical, "01.12.2099", "40",
       " Warning. TITHI.PUR ends in 2102: no intercalary months checked after it"},
      {"within the table", false, EphemerisKind::Classical, "01.12.2099", "12",
       " Calendar of 12 months written to CAL.TXT"},
      {"past the computed table's end", false, EphemerisKind::Precise, "01.12.2099", "40",
       " Warning. Computed table ends in 2102: no intercalary months checked after it"},
  };
  const std::string good = testing::FileBytes("TITHI.PUR");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.removeTable) fs::remove("TITHI.PUR");
    const std::unique_ptr<EphemerisMethod> method = MakeEphemerisMethod(c.method);
    settings.ephemeris = method.get();
    state = ProgramState();
    keys = ScriptedKeys();
    Request(c.date, "0", c.months, "cal");
    keys.Add(KeyEsc);
    const CycleOutcome outcome = Run();
    EXPECT_EQ(outcome.exitStatus, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().TextAt(25, 1, 80), FitSlot(c.status, 80));
    EXPECT_TRUE(fs::is_regular_file("CAL.TXT"));
    EXPECT_GT(fs::file_size("CAL.TXT"), 0u);
    fs::remove("CAL.TXT");
    std::ofstream("TITHI.PUR", std::ios::binary) << good;
    settings.ephemeris = nullptr;
  }
}

TEST_F(MainCycleTest, CalculationThatDoesNotConvergeEndsTheRunAndKeepsTheOldReport) {
  testing::StillEphemeris still;  // no finder converges
  settings.ephemeris = &still;
  { std::ofstream("CAL.TXT") << "the previous report"; }
  Request("01.03.1997", "0", "1", "cal");
  keys.Add(KeyEsc);
  const CycleOutcome outcome = Run();
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.kind, Fault::NotConverged);
  ASSERT_TRUE(outcome.fault.has_value());
  EXPECT_EQ(CycleFaultText(*outcome.fault), "Calculation did not converge");
  EXPECT_EQ(keys.Remaining(), 1u);  // the form was not shown again
  EXPECT_EQ(FileBytes("CAL.TXT"), "the previous report");
  EXPECT_EQ((Files()), (std::set<std::string>{"CAL.TXT", "TITHI.NAM", "TITHI.PUR"}));
}

TEST_F(MainCycleTest, NoScreenDrawsOnTheRowThatA24RowTerminalLeavesOut) {
  // Every screen of the program: each prompt and refusal of the form, the button, the
  // progress window, the written notice and a report-file fault.
  fs::create_directory("X.TXT");
  keys.Type("32.01.1990").Down().Type("01.01.1700").Down().Type("01.03.1997").Down();
  keys.Type("13").Down().Type("-5.5").Down().Type("-1").Down().Type("2").Down();
  keys.Type(" ").Down().Type("cal").Down().Add(KeyEnter);
  keys.Down(3).Type("x").Down().Add(KeyEnter).Add(KeyEsc);
  ASSERT_EQ(Run().exitStatus, 0);
  EXPECT_FALSE(keys.Overrun());
  std::vector<Screen> screens = seen;
  screens.insert(screens.end(), presenter.snapshots.begin(), presenter.snapshots.end());
  std::set<std::string> statusLines;
  for (const Screen& s : screens) {
    statusLines.insert(s.TextAt(25, 1, 7));
    for (int c = 1; c <= ScreenCols; ++c) {
      const ScreenCell& cell = s.ShownCellAt(SpareRow, c);
      ASSERT_TRUE((cell.ch == ' ' || cell.ch == 0) && cell.bg == 0) << "column " << c;
    }
  }
  // The screens seen held the prompts, the refusals, the notice and the fault.
  for (const char* start : {" Enter ", " Date E", " Error.", " Calcul", " How ma", " Calend"})
    EXPECT_EQ(statusLines.count(start), 1u) << start;
  bool progress = false;
  for (const Screen& s : presenter.snapshots)
    progress = progress || s.TextAt(19, 32, 8) == "Progress";
  EXPECT_TRUE(progress);
}

TEST_F(MainCycleTest, SignalDuringACalculationEndsAfterTheCompleteReport) {
  host.signalDuringCalculation = 15;
  Request("01.03.1997", "-5.5", "1", "cal");
  keys.Add(KeyEsc);
  const CycleOutcome outcome = Run();
  EXPECT_EQ(outcome.exitStatus, 128 + 15);
  EXPECT_FALSE(outcome.fault.has_value());
  EXPECT_EQ(keys.Remaining(), 1u);
  EXPECT_EQ(FileBytes("CAL.TXT"), ExpectedReport(1, 3, 1997, -5.5, 1));
  EXPECT_EQ((Files()), (std::set<std::string>{"CAL.TXT", "TITHI.NAM", "TITHI.PUR"}));
}

TEST_F(MainCycleTest, SignalDuringAKeyWaitEndsWith128PlusTheSignal) {
  host.pending = 2;
  keys.Down().Add(KeyInterrupted);
  const CycleOutcome outcome = Run();
  EXPECT_EQ(outcome.exitStatus, 128 + 2);
  EXPECT_EQ(host.holds, 0);
  EXPECT_EQ((Files()), (std::set<std::string>{"TITHI.NAM", "TITHI.PUR"}));
}

}  // namespace
}  // namespace tithi
