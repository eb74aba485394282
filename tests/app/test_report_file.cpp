// Safe replacement of the report file: faults leave the old report and no temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/report_fixtures.h"
#include "app/run_calculation.h"
#include "data/errno_fault.h"
#include "data/tables.h"
#include "support/file_ops.h"
#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;

// The form's inputs with the given start and month count in the form's time zone `zone`
// (hours, negative East of Greenwich; 0 by default).
CalculationInputs FormInputs(int day, int month, int year, int months, double zone = 0) {
  CalculationInputs in;
  in.StartDay = static_cast<int16>(day);
  in.StartMonth = static_cast<int16>(month);
  in.StartYear = static_cast<int16>(year);
  in.MonthCount = static_cast<int16>(months);
  in.TimeZone = zone;
  return in;
}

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
  CalculationInputs in = FormInputs(1, 3, 1997, 2, -5.5);
  in.OutputFileName = PathOf("CAL.TXT");
  Put(in.OutputFileName, "an older report");
  ASSERT_EQ(Calculate(in), "");
  EXPECT_EQ(Contents(in.OutputFileName), testing::Report(CalendarRequestOf(in)));
  EXPECT_EQ(Entries(), std::vector<std::string>{"CAL.TXT"});
  // The same name again replaces the file.
  in.MonthCount = 1;
  ASSERT_EQ(Calculate(in), "");
  EXPECT_EQ(Contents(in.OutputFileName), testing::Report(CalendarRequestOf(in)));
}

TEST_F(ReportFileTest, ZeroMonthsCreateOrEmptyTheFile) {
  CalculationInputs in = FormInputs(1, 1, 1990, 0);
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
      CalculationInputs in = FormInputs(1, 3, 1997, 2);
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
  CalculationInputs in = FormInputs(1, 3, 1997, 1);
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
  CalculationInputs in = FormInputs(1, 3, 1997, 2);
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

// The real file system (unnamed files where `unnamed`), noting each operation by name.
class Recording : public FailingWrites {
 public:
  explicit Recording(bool unnamed) : FailingWrites(static_cast<std::size_t>(-1), 0, unnamed) {}
  int CreateExclusive(const std::string& path) override {
    calls.push_back("CreateExclusive");
    return FailingWrites::CreateExclusive(path);
  }
  int CreateUnnamed(const std::string& folder) override {
    calls.push_back("CreateUnnamed");
    return FailingWrites::CreateUnnamed(folder);
  }
  int Link(int fd, const std::string& path) override {
    calls.push_back("Link");
    return FailingWrites::Link(fd, path);
  }
  long Write(int fd, const char* data, std::size_t size) override {
    calls.push_back("Write");
    return FailingWrites::Write(fd, data, size);
  }
  int Lock(int fd) override {
    calls.push_back("Lock");
    return FailingWrites::Lock(fd);
  }
  int Sync(int fd) override {
    calls.push_back("Sync");
    return FailingWrites::Sync(fd);
  }
  int SetPermissions(int fd, unsigned permissions) override {
    calls.push_back("SetPermissions");
    return FailingWrites::SetPermissions(fd, permissions);
  }
  int Rename(const std::string& from, const std::string& to) override {
    calls.push_back("Rename");
    return FailingWrites::Rename(from, to);
  }
  int Close(int fd) override {
    calls.push_back("Close");
    return FailingWrites::Close(fd);
  }
  std::vector<std::string> calls;
};

TEST_F(ReportFileTest, ReportIsSyncedNamedAndRenamedBeforeItIsClosed) {
  const int probe = open(folder_.c_str(), O_TMPFILE | O_WRONLY, 0600);
  const bool haveUnnamed = probe >= 0;
  if (haveUnnamed) close(probe);
  using Calls = std::vector<std::string>;
  const struct {
    bool unnamed;
    Calls expected;
  } cases[] = {
      // Locked before it has a name; between naming and renaming nothing else: the instant
      // a killed run could leave a named temporary file is two system calls.
      {true,
       {"CreateUnnamed", "Lock", "Write", "Sync", "SetPermissions", "Link", "Rename", "Close"}},
      {false, {"CreateUnnamed", "CreateExclusive", "Lock", "Write", "Sync", "SetPermissions",
               "Rename", "Close"}},
  };
  for (const auto& c : cases) {
    if (c.unnamed && !haveUnnamed) continue;
    SCOPED_TRACE(c.unnamed ? "unnamed" : "named");
    const std::string target = PathOf("R.TXT");
    Put(target, "old");
    Recording ops(c.unnamed);
    AtomicReportFile file(ops);
    ASSERT_EQ(file.Open(target), std::nullopt);
    ASSERT_EQ(file.Commit("new"), std::nullopt);
    EXPECT_EQ(ops.calls, c.expected);
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"R.TXT"});
  }
}

TEST_F(ReportFileTest, FailingCalculationTouchesNoFileAtAll) {
  // The calculation comes first: when it fails no file is even created, named or not.
  testing::StillEphemeris still;
  for (const bool unnamed : {true, false}) {
    Recording ops(unnamed);
    CalculationInputs in = FormInputs(1, 3, 1997, 2);
    in.OutputFileName = PathOf("CAL.TXT");
    EXPECT_EQ(Calculate(in, &ops, &still), "Calculation did not converge");
    EXPECT_EQ(ops.calls, std::vector<std::string>{});
    EXPECT_TRUE(Entries().empty());
  }
}

// The real file system where names longer than `maxName` bytes are refused (ENAMETOOLONG), as
// on file systems of shorter names than the common 255 bytes.
class ShortNames : public FailingWrites {
 public:
  ShortNames(std::size_t maxName, bool unnamed)
      : FailingWrites(static_cast<std::size_t>(-1), 0, unnamed), maxName_(maxName) {}
  int CreateExclusive(const std::string& path) override {
    if (fs::path(path).filename().string().size() > maxName_) return -ENAMETOOLONG;
    return FailingWrites::CreateExclusive(path);
  }
  int Link(int fd, const std::string& path) override {
    if (fs::path(path).filename().string().size() > maxName_) return -ENAMETOOLONG;
    return FailingWrites::Link(fd, path);
  }

 private:
  std::size_t maxName_;
};

TEST_F(ReportFileTest, EveryNameTheFileSystemTakesIsWritten) {
  // "é" is two bytes: a name of them is cut at a character boundary in the short temporary
  // name.
  std::string accented;
  while (accented.size() + 2 <= 255) accented += "\xC3\xA9";
  accented += "x";
  const struct {
    std::string name;
    std::size_t maxName;  // what the file system takes
  } cases[] = {
      {std::string(200, 'a'), 255}, {std::string(241, 'b'), 255}, {std::string(242, 'c'), 255},
      {std::string(250, 'd'), 255}, {std::string(255, 'e'), 255}, {accented, 255},
      {std::string(90, 'f'), 100},  {std::string(100, 'g'), 100}, {std::string(60, 'h'), 64},
  };
  for (const bool unnamed : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << (unnamed ? "unnamed " : "named ") << c.name.size()
                                        << " bytes of at most " << c.maxName);
      const std::string target = PathOf(c.name);
      Put(target, "old");
      ShortNames ops(c.maxName, unnamed);
      AtomicReportFile file(ops);
      ASSERT_EQ(file.Open(target), std::nullopt);
      if (!unnamed) {
        const std::string temporary = fs::path(file.TemporaryPath()).filename().string();
        EXPECT_LE(temporary.size(), c.maxName);
        EXPECT_TRUE(IsTemporaryNameOf(temporary, c.name)) << temporary;
      }
      EXPECT_EQ(file.Commit("new"), std::nullopt);
      EXPECT_EQ(Contents(target), "new");
      EXPECT_EQ(Entries(), std::vector<std::string>{c.name});
      fs::remove(target);
    }
  }
  // A name the file system does not take is refused as before.
  CalculationInputs in = FormInputs(1, 3, 1997, 1);
  in.OutputFileName = PathOf(std::string(256, 'z'));
  EXPECT_EQ(Calculate(in), "Bad file name");
  EXPECT_TRUE(Entries().empty());
}

TEST_F(ReportFileTest, ReplacedReportKeepsItsPermissionBits) {
  const mode_t mask = umask(022);
  for (const bool unnamed : {true, false}) {
    for (const fs::perms old : {fs::perms(0600), fs::perms(0640), fs::perms(0444),
                                fs::perms(0755), fs::perms(0666)}) {
      SCOPED_TRACE(::testing::Message() << (unnamed ? "unnamed " : "named ") << std::oct
                                        << static_cast<unsigned>(old));
      const std::string target = PathOf("R.TXT");
      Put(target, "old");
      fs::permissions(target, old);
      Recording ops(unnamed);
      AtomicReportFile file(ops);
      ASSERT_EQ(file.Open(target), std::nullopt);
      ASSERT_EQ(file.Commit("new"), std::nullopt);
      EXPECT_EQ(Contents(target), "new");
      EXPECT_EQ(fs::status(target).permissions(), old);
      fs::permissions(target, fs::perms(0644));
      fs::remove(target);
    }
  }
  // A symbolic link at the target is replaced by the report, with the mode of a new file;
  // the file it named stays as it was.
  Put(PathOf("NAMED.TXT"), "named");
  fs::permissions(PathOf("NAMED.TXT"), fs::perms(0600));
  fs::create_symlink("NAMED.TXT", PathOf("LINK.TXT"));
  AtomicReportFile file;
  ASSERT_EQ(file.Open(PathOf("LINK.TXT")), std::nullopt);
  ASSERT_EQ(file.Commit("new"), std::nullopt);
  umask(mask);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PathOf("LINK.TXT"))));
  EXPECT_EQ(Contents(PathOf("LINK.TXT")), "new");
  EXPECT_EQ(fs::status(PathOf("LINK.TXT")).permissions(), fs::perms(0644));
  EXPECT_EQ(Contents(PathOf("NAMED.TXT")), "named");
  EXPECT_EQ(fs::status(PathOf("NAMED.TXT")).permissions(), fs::perms(0600));
}

// The stem of the short temporary name of an ASCII report name: "." its first 32 bytes "~"
// its 64-bit FNV-1a hash in 16 hex digits (offset basis and prime of the published hash).
std::string ShortStemOf(const std::string& name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return "." + name.substr(0, 32) + "~" + digits;
}

TEST(TemporaryName, RecognisesOnlyTheTargetsOwnPattern) {
  const std::string longName(250, 'L');
  const std::string shortStem = ShortStemOf(longName);
  const struct {
    std::string entry, target;
    bool own;
  } cases[] = {
      {".R.TXT.0123abcd.tmp", "R.TXT", true},
      {".R.TXT.89abcdef.tmp", "R.TXT", true},
      {".R.TXT.0123ABCD.tmp", "R.TXT", false},  // upper case is not the writer's
      {".R.TXT.0123abc.tmp", "R.TXT", false},   // 7 digits
      {".R.TXT.0123abcde.tmp", "R.TXT", false},
      {".R.TXT.0123abcd.tmp.bak", "R.TXT", false},
      {"R.TXT.0123abcd.tmp", "R.TXT", false},
      {".R.TXT.0123abcd.tmp", "S.TXT", false},
      {".R.TXT.0123abcd.tmp", "TXT", false},
      {".A.0123abcd.0123abcd.tmp", "A.0123abcd", true},
      {".A.0123abcd.0123abcd.tmp", "A", false},
      {".R.TXT.0123abcd.tmp", ".tmp", false},
      {shortStem + ".0123abcd.tmp", longName, true},
      {shortStem + ".0123abcd.tmp", std::string(249, 'L'), false},
      {"." + longName + ".0123abcd.tmp", longName, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsTemporaryNameOf(c.entry, c.target), c.own)
        << c.entry.substr(0, 60) << " of " << c.target.substr(0, 40);
  }
}

TEST_F(ReportFileTest, RunRemovesItsOwnStaleTemporariesAndNothingElse) {
  const auto old = fs::file_time_type::clock::now() -
                   std::chrono::seconds(StaleTemporarySeconds + 60);
  const std::string longName(250, 'L');
  // What a killed run leaves: gone after the next run of the same target.
  const std::vector<std::string> stale = {".R.TXT.0123abcd.tmp", ".R.TXT.ffffffff.tmp"};
  // Not the run's to remove: another target's, a fresh one and a locked one (a live run may
  // be writing them), other patterns, a folder and a symbolic link of the pattern.
  const std::vector<std::string> kept = {
      ".OTHER.TXT.0123abcd.tmp", ".R.TXT.89abcdef.tmp", ".R.TXT.0123ABCD.tmp",
      ".R.TXT.0123abcd.tmp.bak", "R.TXT.0123abcd.tmp",  ".R.TXT.00000000.tmp",
      ".R.TXT.11111111.tmp",     ".R.TXT.22222222.tmp", "R.TXT"};
  for (const std::string& name : stale) Put(PathOf(name), "stale");
  for (const std::string& name : kept) {
    if (name == ".R.TXT.00000000.tmp") {
      fs::create_directory(PathOf(name));
    } else if (name == ".R.TXT.11111111.tmp") {
      Put(PathOf("LINKED"), "linked");
      fs::last_write_time(PathOf("LINKED"), old);
      fs::create_symlink("LINKED", PathOf(name));
    } else {
      Put(PathOf(name), "kept");
    }
  }
  for (const std::string& name : stale) fs::last_write_time(PathOf(name), old);
  const int live = open(PathOf(".R.TXT.22222222.tmp").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(flock(live, LOCK_EX | LOCK_NB), 0);  // held as a live run holds its file
  for (const std::string& name : kept)
    if (name != ".R.TXT.89abcdef.tmp" && name != ".R.TXT.11111111.tmp")
      fs::last_write_time(PathOf(name), old);
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    for (const std::string& name : stale) {
      Put(PathOf(name), "stale");
      fs::last_write_time(PathOf(name), old);
    }
    Recording ops(unnamed);
    CalculationInputs in = FormInputs(1, 3, 1997, 1);
    in.OutputFileName = PathOf("R.TXT");
    ASSERT_EQ(Calculate(in, &ops), "");
    std::vector<std::string> expected = kept;
    expected.push_back("LINKED");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(Contents(PathOf(".R.TXT.89abcdef.tmp")), "kept");
  }
  close(live);
  // The short temporary name of a long report name is recognised as well.
  const std::string shortTemporary = ShortStemOf(longName) + ".0123abcd.tmp";
  Put(PathOf(shortTemporary), "stale");
  fs::last_write_time(PathOf(shortTemporary), old);
  AtomicReportFile file;
  ASSERT_EQ(file.Open(PathOf(longName)), std::nullopt);
  ASSERT_EQ(file.Commit("long"), std::nullopt);
  EXPECT_FALSE(fs::exists(PathOf(shortTemporary)));
  EXPECT_EQ(Contents(PathOf(longName)), "long");
}

// The real file system without file locks: no lock is taken, none can be told.
class NoLocks : public FailingWrites {
 public:
  NoLocks() : FailingWrites(static_cast<std::size_t>(-1), 0, true) {}
  int Lock(int) override { return -ENOLCK; }
  int LockHeld(const std::string&) override { return -ENOLCK; }
};

TEST_F(ReportFileTest, WithoutLocksOnlyLongUnchangedTemporariesAreRemoved) {
  const auto now = fs::file_time_type::clock::now();
  const struct {
    const char* name;
    long long ageSeconds;
    bool removed;
  } cases[] = {
      {".R.TXT.0123abcd.tmp", StaleUnlockableSeconds + 60, true},
      {".R.TXT.89abcdef.tmp", StaleTemporarySeconds + 60, false},  // a live run's, maybe
      {".R.TXT.00000001.tmp", 0, false},
  };
  for (const auto& c : cases) {
    Put(PathOf(c.name), "left");
    fs::last_write_time(PathOf(c.name), now - std::chrono::seconds(c.ageSeconds));
  }
  NoLocks ops;
  AtomicReportFile file(ops);
  ASSERT_EQ(file.Open(PathOf("R.TXT")), std::nullopt);
  ASSERT_EQ(file.Commit("new"), std::nullopt);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(PathOf(c.name)), !c.removed) << c.name;
  EXPECT_EQ(Contents(PathOf("R.TXT")), "new");
}

TEST(ErrnoFault, ReadingAndWritingNameTheirOwnFaults) {
  // One map for both: a missing file is the data file's FileNotFound but the report's
  // PathNotFound; a socket or device opened for reading is NotRegularFile.
  const struct {
    int error;
    Fault reading, writing;
  } cases[] = {
      {ENOENT, Fault::FileNotFound, Fault::PathNotFound},
      {ENOTDIR, Fault::FileNotFound, Fault::PathNotFound},
      {EACCES, Fault::PermissionDenied, Fault::PermissionDenied},
      {EPERM, Fault::PermissionDenied, Fault::PermissionDenied},
      {EROFS, Fault::CannotCreate, Fault::PermissionDenied},
      {ENXIO, Fault::NotRegularFile, Fault::CannotCreate},
      {ENOSPC, Fault::CannotCreate, Fault::DiskFull},
      {ENAMETOOLONG, Fault::CannotCreate, Fault::BadFileName},
      {EISDIR, Fault::NotRegularFile, Fault::PathFileAccessError},
      {EMFILE, Fault::TooManyFiles, Fault::TooManyFiles},
      {EIO, Fault::DeviceIoError, Fault::DeviceIoError},
      {ELOOP, Fault::CannotCreate, Fault::CannotCreate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ErrnoFault(c.error, FileUse::Reading, Fault::CannotCreate), c.reading);
    EXPECT_EQ(ErrnoFault(c.error, FileUse::Writing, Fault::CannotCreate), c.writing);
    EXPECT_EQ(FileFault(c.error, Fault::CannotCreate), c.writing);
  }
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
