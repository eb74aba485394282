// Safe replacement of the report file: faults leave the old report and no temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../report/fixtures.h"
#include "app/run_calculation.h"
#include "support/file_ops.h"
#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tithi-report-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path folder_;
};

// The real file system, with a write that fails with `error` once `limit` bytes went out;
// `unnamed` false makes it a file system without unnamed files (the named fallback).
class FailingWrites : public testing::PassThroughFileOps {
 public:
  FailingWrites(std::size_t limit, int error, bool unnamed = true)
      : limit_(limit), error_(error), unnamed_(unnamed) {}
  int CreateExclusive(const std::string& path) override {
    return PosixFileOps().CreateExclusive(path);
  }
  int CreateUnnamed(const std::string& folder) override {
    return unnamed_ ? PosixFileOps().CreateUnnamed(folder) : -EOPNOTSUPP;
  }
  int Link(int fd, const std::string& path) override { return PosixFileOps().Link(fd, path); }
  long Write(int fd, const char* data, std::size_t size) override {
    if (written_ >= limit_) return -error_;
    const std::size_t n = std::min(size, limit_ - written_);
    const long done = PosixFileOps().Write(fd, data, n);
    if (done > 0) written_ += static_cast<std::size_t>(done);
    return done;
  }

 private:
  std::size_t limit_;
  int error_;
  bool unnamed_;
  std::size_t written_ = 0;
};

// The real file system without unnamed files: the writer falls back to a named temporary.
class NamedOnly : public FailingWrites {
 public:
  NamedOnly() : FailingWrites(static_cast<std::size_t>(-1), 0, false) {}
};

// The calculation's fault message, "" when it succeeded.
std::string Calculate(const CalculationInputs& in, FileOps* ops = nullptr,
                      EphemerisMethod* ephemeris = nullptr) {
  static const NameTables names = testing::NumberedNames();
  CalculationEnvironment env{names, WeekdayNamesEnglish, testing::BuiltTable()};
  env.ephemeris = ephemeris;
  const std::optional<Fault> fault =
      RunCalculation(in, env, ops != nullptr ? *ops : PosixFileOps());
  return fault ? std::string(FaultText(*fault)) : std::string();
}

TEST_F(ReportFileTest, WritesTheReportAndReplacesAnEarlierOne) {
  CalculationInputs in = testing::Inputs(1, 3, 1997, 2, -5.5);
  in.OutputFileName = PathOf("CAL.TXT");
  Put(in.OutputFileName, "an older report");
  ASSERT_EQ(Calculate(in), "");
  EXPECT_EQ(Contents(in.OutputFileName), testing::Report(in));
  EXPECT_EQ(Entries(), std::vector<std::string>{"CAL.TXT"});
  // The same name again replaces the file.
  in.MonthCount = 1;
  ASSERT_EQ(Calculate(in), "");
  EXPECT_EQ(Contents(in.OutputFileName), testing::Report(in));
}

TEST_F(ReportFileTest, ZeroMonthsCreateOrEmptyTheFile) {
  CalculationInputs in = testing::Inputs(1, 1, 1990, 0);
  in.OutputFileName = PathOf("T.TXT");
  ASSERT_EQ(Calculate(in), "");
  EXPECT_TRUE(fs::exists(in.OutputFileName));
  EXPECT_EQ(fs::file_size(in.OutputFileName), 0u);
  Put(in.OutputFileName, "old");
  ASSERT_EQ(Calculate(in), "");
  EXPECT_EQ(fs::file_size(in.OutputFileName), 0u);
}

TEST_F(ReportFileTest, FailedWriteKeepsThePreviousReportAndLeavesNoTemporaryFile) {
  const struct {
    std::size_t limit;
    int error;
    const char* message;
  } cases[] = {
      {0, ENOSPC, "Disk full"},
      {5000, ENOSPC, "Disk full"},
      {12345, EIO, "Device I/O error"},
      {100, EDQUOT, "Disk full"},
  };
  for (const bool unnamed : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << (unnamed ? "unnamed " : "named ") << c.limit);
      CalculationInputs in = testing::Inputs(1, 3, 1997, 2);
      in.OutputFileName = PathOf("CAL.TXT");
      Put(in.OutputFileName, "the previous report");
      FailingWrites ops(c.limit, c.error, unnamed);
      EXPECT_EQ(Calculate(in, &ops), c.message);
      EXPECT_EQ(Contents(in.OutputFileName), "the previous report");
      EXPECT_EQ(Entries(), std::vector<std::string>{"CAL.TXT"});
    }
  }
}

TEST_F(ReportFileTest, FileThatCannotBeCreatedNamesTheFault) {
  CalculationInputs in = testing::Inputs(1, 3, 1997, 1);
  in.OutputFileName = PathOf("NO/SUCH/FOLDER/CAL.TXT");
  EXPECT_EQ(Calculate(in), "Path not found");
  Put(PathOf("PLAIN"), "x");
  in.OutputFileName = PathOf("PLAIN/CAL.TXT");
  EXPECT_EQ(Calculate(in), "Path not found");
  fs::create_directory(PathOf("CAL.TXT"));
  in.OutputFileName = PathOf("CAL.TXT");
  EXPECT_EQ(Calculate(in), "Path/File access error");
  EXPECT_TRUE(fs::is_directory(PathOf("CAL.TXT")));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"CAL.TXT", "PLAIN"}));
}

TEST_F(ReportFileTest, CalculationThatDoesNotConvergeKeepsThePreviousReport) {
  testing::StillEphemeris still;  // no finder converges
  CalculationInputs in = testing::Inputs(1, 3, 1997, 2);
  in.OutputFileName = PathOf("CAL.TXT");
  Put(in.OutputFileName, "the previous report");
  EXPECT_EQ(Calculate(in, nullptr, &still), "Calculation did not converge");
  EXPECT_EQ(Contents(in.OutputFileName), "the previous report");
  EXPECT_EQ(Entries(), std::vector<std::string>{"CAL.TXT"});
  // Without an earlier report, none is left behind.
  in.OutputFileName = PathOf("NEW.TXT");
  EXPECT_EQ(Calculate(in, nullptr, &still), "Calculation did not converge");
  EXPECT_EQ(Entries(), std::vector<std::string>{"CAL.TXT"});
}

TEST_F(ReportFileTest, AbandonedFileRemovesItsTemporaryFile) {
  const std::string target = PathOf("R.TXT");
  NamedOnly named;
  {
    AtomicReportFile file(named);
    ASSERT_EQ(file.Open(target), std::nullopt);
    EXPECT_TRUE(fs::exists(file.TemporaryPath()));
    EXPECT_EQ(fs::path(file.TemporaryPath()).parent_path(), folder_);
  }
  EXPECT_TRUE(Entries().empty());
  AtomicReportFile file(named);
  ASSERT_EQ(file.Open(target), std::nullopt);
  EXPECT_EQ(file.Commit("abc"), std::nullopt);
  EXPECT_EQ(Contents(target), "abc");
  EXPECT_TRUE(file.TemporaryPath().empty());
}

TEST_F(ReportFileTest, ReportIsWrittenAsAnUnnamedFileUntilItReplacesTheTarget) {
  const int probe = open(folder_.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "the temporary folder's file system makes no unnamed files";
  close(probe);
  const std::string target = PathOf("R.TXT");
  Put(target, "old");
  {
    AtomicReportFile file;
    ASSERT_EQ(file.Open(target), std::nullopt);
    EXPECT_TRUE(file.Unnamed());
    EXPECT_EQ(Entries(), std::vector<std::string>{"R.TXT"});  // nothing named while writing
  }
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"R.TXT"});
  // Committed: the target holds the bytes, with the mode a created file gets (0666 less
  // the umask), and nothing else is in the folder.
  fs::remove(target);
  const mode_t mask = umask(022);
  AtomicReportFile file;
  ASSERT_EQ(file.Open(target), std::nullopt);
  EXPECT_EQ(file.Commit("new"), std::nullopt);
  umask(mask);
  EXPECT_EQ(Contents(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(Entries(), std::vector<std::string>{"R.TXT"});
}

// The real file system, where unnamed files can be made but not linked (no /proc).
class NoLink : public FailingWrites {
 public:
  NoLink() : FailingWrites(static_cast<std::size_t>(-1), 0, true) {}
  int Link(int, const std::string&) override { return -ENOENT; }
};

TEST_F(ReportFileTest, UnnamedFileThatCannotBeLinkedIsWrittenAsANamedOne) {
  const std::string target = PathOf("R.TXT");
  Put(target, "old");
  NoLink ops;
  AtomicReportFile file(ops);
  ASSERT_EQ(file.Open(target), std::nullopt);
  EXPECT_EQ(file.Commit("new report"), std::nullopt);
  EXPECT_EQ(Contents(target), "new report");
  EXPECT_EQ(Entries(), std::vector<std::string>{"R.TXT"});
}

// Notes the end signal that reached it.
volatile std::sig_atomic_t NotedSignal = 0;
extern "C" void NoteSignal(int signal) {
  NotedSignal = signal;
}

TEST_F(ReportFileTest, EndSignalWhileANamedTemporaryExistsAbandonsTheReport) {
  struct sigaction noting {
  }, saved{};
  noting.sa_handler = NoteSignal;
  sigemptyset(&noting.sa_mask);
  ASSERT_EQ(sigaction(SIGTERM, &noting, &saved), 0);
  const std::string target = PathOf("R.TXT");
  Put(target, "the previous report");
  NamedOnly named;
  {
    NotedSignal = 0;
    AtomicReportFile file(named);
    ASSERT_EQ(file.Open(target), std::nullopt);
    ASSERT_FALSE(file.TemporaryPath().empty());
    raise(SIGTERM);  // held while the named temporary exists
    EXPECT_EQ(NotedSignal, 0);
    EXPECT_EQ(file.Commit("new"), Fault::Interrupted);
    EXPECT_EQ(NotedSignal, SIGTERM);  // delivered once the temporary file is gone
    EXPECT_EQ(Contents(target), "the previous report");
    EXPECT_EQ(Entries(), std::vector<std::string>{"R.TXT"});
  }
  {
    // A signal the caller holds itself (the interactive program during a calculation) is
    // the caller's: the report is completed and the signal stays held.
    NotedSignal = 0;
    sigset_t set, before;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &set, &before), 0);
    AtomicReportFile file(named);
    ASSERT_EQ(file.Open(target), std::nullopt);
    raise(SIGTERM);
    EXPECT_EQ(file.Commit("new"), std::nullopt);
    EXPECT_EQ(NotedSignal, 0);
    EXPECT_EQ(Contents(target), "new");
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    EXPECT_EQ(NotedSignal, SIGTERM);
  }
  sigaction(SIGTERM, &saved, nullptr);
  EXPECT_EQ(Entries(), std::vector<std::string>{"R.TXT"});
}

TEST(FileFaultText, NamesTheCommonFaults) {
  EXPECT_EQ(FaultText(FileFault(ENOENT, Fault::WriteFailed)), "Path not found");
  EXPECT_EQ(FaultText(FileFault(EACCES, Fault::WriteFailed)), "Permission denied");
  EXPECT_EQ(FaultText(FileFault(EROFS, Fault::WriteFailed)), "Permission denied");
  EXPECT_EQ(FaultText(FileFault(ENOSPC, Fault::WriteFailed)), "Disk full");
  EXPECT_EQ(FaultText(FileFault(ENAMETOOLONG, Fault::WriteFailed)), "Bad file name");
}

}  // namespace
}  // namespace tithi
