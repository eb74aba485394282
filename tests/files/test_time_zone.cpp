// Zones of the system database: offsets at instants around daylight-saving changes, after
// the last transition the database lists, and refused names. The expected offsets are
// those of the IANA rules (checked against Python's zoneinfo, which applies the rule the
// zone files carry for later years); they are exact to the second.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calendar/calendar.h"
#include "files/time_zone.h"

namespace tithi {
namespace {

// Unix seconds of a Gregorian date and time in Universal Time.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  const double jd =
      JulianDay(static_cast<int16>(year), static_cast<int16>(month), static_cast<double>(day));
  return UnixSeconds(jd) + hour * 3600 + minute * 60 + second;
}

struct OffsetCase {
  const char* zone;
  std::int64_t at;      // Unix seconds
  std::int32_t offset;  // seconds, positive East
  const char* what;
};

TEST(SystemTimeZone, OffsetsFollowTheZoneRules) {
  const OffsetCase cases[] = {
      {"Asia/Kolkata", Utc(2024, 3, 25), 19800, "+5:30 all year"},
      {"Asia/Kathmandu", Utc(1997, 1, 1), 20700, "+5:45 since 1986"},
      {"America/Los_Angeles", Utc(2019, 3, 10, 9, 59, 59), -28800, "PST before the change"},
      {"America/Los_Angeles", Utc(2019, 3, 10, 10), -25200, "PDT from 10:00 UT"},
      {"Australia/Lord_Howe", Utc(2019, 1, 15), 39600, "+11 in the southern summer"},
      {"Australia/Lord_Howe", Utc(2019, 7, 15), 37800, "+10:30, a half-hour change"},
      {"Europe/Moscow", Utc(2012, 1, 1), 14400, "+4 all year 2011..2014"},
      {"Europe/Moscow", Utc(2024, 1, 1), 10800, "+3 since 2014"},
      {"US/Eastern", Utc(2019, 7, 1), -14400, "a link to America/New_York"},
      {"Asia/Manila", Utc(1800, 1, 1), -57368, "local mean time before 1845, beyond -12 h"},
      // After the last transition the database lists (in 2037).
      {"America/New_York", Utc(2050, 3, 13, 6, 59, 59), -18000, "EST up to the 2050 change"},
      {"America/New_York", Utc(2050, 3, 13, 7), -14400, "EDT from the second Sunday of March"},
      {"America/New_York", Utc(2099, 11, 1, 5, 59, 59), -14400, "EDT up to 1 November 2099"},
      {"America/New_York", Utc(2099, 11, 1, 6), -18000, "EST from the first Sunday of November"},
      {"Australia/Lord_Howe", Utc(2050, 1, 1), 39600, "+11 in the 2050 summer"},
      {"Australia/Lord_Howe", Utc(2050, 7, 1), 37800, "+10:30 in the 2050 winter"},
      {"Asia/Kolkata", Utc(2099, 7, 1), 19800, "a zone without changes stays as it is"},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + ": " + c.what);
    const ZoneLookup lookup = FindSystemTimeZone(c.zone);
    ASSERT_NE(lookup.zone, nullptr) << lookup.fault;
    EXPECT_EQ(lookup.fault, "");
    EXPECT_EQ(lookup.zone->Name(), c.zone);
    EXPECT_EQ(lookup.zone->OffsetSecondsAt(c.at), c.offset);
  }
}

TEST(SystemTimeZone, OneZoneAskedOutOfOrderAnswersEachInstant) {
  // The order of a calculation's questions: each finder runs through the period from its
  // start, so the instants go forward, back, and forward again across the spring change.
  const ZoneLookup lookup = FindSystemTimeZone("America/Los_Angeles");
  ASSERT_NE(lookup.zone, nullptr);
  const std::int64_t change = Utc(2019, 3, 10, 10);
  const std::int64_t steps[] = {-86400, -1, 0, 86400, -1, -86400, 0, 40 * 86400, -1,
                                // the November change back to -8 hours, then across 2037
                                Utc(2019, 11, 3, 9) - change, Utc(2019, 11, 3, 8, 59, 59) - change,
                                Utc(2050, 7, 1) - change, -1};
  for (const std::int64_t step : steps) {
    const std::int64_t at = change + step;
    const bool summer = (at >= change && at < Utc(2019, 11, 3, 9)) || at == Utc(2050, 7, 1);
    EXPECT_EQ(lookup.zone->OffsetSecondsAt(at), summer ? -25200 : -28800) << at;
  }
}

TEST(SystemTimeZone, UnknownNamesAreRefusedByName) {
  for (const std::string name : {"Nowhere/Land", "asia/kolkata", "", "Asia/Kolkata/"}) {
    SCOPED_TRACE(name);
    const ZoneLookup lookup = FindSystemTimeZone(name);
    EXPECT_EQ(lookup.zone, nullptr);
    EXPECT_EQ(lookup.fault.rfind("Unknown time zone: " + name, 0), 0u) << lookup.fault;
  }
}

TEST(SystemTimeZone, GivesTheHoursOfTheFixedArithmetic) {
  const ZoneLookup kolkata = FindSystemTimeZone("Asia/Kolkata");
  ASSERT_NE(kolkata.zone, nullptr);
  const double utJd = JulianDay(1997, 3, 9.05);
  EXPECT_EQ(ZoneHoursAt(*kolkata.zone, utJd), -5.5);
  const ZoneLookup kathmandu = FindSystemTimeZone("Asia/Kathmandu");
  ASSERT_NE(kathmandu.zone, nullptr);
  EXPECT_EQ(ZoneHoursAt(*kathmandu.zone, utJd), -5.75);
}

}  // namespace
}  // namespace tithi
