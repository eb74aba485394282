// The report of whole calculations: block layout, tithi rows, split months, row order and
// the rasi rows folded into naksatra rows.
#include <gtest/gtest.h>

#include <set>

#include "calendar/local_time.h"
#include "data/tables.h"
#include "ephemeris/ephemeris.h"
#include "support/report_fixtures.h"

namespace tithi {
namespace {

using testing::Block;
using testing::Inputs;
using testing::Report;
using testing::SplitBlocks;
using testing::TithiRows;

// Minutes since 1 January 1800 of a row's local date and time "dd.mm.yyyy ww hh:mm".
double RowMinutes(const std::string& row) {
  // Fixed columns of an event row: byte 0 is the left border, day at 1, month at 4, year at 7,
  // hour at 15 and minute at 18. std::stoi skips a leading blank, so " 5" reads as 5, but it
  // throws on a field that is all blank, so the row must carry a date.
  const int day = std::stoi(row.substr(1, 2));
  const int month = std::stoi(row.substr(4, 2));
  const int year = std::stoi(row.substr(7, 4));
  const int hour = std::stoi(row.substr(15, 2));
  const int minute = std::stoi(row.substr(18, 2));
  // Whole days are turned into minutes, so rows compare rightly across midnight and month ends.
  // 02.01.1800 01:30 gives 1 * 1440 + 60 + 30 = 1530.
  return (JulianDay(static_cast<int16>(year), static_cast<int16>(month), day) -
          JulianDay(1800, 1, 1)) *
             1440 +
         hour * 60 + minute;
}

// A table of its own for the split-month cases: `entries` then values far above (beyond
// the file checks' range on purpose).
IntercalaryTable SplitTable(const std::vector<float>& entries) {
  IntercalaryTable table;
  table.fill(1.0e6f);
  // The entries overwrite the filler from index 0 on. The index is not checked here, so there must
  // be no more entries than the table has slots.
  for (std::size_t i = 0; i < entries.size(); ++i) table[i] = entries[i];
  return table;
}

// Runs the calculation with the caller's intercalary table, so a test decides by itself which
// lunation is split. The names are built on the first call and reused by later ones.
std::string SplitReport(const CalendarRequest& in, const IntercalaryTable& table) {
  static const NameTables names = testing::NumberedNames();
  CalculationEnvironment env{names, WeekdayNamesEnglish, table};
  return RenderTextReport(ComputeCalendar(in, env).calendar);
}

TEST(ReportLayout, BlocksOfSeventyNineByteLinesWithFixedHeader) {
  const std::string report = Report(Inputs(1, 3, 1997, 2, 5.5));
  std::string error;
  const std::vector<Block> blocks = SplitBlocks(report, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(blocks.size(), 2u);
  const ReportLines& fixed = StandardReportLines();
  for (const Block& block : blocks) {
    // This must be an ASSERT: the checks below index columns as far as 78, which a shorter line
    // would not have.
    for (const std::string& line : block.lines) ASSERT_EQ(line.size(), 79u) << line;
    EXPECT_EQ(block.lines[2], std::string(View(fixed.TopBorder)));
    EXPECT_EQ(block.lines[4], std::string(View(fixed.MiddleBorder)));
    EXPECT_EQ(block.lines.back(), std::string(View(fixed.BottomBorder)));
    const std::string& header = block.lines[3];
    // Two header cells end in a NUL byte, at columns 19 and 63. A comparison with one whole
    // literal would stop at the first NUL, so the header is checked in pieces around them.
    EXPECT_EQ(header[19], '\0');
    EXPECT_EQ(header[63], '\0');
    // The literal is cut after \xB3 because a hex escape takes in every hex digit that follows,
    // and the D and a of "Date" are hex digits.
    EXPECT_EQ(header.substr(0, 19),
              "\xB3"
              "Date          Time");
    EXPECT_EQ(header.substr(20, 14),
              "\xB3"
              "Tithi  Paksa\xB3");
    EXPECT_EQ(header.substr(34, 23), " # Naksatra        Char");
    EXPECT_EQ(header.substr(57, 6),
              "\xB3"
              "Group");
    EXPECT_EQ(header.substr(64),
              "\xB3"
              "Rasi  \xB3"
              "Sankr.\xB3");
    // The printed sign is the reverse of the request's: 5.5 hours east of UT appears as -5.5.
    EXPECT_EQ(block.lines[1].substr(0, 22), "     Time Zone = -5.5 ");
    EXPECT_EQ(block.lines[1].substr(60, 10), "Ayanamsa: ");
    for (const std::string& row : block.Events()) {
      // The border columns leave these cells: date and time 1-19, tithi and paksa 21-32, naksatra
      // 34-56, group 58-63, rasi 65-70 and the last one 72-77. Other tests here cut rows at these
      // offsets, so a moved column breaks them too.
      for (const int column : {0, 20, 33, 57, 64, 71, 78}) EXPECT_EQ(row[column], '\xB3') << row;
      EXPECT_EQ(row.substr(58, 6), "      ") << "the group column is always blank";
    }
  }
  // Borders: corner and joints at the separator positions.
  const std::string top(View(fixed.TopBorder));
  EXPECT_EQ(top.front(), '\xDA');
  EXPECT_EQ(top.back(), '\xBF');
  for (const int column : {20, 33, 57, 64, 71}) EXPECT_EQ(top[column], '\xC2');
  // 2 corners, 5 joints and 72 dashes make up all 79 bytes, so no other character can be in the
  // border.
  EXPECT_EQ(std::count(top.begin(), top.end(), '\xC4'), 72);
  // Nothing before the first block, two empty lines after the last.
  EXPECT_EQ(report.substr(0, blocks[0].lines[0].size()), blocks[0].lines[0]);
  // The first CR LF ends the bottom border's own line; the other two are the empty lines.
  EXPECT_EQ(report.substr(report.size() - 7), "\xD9\r\n\r\n\r\n");
}

TEST(ReportLayout, WholeMonthHoldsFifteenDarkThenFifteenBrightTithis) {
  std::string error;
  const std::vector<Block> blocks = SplitBlocks(Report(Inputs(1, 1, 2001, 3, 5.5)), error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(blocks.size(), 3u);
  for (const Block& block : blocks) {
    const std::vector<std::string> tithis = TithiRows(block);
    ASSERT_EQ(tithis.size(), 30u);
    for (int i = 0; i < 30; ++i) {
      EXPECT_EQ(tithis[i].substr(21, 12),
                FitSlot("T" + std::to_string(i + 1), 11) + (i < 15 ? "K" : "G"));
    }
    // Rows by increasing local time.
    const std::vector<std::string> rows = block.Events();
    // Equal times are allowed, as rows show whole minutes and two events may fall in the same one.
    for (std::size_t i = 1; i < rows.size(); ++i)
      EXPECT_LE(RowMinutes(rows[i - 1]), RowMinutes(rows[i]));
  }
}

TEST(ReportLayout, FirstTithiRowIsThePhaseInstantInLocalTime) {
  // The full moon of 2000 January 21, 04:40 UT (published): Indian time 10:10.
  const CalendarRequest in = Inputs(25, 1, 2000, 1, 5.5);
  std::string error;
  const std::vector<Block> blocks = SplitBlocks(Report(in), error);
  ASSERT_EQ(blocks.size(), 1u);
  const std::string first = TithiRows(blocks[0]).front();
  // The calculation goes back from the requested 25 January to the full moon that opens the month,
  // on the 21st. For this lunation number NewMoon gives that full moon, and adding 0.5 gives the
  // new moon half a lunation later.
  const float lunation = *OpeningLunation(JulianDay(2000, 1, 25));
  EXPECT_EQ(first.substr(1, 19), LocalTimeText(NewMoon(lunation), 5.5, WeekdayNamesEnglish));
  EXPECT_EQ(first.substr(1, 14), "21.01.2000 Fr ");
  const double published = (10 * 60 + 10);
  const double shown = std::stoi(first.substr(15, 2)) * 60 + std::stoi(first.substr(18, 2));
  // Both sides are minutes of the day, 610 for 10:10; the date is already fixed by the check
  // above. Three minutes are allowed between the computed and the published instant.
  EXPECT_NEAR(shown, published, 3) << first;
  // The new moon between opens the bright fortnight: 2000 February 5, 13:03 UT.
  const std::string bright = TithiRows(blocks[0])[15];
  EXPECT_EQ(bright.substr(1, 19),
            LocalTimeText(NewMoon(lunation + 0.5f), 5.5, WeekdayNamesEnglish));
  EXPECT_EQ(bright.substr(1, 14), " 5.02.2000 Sa ");
}

TEST(ReportLayout, RasiEntriesAtNaksatraOneTenNineteenShareTheNaksatraRow) {
  std::string error;
  const std::vector<Block> blocks = SplitBlocks(Report(Inputs(1, 1, 1995, 12)), error);
  ASSERT_EQ(error, "");
  std::set<std::string> rasiRowsSeen;
  int sharedRows = 0;
  for (const Block& block : blocks) {
    for (const std::string& row : block.Events()) {
      const std::string naksatra = row.substr(34, 2);
      const std::string rasi = row.substr(65, 6);
      if (naksatra == " 1" || naksatra == "10" || naksatra == "19") {
        const int k = std::stoi(naksatra);
        // Nine naksatras span the same arc as four rasis, 120 degrees, so the two begin together
        // only at every ninth naksatra. The integer division gives 1 -> 1, 10 -> 5 and 19 -> 9.
        EXPECT_EQ(rasi, FitSlot("R" + std::to_string(k / 9 * 4 + 1), 6)) << row;
        ++sharedRows;
      } else if (naksatra != "  ") {
        EXPECT_EQ(rasi, "      ") << row;
      } else if (rasi != "      ") {
        rasiRowsSeen.insert(rasi);
      }
    }
  }
  // The Moon passes these three points about every 27.3 days, so twelve lunar months give some 39
  // shared rows. The bound shows that the branch above was really exercised.
  EXPECT_GT(sharedRows, 30);
  // Separate rasi rows for every rasi but 1, 5 and 9.
  for (int r = 1; r <= 12; ++r) {
    EXPECT_EQ(rasiRowsSeen.count(FitSlot("R" + std::to_string(r), 6)),
              (r == 1 || r == 5 || r == 9) ? 0u : 1u)
        << r;
  }
}

TEST(ReportLayout, EditionsDifferOnlyInWeekdayBytes) {
  const CalendarRequest in = Inputs(1, 3, 1997, 3, 5.5);
  const std::string english = Report(in, WeekdayNamesEnglish);
  const std::string russian = Report(in, WeekdayNamesRussian);
  ASSERT_EQ(english.size(), russian.size());
  int differing = 0;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < english.size(); ++i) {
    // Keeps the offset of the current line's first byte, so that the difference below is a column;
    // 12 and 13 hold the two weekday bytes.
    if (i > 0 && english[i - 1] == '\n') lineStart = i;
    if (english[i] == russian[i]) continue;
    ++differing;
    const std::size_t column = i - lineStart;
    ASSERT_TRUE(column == 12 || column == 13) << "byte " << i << " column " << column;
  }
  // Without this the test would also pass if both editions printed the same weekday names.
  EXPECT_GT(differing, 0);
}

TEST(ReportLayout, SplitMonthGivesThreeTablesWithTheirHeadings) {
  const float lunation = *OpeningLunation(JulianDay(1997, 3, 1));
  // Listing the opening lunation makes the month split. Its pieces run from lunation to +0.5, then
  // the intercalary month to +1.5, then the rest to +2.
  const IntercalaryTable table = SplitTable({lunation});
  // Started in the first lunation, and in the second (the run steps back to the month's
  // opening full moon): the same three tables.
  const double secondStart = NewMoon(lunation + 1.0f) + 1;
  const CivilDate second = CalendarDate(secondStart);
  for (const CalendarRequest& in :
       {Inputs(1, 3, 1997, 1), Inputs(second.day, second.month, second.year, 1)}) {
    std::string error;
    const std::vector<Block> blocks = SplitBlocks(SplitReport(in, table), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(blocks.size(), 3u);
    const std::size_t counts[] = {15, 30, 15};
    const char* letters[] = {"KKKKKKKKKKKKKKK", "GGGGGGGGGGGGGGGKKKKKKKKKKKKKKK",
                             "GGGGGGGGGGGGGGG"};
    for (int b = 0; b < 3; ++b) {
      const std::vector<std::string> tithis = TithiRows(blocks[b]);
      ASSERT_EQ(tithis.size(), counts[b]);
      std::string paksa;
      // Column 32 holds the paksa letter, so the joined string shows the order of the fortnights
      // as well as their number.
      for (const std::string& row : tithis) paksa += row[32];
      EXPECT_EQ(paksa, letters[b]);
    }
    // Headings: the month, the intercalary month, the month, all of one Gaurabda year.
    auto name = [](const Block& b) {
      std::string heading = b.lines[0];
      heading.erase(0, heading.find_first_not_of(' '));
      return heading.substr(0, heading.find(','));
    };
    EXPECT_EQ(name(blocks[1]), "M13");
    EXPECT_EQ(name(blocks[0]), name(blocks[2]));
    EXPECT_NE(name(blocks[0]), "M13");
    const std::string year = blocks[0].lines[0].substr(blocks[0].lines[0].find("Gaurabda"), 13);
    EXPECT_EQ(blocks[1].lines[0].substr(blocks[1].lines[0].find("Gaurabda"), 13), year);
    // Each piece starts where the one before it ended.
    EXPECT_EQ(TithiRows(blocks[1]).front().substr(1, 19),
              LocalTimeText(NewMoon(lunation + 0.5f), 0, WeekdayNamesEnglish));
    EXPECT_EQ(TithiRows(blocks[2]).front().substr(1, 19),
              LocalTimeText(NewMoon(lunation + 1.5f), 0, WeekdayNamesEnglish));
  }
}

TEST(ReportLayout, PassAfterSplitMonthStartsTwoLunationsLater) {
  const float lunation = *OpeningLunation(JulianDay(1997, 3, 1));
  const IntercalaryTable table = SplitTable({lunation});
  std::string error;
  const std::vector<Block> blocks = SplitBlocks(SplitReport(Inputs(1, 3, 1997, 2), table), error);
  // A split month counts as one of the two requested: three blocks for it and one for the next.
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(TithiRows(blocks[3]).size(), 30u);
  EXPECT_EQ(TithiRows(blocks[3]).front().substr(1, 19),
            LocalTimeText(NewMoon(lunation + 2.0f), 0, WeekdayNamesEnglish));
  // One more intercalary month passed: the month after counts on by exactly one.
  auto heading = [](const Block& b) {
    std::string h = b.lines[0];
    h.erase(0, h.find_first_not_of(' '));
    return h.substr(0, h.find_last_not_of(' ') + 1);
  };
  // The heading is trimmed at both ends, as the year is read from after its last blank. In "M11,
  // Gaurabda 510" the digits between M and the comma give 11, and the tail gives 510.
  const std::string first = heading(blocks[0]);
  const int monthNo = std::stoi(first.substr(1, first.find(',') - 1));
  const int year = std::stoi(first.substr(first.rfind(' ') + 1));
  // 11 goes to 12, and 12 wraps to 1 with the year raised by one. Number 13, the intercalary
  // month's, is never reached.
  const int nextNo = monthNo % 12 + 1;
  EXPECT_EQ(heading(blocks[3]), "M" + std::to_string(nextNo) + ", Gaurabda " +
                                    std::to_string(monthNo == 12 ? year + 1 : year));
}

TEST(ReportLayout, ZeroMonthsGiveAnEmptyReport) {
  // With no month there is no block, and the two closing empty lines are left out as well.
  EXPECT_EQ(Report(Inputs(1, 1, 1990, 0)), "");
}

}  // namespace
}  // namespace tithi
