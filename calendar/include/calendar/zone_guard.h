// The zone guard of the day calendar: a zone whose clocks lie far from the Sun at the place
// (a sign error "--tz -5" for UTC-5, a forgotten minus of a longitude, a zone of another
// continent) would put sunrise at night and the break of a fast after dark. The guard
// compares the zone's offset at the first day with the place's mean solar time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tithi {

// The most a zone's offset may differ from the place's mean solar time: 4 h. The largest
// difference of a real zone at its own principal city, 1800-2099, is about 3.6 h
// (Antarctica/Casey, 2010).
inline constexpr double ZoneGuardLimitHours = 4.0;

// Mean solar time at `longitudeDegrees` (-180..180, east positive) in hours East of
// Universal Time: longitude / 15 (-12..12).
constexpr double MeanSolarHoursEast(double longitudeDegrees) { return longitudeDegrees / 15.0; }

// How far the clocks of offset `offsetSecondsEast` (positive East) run ahead of mean solar
// time at `longitudeDegrees`, in hours, taken round the clock: within [-12, 12) (Kiribati's
// +14 h at 157.5 W is +0.5 h, not +24.5 h).
double ZoneDifferenceHours(double longitudeDegrees, std::int32_t offsetSecondsEast);

// The verdict of the guard.
enum class ZoneGuardVerdict {
  Fits,                  // within ZoneGuardLimitHours of mean solar time (and of the place's zone)
  FarFromSolarTime,      // more than ZoneGuardLimitHours from mean solar time
  DiffersFromPlaceZone,  // a --tz whose offset is not that of the named place's own zone
};

struct ZoneGuardCheck {
  ZoneGuardVerdict verdict = ZoneGuardVerdict::Fits;
  double differenceHours = 0;  // ZoneDifferenceHours of the zone checked
  // For FarFromSolarTime of fixed hours: the --tz hours (negative East) that the opposite
  // sign gives, when they fit ("--tz -5" at Toronto: +5).
  std::optional<double> signFlippedTzHours;
};

// Checks offset `offsetSecondsEast` (positive East, at the first day) at `longitudeDegrees`
// (east positive). `fixedHours`: the offset was given as --tz hours (so a sign error is
// offered as what was meant).
ZoneGuardCheck CheckZoneAtLongitude(double longitudeDegrees, std::int32_t offsetSecondsEast,
                                    bool fixedHours);

// Checks a --tz offset `givenSecondsEast` against the named place's own zone's offset
// `placeZoneSecondsEast` at the first day (both positive East): DiffersFromPlaceZone when
// they differ at all.
ZoneGuardCheck CheckZoneAgainstPlaceZone(std::int32_t givenSecondsEast,
                                         std::int32_t placeZoneSecondsEast);

// What the user is told for a refused check of `given` (the --tz text, or the zone's name
// when it was taken without --tz), at `longitudeDegrees`, with offset `offsetSecondsEast`;
// `placeZone` is the zone probably meant ("America/Toronto", the named place's own or the
// nearest city's; "" when none is known), `placeZoneSecondsEast` its offset. Names what was
// probably meant, says "the hours are negative East" and that --zone-mismatch goes on, e.g.
// "--tz -5 (UTC+05:00) is 10.3 h from the mean solar time at 79.38 W (UTC-05:18): probably
// meant --tz +5 or --tz America/Toronto (UTC-05:00); the hours are negative East;
// --zone-mismatch uses it anyway". "" for Fits.
std::string ZoneGuardMessage(const ZoneGuardCheck& check, std::string_view given,
                             double longitudeDegrees, std::int32_t offsetSecondsEast,
                             std::string_view placeZone, std::int32_t placeZoneSecondsEast);

}  // namespace tithi
