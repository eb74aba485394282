// The named time zone of a calculation.
#include "calendar/zone.h"

#include <cmath>

namespace tithi {

namespace {
constexpr double SecondsPerDay = 86400.0;
constexpr double SecondsPerHour = 3600.0;
}  // namespace

std::int64_t UnixSeconds(double utJd) {
  // Any instant up to half a second before a clock change already counts as the change itself when
  // a zone is asked.
  return static_cast<std::int64_t>(std::nearbyint((utJd - UnixEpochJd) * SecondsPerDay));
}

double UtJdOfUnixSeconds(std::int64_t unixSeconds) {
  // A double near 2.4 million days resolves about 40 microseconds, far finer than the half second
  // that would shift the second read back.
  return UnixEpochJd + static_cast<double>(unixSeconds) / SecondsPerDay;
}

std::int32_t UtcOffsetSeconds(double utcOffsetHours) {
  return static_cast<std::int32_t>(std::nearbyint(utcOffsetHours * SecondsPerHour));
}

double UtcOffsetHoursAt(const ZoneRule& zone, double utJd) {
  return static_cast<double>(zone.OffsetSecondsAt(UnixSeconds(utJd))) / SecondsPerHour;
}

}  // namespace tithi
