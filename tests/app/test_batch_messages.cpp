// The batch mode's messages as a user meets them: one wording for every slip in a zone
// name, with the closest names; a folder standing at the report's name; the day header's
// hours with their zero before the point while the classical zone line keeps its own; and
// --months, rounded for the report and whole for the day calendar.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;
using testing::RunResult;
using testing::WorkFolder;

const std::string English = std::string(TITHI_BINARY_DIR) + "/tithi";
const std::vector<std::string> DayRun = {
    "--days", "--place", "27.58,77.70", "--date", "01.12.2024", "--months", "1"};

TEST(BatchMessages, EverySlipInAZoneNameIsSaidOnceWithTheClosestNames) {
  for (const std::string slip :
       {" Europe/London", "./Europe/London", "Europe/london", "Europe/London ", "Europe/Lodnon"}) {
    for (const bool days : {false, true}) {
      SCOPED_TRACE("\"" + slip + "\"" + (days ? " --days" : ""));
      WorkFolder folder;
      std::vector<std::string> arguments = days ? DayRun : std::vector<std::string>{};
      arguments.insert(arguments.end(), {"--tz", slip, "--output", "cal"});
      const RunResult run = folder.Run(English, arguments);
      EXPECT_EQ(run.status, 2);
      EXPECT_TRUE(run.err.starts_with("tithi: --tz: no zone \"" + slip +
                                      "\" in the system's time-zone database (closest: "
                                      "Europe/London"))
          << run.err;
      EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{});
    }
  }
}

TEST(BatchMessages, AFolderAtTheReportsNameIsNamedAndSaidToBeAFolder) {
  const struct {
    std::vector<std::string> arguments;
    const char* folder;  // made where the report would go
  } cases[] = {
      {{"--output", "d"}, "D.TXT"},
      {{"--format", "csv", "--output", "d"}, "D.csv"},
      {DayRun, "DAYS.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    WorkFolder folder;
    fs::create_directory(folder.path() / c.folder);
    const RunResult run = folder.Run(English, c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tithi: " + std::string(c.folder) +
                           ": is a folder, not a file; the report cannot take its place\n");
    EXPECT_TRUE(fs::is_empty(folder.path() / c.folder));
  }
}

TEST(BatchMessages, TheDayHeaderWritesTheHoursWithAZeroBeforeThePoint) {
  const struct {
    const char* tz;
    const char* header;  // the day calendar's
    const char* line;    // the classical report's zone line, as it has always been
  } cases[] = {
      {"-0.01", "; time zone -0.01 h (", "Time Zone = -.01 "},
      {"0.5", "; time zone 0.5 h (", "Time Zone =  .5 "},
      {"-5.5", "; time zone -5.5 h (", "Time Zone = -5.5 "},
      {"0", "; time zone 0 h (", "Time Zone =  0 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz);
    WorkFolder folder;
    std::vector<std::string> days = DayRun;
    // Hours far from the place's mean solar time are kept for the header's sake.
    days.insert(days.end(), {"--tz", c.tz, "--zone-mismatch", "--output", "-"});
    const RunResult day = folder.Run(English, days);
    EXPECT_EQ(day.status, 0) << day.err;
    EXPECT_NE(day.out.find(c.header), std::string::npos) << day.out.substr(0, 200);
    const RunResult report = folder.Run(English, {"--tz", c.tz, "--output", "-"});
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_NE(report.out.find(c.line), std::string::npos) << report.out.substr(0, 200);
  }
}

TEST(BatchMessages, MonthsRoundHalvesToEvenForTheReportAndAreWholeForTheDays) {
  WorkFolder folder;
  // The report's months, as the help and the manual say: 2.5 is 2 months, 3.5 is 4.
  const auto report = [&](const char* months) {
    const RunResult run =
        folder.Run(English, {"--date", "01.03.1997", "--months", months, "--output", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  EXPECT_EQ(report("2.5"), report("2"));
  EXPECT_EQ(report("3.5"), report("4"));
  EXPECT_NE(report("3.5"), report("3"));
  // The day calendar takes whole numbers only, written as decimals too.
  for (const char* months : {"1.5", "0.5", "2.25"}) {
    SCOPED_TRACE(months);
    std::vector<std::string> arguments = DayRun;
    arguments.insert(arguments.end(), {"--months", months, "--output", "days"});
    const RunResult run = folder.Run(English, arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--months: \"" + std::string(months) + "\" is not a whole number"),
              std::string::npos)
        << run.err;
  }
  std::vector<std::string> whole = DayRun;
  whole.insert(whole.end(), {"--months", "1.0", "--output", "days"});
  EXPECT_EQ(folder.Run(English, whole).status, 0);
  EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{"DAYS.TXT"});
}

}  // namespace
}  // namespace tithi
