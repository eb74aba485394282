// Pieces of a period table: the stable sort, the writer, the ayanamsa and time-zone texts,
// the finders' period limits.
#include <gtest/gtest.h>

#include "ephemeris/ephemeris.h"
#include "fixtures.h"

namespace tithi {
namespace {

TEST(SortRowsByTime, OrdersByInstantAndKeepsStoredOrderOfTies) {
  RowBuffers rows;
  // Stored order: tithi rows, then naksatra, rasi, sankranti; ties between kinds.
  const double times[] = {5.0, 2.0, 9.0, 2.0, 5.0, 1.0, 2.0};
  for (int i = 0; i < 7; ++i) rows.EventTimes[FirstEventRow + i] = times[i];
  rows.RowCount = FirstEventRow + 7;
  SortRowsByTime(rows);
  const int16 expected[] = {11, 7, 9, 12, 6, 10, 8};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(rows.SortIndex[FirstEventRow + i], expected[i]) << i;
}

TEST(SortRowsByTime, EmptyAndSingleRowPeriods) {
  RowBuffers rows;
  rows.RowCount = FirstEventRow;
  SortRowsByTime(rows);  // nothing to order
  rows.EventTimes[FirstEventRow] = 3;
  rows.RowCount = FirstEventRow + 1;
  SortRowsByTime(rows);
  EXPECT_EQ(rows.SortIndex[FirstEventRow], FirstEventRow);
}

TEST(WritePeriodTable, WritesRowCountLinesAndTwoEmptyLines) {
  RowBuffers rows;
  InitReportRows(rows, StandardReportLines());
  rows.ReportRows[1] = ToDayRow("heading");
  rows.ReportRows[2] = ToDayRow("zone");
  rows.EventRows[6] = ToDayRow("later");
  rows.EventRows[7] = ToDayRow("earlier");
  rows.EventTimes[6] = 2;
  rows.EventTimes[7] = 1;
  rows.RowCount = 8;
  SortRowsByTime(rows);
  StringReportOutput out;
  WritePeriodTable(rows, StandardReportLines().BottomBorder, out);
  std::string error;
  const auto blocks = testing::SplitBlocks(out.text, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].lines.size(), 8u);  // RowCount lines, then the two empty ones
  EXPECT_EQ(blocks[0].lines[5], std::string(View(ToDayRow("earlier"))));
  EXPECT_EQ(blocks[0].lines[6], std::string(View(ToDayRow("later"))));
  EXPECT_EQ(blocks[0].lines[7], std::string(View(StandardReportLines().BottomBorder)));
  EXPECT_EQ(out.text.size(), 8u * 81 + 4);
}

TEST(AyanamsaText, RoundsToWholeSecondsAndCarries) {
  const struct {
    double degrees;
    const char* text;
  } cases[] = {
      {23.5,
       "23\xF8"
       "30'00\""},
      {23.99999,
       "24\xF8"
       "00'00\""},
      {23.0 + 59.0 / 60 + 59.4 / 3600,
       "23\xF8"
       "59'59\""},
      {23.0 + 59.0 / 60 + 59.6 / 3600,
       "24\xF8"
       "00'00\""},
      {22.465277778,
       "22\xF8"
       "27'55\""},
      {5.25,
       " 5\xF8"
       "15'00\""},
      {0,
       " 0\xF8"
       "00'00\""},
  };
  for (const auto& c : cases) EXPECT_EQ(AyanamsaText(c.degrees), c.text) << c.degrees;
}

// The second line of a one-month report for time zone `zone`.
std::string ZoneLine(double zone) {
  std::string error;
  const auto blocks =
      testing::SplitBlocks(testing::Report(testing::Inputs(1, 1, 1990, 1, zone)), error);
  return blocks.at(0).lines.at(1);
}

TEST(ReportZoneLine, NumberTextThenBlanksToColumnSixty) {
  const struct {
    double zone;
    const char* start;
  } cases[] = {{-3, "     Time Zone = -3 "},    {0, "     Time Zone =  0 "},
               {5.5, "     Time Zone =  5.5 "}, {0.5, "     Time Zone =  .5 "},
               {-12, "     Time Zone = -12 "},  {-0.25, "     Time Zone = -.25 "}};
  for (const auto& c : cases) {
    const std::string line = ZoneLine(c.zone);
    const std::string start = c.start;
    EXPECT_EQ(line.substr(0, start.size()), start);
    EXPECT_EQ(line.substr(start.size(), 60 - start.size()), std::string(60 - start.size(), ' '));
    EXPECT_EQ(line.substr(60, 10), "Ayanamsa: ");
  }
}

// A search context over a period given by its instants, for the finder limits.
struct PeriodFixture {
  NameTables names = testing::NumberedNames();
  PeriodState period;
  RowBuffers rows;
  ProgressState progress;
  StringReportOutput out;
  SearchContext context{period,   rows,    names, StandardReportLines(), 0.0, WeekdayNamesEnglish,
                        progress, nullptr, out};
};

TEST(Finders, InstantAtThePeriodEndIsNotStored) {
  PeriodFixture f;
  // A whole month around March 1997; then the same search ending exactly at the last
  // naksatra instant found.
  const float k = OpeningLunation(JulianDay(1997, 3, 1));
  f.period.PeriodStartJd = NewMoon(k);
  f.period.PeriodEndJd = NewMoon(k + 1.0f);
  f.period.PeriodMidJd = NewMoon(k + 0.5f);
  f.rows.RowCount = FirstEventRow;
  SearchPeriodEvents(f.context);
  // Rows of the naksatra finder follow the 30 tithi rows; find the last one.
  int last = -1;
  for (int i = FirstEventRow + 30; i < f.rows.RowCount; ++i)
    if (f.rows.EventRows[i][35] != ' ') last = i;
  ASSERT_GT(last, 0);
  const double lastInstant = f.rows.EventTimes[last];
  const int16 before = f.rows.RowCount;
  int naksatraRows = 0;
  for (int i = FirstEventRow + 30; i < before; ++i) naksatraRows += f.rows.EventRows[i][35] != ' ';

  f.period.PeriodEndJd = lastInstant;
  f.rows.RowCount = FirstEventRow;
  SearchPeriodEvents(f.context);
  int naksatraRowsCut = 0;
  for (int i = FirstEventRow + 30; i < f.rows.RowCount; ++i) {
    naksatraRowsCut += f.rows.EventRows[i][35] != ' ';
    EXPECT_LT(f.rows.EventTimes[i], lastInstant);
  }
  EXPECT_EQ(naksatraRowsCut, naksatraRows - 1);
  // Every row passed through the progress step: RowCount is one past the last row.
  EXPECT_GE(f.rows.RowCount, FirstEventRow + 30);
}

TEST(Finders, EachFortnightHasFifteenRowsWhateverThePeriodEnd) {
  PeriodFixture f;
  const float k = OpeningLunation(JulianDay(2010, 6, 1));
  f.period.PeriodStartJd = NewMoon(k);
  f.period.PeriodMidJd = NewMoon(k + 0.5f);
  f.period.PeriodEndJd = f.period.PeriodStartJd + 1;  // a short period
  for (const int16 mode : {0, 1, 2, 3, 4}) {
    f.period.PeriodMode = mode;
    f.rows.RowCount = FirstEventRow;
    FindTithiChanges(f.context);
    const int expected = mode == 0 || mode == 2 ? 30 : mode == 4 ? 0 : 15;
    EXPECT_EQ(f.rows.RowCount - FirstEventRow, expected) << mode;
  }
  // Mode 0 opens with the full moon itself, then the new moon, unrefined.
  f.period.PeriodMode = 0;
  f.rows.RowCount = FirstEventRow;
  FindTithiChanges(f.context);
  EXPECT_EQ(f.rows.EventTimes[FirstEventRow], f.period.PeriodStartJd);
  EXPECT_EQ(f.rows.EventTimes[FirstEventRow + 15], f.period.PeriodMidJd);
  // Consecutive tithis 12 degrees apart in elongation: the refined instant has it.
  for (int i = FirstEventRow + 1; i < FirstEventRow + 15; ++i) {
    const double t = f.rows.EventTimes[i];
    double elongation = MoonLongitude(t).longitude - SunLongitude(t);
    if (elongation < 0) elongation += 360;
    const double expected = ((i - FirstEventRow) * 12 + 180) % 360;
    EXPECT_NEAR(elongation, expected, 0.001) << i;
  }
}

}  // namespace
}  // namespace tithi
