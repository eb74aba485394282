// The zone guard and ISO 8601 offsets: a sign error or a forgotten minus is refused with
// what was probably meant; real zones at their own places pass; offsets written and read
// with ISO's sign (positive East), the opposite of --tz hours.
#include <gtest/gtest.h>

#include "calendar/utc_offset.h"
#include "calendar/zone_guard.h"

namespace tithi {
namespace {

constexpr std::int32_t Hours(double h) { return static_cast<std::int32_t>(h * 3600); }

TEST(ZoneGuard, DifferenceFromMeanSolarTimeRoundTheClock) {
  struct Case {
    double longitude;
    std::int32_t offset;
    double difference;
  } cases[] = {
      {-79.38, Hours(-5), -5 + 79.38 / 15},    // Toronto in winter
      {-157.5, Hours(14), 0.5},                // Kiribati's +14 h is +0.5 h, not +24.5 h
      {172.5, Hours(-12), 0.5},                // and the other way round
      {88.3883, Hours(5.5), 5.5 - 88.3883 / 15},
      {180, Hours(-12), 0},                    // -12 h at 180: the same clock
      {0, Hours(12), -12},                     // half a day: the lower end of [-12, 12)
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ZoneDifferenceHours(c.longitude, c.offset), c.difference, 1e-12)
        << c.longitude << " " << c.offset;
}

TEST(ZoneGuard, FarZonesAreRefusedWithWhatWasMeant) {
  struct Case {
    double longitude;
    std::int32_t offset;
    bool fixedHours;
    ZoneGuardVerdict verdict;
    std::optional<double> meant;  // --tz hours of the opposite sign, when they fit
  } cases[] = {
      {-79.38, Hours(-5), true, ZoneGuardVerdict::Fits, std::nullopt},
      {-79.38, Hours(5), true, ZoneGuardVerdict::FarFromSolarTime, 5.0},  // "--tz -5" at Toronto
      {79.38, Hours(-5), false, ZoneGuardVerdict::FarFromSolarTime, std::nullopt},  // lost minus
      {-79.38, Hours(1), true, ZoneGuardVerdict::FarFromSolarTime, std::nullopt},   // no flip fits
      {-79.38, Hours(-1), true, ZoneGuardVerdict::FarFromSolarTime, std::nullopt},  // 4.29 h off
      {88.39, Hours(-5.5), true, ZoneGuardVerdict::FarFromSolarTime, -5.5},  // "--tz 5.5" in India
      {0, Hours(4), true, ZoneGuardVerdict::Fits, std::nullopt},             // the limit itself
      {0, Hours(4) + 1, true, ZoneGuardVerdict::FarFromSolarTime, std::nullopt},
      {0, -Hours(4) - 1, true, ZoneGuardVerdict::FarFromSolarTime, std::nullopt},
  };
  for (const Case& c : cases) {
    const ZoneGuardCheck check = CheckZoneAtLongitude(c.longitude, c.offset, c.fixedHours);
    EXPECT_EQ(check.verdict, c.verdict) << c.longitude << " " << c.offset;
    EXPECT_EQ(check.signFlippedTzHours, c.meant) << c.longitude << " " << c.offset;
  }
}

TEST(ZoneGuard, MessagesNameWhatWasProbablyMeant) {
  const ZoneGuardCheck signError = CheckZoneAtLongitude(-79.38, Hours(5), true);
  EXPECT_EQ(ZoneGuardMessage(signError, "--tz -5", -79.38, Hours(5), "America/Toronto", Hours(-5)),
            "--tz -5 (UTC+05:00) is 10.3 h from the mean solar time at 79.38 W (UTC-05:18): "
            "probably meant --tz +5 or --tz America/Toronto (UTC-05:00); the hours are negative "
            "East; --zone-mismatch uses it anyway");
  // A named place with its own zone and a --tz of another offset.
  const ZoneGuardCheck other = CheckZoneAgainstPlaceZone(Hours(5), Hours(-5));
  EXPECT_EQ(other.verdict, ZoneGuardVerdict::DiffersFromPlaceZone);
  EXPECT_EQ(ZoneGuardMessage(other, "--tz -5", -79.38, Hours(5), "America/Toronto", Hours(-5)),
            "--tz -5 (UTC+05:00) is not the offset of the place's own zone America/Toronto "
            "(UTC-05:00): probably meant --tz America/Toronto; the hours are negative East; "
            "--zone-mismatch uses it anyway");
  EXPECT_EQ(CheckZoneAgainstPlaceZone(Hours(-4), Hours(-4)).verdict, ZoneGuardVerdict::Fits);
  EXPECT_EQ(ZoneGuardMessage(CheckZoneAtLongitude(0, 0, true), "--tz 0", 0, 0, "", 0), "");
}

TEST(UtcOffset, IsoTextWithTheSignPositiveEast) {
  struct Case {
    std::int32_t seconds;
    const char* text;
  } cases[] = {
      {0, "UTC+00:00"},          {19800, "UTC+05:30"},       {-18000, "UTC-05:00"},
      {1172, "UTC+00:19:32"},    {-2670, "UTC-00:44:30"},    {50400, "UTC+14:00"},
      {-89999, "UTC-24:59:59"},  {20700, "UTC+05:45"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsoOffsetText(c.seconds), c.text);
    EXPECT_EQ(ReadIsoOffsetSeconds(c.text), c.seconds) << c.text;
  }
  // Every offset of RFC 8536's range reads back as written.
  for (std::int32_t s = -89999; s <= 93599; s += 7) ASSERT_EQ(ReadIsoOffsetSeconds(IsoOffsetText(s)), s);
}

TEST(UtcOffset, ReadingTheShortFormsAndRefusingTheRest) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> seconds;
  } cases[] = {
      {"UTC+5:30", 19800},   {"UTC-05:00", -18000}, {"UTC+0530", 19800},  {"UTC-3", -10800},
      {"UTC+05", 18000},     {"UTC+5", 18000},      {"UTC-00:00", 0},     {"UTC+053015", 19815},
      {"UTC", std::nullopt}, {"UTC5", std::nullopt},  {"UTC+5:3", std::nullopt},
      {"UTC+27", std::nullopt}, {"UTC+05:60", std::nullopt}, {"GMT+5", std::nullopt},
      {"UTC+05:30x", std::nullopt}, {"UTC+530", std::nullopt}, {"UTC+05:3000", std::nullopt},
      {"UTC+0530:00", std::nullopt}, {"utc+5", std::nullopt}, {"UTC+", std::nullopt},
      {"UTC+5:", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadIsoOffsetSeconds(c.text), c.seconds) << c.text;
  // --tz hours are negative East: UTC+5:30 is --tz -5.5, exactly.
  EXPECT_EQ(TzHoursOfOffset(*ReadIsoOffsetSeconds("UTC+5:30")), -5.5);
  struct Hours {
    double hours;
    const char* text;
  } hours[] = {{-5.5, "-5.5"}, {5, "+5"}, {0, "0"}, {3.25, "+3.25"}, {-5.0 - 1.0 / 3, "-5.333333"}};
  for (const Hours& h : hours) EXPECT_EQ(TzHoursText(h.hours), h.text);
}

}  // namespace
}  // namespace tithi
