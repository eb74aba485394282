// The civil time zone of a calendar: a fixed offset in hours, as the form takes it, or a
// zone of the system's time-zone database whose offset changes with daylight saving.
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

// The time zone of one calculation.
struct LocalZone {
  double TimeZone = 0;             // hours, negative East; used when `rule` is null
  const ZoneRule* rule = nullptr;  // a named zone, not owned; null for the fixed offset
};

// Julian day of 1970-01-01 0 h, the origin of Unix time.
inline constexpr double UnixEpochJd = 2440587.5;

// Seconds since 1970-01-01 0 h of Julian day `utJd` (Universal Time), rounded to the
// nearest second (halves to even).
std::int64_t UnixSeconds(double utJd);

// The time zone in hours, negative East, that LocalTimeText takes for instant `jd`
// (ephemeris time): `zone.TimeZone` itself for a fixed offset, so the classical arithmetic
// stays bit for bit; for a named zone -offset / 3600 with the zone's offset at the
// instant's Universal Time jd - DeltaT(jd) / 24.
double TimeZoneAt(const LocalZone& zone, double jd);

// Offset of local time from Universal Time in seconds, positive East, at instant `jd`
// (ephemeris time): the zone's offset, or -TimeZone x 3600 rounded to the second.
std::int32_t OffsetSecondsAt(const LocalZone& zone, double jd);

// The text after "Time Zone = " in the report: the number text of the hours (" 5.5",
// "-5.5") for a fixed offset, the zone's name ("Asia/Kolkata") for a named zone.
std::string ZoneText(const LocalZone& zone);

}  // namespace tithi
