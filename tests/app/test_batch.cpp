// The batch mode of both built programs, run as a script would run them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/calculation_inputs.h"
#include "calendar/precise_intercalary.h"
#include "data/tables.h"
#include "events/calculation.h"
#include "events/ephemeris_method.h"
#include "files/name_file.h"
#include "report/text_report.h"
#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::RunResult;
using testing::WorkFolder;

// Both paths lie in the build folder, so the two programs must be built before these tests run.
const std::string English = std::string(TITHI_BINARY_DIR) + "/tithi";
const std::string Russian = std::string(TITHI_BINARY_DIR) + "/tithi-ru";

TEST(Batch, RefusesBadInputWithTheFormsMessages) {
  // Each message is compared with the whole of standard error, so an extra line fails the case.
  // The one with two bad options expects both faults from a single run, the date's first.
  const struct {
    std::vector<std::string> arguments;
    std::string message;  // the line on standard error
  } cases[] = {
      {{"--date", "32.01.1997"}, "tithi: --date: Date Error\n"},
      {{"--date", "01.13.1997"}, "tithi: --date: Date Error\n"},
      {{"--date", "5-3-1990"}, "tithi: --date: Date Error\n"},
      {{"--date", ""}, "tithi: --date: Date Error\n"},
      {{"--date", "31.12.1799"},
       "tithi: --date: Error. Date must be in the interval from 1800 to 2099 year\n"},
      {{"--date", "1.1.2100"},
       "tithi: --date: Error. Date must be in the interval from 1800 to 2099 year\n"},
      {{"--tz", "13"}, "tithi: --tz: Error. Must not be more than +/- 12 hours\n"},
      {{"--tz", "-12.5"}, "tithi: --tz: Error. Must not be more than +/- 12 hours\n"},
      {{"--months", "-1"}, "tithi: --months: Error. Must be a positive value\n"},
      {{"--months", "100"}, "tithi: --months: Error. Must not be more than 99 months\n"},
      {{"--months", "99.5"}, "tithi: --months: Error. Must not be more than 99 months\n"},
      {{"--output", "        "}, "tithi: --output: Error. Enter a file name\n"},
      {{"--output", "sub/"}, "tithi: --output: Error. Enter a file name\n"},
      // An empty stem would write a hidden ".TXT".
      {{"--output", "."}, "tithi: --output: Error. Enter a file name\n"},
      {{"--output", ".."}, "tithi: --output: Error. Enter a file name\n"},
      {{"--output", ".cal"}, "tithi: --output: Error. Enter a file name\n"},
      {{"--output", "sub/.cal"}, "tithi: --output: Error. Enter a file name\n"},
      // Text after the year is refused like any other malformed date.
      {{"--date", "01.03.1997x"}, "tithi: --date: Date Error\n"},
      {{"--date", "01.03.1997.5"}, "tithi: --date: Date Error\n"},
      {{"--date", "0.1.1990", "--months", "-2"},
       "tithi: --date: Date Error\ntithi: --months: Error. Must be a positive value\n"},
      {{"--ephemeris", "de431"},
       "tithi: --ephemeris: unknown method \"de431\"; the methods are \"classical\" and "
       "\"precise\"\n"},
      {{"--ephemeris", "Precise"},
       "tithi: --ephemeris: unknown method \"Precise\"; the methods are \"classical\" and "
       "\"precise\"\n"},
      {{"--ephemeris", ""},
       "tithi: --ephemeris: unknown method \"\"; the methods are \"classical\" and "
       "\"precise\"\n"},
  };
  for (const auto& c : cases) {
    // The trace reads the second argument, so each case needs at least two; an option written as
    // one word with "=" does not fit this table.
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
    WorkFolder folder;
    const RunResult result = folder.Run(English, c.arguments);
    // Status 2 means that the arguments were refused. Faults met while reading or writing files
    // give 1, as ReportsFileFaultsWithStatusOne checks.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(folder.ReportFiles().empty());  // nothing written
  }
}

TEST(Batch, RefusesArgumentsItCannotUnderstand) {
  // Only the status and the pointer to --help are checked for these; the exact words of the usage
  // errors are checked in WordsUsageErrorsAsBefore.
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"}, {"--date"},
      {"cal"},          {"--months", "1", "extra"},
      {"-x"},           {"--months", "1", "--", "--tz"},  // after "--" nothing is an option
      {"--help=x"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments.front());
    WorkFolder folder;
    const RunResult result = folder.Run(English, arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
    EXPECT_TRUE(folder.ReportFiles().empty());
  }
}

// The usage errors word the first argument that cannot be understood, CLI11 reading them.
TEST(Batch, WordsUsageErrorsAsBefore) {
  // The order in the arguments decides which error is worded: "cal" comes before a --date that
  // lacks its value, so only "cal" is named. In the third case -5.5 must be taken as the value of
  // --tz and not as an unknown option.
  const struct {
    std::vector<std::string> arguments;
    std::string first;  // the first line on standard error
  } cases[] = {
      {{"--frobnicate=3"}, "tithi: unknown option \"--frobnicate\"\n"},
      {{"cal", "--date"}, "tithi: unexpected argument \"cal\"\n"},
      {{"--tz", "-5.5", "--months"}, "tithi: option \"--months\" needs a value\n"},
      {{"--months", "1", "--", "--tz"}, "tithi: unexpected argument \"--tz\"\n"},
      {{"-x"}, "tithi: unexpected argument \"-x\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    WorkFolder folder;
    const RunResult result = folder.Run(English, c.arguments);
    EXPECT_EQ(result.status, 2);
    // The hint follows as the second and last line, so the comparison also shows that later errors
    // are not listed.
    EXPECT_EQ(result.err, c.first + "Try \"tithi --help\".\n");
  }
  // "--" ends the options: what comes before it is read as usual.
  WorkFolder folder;
  // Zero months still creates a report file, which shows that the options before "--" took effect
  // without a calendar to compute.
  const RunResult ended = folder.Run(English, {"--months", "0", "--output", "cal", "--"});
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{"CAL.TXT"});
}

TEST(Batch, AppliesTheFormsFileNameRule) {
  // The name is trimmed, cut at the first dot of its last part, put in capitals and given .TXT:
  // "cal.txt.old" becomes CAL.TXT. Blanks inside the name stay, as in "longer name".
  const struct {
    std::vector<std::string> output;  // the --output option, if any
    std::string file;                 // the report file it creates
  } cases[] = {
      {{}, "T.TXT"},
      {{"--output", "cal"}, "CAL.TXT"},
      {{"--output", "  cal  "}, "CAL.TXT"},
      {{"--output", "a.b"}, "A.TXT"},
      {{"--output", "cal.txt.old"}, "CAL.TXT"},
      {{"--output", " sub.d/cal"}, "sub.d/CAL.TXT"},  // trimmed as the form trims
      {{"--output", "longer name"}, "LONGER NAME.TXT"},
      {{"--output=eq"}, "EQ.TXT"},
      {{"--output", "sub.d/cal"}, "sub.d/CAL.TXT"},  // the folder is kept as given
      {{"--output", "./sub.d/x.y"}, "sub.d/X.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WorkFolder folder;
    // The dot in the folder's name is deliberate: cutting at the first dot of the whole path would
    // turn sub.d/cal into SUB.TXT.
    fs::create_directory(folder.path() / "sub.d");
    std::vector<std::string> arguments = {"--months", "0"};
    arguments.insert(arguments.end(), c.output.begin(), c.output.end());
    const RunResult result = folder.Run(English, arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{c.file});
  }
}

TEST(Batch, ZeroMonthsEmptiesTheReport) {
  WorkFolder folder;
  // All three values round to zero: .5 is a half and goes to the even number, and -0.4 is not
  // refused as negative although -1 is.
  const struct { const char* months; } cases[] = {{"0"}, {".5"}, {"-0.4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.months);
    // The file is filled again before each run, so a size of 0 proves that this run emptied it and
    // not the one before.
    std::ofstream(folder.path() / "CAL.TXT") << "an earlier report";
    const RunResult result = folder.Run(English, {"--months", c.months, "--output", "cal"});
    EXPECT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(fs::exists(folder.path() / "CAL.TXT"));
    EXPECT_EQ(fs::file_size(folder.path() / "CAL.TXT"), 0u);
  }
}

TEST(Batch, ReportsFileFaultsWithStatusOne) {
  WorkFolder folder;
  // Two names are fewer than a names file must hold, so reading it runs into the end of the file.
  // The other cases leave this file unused.
  std::ofstream(folder.path() / "SHORT.NAM") << "one\r\ntwo\r\n";
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--output", "missing/cal"}, "tithi: missing/CAL.TXT: Path not found\n"},
      {{"--names", "NONE.NAM"}, "tithi: NONE.NAM: File not found\n"},
      {{"--names", "SHORT.NAM"}, "tithi: SHORT.NAM: Input past end of file\n"},
      // A table the user named must be read: a typo is no missing table to warn of.
      {{"--table", "NONE.PUR"}, "tithi: NONE.PUR: File not found\n"},
      {{"--table=NONE.PUR", "--ephemeris", "classical"}, "tithi: NONE.PUR: File not found\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const RunResult result = folder.Run(English, c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.message);
    // The folder is shared by all the cases, and SHORT.NAM is the one file the listing may show. A
    // report left by any case would appear beside it and fail the comparison.
    EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{"SHORT.NAM"});
  }
}

// The interactive start's faults name the program as the batch mode's do.
TEST(Interactive, StartUpFaultsNameTheProgram) {
  WorkFolder folder;
  // No arguments at all means the interactive start, which stops at once because there is no
  // terminal.
  const RunResult noTerminal = folder.Run(English, {});  // standard input is /dev/null
  EXPECT_EQ(noTerminal.status, 1);
  EXPECT_EQ(noTerminal.err, "tithi: Not a terminal\n");
  // Choosing only the method still leads to the interactive start. Just the program's name is
  // checked here, not the words of the fault.
  const RunResult russian = folder.Run(Russian, {"--ephemeris", "precise"});
  EXPECT_EQ(russian.status, 1);
  EXPECT_EQ(russian.err.rfind("tithi-ru: ", 0), 0u) << russian.err;
  fs::remove(folder.path() / "TITHI.NAM");
  // The program is started through `env` with data folders that do not exist, so that a names file
  // installed on the machine cannot be found in place of the one just removed.
  const RunResult noNames =
      folder.Run("env", {"XDG_DATA_HOME=/nonexistent", "XDG_DATA_DIRS=/nonexistent", English});
  EXPECT_EQ(noNames.status, 1);
  // `rfind` with position 0 tests for a beginning. The rest of the list of folders depends on the
  // environment and is left open.
  EXPECT_EQ(noNames.err.rfind("tithi: TITHI.NAM: File not found (looked in: ., ", 0), 0u)
      << noNames.err;
}

TEST(Batch, ReadsDataFilesNamedOnTheCommandLine) {
  WorkFolder folder;
  const RunResult plain = folder.Run(English, {"--date", "1.3.1997", "--output", "a"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  fs::create_directory(folder.path() / "data");
  // Both files get a new folder and a new name, so the default search cannot find them. Equal
  // reports then show that the named files were the ones read.
  fs::rename(folder.path() / "TITHI.NAM", folder.path() / "data" / "NAMES.TXT");
  fs::rename(folder.path() / "TITHI.PUR", folder.path() / "data" / "TABLE.BIN");
  const RunResult moved = folder.Run(English, {"--date", "1.3.1997", "--output", "b", "--names",
                                               "data/NAMES.TXT", "--table", "data/TABLE.BIN"});
  ASSERT_EQ(moved.status, 0) << moved.err;
  EXPECT_EQ(moved.err, "");
  EXPECT_EQ(FileBytes(folder.path() / "B.TXT"), FileBytes(folder.path() / "A.TXT"));
  // Without the table the calculation still runs (every record reads as 0.0), with a warning.
  const RunResult noTable =
      folder.Run(English, {"--names", "data/NAMES.TXT", "--months", "0", "--output", "c"});
  // A default table that is missing gives a warning and status 0; a table named with --table that
  // cannot be found is a fault with status 1.
  EXPECT_EQ(noTable.status, 0);
  // The same words as the form's status line (tests/app/test_main_cycle.cpp).
  EXPECT_EQ(noTable.err, "tithi: warning: TITHI.PUR: File not found; month names will be wrong\n");
}

TEST(Batch, SplitsTheDateTextLikeTheForm) {
  WorkFolder folder;
  const std::vector<std::string> dates = {"01.03.1997", "1/3/1997", "1 3 1997", "1,3,1997 "};
  std::vector<std::string> reports;
  for (const std::string& date : dates) {
    const RunResult result =
        folder.Run(English, {"--date", date, "--tz", "-5.5", "--months", "1", "--output", "cal"});
    ASSERT_EQ(result.status, 0) << date << ": " << result.err;
    // Each run writes the same CAL.TXT, so its bytes are taken before the next run overwrites
    // them.
    reports.push_back(FileBytes(folder.path() / "CAL.TXT"));
  }
  // Without this check four empty reports would agree with each other and the comparison below
  // would prove nothing.
  EXPECT_FALSE(reports.front().empty());
  for (std::size_t i = 1; i < reports.size(); ++i)
    EXPECT_EQ(reports[i], reports.front()) << dates[i];
  // A different start month gives a different report.
  ASSERT_EQ(folder.Run(English, {"--date", "1.4.1997", "--tz", "-5.5", "--output", "cal"}).status,
            0);
  EXPECT_NE(FileBytes(folder.path() / "CAL.TXT"), reports.front());
}

// The reports of both editions with `method`, compared byte by byte.
void EditionsDifferOnlyInTheWeekdaysWith(const char* method) {
  WorkFolder folder;
  const std::vector<std::string> arguments = {"--date",   "01.03.1997", "--tz",        "-5.5",
                                              "--months", "2",          "--ephemeris", method};
  auto withOutput = [&](const char* name) {
    std::vector<std::string> a = arguments;
    a.insert(a.end(), {"--output", name});
    return a;
  };
  ASSERT_EQ(folder.Run(English, withOutput("en")).status, 0);
  ASSERT_EQ(folder.Run(Russian, withOutput("ru")).status, 0);
  const std::string en = FileBytes(folder.path() / "EN.TXT");
  const std::string ru = FileBytes(folder.path() / "RU.TXT");
  // Equal sizes come first, because the loop below uses one offset for both texts.
  ASSERT_EQ(en.size(), ru.size());
  ASSERT_FALSE(en.empty());
  // In an event row the weekday is at bytes 12 and 13 of its line, after the left border
  // and "dd.mm.yyyy "; lines end in CR LF (the empty lines between blocks are CR LF alone).
  int weekdayRows = 0;
  // The loop has no step of its own: `line` moves past each CR LF at the end of the body. A last
  // line without CR LF fails the assertion instead of looping on.
  for (std::size_t line = 0; line < en.size();) {
    const std::size_t end = en.find("\r\n", line);
    ASSERT_NE(end, std::string::npos);
    ASSERT_EQ(ru.compare(end, 2, "\r\n"), 0) << "the line at " << line;
    bool rowDiffers = false;
    for (std::size_t i = 0; line + i < end; ++i) {
      if (en[line + i] == ru[line + i]) continue;
      // Byte 0 is the border, bytes 1 to 11 are the date and its blank, so the weekday's two
      // letters stand at 12 and 13.
      ASSERT_TRUE(i == 12 || i == 13) << "byte " << i << " of the line at " << line;
      rowDiffers = true;
    }
    if (rowDiffers) {
      ++weekdayRows;
      bool matched = false;
      // The four bytes must belong to one and the same day in both tables. A Russian Monday
      // against an English Tuesday would differ in the allowed places and still fail here.
      for (int day = 0; day < 7; ++day) {
        const auto& e = WeekdayNamesEnglish[day];
        const auto& r = WeekdayNamesRussian[day];
        matched = matched || (en[line + 12] == e[0] && en[line + 13] == e[1] &&
                              ru[line + 12] == r[0] && ru[line + 13] == r[1]);
      }
      EXPECT_TRUE(matched) << "the line at " << line;
    }
    line = end + 2;
  }
  // The count also guards against reports that are identical or nearly empty, for which the loop
  // would find nothing to object to.
  EXPECT_GT(weekdayRows, 60);  // two months hold more than 60 event rows
}

TEST(Batch, EditionsDifferOnlyInTheWeekdays) {
  for (const char* method : {"classical", "precise"}) {
    SCOPED_TRACE(method);
    EditionsDifferOnlyInTheWeekdaysWith(method);
  }
}

// --ephemeris classical is the default, byte for byte; the precise method reads no TITHI.PUR
// and says nothing of it, and its report is the engine's precise calendar.
TEST(Batch, ChoosesTheEphemerisMethod) {
  WorkFolder folder;
  const std::vector<std::string> inputs = {"--date", "01.03.1997", "--tz", "-5.5", "--months", "3"};
  // Runs the program with the common inputs and returns the bytes of its report. EXPECT is used
  // because ASSERT cannot leave a lambda that returns a value.
  auto run = [&](std::vector<std::string> extra, const char* output) {
    std::vector<std::string> a = inputs;
    a.insert(a.end(), extra.begin(), extra.end());
    a.insert(a.end(), {"--output", output});
    const RunResult result = folder.Run(English, a);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return FileBytes(folder.path() / (std::string(output) + ".TXT"));
  };
  const std::string plain = run({}, "A");
  EXPECT_EQ(run({"--ephemeris", "classical"}, "B"), plain);
  EXPECT_EQ(run({"--ephemeris=classical"}, "C"), plain);
  // The table is removed only after the classical runs, which need it. From here on `run` would
  // fail on any warning about it, since it expects an empty standard error.
  fs::remove(folder.path() / "TITHI.PUR");
  const std::string precise = run({"--ephemeris", "precise"}, "D");
  EXPECT_EQ(run({"--ephemeris=precise"}, "E"), precise);
  EXPECT_NE(precise, plain);

  // The same calendar is now computed inside the test, with the names file the program used, to be
  // compared with the program's report.
  NameTables names;
  ASSERT_EQ(LoadNameFile((folder.path() / "TITHI.NAM").string(), names), std::nullopt);
  PreciseEphemerisMethod method;
  // `value()` throws when there is no table, which fails the test here and not later with a
  // puzzling difference.
  const IntercalaryTable computed = PreciseIntercalaryTable().value();
  CalculationEnvironment env{names, WeekdayNamesEnglish, computed};
  // The environment holds only a pointer to `method`, which must live until ComputeCalendar has
  // returned.
  env.ephemeris = &method;
  // These fields repeat `inputs` above: 1 March 1997, -5.5 hours and 3 months. A change in one
  // place has to be made in the other.
  CalculationInputs in;
  in.StartDay = 1;
  in.StartMonth = 3;
  in.StartYear = 1997;
  in.TimeZone = -5.5;
  in.MonthCount = 3;
  EXPECT_EQ(precise, RenderTextReport(ComputeCalendar(CalendarRequestOf(in), env).calendar));
}

TEST(Batch, AnswersHelpAndVersion) {
  WorkFolder folder;
  // The version comes from the build, so a new release needs no edit here.
  const std::string version = TITHI_TEST_VERSION;
  const struct {
    // A reference to one of the two paths at the top of the tests, which outlive this table.
    const std::string& program;
    const char* argument;
    std::string expected;  // text standard output contains
  } cases[] = {
      {English, "--help", "--date"},
      {English, "-h", "--date"},
      {English, "--help", "  --ephemeris METHOD\n"},
      {English, "--help", "separated by any characters but\n"},
      {Russian, "--help", "classical (the default) or precise"},
      {English, "--version", "tithi " + version + "\n"},
      {English, "-V", "tithi " + version + "\n"},
      {Russian, "--help", "--months"},
      // The default files of both kinds of run, the rounding of --months, the places run.
      {English, "--help", "(default T.TXT, and DAYS.TXT for --days"},
      {English, "--help", "a half to the even one (2.5 gives 2"},
      {English, "--help", "  --places-run FILE\n"},
      {Russian, "--version", "tithi-ru " + version + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const RunResult result = folder.Run(c.program, {c.argument});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find(c.expected), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
    // Help and version end the run before any calendar is written, even under the default name.
    EXPECT_TRUE(folder.ReportFiles().empty());
  }
}

}  // namespace
}  // namespace tithi
