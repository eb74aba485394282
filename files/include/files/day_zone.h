// The zone of a day calendar, checked before anything is computed: the zone guard
// (calendar/zone_guard.h) with what was probably meant taken from the place's own zone or
// the nearest city of the gazetteer, and the zone of coordinates given without --tz.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/gazetteer.h"
#include "files/places.h"
#include "files/time_zone.h"

namespace tithi {

// What the guard is asked about.
struct DayZoneQuestion {
  NamedPlace place;            // the place; source Coordinates for coordinates
  std::string given;           // as the user gave the zone: "--tz -5", "--tz Europe/London",
                               // or the zone's name when it was not given ("UTC")
  std::int32_t offsetSecondsEast = 0;  // the zone's offset at the first day, positive East
  bool fixedHours = false;     // given as --tz hours (a sign error is then offered)
  bool tzGiven = false;        // --tz was given (a named place's own zone is then compared)
  std::int64_t firstDayUnixSeconds = 0;  // the first day's start at the place, Unix seconds
};

// Why the zone is refused, or nullopt when it fits: for a named place with its own zone
// (source other than Coordinates) and a --tz, a --tz of another offset at the first day
// (CheckZoneAgainstPlaceZone); else an offset more than ZoneGuardLimitHours from mean solar
// time at the place (CheckZoneAtLongitude). The message (ZoneGuardMessage) offers the
// place's own zone, else the zone of the gazetteer's nearest city within 300 km (when
// `gazetteer` is given), with its offset from `zones` at the first day.
std::optional<std::string> DayZoneRefusal(const DayZoneQuestion& question,
                                          const Gazetteer* gazetteer, const ZoneSource& zones);

// The zone of coordinates given without --tz: the zone of the gazetteer's nearest city
// when one lies within 300 km, with the header's note ("zone of the nearest city, Toronto,
// Ontario, Canada, 12 km away"); nullopt when none does (the system's zone is then used,
// under the guard).
struct CoordinatesZone {
  std::string zoneName;
  std::string note;
  NearbyCity city;
};
std::optional<CoordinatesZone> ZoneOfCoordinates(GeoPlace place, const Gazetteer& gazetteer);

}  // namespace tithi
