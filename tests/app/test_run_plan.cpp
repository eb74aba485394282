// The run plan both modes share: where the intercalary months come from, the files it
// reads (named, searched, missing), and the words of its faults and warnings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/engine_fixtures.h"
#include "app/data_checks.h"
#include "app/run_plan.h"
#include "calendar/precise_intercalary.h"
#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A folder holding copies of the run folder's data files, made the current folder.
class RunPlanTest : public ::testing::Test {
 protected:
  RunPlanTest() {
    testing::CopyDataFiles(folder_.path());
    fs::current_path(folder_.path());
  }
  // The destructor body runs before the members are destroyed, so the process has already left the
  // temporary folder when folder_ goes away.
  ~RunPlanTest() override { fs::current_path(previous_); }

  // Initialised before the constructor body changes the current folder, so it holds the folder the
  // test started in. It must stay a member initialiser: set after the change, it would lead back
  // into the temporary folder.
  const fs::path previous_ = fs::current_path();
  TempFolder folder_{"tithi_plan_"};
};

// A plan ready to run, made by Prepare (which the test expects to succeed).
RunPlan Prepared(const RunSetup& setup, const DataSearch& search = {}) {
  std::variant<RunPlan, RunFault> plan = RunPlan::Prepare(EnglishEdition, setup, search);
  // ADD_FAILURE records the fault's text but does not return. The std::get below then throws
  // std::bad_variant_access, so a test never goes on with a plan that was not made.
  if (const RunFault* fault = std::get_if<RunFault>(&plan)) ADD_FAILURE() << RunFaultText(*fault);
  return std::move(std::get<RunPlan>(plan));
}

TEST_F(RunPlanTest, TheMethodDecidesWhereTheIntercalaryMonthsComeFrom) {
  RunSetup setup;
  RunPlan classical = Prepared(setup);
  EXPECT_EQ(classical.PlannedSource(), IntercalarySource::TableFile);
  const RunPlan::Months read = classical.ReadMonths();
  EXPECT_EQ(read.source, IntercalarySource::TableFile);
  // The path is the bare file name because the fixture made the folder with the copies the current
  // one.
  EXPECT_EQ(read.path, "TITHI.PUR");
  EXPECT_FALSE(read.fault.has_value());

  setup.ephemeris = EphemerisKind::Precise;
  fs::remove("TITHI.PUR");  // the precise method needs none
  RunPlan precise = Prepared(setup);
  EXPECT_EQ(precise.PlannedSource(), IntercalarySource::Computed);
  const RunPlan::Months computed = precise.ReadMonths();
  EXPECT_EQ(computed.source, IntercalarySource::Computed);
  EXPECT_EQ(computed.path, ComputedTableName);
  EXPECT_EQ(computed.table, PreciseIntercalaryTable());
  EXPECT_EQ(precise.ReadMonths().table, computed.table);  // kept for the run
}

TEST_F(RunPlanTest, ATableSearchedForAndMissingIsZeroRecordsButANamedOneIsAFault) {
  // Removed before Prepare, which still has to succeed: a missing table shows only when the months
  // are read.
  fs::remove("TITHI.PUR");
  RunPlan searched = Prepared(RunSetup{});
  const RunPlan::Months missing = searched.ReadMonths();
  EXPECT_EQ(missing.source, IntercalarySource::MissingTableFile);
  EXPECT_FALSE(missing.fault.has_value());
  EXPECT_EQ(missing.table, IntercalaryTable{});
  RunRequest request;
  // With zero months the run still creates its report, so the file and the warning can be checked
  // without any month in it.
  request.inputs.MonthCount = 0;
  request.inputs.OutputFileName = "A.TXT";
  const RunOutcome outcome = searched.Run(request, missing);
  EXPECT_TRUE(fs::exists("A.TXT"));
  EXPECT_FALSE(outcome.fault.has_value());
  // An ASSERT, because the next check indexes the first warning.
  ASSERT_EQ(outcome.warnings.size(), 1u);
  EXPECT_EQ(RunWarningText(outcome.warnings[0]),
            "TITHI.PUR: File not found; month names will be wrong");

  RunSetup named;
  named.tableFile = "TYPO.PUR";
  RunPlan typo = Prepared(named);
  // A new output name, since A.TXT already exists from the run above and could not show that this
  // run wrote nothing.
  request.inputs.OutputFileName = "B.TXT";
  // No months are passed here, unlike the run above, so the fault of the named table has to come
  // out of Run itself.
  const RunOutcome refused = typo.Run(request);
  ASSERT_TRUE(refused.fault.has_value());
  EXPECT_EQ(refused.fault->kind, RunFaultKind::TableFile);
  EXPECT_EQ(RunFaultText(*refused.fault), "TYPO.PUR: File not found");
  EXPECT_FALSE(fs::exists("B.TXT"));  // nothing computed, nothing written
}

TEST_F(RunPlanTest, FaultsAreWordedOnceForBothModes) {
  fs::remove("TITHI.NAM");
  DataSearch search;
  search.nameFolders = {".", "/home/u/.local/share/tithi", "/usr/share/tithi"};
  // The home folder is shortened in the message: /home/u/.local/share/tithi is shown as
  // ~/.local/share/tithi, while /usr/share/tithi, outside it, stays whole.
  search.home = "/home/u";
  const std::variant<RunPlan, RunFault> plan = RunPlan::Prepare(EnglishEdition, RunSetup{}, search);
  // Points into `plan`, which must therefore outlive it.
  const RunFault* names = std::get_if<RunFault>(&plan);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->kind, RunFaultKind::NameFile);
  EXPECT_EQ(RunFaultText(*names),
            "TITHI.NAM: File not found (looked in: ., ~/.local/share/tithi, /usr/share/tithi)");

  // The kind of a calculation fault follows from its Fault value: NotConverged keeps a kind of its
  // own, while TimelineOutOfOrder becomes FastRules. OfCalculation holds for these two rows and
  // not for the report, table and zone faults. In the table row, 7 and 0 become "record 7 (0)".
  const struct {
    RunFault fault;
    RunFaultKind kind;
    bool ofCalculation;
    const char* text;
  } cases[] = {
      {RunFault::Report(Fault::PathNotFound, "sub/CAL.TXT"), RunFaultKind::Report, false,
       "sub/CAL.TXT: Path not found"},
      {RunFault::Calculation(Fault::NotConverged), RunFaultKind::NotConverged, true,
       "Calculation did not converge"},
      {RunFault::Calculation(Fault::TimelineOutOfOrder), RunFaultKind::FastRules, true,
       FaultText(Fault::TimelineOutOfOrder).data()},
      {RunFault::TableRecord(Fault::RecordNotFinite, "T.PUR", 7, 0), RunFaultKind::TableFile,
       false, "T.PUR: record 7 (0): not a finite number"},
      {RunFault::Zone(Fault::UnknownTimeZone, "Mars/Olympus"), RunFaultKind::Zone, false,
       "Unknown time zone: Mars/Olympus"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.fault.kind, c.kind) << c.text;
    EXPECT_EQ(c.fault.OfCalculation(), c.ofCalculation) << c.text;
    EXPECT_EQ(RunFaultText(c.fault), c.text);
  }

  // The warning is given no year: the 2102 in its text has to come from the table it carries.
  const RunWarning ends{RunWarningKind::TableEnds, "TITHI.PUR", testing::BuiltTable()};
  EXPECT_EQ(RunWarningText(ends), "TITHI.PUR ends in 2102: no intercalary months checked after it");
}

// A plan is made only ready to run: its zone looked up before its names are read, and no
// plan without both.
static_assert(!std::is_constructible_v<RunPlan, const Edition&, RunSetup, DataSearch,
                                       EphemerisMethod*>);
TEST_F(RunPlanTest, APlanIsPreparedZoneFirstThenNames) {
  // With the name file moved away and an unknown zone, both steps would fail, so the kind of the
  // fault tells which one ran first.
  fs::rename("TITHI.NAM", "KEPT.NAM");
  RunSetup setup;
  setup.zoneName = "Mars/Olympus";
  const std::variant<RunPlan, RunFault> both = RunPlan::Prepare(EnglishEdition, setup, {});
  ASSERT_TRUE(std::holds_alternative<RunFault>(both));
  EXPECT_EQ(std::get<RunFault>(both).kind, RunFaultKind::Zone);

  // A known zone lets Prepare get past the first step, and the missing names become the fault.
  setup.zoneName = "Asia/Kolkata";
  const std::variant<RunPlan, RunFault> names = RunPlan::Prepare(EnglishEdition, setup, {});
  ASSERT_TRUE(std::holds_alternative<RunFault>(names));
  EXPECT_EQ(std::get<RunFault>(names).kind, RunFaultKind::NameFile);

  fs::rename("KEPT.NAM", "TITHI.NAM");
  RunPlan ready = Prepared(setup);
  ASSERT_NE(ready.Zone(), nullptr);
  EXPECT_EQ(ready.Zone()->Name(), "Asia/Kolkata");
  EXPECT_FALSE(ready.Names().TithiNames[1].empty());
}

}  // namespace
}  // namespace tithi
