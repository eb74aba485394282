// The batch mode's exports and named time zones, run as a script would run them: the file
// each format writes, standard output, the UTF-8 text against the C library's converter,
// local times that follow a zone's daylight saving event by event, and refused values.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/support.h"

namespace tithi {
namespace {

using testing::FileBytes;
using testing::CsvRecords;
using testing::RunResult;
using testing::WorkFolder;

const std::string English = std::string(TITHI_BINARY_DIR) + "/tithi";
const std::string Russian = std::string(TITHI_BINARY_DIR) + "/tithi-ru";
const std::string Golden = std::string(TITHI_TEST_DATA) + "/golden/";

// The arguments of the 1997 golden report: two months from 1 March 1997 at -5.5 hours.
std::vector<std::string> Inputs1997(std::vector<std::string> more) {
  std::vector<std::string> arguments = {"--date", "01.03.1997", "--tz", "-5.5", "--months", "2"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// `text` without its "DTSTAMP:" lines, the one part of an iCalendar file that is the time
// it was made.
std::string WithoutStamps(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("DTSTAMP:", 0) != 0) out += line + "\n";
  return out;
}

TEST(Exports, EachFormatWritesItsFileAndTheSameBytesToStandardOutput) {
  const struct {
    const char* format;
    const char* file;
  } cases[] = {
      {"text", "CAL.TXT"},  {"utf8", "CAL.txt"}, {"csv", "CAL.csv"},
      {"json", "CAL.json"}, {"ics", "CAL.ics"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    WorkFolder folder;
    const RunResult toFile =
        folder.Run(English, Inputs1997({"--format", c.format, "--output", "cal.x"}));
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    ASSERT_EQ(folder.ReportFiles(), std::vector<std::string>{c.file});
    const std::string written = FileBytes(folder.path() / c.file);
    EXPECT_FALSE(written.empty());
    const RunResult toOut =
        folder.Run(English, Inputs1997({"--format", c.format, "--output", "-"}));
    ASSERT_EQ(toOut.status, 0) << toOut.err;
    EXPECT_EQ(WithoutStamps(toOut.out), WithoutStamps(written));
    EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{c.file});  // nothing more
  }
  // The default format is the classical report, byte for byte.
  WorkFolder folder;
  ASSERT_EQ(folder.Run(English, Inputs1997({"--output", "-"})).out,
            FileBytes(Golden + "en-1997-03-01-tz-5.5-2m.TXT"));
}

// `bytes` converted from code page `from` to UTF-8 by iconv(3).
std::string Iconv(const char* from, std::string bytes) {
  iconv_t cd = iconv_open("UTF-8", from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from;
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  std::string out(bytes.size() * 4, '\0');
  char* in = bytes.data();
  char* o = out.data();
  std::size_t inLeft = bytes.size(), outLeft = out.size();
  EXPECT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), static_cast<std::size_t>(-1));
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

TEST(Exports, Utf8IsTheReportAsTheCLibraryConvertsIt) {
  const struct {
    const std::string& program;
    const char* fixture;
    const char* codePage;
  } cases[] = {{English, "en-1997-03-01-tz-5.5-2m.TXT", "CP437"},
               {Russian, "ru-1997-03-01-tz-5.5-2m.TXT", "CP866"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    WorkFolder folder(c.program == Russian ? "ru" : "en");
    const RunResult run = folder.Run(c.program, Inputs1997({"--format", "utf8", "--output", "-"}));
    ASSERT_EQ(run.status, 0) << run.err;
    // The report with LF line ends and blanks for its NUL bytes, then converted.
    std::string report = FileBytes(Golden + c.fixture);
    ASSERT_FALSE(report.empty());
    report.erase(std::remove(report.begin(), report.end(), '\r'), report.end());
    std::replace(report.begin(), report.end(), '\0', ' ');
    EXPECT_EQ(run.out, Iconv(c.codePage, report));
    EXPECT_EQ(run.out.find('\0'), std::string::npos);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    EXPECT_NE(run.out.find("┌───────────────────┬"), std::string::npos);
  }
}


// CSV columns.
enum Column {
  kHeading,
  kYear,
  kMonth,
  kIntercalary,
  kPeriod,
  kKind,
  kIndex,
  kName,
  kCharacter,
  kUt,
  kLocal,
  kOffset,
  kDate,
  kWeekday,
  kTime,
  kColumns
};

// The CSV records of one run of the English edition.
std::vector<std::vector<std::string>> CsvOf(const std::vector<std::string>& arguments) {
  WorkFolder folder;
  std::vector<std::string> all = arguments;
  all.insert(all.end(), {"--format", "csv", "--output", "-"});
  const RunResult run = folder.Run(English, all);
  EXPECT_EQ(run.status, 0) << run.err;
  return CsvRecords(run.out);
}

TEST(Exports, CsvHoldsEveryEventOfTheReportWithBothTimes) {
  const auto records = CsvOf(Inputs1997({}));
  ASSERT_GT(records.size(), 100u);
  EXPECT_EQ(records[0],
            (std::vector<std::string>{"month", "gaurabda_year", "month_number", "intercalary",
                                      "period", "kind", "index", "name", "character", "start_ut",
                                      "start_local", "utc_offset_seconds", "local_date",
                                      "weekday", "local_time"}));
  // The rows the report has, counted by kind; naksatras 1, 10 and 19 bring a rasi row each.
  const std::string report = FileBytes(Golden + "en-1997-03-01-tz-5.5-2m.TXT");
  int reportRows = 0, combined = 0;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 79 || line[0] != '\xB3' || line[3] != '.') continue;
    ++reportRows;
    if (line[35] != ' ' && line[65] != ' ') ++combined;  // a naksatra number and a rasi
  }
  // The yogas and karanas have no rows in the report.
  std::size_t divisions = 0;
  for (std::size_t i = 1; i < records.size(); ++i)
    if (records[i][kKind] == "yoga" || records[i][kKind] == "karana") ++divisions;
  EXPECT_GT(divisions, 2u * (27 + 58));
  EXPECT_EQ(records.size() - 1 - divisions, static_cast<std::size_t>(reportRows + combined));
  // Every row: 15 fields; the local ISO time is the UT one moved by +5:30 (19800 seconds);
  // the printed local fields are those of the report's time column.
  std::string previous;
  for (std::size_t i = 1; i < records.size(); ++i) {
    const auto& r = records[i];
    ASSERT_EQ(r.size(), static_cast<std::size_t>(kColumns)) << i;
    EXPECT_EQ(r[kLocal].substr(19), "+05:30");
    EXPECT_EQ(r[kOffset], "19800");
    const std::string row = r[kDate] + " " + r[kWeekday] + " " + r[kTime];
    if (r[kKind] != "yoga" && r[kKind] != "karana") {
      EXPECT_NE(report.find("\xB3" + row + "\xB3"), std::string::npos) << row;
    }
    EXPECT_GE(r[kUt], previous) << "out of time order at row " << i;
    previous = r[kUt];
  }
  EXPECT_EQ(records[1][kHeading], "Govinda, Gaurabda 510");
  EXPECT_EQ(records[1][kKind], "tithi");
  EXPECT_EQ(records[1][kName], "Pratipat");

  // The Russian edition's names and weekdays, code page 866 in its files, come as UTF-8,
  // as the C library converts them.
  WorkFolder ru("ru");
  const RunResult run = ru.Run(Russian, Inputs1997({"--format", "csv", "--output", "-"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto russian = CsvRecords(run.out);
  ASSERT_EQ(russian.size(), records.size());
  const std::string ruReport = FileBytes(Golden + "ru-1997-03-01-tz-5.5-2m.TXT");
  const std::size_t firstRow = ruReport.find("\r\n\xB3", ruReport.find("\xC3\xC4")) + 2;
  const std::string row = ruReport.substr(firstRow, 79);  // the first event row
  EXPECT_EQ(russian[1][kWeekday], Iconv("CP866", row.substr(12, 2)));
  EXPECT_EQ(russian[1][kWeekday], "Сб");
  const std::string name = row.substr(21, 11);
  EXPECT_EQ(russian[1][kName], Iconv("CP866", name.substr(0, name.find_last_not_of(' ') + 1)));
  EXPECT_EQ(russian[1][kUt], records[1][kUt]);
}

// For each event of a named zone's run, the printed local fields are those of the fixed
// zone `hoursBefore` before the instant `change` (ISO UT) and of `hoursAfter` from it on,
// and the local ISO time carries the matching offset.
struct ZoneCase {
  const char* zone;
  const char* date;
  const char* change;  // "9999" when the zone keeps one offset
  const char* hoursBefore;
  const char* offsetBefore;
  const char* hoursAfter;
  const char* offsetAfter;
};

TEST(Exports, NamedZonesFollowTheirOffsetsEventByEvent) {
  const ZoneCase cases[] = {
      // Spring change of 10 March 2019, 10:00 UT: -8 hours to -7.
      {"America/Los_Angeles", "01.03.2019", "2019-03-10T10:00:00Z", "8", "-08:00", "7", "-07:00"},
      // +5:45 all the time.
      {"Asia/Kathmandu", "01.03.2019", "9999", "-5.75", "+05:45", "-5.75", "+05:45"},
      // Lord Howe Island leaves its half-hour daylight saving on 7 April 2019 at 2:00 local,
      // 6 April 15:00 UT: +11 to +10:30.
      {"Australia/Lord_Howe", "25.03.2019", "2019-04-06T15:00:00Z", "-11", "+11:00", "-10.5",
       "+10:30"},
      // Moscow after 2014: +3 all year.
      {"Europe/Moscow", "01.01.2025", "9999", "-3", "+03:00", "-3", "+03:00"},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.zone);
    const auto named = CsvOf({"--date", c.date, "--tz", c.zone});
    const auto before = CsvOf({"--date", c.date, "--tz", c.hoursBefore});
    const auto after = CsvOf({"--date", c.date, "--tz", c.hoursAfter});
    ASSERT_GT(named.size(), 50u);
    ASSERT_EQ(named.size(), before.size());
    ASSERT_EQ(named.size(), after.size());
    int early = 0, late = 0;
    for (std::size_t i = 1; i < named.size(); ++i) {
      const bool isBefore = named[i][kUt] < c.change;
      (isBefore ? early : late) += 1;
      const auto& expected = isBefore ? before[i] : after[i];
      EXPECT_EQ(named[i][kUt], expected[kUt]);  // the search does not depend on the zone
      EXPECT_EQ(named[i][kLocal], expected[kLocal]) << named[i][kUt];
      EXPECT_EQ(named[i][kDate] + named[i][kWeekday] + named[i][kTime],
                expected[kDate] + expected[kWeekday] + expected[kTime])
          << named[i][kUt];
      EXPECT_EQ(named[i][kLocal].substr(19), isBefore ? c.offsetBefore : c.offsetAfter);
    }
    if (std::string(c.change) != "9999") {
      EXPECT_GT(early, 0);
      EXPECT_GT(late, 0);
    }
  }
}

// The lines of a text report without its time-zone lines (the second of each block).
std::vector<std::string> EventLines(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);)
    if (line.find("Time Zone = ") == std::string::npos) lines.push_back(line);
  return lines;
}

TEST(Exports, KolkataGivesTheEventLinesOfMinusFiveAndAHalf) {
  WorkFolder folder;
  const RunResult fixed = folder.Run(English, Inputs1997({"--output", "-"}));
  const RunResult named = folder.Run(
      English, {"--date", "01.03.1997", "--tz", "Asia/Kolkata", "--months", "2", "--output", "-"});
  ASSERT_EQ(fixed.status, 0);
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(EventLines(named.out), EventLines(fixed.out));
  EXPECT_EQ(named.out.size(), fixed.out.size());
  // The zone line shows the name in the same frame: 79 characters.
  const std::size_t at = named.out.find("     Time Zone = Asia/Kolkata ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(named.out.find("\r\n", at) - at, 79u);
  EXPECT_EQ(named.out.substr(at + 60, 10), "Ayanamsa: ");
  // The CSV of both is the same, byte for byte.
  EXPECT_EQ(CsvOf({"--date", "01.03.1997", "--tz", "Asia/Kolkata", "--months", "2"}),
            CsvOf(Inputs1997({})));
}

TEST(Exports, ZonesBeyondTwelveHoursWork) {
  // Manila kept the local mean time of the Americas' side until 1844: -15:56:08.
  const auto records = CsvOf({"--date", "01.01.1800", "--tz", "Asia/Manila"});
  ASSERT_GT(records.size(), 50u);
  EXPECT_EQ(records[1][kLocal].substr(19), "-15:56:08");
}

TEST(Exports, UnknownFormatsAndZonesAreRefusedAndNothingIsWritten) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--format", "xml"},
       "tithi: --format: Unknown format: xml (choices: text, utf8, csv, json, ics, html)\n"},
      {{"--format", "CSV"},
       "tithi: --format: Unknown format: CSV (choices: text, utf8, csv, json, ics, html)\n"},
      {{"--tz", "Nowhere/Land"},
       "tithi: --tz: no zone \"Nowhere/Land\" in the system's time-zone database (choices: a "
       "zone such as Asia/Kolkata, or hours -12..12, negative East)\n"},
      // An iCalendar object must hold a component (RFC 5545, 3.6); no months give none.
      {{"--format", "ics", "--months", "0"},
       "tithi: --months: 0 months give no event, and an iCalendar file must hold one\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    for (const char* output : {"cal", "-"}) {
      WorkFolder folder;
      const std::string old = "the old report\r\n";
      std::ofstream(folder.path() / "CAL.TXT", std::ios::binary) << old;
      std::vector<std::string> arguments = c.arguments;
      arguments.insert(arguments.end(), {"--output", output});
      const RunResult run = folder.Run(English, arguments);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, c.message);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{"CAL.TXT"});
      EXPECT_EQ(FileBytes(folder.path() / "CAL.TXT"), old);
    }
  }
}

}  // namespace
}  // namespace tithi
