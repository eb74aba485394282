// The day calendar's zone as a newcomer meets it: "--tz -5" meant as UTC-5, a forgotten
// minus of a longitude, a --tz against a named place's own zone, and coordinates without
// --tz taking the zone of the nearest city.
#include <gtest/gtest.h>

#include "files/day_zone.h"

namespace tithi {
namespace {

// The gazetteer is loaded on the first call and then shared by the tests, which hold only
// references to it.
const Gazetteer& RealGazetteer() {
  static const Gazetteer gazetteer = Gazetteer::Load();
  return gazetteer;
}

// 2027-01-01 and 2027-07-01, 0 h UT, in Unix seconds.
constexpr std::int64_t January2027 = 1798761600;
// January to June of 2027 have 31 + 28 + 31 + 30 + 31 + 30 = 181 days.
constexpr std::int64_t July2027 = January2027 + 181 * 86400;

NamedPlace At(double latitude, double longitude, PlaceSource source, std::string zone) {
  NamedPlace place;
  place.name = "here";
  place.place = {latitude, longitude};
  place.source = source;
  place.zoneName = std::move(zone);
  return place;
}

TEST(DayZone, RefusalsNameWhatWasProbablyMeant) {
  struct Case {
    const char* what;
    // The offset is in seconds east of UTC, while --tz counts hours negative East, so --tz -5 goes
    // with +5 * 3600. At bare coordinates the measure is mean solar time, 15 degrees to the hour:
    // -79.38 / 15 is about -5.3 h, hence the 5.3 h from UTC in the last row. A place with its own
    // zone is held to that zone's offset at the given instant, so --tz 5 fits Toronto in January
    // but not in July.
    DayZoneQuestion question;
    std::vector<std::string> said;  // parts of the message; none: the zone fits
  } cases[] = {
      {"--tz -5 at Toronto's coordinates",
       {At(43.65, -79.38, PlaceSource::Coordinates, ""), "--tz -5", 5 * 3600, true, true, January2027},
       {"--tz -5 (UTC+05:00)", "probably meant --tz +5 or --tz America/Toronto (UTC-05:00)",
        "the hours are negative East", "--zone-mismatch"}},
      {"Toronto's zone at coordinates without the minus",
       {At(43.65, 79.38, PlaceSource::Coordinates, ""), "America/Toronto", -5 * 3600, false, false,
        January2027},
       {"America/Toronto (UTC-05:00) is", "from the mean solar time at 79.38 E", "--tz Asia/"}},
      {"--tz -4 in January at the gazetteer's Toronto",
       {At(43.70, -79.42, PlaceSource::Gazetteer, "America/Toronto"), "--tz 4", -4 * 3600, true,
        true, January2027},
       {"not the offset of the place's own zone America/Toronto (UTC-05:00)"}},
      {"--tz 5 in July at Toronto: daylight time is -4",
       {At(43.70, -79.42, PlaceSource::Gazetteer, "America/Toronto"), "--tz 5", -5 * 3600, true,
        true, July2027},
       {"own zone America/Toronto (UTC-04:00)"}},
      {"--tz 5 in January at Toronto",
       {At(43.70, -79.42, PlaceSource::Gazetteer, "America/Toronto"), "--tz 5", -5 * 3600, true,
        true, January2027},
       {}},
      {"--tz -5.5 at the places file's Mayapur",
       {At(23.42, 88.39, PlaceSource::PlacesFile, "Asia/Kolkata"), "--tz -5.5", 19800, true, true,
        January2027},
       {}},
      {"the system's UTC at Toronto's coordinates",
       {At(43.65, -79.38, PlaceSource::Coordinates, ""), "UTC", 0, false, false, January2027},
       {"UTC (UTC+00:00) is 5.3 h from", "probably meant --tz America/Toronto"}},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> refusal = DayZoneRefusal(c.question, &RealGazetteer(), ZoneSource{});
    // A refusal must be present exactly when parts are listed. The assertion stops the test
    // otherwise, so the loop below never reads an empty optional.
    ASSERT_EQ(refusal.has_value(), !c.said.empty()) << c.what << ": " << refusal.value_or("");
    for (const std::string& part : c.said)
      EXPECT_NE(refusal->find(part), std::string::npos) << c.what << ": " << *refusal;
  }
}

TEST(DayZone, CoordinatesWithoutTzTakeTheNearestCitysZone) {
  const auto toronto = ZoneOfCoordinates({43.65, -79.38}, RealGazetteer());
  ASSERT_TRUE(toronto);
  EXPECT_EQ(toronto->zoneName, "America/Toronto");
  // Only the beginning of the note is fixed here; the text after the country may vary.
  EXPECT_TRUE(toronto->note.starts_with("zone of the nearest city, Toronto, Ontario, Canada, "))
      << toronto->note;
  // Far from any city there is no answer, so callers must handle an empty result.
  EXPECT_FALSE(ZoneOfCoordinates({-30, -130}, RealGazetteer()));  // the open Pacific
}

}  // namespace
}  // namespace tithi
