// --tz with ISO 8601's sign (positive East) in the batch mode: the classical report of
// "--tz UTC+5:30" is byte for byte that of "--tz -5.5", and of "--tz UTC-05:00" that of
// "--tz 5"; a malformed offset is refused (exit 2, nothing written).
#include <gtest/gtest.h>

#include "support/support.h"

namespace tithi {
namespace {

using testing::WorkFolder;

const std::string English = std::string(TITHI_BINARY_DIR) + "/tithi";

TEST(IsoOffsetsBatch, TheSameReportAsTheHoursNegativeEast) {
  const struct {
    const char* iso;
    const char* hours;
  } cases[] = {{"UTC+5:30", "-5.5"}, {"UTC-05:00", "5"}, {"UTC+0545", "-5.75"}};
  for (const auto& c : cases) {
    const WorkFolder folder;
    const auto run = [&](const char* tz) {
      return folder.Run(English, {"--date", "01.03.1997", "--months", "1", "--tz", tz,
                                  "--output", "-"});
    };
    const testing::RunResult iso = run(c.iso), hours = run(c.hours);
    ASSERT_EQ(iso.status, 0) << c.iso << ": " << iso.err;
    ASSERT_EQ(hours.status, 0) << c.hours << ": " << hours.err;
    EXPECT_FALSE(iso.out.empty());
    EXPECT_TRUE(iso.out == hours.out) << c.iso << " and " << c.hours << " differ";
  }
  const WorkFolder folder;
  const testing::RunResult bad =
      folder.Run(English, {"--date", "01.03.1997", "--tz", "UTC+5:3", "--output", "BAD"});
  EXPECT_EQ(bad.status, 2) << bad.err;
  EXPECT_TRUE(folder.ReportFiles().empty());
}

}  // namespace
}  // namespace tithi
