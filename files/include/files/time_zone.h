// Zones of the system's time-zone database (tzdata in /usr/share/zoneinfo), read through the
// date library: a name is looked up once, then each instant's offset is answered from the
// zone's transitions.
#pragma once

#include <memory>
#include <string>

#include "calendar/zone.h"

namespace date {
class time_zone;
}  // namespace date

namespace tithi {

// A zone of the system database.
class SystemTimeZone;

// The result of a look-up: the zone, or why there is none.
struct ZoneLookup {
  std::unique_ptr<SystemTimeZone> zone;  // null when the name is refused
  std::string fault;  // "Unknown time zone: NAME", or the database's own fault; "" with a zone
};

// Looks up zone `name` ("Asia/Kolkata", "America/New_York"; links such as "US/Eastern" are
// followed) in the system database. The database is read on the first look-up of the run.
ZoneLookup FindSystemTimeZone(const std::string& name);

class SystemTimeZone final : public ZoneRule {
 public:
  // The offset at `unixSeconds`, positive East, in seconds. The database lists transitions
  // up to 2037 and leaves later ones to a rule it does not spell out; an instant after the
  // last listed transition of a zone that still changes its clocks is answered from the
  // same moment 28 years (or a multiple) earlier, since from 1901 to 2099 the Gregorian
  // calendar repeats its dates and weekdays every 28 years (10227 days), and with them the
  // daylight-saving rules written as "the n-th weekday of a month".
  std::int32_t OffsetSecondsAt(std::int64_t unixSeconds) const override;
  const std::string& Name() const override { return name_; }

  // Built by FindSystemTimeZone only; `zone` is the database's entry, `lastTransition` its
  // last listed transition (Unix seconds) and `repeats` whether that one lies in the
  // database's last year, so that the zone's clocks go on changing after it.
  SystemTimeZone(std::string name, const date::time_zone* zone, std::int64_t lastTransition,
                 bool repeats)
      : name_(std::move(name)), zone_(zone), lastTransition_(lastTransition), repeats_(repeats) {}

 private:
  std::string name_;
  const date::time_zone* zone_;  // owned by the database, which lives for the run
  std::int64_t lastTransition_;  // Unix seconds of the zone's last listed transition
  bool repeats_;                 // whether its clocks still change after that one
  // The span of the last answer (Unix seconds, [begin, end)) and its offset: events come
  // mostly in time order, and a zone keeps one offset for months. One calculation asks a
  // zone at a time.
  mutable std::int64_t cachedBegin_ = 0;
  mutable std::int64_t cachedEnd_ = 0;  // an empty span: nothing cached
  mutable std::int32_t cachedOffset_ = 0;
};

}  // namespace tithi
