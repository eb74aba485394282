// The zone guard.
#include "calendar/zone_guard.h"

#include <cmath>
#include <cstdio>

#include "calendar/utc_offset.h"

namespace tithi {

double ZoneDifferenceHours(double longitudeDegrees, std::int32_t offsetSecondsEast) {
  // For 18000 s at 79.38 W, raw is 5 + 5.292 = 10.292 and stays; a raw of exactly 12 comes out as
  // -12.
  const double raw = offsetSecondsEast / 3600.0 - MeanSolarHoursEast(longitudeDegrees);
  // Round the clock into [-12, 12).
  return raw - 24.0 * std::floor((raw + 12.0) / 24.0);
}

ZoneGuardCheck CheckZoneAtLongitude(double longitudeDegrees, std::int32_t offsetSecondsEast,
                                    bool fixedHours) {
  ZoneGuardCheck out;
  out.differenceHours = ZoneDifferenceHours(longitudeDegrees, offsetSecondsEast);
  // A difference of exactly 4 h still fits, and differenceHours is filled in for every verdict.
  if (std::fabs(out.differenceHours) <= ZoneGuardLimitHours) return out;
  out.verdict = ZoneGuardVerdict::FarFromSolarTime;
  // The opposite sign is offered only if it would pass the same limit: 18000 s at 79.38 W flips to
  // -18000 s, 0.292 h off, so +5 is stored. Offset 0 has no opposite sign to offer.
  if (fixedHours && offsetSecondsEast != 0 &&
      std::fabs(ZoneDifferenceHours(longitudeDegrees, -offsetSecondsEast)) <= ZoneGuardLimitHours)
    out.signFlippedTzHours = TzHoursOfOffset(-offsetSecondsEast);
  return out;
}

ZoneGuardCheck CheckZoneAgainstPlaceZone(std::int32_t givenSecondsEast,
                                         std::int32_t placeZoneSecondsEast) {
  ZoneGuardCheck out;
  // A plain difference of the two offsets, not taken round the clock: +14 h against -10 h gives 24
  // and is refused, though both clocks show the same time of day.
  out.differenceHours = (givenSecondsEast - placeZoneSecondsEast) / 3600.0;
  if (givenSecondsEast != placeZoneSecondsEast) out.verdict = ZoneGuardVerdict::DiffersFromPlaceZone;
  return out;
}

namespace {

// "79.38 W" of a longitude in degrees (2 decimals, E or W).
std::string LongitudeText(double longitudeDegrees) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f %c", std::fabs(longitudeDegrees),
                longitudeDegrees < 0 ? 'W' : 'E');
  return buffer;
}

// "10.3" of hours (1 decimal, no sign).
std::string HoursText(double hours) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", std::fabs(hours));
  return buffer;
}

}  // namespace

std::string ZoneGuardMessage(const ZoneGuardCheck& check, std::string_view given,
                             double longitudeDegrees, std::int32_t offsetSecondsEast,
                             std::string_view placeZone, std::int32_t placeZoneSecondsEast) {
  if (check.verdict == ZoneGuardVerdict::Fits) return "";
  const std::string zone = std::string(given) + " (" + IsoOffsetText(offsetSecondsEast) + ")";
  std::string text;
  if (check.verdict == ZoneGuardVerdict::FarFromSolarTime) {
    // Rounded to whole minutes so that IsoOffsetText adds no seconds: -79.38 / 15 * 60 = -317.52
    // becomes -318 minutes, -19080 s, "UTC-05:18".
    const auto solarSeconds =
        static_cast<std::int32_t>(std::lround(MeanSolarHoursEast(longitudeDegrees) * 60.0) * 60);
    text = zone + " is " + HoursText(check.differenceHours) + " h from the mean solar time at " +
           LongitudeText(longitudeDegrees) + " (" + IsoOffsetText(solarSeconds) + ")";
  } else {
    text = zone + " is not the offset of the place's own zone " + std::string(placeZone) + " (" +
           IsoOffsetText(placeZoneSecondsEast) + ")";
  }
  std::string meant;
  // Only CheckZoneAtLongitude sets this, so a DiffersFromPlaceZone message can suggest nothing but
  // the place's zone.
  if (check.signFlippedTzHours) meant = "--tz " + TzHoursText(*check.signFlippedTzHours);
  // The zone's offset is added only for FarFromSolarTime, as the other text has already given it.
  // With no flipped hours and no zone name, the "probably meant" part is left out.
  if (!placeZone.empty())
    meant += (meant.empty() ? "" : " or ") + std::string("--tz ") + std::string(placeZone) +
             (check.verdict == ZoneGuardVerdict::FarFromSolarTime
                  ? " (" + IsoOffsetText(placeZoneSecondsEast) + ")"
                  : "");
  if (!meant.empty()) text += ": probably meant " + meant;
  return text + "; the hours are negative East; --zone-mismatch uses it anyway";
}

}  // namespace tithi
