// The batch mode with values and data files it must refuse: nothing is computed from a
// value read only in part, from a table that cannot be trusted, or from a file that is not
// a regular file, and no report is created or changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::Quoted;
using testing::RunResult;
using testing::TableBytes;
using testing::WorkFolder;

// Start changes folder before execv, so a relative build directory here would be looked up inside
// the work folder.
const std::string English = std::string(TITHI_BINARY_DIR) + "/tithi";

// Runs the English program in `folder` under a 20-second limit (a blocked read ends as
// status 124 instead of hanging the test).
RunResult RunLimited(const WorkFolder& folder, const std::vector<std::string>& arguments) {
  // The timeout command takes its limit in seconds first, then the program, so both must stand
  // before the caller's arguments.
  std::vector<std::string> limited = {"20", English};
  limited.insert(limited.end(), arguments.begin(), arguments.end());
  return folder.Run("timeout", limited);
}

TEST(BatchValues, RefusesNumbersItCouldReadOnlyInPart) {
  // The message is compared with the whole of standard error, so an extra line fails the case. The
  // last case has two bad values and expects both complaints, in argument order, so checking must
  // not stop at the first.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--tz", "5,5"}, "tithi: --tz: \"5,5\" is not a number\n"},
      {{"--tz", ""}, "tithi: --tz: \"\" is not a number\n"},
      {{"--tz", "nan"}, "tithi: --tz: \"nan\" is not a number\n"},
      {{"--tz", "-inf"}, "tithi: --tz: \"-inf\" is not a number\n"},
      {{"--tz", "1e1"}, "tithi: --tz: \"1e1\" is not a number\n"},
      {{"--tz", "5.5h"}, "tithi: --tz: \"5.5h\" is not a number\n"},
      {{"--tz", " 5"}, "tithi: --tz: \" 5\" is not a number\n"},
      {{"--tz", "abc"},
       "tithi: --tz: no zone \"abc\" in the system's time-zone database (choices: a zone "
       "such as Asia/Kolkata, or hours -12..12, negative East)\n"},
      // A path is no zone, and no number either.
      {{"--tz", "/etc/passwd"},
       "tithi: --tz: no zone \"/etc/passwd\" in the system's time-zone database (choices: a "
       "zone such as Asia/Kolkata, or hours -12..12, negative East)\n"},
      {{"--months", "99abc"}, "tithi: --months: \"99abc\" is not a number\n"},
      {{"--months", "1e1"}, "tithi: --months: \"1e1\" is not a number\n"},
      {{"--months", "abc"}, "tithi: --months: \"abc\" is not a number\n"},
      {{"--months", ""}, "tithi: --months: \"\" is not a number\n"},
      {{"--months=0x10"}, "tithi: --months: \"0x10\" is not a number\n"},
      {{"--tz", "5,5", "--months", "2x"},
       "tithi: --tz: \"5,5\" is not a number\ntithi: --months: \"2x\" is not a number\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    WorkFolder folder;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the program starts. The name is the one that "--output cal" leads to, so a report
    // written by mistake would replace it.
    std::ofstream(folder.path() / "CAL.TXT") << "previous report";
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--output", "cal"});
    const RunResult result = folder.Run(English, arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{"CAL.TXT"});
    EXPECT_EQ(FileBytes(folder.path() / "CAL.TXT"), "previous report");
  }
}

TEST(BatchValues, PlainDecimalsAreTakenAsTheFormTakesThem) {
  WorkFolder folder;
  // Three spellings of one request, -5.5 hours and 2 months: trailing and leading zeros, a plus
  // sign, a bare final point, and values joined with "=" or given apart. 2.5 months becomes 2, the
  // even neighbour.
  const std::vector<std::vector<std::string>> same = {
      {"--tz", "-5.5", "--months", "2"},
      {"--tz", "-5.50", "--months", "2.5"},  // the form rounds halves to even
      {"--tz=-05.5", "--months=+2."},
  };
  std::vector<std::string> reports;
  for (const auto& arguments : same) {
    std::vector<std::string> all = arguments;
    all.insert(all.end(), {"--date", "1.3.1997", "--output", "r"});
    const RunResult result = folder.Run(English, all);
    // An ASSERT, because the indexing after the loop needs all three reports to be there.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Each run writes R.TXT again, so its bytes must be taken before the next run.
    reports.push_back(FileBytes(folder.path() / "R.TXT"));
  }
  // Without this check three empty reports would count as equal.
  EXPECT_FALSE(reports[0].empty());
  EXPECT_EQ(reports[1], reports[0]);
  EXPECT_EQ(reports[2], reports[0]);
}

TEST(BatchValues, AZoneTooSmallForADoubleIsZeroHours) {
  WorkFolder folder;
  // This is 10 to the power -401, far below the smallest positive double (about 4.9e-324), so
  // converting it gives zero although the text has a digit other than 0.
  const std::string tiny = "0." + std::string(400, '0') + "1";
  const RunResult zero = folder.Run(English, {"--tz", "0", "--date", "1.3.1997", "--output", "a"});
  ASSERT_EQ(zero.status, 0) << zero.err;
  // With the minus sign the conversion can give negative zero; comparing with the bytes of the run
  // for "0" catches a sign that slips into the report.
  for (const std::string& value : {tiny, "-" + tiny}) {
    const RunResult result =
        folder.Run(English, {"--tz", value, "--date", "1.3.1997", "--output", "b"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(FileBytes(folder.path() / "B.TXT"), FileBytes(folder.path() / "A.TXT"));
  }
}

TEST(BatchValues, DateOutsideTheCalendarIsComputedAsTheFormTakesItWithAWarning) {
  WorkFolder folder;
  // Days past the end of a month carry into the next: February 1997 has 28 days, so the 31st is
  // three days over and becomes 3 March. 1900 is not a leap year but 2000 is, so the last case
  // must give no warning.
  const struct {
    const char* given;
    const char* same;     // the date it is computed as
    const char* warning;  // on standard error, "" for none
  } cases[] = {
      {"31.02.1997", "03.03.1997",
       "tithi: warning: --date: 31.02.1997 is not a date of the calendar; taken as "
       "03.03.1997\n"},
      {"29.02.1900", "01.03.1900",
       "tithi: warning: --date: 29.02.1900 is not a date of the calendar; taken as "
       "01.03.1900\n"},
      {"31.04.2023", "01.05.2023",
       "tithi: warning: --date: 31.04.2023 is not a date of the calendar; taken as "
       "01.05.2023\n"},
      {"29.02.2000", "29.02.2000", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // The two runs use different output names so that both reports still exist when they are
    // compared.
    const RunResult given = folder.Run(English, {"--date", c.given, "--output", "given"});
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.err, c.warning);
    const RunResult same = folder.Run(English, {"--date", c.same, "--output", "same"});
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.err, "");
    EXPECT_EQ(FileBytes(folder.path() / "GIVEN.TXT"), FileBytes(folder.path() / "SAME.TXT"));
  }
}

TEST(BatchValues, HelpAndVersionReportAnOutputThatCannotBeWritten) {
  WorkFolder folder;
  const fs::path err = folder.path() / ".err";
  for (const char* argument : {"--help", "--version"}) {
    // Writes to /dev/full fail as if the disk were full, while ">&-" starts the program with
    // standard output closed. The redirects need a shell, hence std::system.
    for (const char* redirect : {">/dev/full", ">&-"}) {
      SCOPED_TRACE(std::string(argument) + " " + redirect);
      const std::string command =
          Quoted(English) + " " + argument + " " + redirect + " 2>" + Quoted(err.string());
      const int raw = std::system(command.c_str());
      // std::system returns a wait status, not an exit code; WEXITSTATUS means something only
      // after a normal exit.
      ASSERT_TRUE(WIFEXITED(raw));
      EXPECT_EQ(WEXITSTATUS(raw), 1);
      const std::string message = FileBytes(err);
      // rfind from position 0 tests for a prefix. The reason after it is left open, but the next
      // check demands that there is one.
      EXPECT_EQ(message.rfind("tithi: standard output: ", 0), 0u) << message;
      EXPECT_NE(message, "tithi: standard output: \n");
    }
  }
}

TEST(BatchDataFiles, RefusesATableThatCannotBeTrustedAndWritesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  WorkFolder probe;
  const std::string built = FileBytes(probe.path() / "TITHI.PUR");
  // The built table with record `r` (1-based) replaced by `v`.
  auto with = [&](int r, float v) {
    // A record takes 4 bytes, so record 30 replaces bytes 116 to 119. The change is made on a
    // copy, which leaves the built table intact for the other cases; r must lie within the table,
    // or replace throws.
    std::string bytes = built;
    bytes.replace(static_cast<std::size_t>(4 * (r - 1)), 4, TableBytes({v}));
    return bytes;
  };
  // The values -1e30 are finite, so that table is refused for running out, with the same message
  // as an empty one. Three bytes are less than a single record. The record numbers in the messages
  // count from 1.
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"twelve records of -1e30", TableBytes(std::vector<float>(12, -1e30f)),
       "tithi: TITHI.PUR: Input past end of file\n"},
      {"a NaN record", with(30, nan), "tithi: TITHI.PUR: record 30 (nan): not a finite number\n"},
      {"an infinite record", with(1, inf),
       "tithi: TITHI.PUR: record 1 (inf): not a finite number\n"},
      {"empty", "", "tithi: TITHI.PUR: Input past end of file\n"},
      {"3 bytes", "abc", "tithi: TITHI.PUR: Input past end of file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkFolder folder;
    std::ofstream(folder.path() / "TITHI.PUR", std::ios::binary) << c.bytes;
    const RunResult result =
        folder.Run(English, {"--table", "TITHI.PUR", "--date", "01.01.1800", "--months", "3"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.message);
    EXPECT_TRUE(folder.ReportFiles().empty());
  }
}

TEST(BatchDataFiles, RefusesDataFilesThatAreNotRegularFilesWithoutBlocking) {
  for (const char* name : {"TITHI.NAM", "TITHI.PUR"}) {
    // Opening a FIFO for reading waits for a writer, and /dev/zero never comes to an end, so
    // reading either could hang; hence the time limit on the run.
    for (const char* kind : {"FIFO", "link to /dev/zero", "folder"}) {
      SCOPED_TRACE(std::string(name) + " as a " + kind);
      WorkFolder folder;
      const fs::path path = folder.path() / name;
      // The folder already holds a file of this name, and mkfifo and create_symlink fail on a name
      // that exists.
      fs::remove(path);
      // Comparing with a std::string compares the text; two char pointers would be compared by
      // address.
      if (kind == std::string("FIFO")) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else if (kind == std::string("folder")) {
        fs::create_directory(path);
      } else {
        fs::create_symlink("/dev/zero", path);
      }
      // Named on the command line, so that no data folder of the system is searched.
      const RunResult result =
          RunLimited(folder, {"--names", "TITHI.NAM", "--table", "TITHI.PUR", "--months", "1"});
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "tithi: " + std::string(name) + ": not a regular file\n");
      EXPECT_TRUE(folder.ReportFiles().empty());
    }
  }
}

TEST(BatchDataFiles, WarnsWhenMonthsPassTheTablesLastIntercalaryMonth) {
  WorkFolder folder;
  // Forty months from December 2099 run into 2103, past the table's end in 2102; the twelve months
  // of the second run stay inside it.
  const RunResult past = folder.Run(English, {"--date", "01.12.2099", "--months", "40"});
  ASSERT_EQ(past.status, 0);
  EXPECT_EQ(past.err,
            "tithi: warning: TITHI.PUR ends in 2102: no intercalary months checked after it\n");
  // Neither run names an output, so both write T.TXT, and this report must be read before the
  // second run replaces it.
  const std::string report = FileBytes(folder.path() / "T.TXT");
  EXPECT_FALSE(report.empty());
  const RunResult within = folder.Run(English, {"--date", "01.12.2099", "--months", "12"});
  ASSERT_EQ(within.status, 0);
  EXPECT_EQ(within.err, "");
  // The report is computed as before: its first months are those of the shorter run.
  const std::string shorter = FileBytes(folder.path() / "T.TXT");
  // The longer report must begin with the shorter one byte for byte, so nothing in the report may
  // depend on the number of months asked for.
  EXPECT_EQ(report.substr(0, shorter.size()), shorter);
  // The precise method computes its own table, which ends in the same year.
  const RunResult precise =
      folder.Run(English, {"--date", "01.12.2099", "--months", "40", "--ephemeris", "precise"});
  ASSERT_EQ(precise.status, 0);
  EXPECT_EQ(precise.err,
            "tithi: warning: Computed table ends in 2102: no intercalary months "
            "checked after it\n");
}

// Starts the English program in `folder` on `arguments` (output to /dev/null); its pid.
pid_t Start(const fs::path& folder, const std::vector<std::string>& arguments) {
  // This vector owns the characters that argv points to, so it must not change once the pointers
  // are taken. Everything is built before the fork, which leaves the child only system calls to
  // make.
  std::vector<std::string> all = {English};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    // _exit, unlike exit, does not flush the output buffers copied from the test process, which
    // would print their text twice. 120 marks a failed setup, 127 a failed execv.
    if (chdir(folder.c_str()) != 0 || null < 0) _exit(120);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execv(English.c_str(), argv.data());
    _exit(127);
  }
  // The caller must wait for this pid, and must check it first, since a failed fork comes back as
  // -1.
  return child;
}

TEST(BatchReportFile, NothingIsLeftBehindWhateverEndsTheRun) {
  // 99-month runs ended by each signal at times spread over the calculation (the first
  // half of a run): the folder then holds the previous report or the complete new one, and
  // nothing else. A named temporary file written during the calculation would be left.
  WorkFolder folder;
  const std::vector<std::string> arguments = {"--date", "01.01.1990", "--months",
                                              "99",     "--output",   "big"};
  ASSERT_EQ(folder.Run(English, arguments).status, 0);
  const std::string complete = FileBytes(folder.path() / "BIG.TXT");
  ASSERT_GT(complete.size(), 100000u);
  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  // The timed run goes through Start like the runs to be killed, so the measured time includes the
  // same process start.
  const pid_t timed = Start(folder.path(), arguments);
  ASSERT_EQ(waitpid(timed, &status, 0), timed);
  const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
  constexpr int Runs = 25;
  for (const int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
    for (int run = 0; run < Runs; ++run) {
      SCOPED_TRACE(::testing::Message() << "signal " << signal << ", run " << run);
      // The old text is put back before each run, so a complete report found afterwards comes from
      // this run and not an earlier one.
      std::ofstream(folder.path() / "BIG.TXT", std::ios::binary) << "previous report";
      const pid_t child = Start(folder.path(), arguments);
      // The check must come before kill: a pid of -1 would send the signal to every process the
      // user may signal.
      ASSERT_GT(child, 0);
      // Run 0 is signalled at once and run 24 after 24/50 of the measured time: for a run of one
      // second, steps of 20 ms up to 480 ms.
      usleep(static_cast<useconds_t>(runTime * run / (2 * Runs)));
      // The child may already have ended, but its pid cannot pass to another process until waitpid
      // collects it.
      kill(child, signal);
      // The folder is examined only once the child is gone, so nothing is still being written. The
      // status is not checked, as the run may end by the signal or finish first.
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{"BIG.TXT"});
      const std::string report = FileBytes(folder.path() / "BIG.TXT");
      // Either text is right, depending on whether the signal came before or after the report took
      // its place; a partly written one matches neither.
      EXPECT_TRUE(report == "previous report" || report == complete)
          << "a report of " << report.size() << " bytes";
    }
  }
}

}  // namespace
}  // namespace tithi
