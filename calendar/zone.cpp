// The named time zone of a calculation.
#include "calendar/zone.h"

#include <cmath>

namespace tithi {

std::int64_t UnixSeconds(double utJd) {
  return static_cast<std::int64_t>(std::nearbyint((utJd - UnixEpochJd) * 86400.0));
}

double UtcOffsetHoursAt(const ZoneRule& zone, double utJd) {
  return static_cast<double>(zone.OffsetSecondsAt(UnixSeconds(utJd))) / 3600.0;
}

}  // namespace tithi
