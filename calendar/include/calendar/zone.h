// The named civil time zone of a calendar: a zone of the system's time-zone database whose
// offset from Universal Time changes with daylight saving. (A fixed offset in hours, as the
// form takes it, needs no zone: it is the request's utcOffsetHours.)
#pragma once

#include <cstdint>
#include <string>

namespace tithi {

// Offsets of a named time zone. The events room asks it about each event's instant; the
// files room answers from the system's zone database.
class ZoneRule {
 public:
  virtual ~ZoneRule() = default;
  // Offset of local civil time from Universal Time in seconds, positive East (Asia/Kolkata
  // +19800), in force at `unixSeconds` (Universal Time, seconds since 1970-01-01 0 h).
  virtual std::int32_t OffsetSecondsAt(std::int64_t unixSeconds) const = 0;
  // The zone's name as given ("Asia/Kolkata").
  virtual const std::string& Name() const = 0;
};

// Julian day of 1970-01-01 0 h, the origin of Unix time.
inline constexpr double UnixEpochJd = 2440587.5;

// Seconds since 1970-01-01 0 h of Julian day `utJd` (Universal Time), rounded to the
// nearest second (halves to even).
std::int64_t UnixSeconds(double utJd);

// Julian day (Universal Time) of `unixSeconds` seconds since 1970-01-01 0 h; UnixSeconds
// gives the seconds back for any instant of the years 1800..2400.
double UtJdOfUnixSeconds(std::int64_t unixSeconds);

// Local time minus UT in seconds of a fixed offset of `utcOffsetHours` hours (positive
// East, -26..26), rounded to the nearest second (halves to even): 5.5 gives 19800.
std::int32_t UtcOffsetSeconds(double utcOffsetHours);

// Local time minus UT in hours, positive East (local = UT + hours), of `zone` at Universal
// Time `utJd`: offset / 3600, so a zone of +5:30 gives exactly 5.5, the hours that
// LocalFieldsAt takes.
double UtcOffsetHoursAt(const ZoneRule& zone, double utJd);

}  // namespace tithi
