// The Gaurabda month numbering for any count of intercalary months passed: the month stays
// within 1..12 however far the count lies from the lunation's own year, as it must for a
// table the file reader would refuse.
#include <gtest/gtest.h>

#include "calendar/gaurabda.h"
#include "data/tables.h"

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

}  // namespace
}  // namespace tithi
