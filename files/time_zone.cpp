// Zones of the system's time-zone database through the date library.
#include "files/time_zone.h"

#include <date/tz.h>

#include <chrono>
#include <exception>

namespace tithi {

namespace {

// 28 Gregorian years without a skipped leap day (any 28 years of 1901..2099), in seconds.
constexpr std::int64_t kCycleSeconds = std::int64_t{10227} * 86400;
// 2037-01-01 0 h UT: a zone whose last listed transition falls in or after this year still
// changes its clocks; the database stops listing transitions in 2037.
constexpr std::int64_t kLastListedYearStart = 2114380800;
// 2200-01-01 0 h UT, far past every listed transition.
constexpr std::int64_t kFarFuture = 7258118400;

// The date library's instant of `unixSeconds`.
date::sys_seconds AsSys(std::int64_t unixSeconds) {
  return date::sys_seconds{std::chrono::seconds{unixSeconds}};
}

}  // namespace

ZoneLookup FindSystemTimeZone(const std::string& name) {
  ZoneLookup lookup;
  // The date library reports an unknown name, and a database it cannot read, by throwing;
  // both become the fault of this look-up.
  try {
    const date::time_zone* zone = date::locate_zone(name);
    const date::sys_info last = zone->get_info(AsSys(kFarFuture));
    const std::int64_t begin = last.begin.time_since_epoch().count();
    lookup.zone =
        std::make_unique<SystemTimeZone>(name, zone, begin, begin >= kLastListedYearStart);
  } catch (const std::exception& error) {
    lookup.fault = "Unknown time zone: " + name;
    const std::string what = error.what();
    if (what.find("not found in timezone database") == std::string::npos)
      lookup.fault += " (" + what + ")";
  }
  return lookup;
}

std::int32_t SystemTimeZone::OffsetSecondsAt(std::int64_t unixSeconds) const {
  std::int64_t at = unixSeconds;
  if (repeats_ && at > lastTransition_) {
    // Whole cycles back, the fewest that reach the listed years.
    const std::int64_t cycles = (at - lastTransition_ + kCycleSeconds - 1) / kCycleSeconds;
    at -= cycles * kCycleSeconds;
  }
  if (at >= cachedBegin_ && at < cachedEnd_) return cachedOffset_;
  const date::sys_info info = zone_->get_info(AsSys(at));
  cachedBegin_ = info.begin.time_since_epoch().count();
  cachedEnd_ = info.end.time_since_epoch().count();
  cachedOffset_ = static_cast<std::int32_t>(info.offset.count());
  return cachedOffset_;
}

}  // namespace tithi
