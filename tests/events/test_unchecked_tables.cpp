// Month names with any table: every index computed from table data stays within the name
// tables, even for a table the file reader would refuse.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "calendar/gaurabda.h"
#include "data/tables.h"
#include "fixtures.h"

namespace tithi {
namespace {

TEST(GaurabdaNumbers, MonthNumberStaysOneToTwelveForAnyCount) {
  const struct {
    float lunation;
    int16 count;
    int16 year, month;
  } cases[] = {
      {-1246.5f, 0, 313, 1},    // month 1 of the count's first year
      {-1235.5f, 0, 313, 12},   // its last month
      {-1234.5f, 0, 314, 1},    // the next year
      {2020.5f, 100, 576, 12},  // a month of the built table's years
      {-1236.5f, 12, 312, 11},  // twelve records far below: two months before the count
      {-1236.5f, 22, 312, 1},   // a whole year before it
      {-1236.5f, 23, 311, 12},  // and one month more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lunation << " after " << c.count);
    const GaurabdaMonth m = GaurabdaNumbers(c.lunation, c.count);
    EXPECT_EQ(m.GaurabdaYear, c.year);
    EXPECT_EQ(m.GaurabdaMonthNo, c.month);
  }
}

TEST(UncheckedTable, HeadingsAlwaysUseMonthNames) {
  // Twelve records of -1e30 and zeros after them: every month of 1800 counts twelve
  // intercalary months passed, more than have begun since the count's start.
  IntercalaryTable table{};
  for (int r = 0; r < 12; ++r) table[static_cast<std::size_t>(r)] = -1e30f;
  const NameTables names = testing::NumberedNames();
  const CalculationEnvironment env{names, WeekdayNamesEnglish, table};
  const CalculationResult result = ComputeCalendar(testing::Inputs(1, 1, 1800, 3, 0.0), env);
  ASSERT_EQ(result.fault, std::nullopt);
  ASSERT_EQ(result.calendar.months.size(), 3u);
  for (const Month& month : result.calendar.months) {
    EXPECT_GE(month.monthIndex, 1);
    EXPECT_LE(month.monthIndex, 12);
    const std::string name(month.monthName.begin(), month.monthName.end());
    EXPECT_EQ(name, FitSlot("M" + std::to_string(month.monthIndex), MonthNameWidth));
  }
}

}  // namespace
}  // namespace tithi
