// The data files read safely: only regular files, only as much as the format needs, and a
// table that is refused whole when any record is unusable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/engine_fixtures.h"
#include "files/intercalary_table.h"
#include "files/name_file.h"
#include "files/regular_file.h"
#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;
using testing::TableBytes;

// A fresh temporary folder, removed with everything in it at the end of the test, that
// can also hold FIFOs and symbolic links.
class Folder : public testing::TempFolder {
 public:
  Folder() : TempFolder("tithi_data_") {}
  // A FIFO named `name` (no writer ever opens it) and its path.
  std::string Fifo(const std::string& name) const {
    const fs::path p = path() / name;
    EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
    return p.string();
  }
  // A symbolic link `name` to `target` and its path.
  std::string Link(const std::string& name, const std::string& target) const {
    fs::create_symlink(target, path() / name);
    return (path() / name).string();
  }
};

// Ends the test program if a read blocks (a FIFO opened for reading waits for a writer).
class Watchdog {
 public:
  Watchdog() { alarm(20); }
  ~Watchdog() { alarm(0); }
};

// The records of the table the build wrote.
std::vector<float> BuiltRecords() {
  const IntercalaryTable& t = testing::BuiltTable();
  return {t.begin(), t.end()};
}

// A name file of 68 items "N1".."N68", one per CR LF line.
std::string NumberedNameFile() {
  std::string text;
  for (int i = 1; i <= 68; ++i) text += "N" + std::to_string(i) + "\r\n";
  return text;
}

TEST(DataFiles, OnlyRegularFilesAreReadAndNeverBlock) {
  const Watchdog watchdog;
  Folder folder;
  const std::string regular = folder.Write("REAL.NAM", NumberedNameFile());
  const struct {
    const char* what;
    std::string path;
    Fault fault;
  } cases[] = {
      {"missing file", (folder.path() / "NONE").string(), Fault::FileNotFound},
      {"missing folder", (folder.path() / "none" / "FILE").string(), Fault::FileNotFound},
      {"empty name", "", Fault::FileNotFound},
      {"folder", folder.path().string(), Fault::NotRegularFile},
      {"FIFO without a writer", folder.Fifo("PIPE"), Fault::NotRegularFile},
      {"link to /dev/zero", folder.Link("ZERO", "/dev/zero"), Fault::NotRegularFile},
      {"character device", "/dev/null", Fault::NotRegularFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = "old";
    EXPECT_EQ(ReadRegularFile(c.path, 1 << 20, bytes), c.fault);
    EXPECT_EQ(bytes, "");
    NameTables names;
    names.MonthNames[1] = "untouched";
    EXPECT_EQ(LoadNameFile(c.path, names), c.fault);
    EXPECT_EQ(names.MonthNames[1], "untouched");
    EXPECT_EQ(ReadIntercalaryTable(c.path).fault, c.fault);
  }
  // A link to a regular file is read as that file.
  NameTables names;
  EXPECT_EQ(LoadNameFile(folder.Link("LINK.NAM", regular), names), std::nullopt);
  EXPECT_EQ(names.MonthNames[1], FitSlot("N44", MonthNameWidth));
}

TEST(DataFiles, ReadsNoMoreThanTheLimit) {
  Folder folder;
  std::string bytes;
  const std::string path = folder.Write("BIG", std::string(100000, 'x'));
  ASSERT_EQ(ReadRegularFile(path, 70000, bytes), std::nullopt);
  EXPECT_EQ(bytes.size(), 70000u);
  ASSERT_EQ(ReadRegularFile(path, 1000000, bytes), std::nullopt);
  EXPECT_EQ(bytes.size(), 100000u);
  // A name file is read to its first 64 KiB only: items after them are not seen.
  NameTables names;
  const std::string late =
      folder.Write("LATE.NAM", std::string(NameFileMaxBytes, ' ') + NumberedNameFile());
  EXPECT_EQ(LoadNameFile(late, names), Fault::InputPastEndOfFile);
  const std::string early =
      folder.Write("EARLY.NAM", NumberedNameFile() + std::string(2 * NameFileMaxBytes, ' '));
  EXPECT_EQ(LoadNameFile(early, names), std::nullopt);
}

TEST(IntercalaryTableFile, RefusesAnyUnusableRecordNamingTheFirst) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The built table with record `r` (1-based) set to `v`.
  auto with = [](int r, float v) {
    std::vector<float> records = BuiltRecords();
    records[static_cast<std::size_t>(r - 1)] = v;
    return records;
  };
  const std::vector<float> built = BuiltRecords();
  const struct {
    const char* what;
    std::string bytes;
    std::optional<Fault> fault;
    int record;
    const char* message;  // TableFaultMessage for the path "T.PUR"
  } cases[] = {
      {"the built table", TableBytes(built), std::nullopt, 0, nullptr},
      {"bytes after the records", TableBytes(built) + "junk", std::nullopt, 0, nullptr},
      {"empty file", "", Fault::InputPastEndOfFile, 0, "T.PUR: Input past end of file"},
      {"3 bytes", "abc", Fault::InputPastEndOfFile, 0, nullptr},
      {"one record short", TableBytes(built).substr(0, 444), Fault::InputPastEndOfFile, 0, nullptr},
      {"twelve records of -1e30", TableBytes(std::vector<float>(12, -1e30f)),
       Fault::InputPastEndOfFile, 0, nullptr},
      {"112 records of -1e30", TableBytes(std::vector<float>(112, -1e30f)), Fault::RecordOutOfRange,
       1, "T.PUR: record 1 (-1e+30): outside the range -1246.5 to 2671.5"},
      {"a NaN", TableBytes(with(40, nan)), Fault::RecordNotFinite, 40,
       "T.PUR: record 40 (nan): not a finite number"},
      {"an infinity", TableBytes(with(112, inf)), Fault::RecordNotFinite, 112, nullptr},
      {"a minus infinity first", TableBytes(with(1, -inf)), Fault::RecordNotFinite, 1, nullptr},
      {"a whole number", TableBytes(with(7, std::floor(built[6]))), Fault::RecordNotHalfLunation, 7,
       nullptr},
      {"a record repeated", TableBytes(with(8, built[6])), Fault::RecordNotAscending, 8, nullptr},
      {"a record one lunation after the one before it", TableBytes(with(8, built[6] + 1.0f)),
       Fault::RecordTooClose, 8, nullptr},
      {"a record just under the least gap", TableBytes(with(8, built[6] + 19.0f)),
       Fault::RecordTooClose, 8, nullptr},
      {"a record below the first month", TableBytes(with(1, -1247.5f)), Fault::RecordOutOfRange, 1,
       nullptr},
      {"a record past the last month", TableBytes(with(112, 2672.5f)), Fault::RecordOutOfRange, 112,
       nullptr},
      {"zeros after the records", TableBytes(with(112, 0.0f)), Fault::RecordNotHalfLunation, 112,
       nullptr},
  };
  Folder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IntercalaryTableRead read = ReadIntercalaryTable(folder.Write("T.PUR", c.bytes));
    EXPECT_EQ(read.fault, c.fault);
    EXPECT_EQ(read.record, c.record);
    if (c.message != nullptr) {
      EXPECT_EQ(TableFaultMessage("T.PUR", read), c.message);
    }
    if (c.fault) {
      EXPECT_EQ(read.table, IntercalaryTable{});  // nothing of a refused table is handed on
    } else {
      EXPECT_EQ(read.table, testing::BuiltTable());
    }
  }
}

TEST(IntercalaryTableFile, RangeAdmitsTheBuiltTableAndEveryMonthTheCalendarReaches) {
  EXPECT_EQ(CheckIntercalaryTable(testing::BuiltTable()), std::nullopt);
  // The least gap lies below every gap of the built table (29 lunations and more).
  const IntercalaryTable built = testing::BuiltTable();
  float leastGap = built[1] - built[0];
  for (std::size_t r = 1; r < built.size(); ++r)
    leastGap = std::min(leastGap, built[r] - built[r - 1]);
  std::printf("least gap of the built table: %g lunations\n", static_cast<double>(leastGap));
  EXPECT_GE(leastGap, MinTableGapLunations + 5.0f);
  // A table of consecutive records passes every other rule and is refused at its second.
  IntercalaryTable consecutive{};
  for (std::size_t r = 0; r < consecutive.size(); ++r)
    consecutive[r] = 100.5f + static_cast<float>(r);
  const std::optional<TableRecordFault> close = CheckIntercalaryTable(consecutive);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->fault, Fault::RecordTooClose);
  EXPECT_EQ(close->record, 2);
  IntercalaryTableRead read;
  read.fault = close->fault;
  read.record = close->record;
  read.value = close->value;
  EXPECT_EQ(TableFaultMessage("T.PUR", read),
            "T.PUR: record 2 (101.5): closer than 20 lunations to the record before it");
  EXPECT_EQ(MinTableGapLunations, 20.0f);  // the number the message gives
  // The earliest start (1.1.1800) opens after the first admitted record; the latest
  // (31.12.2099), plus 99 months of at most two lunations, stays within the last.
  const std::optional<float> first = OpeningLunation(JulianDay(1800, 1, 1));
  const std::optional<float> last = OpeningLunation(JulianDay(2099, 12, 31));
  ASSERT_TRUE(first && last);
  EXPECT_GE(*first, FirstTableLunation);
  EXPECT_EQ(*last + 2.0f * 99.0f, LastTableLunation);
}

// Writing the table: a round trip through ReadIntercalaryTable, and the fault of each
// errno the writer meets, as FileFault maps it.
TEST(IntercalaryTableFile, WriteRoundTripsAndNamesTheFaultOfAFailedWrite) {
  const Folder folder;
  const IntercalaryTable& built = testing::BuiltTable();
  const std::string written = (folder.path() / "T.PUR").string();
  ASSERT_EQ(WriteIntercalaryTable(written, built), std::nullopt);
  const IntercalaryTableRead read = ReadIntercalaryTable(written);
  EXPECT_EQ(read.fault, std::nullopt);
  EXPECT_EQ(read.table, built);

  struct Case {
    std::string path;
    Fault fault;
  };
  std::vector<Case> cases = {
      {(folder.path() / "missing" / "T.PUR").string(), Fault::PathNotFound},  // no folder
      {folder.path().string(), Fault::PathFileAccessError},                   // a folder
      {(fs::path(written) / "T.PUR").string(), Fault::PathNotFound},          // a file as a folder
  };
  if (fs::exists("/dev/full")) cases.push_back({"/dev/full", Fault::DiskFull});  // ENOSPC
  for (const Case& c : cases) EXPECT_EQ(WriteIntercalaryTable(c.path, built), c.fault) << c.path;
}

}  // namespace
}  // namespace tithi
