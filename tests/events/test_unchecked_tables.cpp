// Month names with any table: every month index the calculation computes from table data
// stays within the name tables, even for a table the file reader would refuse (the month
// numbering itself is tested in tests/calendar/test_gaurabda_numbers.cpp).
#include <gtest/gtest.h>

#include <string>

#include "data/tables.h"
#include "support/engine_fixtures.h"

namespace tithi {
namespace {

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
