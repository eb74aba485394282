// Applies the zone guard to real zones for check_zone_guard.py. Each line of standard
// input is a zone name, the longitude of its place (degrees, east positive) and instants
// (Unix seconds, Universal Time), separated by spaces; each line of output answers one line
// of input: "WORST_HOURS WORST_INSTANT REFUSED_INSTANT...", the largest difference of the
// zone's offset (by this program's zone reader) from mean solar time there, in hours,
// where it occurs, and every instant the guard refuses; or "fault: MESSAGE".
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "calendar/zone_guard.h"
#include "files/time_zone.h"

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  // One line per zone; the input's end ends the run.
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string name;
    double longitude = 0;
    fields >> name >> longitude;
    const tithi::ZoneLookup lookup = tithi::FindSystemTimeZone(name);
    if (!lookup.zone) {
      std::cout << "fault: " << tithi::FaultText(*lookup.fault) << '\n';
      continue;
    }
    double worst = 0;
    std::int64_t worstAt = 0, unixSeconds = 0;
    std::string refused;
    while (fields >> unixSeconds) {
      const std::int32_t offset = lookup.zone->OffsetSecondsAt(unixSeconds);
      const tithi::ZoneGuardCheck check = tithi::CheckZoneAtLongitude(longitude, offset, false);
      if (std::fabs(check.differenceHours) > std::fabs(worst)) {
        worst = check.differenceHours;
        worstAt = unixSeconds;
      }
      if (check.verdict != tithi::ZoneGuardVerdict::Fits) refused += " " + std::to_string(unixSeconds);
    }
    char head[64];
    std::snprintf(head, sizeof head, "%.4f %lld", worst, static_cast<long long>(worstAt));
    std::cout << head << refused << '\n';
  }
  return 0;
}
