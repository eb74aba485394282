// The time zone of a calculation, fixed or named.
#include "calendar/zone.h"

#include <cmath>

#include "calendar/calendar.h"

namespace tithi {

std::int64_t UnixSeconds(double utJd) {
  return static_cast<std::int64_t>(std::nearbyint((utJd - UnixEpochJd) * 86400.0));
}

double TimeZoneAt(const LocalZone& zone, double jd) {
  if (zone.rule == nullptr) return zone.TimeZone;
  const double utJd = jd - DeltaT(jd) / 24;
  return -static_cast<double>(zone.rule->OffsetSecondsAt(UnixSeconds(utJd))) / 3600.0;
}

std::int32_t OffsetSecondsAt(const LocalZone& zone, double jd) {
  if (zone.rule == nullptr)
    return static_cast<std::int32_t>(std::nearbyint(-zone.TimeZone * 3600.0));
  const double utJd = jd - DeltaT(jd) / 24;
  return zone.rule->OffsetSecondsAt(UnixSeconds(utJd));
}

std::string ZoneText(const LocalZone& zone) {
  if (zone.rule == nullptr) return NumberText(zone.TimeZone);
  return zone.rule->Name();
}

}  // namespace tithi
