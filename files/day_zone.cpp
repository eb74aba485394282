// The day calendar's zone checks.
#include "files/day_zone.h"

#include <cmath>

#include "calendar/zone_guard.h"
#include "files/text_fold.h"
#include "files/time_zone.h"

namespace tithi {

namespace {

// The offset of zone `name` of `zones` at `unixSeconds`, positive East; nullopt when there
// is no such zone.
std::optional<std::int32_t> ZoneOffsetAt(const std::string& name, std::int64_t unixSeconds,
                                         const ZoneSource& zones) {
  if (name.empty()) return std::nullopt;
  const ZoneLookup zone = zones.Find(name);
  if (!zone.zone) return std::nullopt;
  return zone.zone->OffsetSecondsAt(unixSeconds);
}

}  // namespace

std::optional<std::string> DayZoneRefusal(const DayZoneQuestion& question,
                                          const Gazetteer* gazetteer, const ZoneSource& zones) {
  const NamedPlace& place = question.place;
  const double longitude = place.place.longitudeDegrees;
  // The zone probably meant: the named place's own, else the nearest city's.
  std::string meantZone;
  if (place.source != PlaceSource::Coordinates) {
    meantZone = place.zoneName;
  } else if (gazetteer != nullptr) {
    if (const auto city = NearbyGazetteerCity(place.place, *gazetteer)) meantZone = city->place.zoneName;
  }
  const std::optional<std::int32_t> meantOffset =
      ZoneOffsetAt(meantZone, question.firstDayUnixSeconds, zones);
  // A zone of the offset refused is no suggestion (a places file's line giving a far zone,
  // the nearest city's zone itself far from the place's solar time).
  if (!meantOffset || *meantOffset == question.offsetSecondsEast) meantZone.clear();
  ZoneGuardCheck check;
  if (question.tzGiven && place.source != PlaceSource::Coordinates && meantOffset)
    check = CheckZoneAgainstPlaceZone(question.offsetSecondsEast, *meantOffset);
  if (check.verdict == ZoneGuardVerdict::Fits)
    check = CheckZoneAtLongitude(longitude, question.offsetSecondsEast, question.fixedHours);
  if (check.verdict == ZoneGuardVerdict::Fits) return std::nullopt;
  return ZoneGuardMessage(check, VisibleText(question.given), longitude,
                          question.offsetSecondsEast, meantZone, meantOffset.value_or(0));
}

std::optional<CoordinatesZone> ZoneOfCoordinates(GeoPlace place, const Gazetteer& gazetteer) {
  const std::optional<NearbyCity> city = NearbyGazetteerCity(place, gazetteer);
  if (!city || city->place.zoneName.empty()) return std::nullopt;
  const std::string note = "zone of the nearest city, " + PlaceHeaderTitle(city->place) + ", " +
                           std::to_string(std::lround(city->distanceKm)) + " km away";
  return CoordinatesZone{city->place.zoneName, note, *city};
}

}  // namespace tithi
