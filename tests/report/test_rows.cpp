// Pieces of the report's period table: the writer, the ayanamsa and time-zone texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/local_time.h"
#include "data/tables.h"
#include "support/report_fixtures.h"

namespace tithi {
namespace {

using testing::EventsAt;


// Checks the report's text by column. A month and a period filled by hand are written into a
// string, which is cut back into blocks of lines and compared piece by piece. The period's offset
// counts positive East, so 5.5 must come out in the header as -5.5. The ayanamsa text is checked
// directly on its function, while the time-zone line is read out of a whole one-month report.
TEST(AppendPeriodTable, WritesTheHeaderBlockTheRowsAndTwoEmptyLines) {
  Month month;
  month.gaurabdaYear = 510;
  month.monthName.fill(' ');
  month.monthName[0] = 'M';
  Period period;
  period.utcOffsetHours = 5.5;
  period.ayanamsa = 23.5;
  period.events = EventsAt({1, 2});
  for (Event& e : period.events) {
    e.kind = EventKind::Sankranti;
    // Julian day 2450000.5 is 0h on Tuesday, 10 October 1995, the date and time both rows must
    // show; the instants 1 and 2 only make two events.
    e.local = LocalFieldsAt(2450000.5, 0, WeekdayNamesEnglish);
    e.name.fill(' ');
    e.name[0] = static_cast<char>('a' + e.index);
  }
  std::string out;
  AppendPeriodTable(month, period, out);
  std::string error;
  const auto blocks = testing::SplitBlocks(out, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].lines.size(), 8u);  // five header lines, two rows, the bottom border
  EXPECT_EQ(blocks[0].lines[0], std::string(View(ToDayRow(HeadingText("M", 510)))));
  EXPECT_EQ(blocks[0].lines[1].substr(0, 22), "     Time Zone = -5.5 ");
  EXPECT_EQ(blocks[0].lines[5].substr(1, 19), "10.10.1995 Tu  0:00");
  EXPECT_EQ(blocks[0].lines[5].substr(72, 6), "a     ");
  EXPECT_EQ(blocks[0].lines[6].substr(72, 6), "b     ");
  EXPECT_EQ(blocks[0].lines[7], std::string(View(StandardReportLines().BottomBorder)));
  // The two empty lines take the 4 extra bytes, so a line end is 2 bytes and each of the eight
  // lines holds 79 characters.
  EXPECT_EQ(out.size(), 8u * 81 + 4);
}

// Rounding comes before the split into fields: 59.6 seconds become 60, which carries through 59
// minutes and turns 23 degrees into 24, while 59.4 stays at 59. Degrees below ten keep a leading
// blank.
TEST(AyanamsaText, RoundsToWholeSecondsAndCarries) {
  const struct {
    double degrees;
    // The literals are split after \xF8 because a hex escape would take the digits that follow as
    // part of itself.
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

// The second line of a one-month report for the form's time zone `zone` (hours, negative
// East), computed at its offset -zone: the line prints the form's hours back.
std::string ZoneLine(double zone) {
  std::string error;
  const auto blocks =
      testing::SplitBlocks(testing::Report(testing::Inputs(1, 1, 1990, 1, -zone)), error);
  // at() throws when the block or its second line is absent, so a malformed report fails the test
  // instead of reading out of bounds.
  return blocks.at(0).lines.at(1);
}

// A blank stands where a minus sign would, and a zero before the point is dropped: 0.5 gives "
// .5" after the equals sign, -0.25 gives " -.25".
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

}  // namespace
}  // namespace tithi
