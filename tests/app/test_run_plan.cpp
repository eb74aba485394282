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
  ~RunPlanTest() override { fs::current_path(previous_); }

  const fs::path previous_ = fs::current_path();
  TempFolder folder_{"tithi_plan_"};
};

TEST_F(RunPlanTest, TheMethodDecidesWhereTheIntercalaryMonthsComeFrom) {
  RunSetup setup;
  RunPlan classical(EnglishEdition, setup, DataSearch{});
  EXPECT_EQ(classical.PlannedSource(), IntercalarySource::TableFile);
  const RunPlan::Months read = classical.ReadMonths();
  EXPECT_EQ(read.source, IntercalarySource::TableFile);
  EXPECT_EQ(read.path, "TITHI.PUR");
  EXPECT_FALSE(read.fault.has_value());

  setup.ephemeris = EphemerisKind::Precise;
  fs::remove("TITHI.PUR");  // the precise method needs none
  RunPlan precise(EnglishEdition, setup, DataSearch{});
  EXPECT_EQ(precise.PlannedSource(), IntercalarySource::Computed);
  const RunPlan::Months computed = precise.ReadMonths();
  EXPECT_EQ(computed.source, IntercalarySource::Computed);
  EXPECT_EQ(computed.path, ComputedTableName);
  EXPECT_EQ(computed.table, PreciseIntercalaryTable());
  EXPECT_EQ(precise.ReadMonths().table, computed.table);  // kept for the run
}

TEST_F(RunPlanTest, ATableSearchedForAndMissingIsZeroRecordsButANamedOneIsAFault) {
  fs::remove("TITHI.PUR");
  RunPlan searched(EnglishEdition, RunSetup{}, DataSearch{});
  ASSERT_EQ(searched.LoadNames(), std::nullopt);
  const RunPlan::Months missing = searched.ReadMonths();
  EXPECT_EQ(missing.source, IntercalarySource::MissingTableFile);
  EXPECT_FALSE(missing.fault.has_value());
  EXPECT_EQ(missing.table, IntercalaryTable{});
  RunRequest request;
  request.inputs.MonthCount = 0;
  request.inputs.OutputFileName = "A.TXT";
  const RunOutcome outcome = searched.Run(request, missing);
  EXPECT_TRUE(fs::exists("A.TXT"));
  EXPECT_FALSE(outcome.fault.has_value());
  ASSERT_EQ(outcome.warnings.size(), 1u);
  EXPECT_EQ(RunWarningText(outcome.warnings[0]),
            "TITHI.PUR: File not found; month names will be wrong");

  RunSetup named;
  named.tableFile = "TYPO.PUR";
  RunPlan typo(EnglishEdition, named, DataSearch{});
  ASSERT_EQ(typo.LoadNames(), std::nullopt);
  request.inputs.OutputFileName = "B.TXT";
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
  search.home = "/home/u";
  RunPlan plan(EnglishEdition, RunSetup{}, search);
  const std::optional<RunFault> names = plan.LoadNames();
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(names->kind, RunFaultKind::NameFile);
  EXPECT_EQ(RunFaultText(*names),
            "TITHI.NAM: File not found (looked in: ., ~/.local/share/tithi, /usr/share/tithi)");

  const struct {
    RunFault fault;
    const char* text;
  } cases[] = {
      {{RunFaultKind::Report, Fault::PathNotFound, "sub/CAL.TXT", {}, "", 0, 0, ""},
       "sub/CAL.TXT: Path not found"},
      {{RunFaultKind::NotConverged, Fault::NotConverged, "", {}, "", 0, 0, ""},
       "Calculation did not converge"},
      {{RunFaultKind::TableFile, Fault::RecordNotFinite, "T.PUR", {}, "", 7, 0, ""},
       "T.PUR: record 7 (0): not a finite number"},
      {{RunFaultKind::Zone, Fault::UnknownTimeZone, "Mars/Olympus", {}, "", 0, 0, ""},
       "Unknown time zone: Mars/Olympus"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunFaultText(c.fault), c.text);

  const RunWarning ends{RunWarningKind::TableEnds, "TITHI.PUR", testing::BuiltTable()};
  EXPECT_EQ(RunWarningText(ends), "TITHI.PUR ends in 2102: no intercalary months checked after it");
}

}  // namespace
}  // namespace tithi
