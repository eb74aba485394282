// The Unix-time conversions of the calendar room: instants both ways, fixed offsets to
// seconds.
#include <gtest/gtest.h>

#include <cstdint>

#include "calendar/zone.h"

namespace tithi {
namespace {

TEST(UnixTime, InstantsComeBackToTheirSecond) {
  // 1800-01-01, 1969-12-31T23:59:59, the epoch, 2000-01-01T12:00, 2400-12-31T23:59:59.
  for (const std::int64_t seconds : {std::int64_t{-5364662400}, std::int64_t{-1}, std::int64_t{0},
                                     std::int64_t{946728000}, std::int64_t{13601088000 - 1}}) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(UnixSeconds(UtJdOfUnixSeconds(seconds)), seconds);
  }
  EXPECT_EQ(UtJdOfUnixSeconds(0), UnixEpochJd);
  EXPECT_EQ(UtJdOfUnixSeconds(946728000), 2451545.0);  // J2000.0 as Universal Time
}

TEST(UnixTime, FixedOffsetsRoundToTheSecond) {
  const struct {
    double hours;
    std::int32_t seconds;
  } cases[] = {
      {5.5, 19800},      {-5.5, -19800}, {5.75, 20700},   {12, 43200},
      {-12, -43200},     {0, 0},         {5.0001, 18000},  // 18000.36 s
      {5.0002, 18001},                                     // 18000.72 s: rounded, not cut
      {-5.0002, -18001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(UtcOffsetSeconds(c.hours), c.seconds);
  }
}

}  // namespace
}  // namespace tithi
