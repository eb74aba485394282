// Applies the zone guard to real zones for check_zone_guard.py. Each line of standard
// input is a zone name, the longitude of its place (degrees, east positive) and instants
// (Unix seconds, Universal Time), separated by spaces; each line of output answers one line
// of input: "WORST_HOURS WORST_INSTANT REFUSED_INSTANT...", the largest difference of the
// zone's offset (by this program's zone reader) from mean solar time there, in hours,
// where it occurs, and every instant the guard refuses; or "fault: MESSAGE".
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "calendar/zone_guard.h"
#include "support/zone_lines.h"

int main() {
  return tithi::testing::AnswerZoneLines([](std::istringstream& rest, const tithi::SystemTimeZone& zone) {
    double longitude = 0;
    rest >> longitude;
    double worst = 0;
    std::int64_t worstAt = 0, unixSeconds = 0;
    std::string refused;
    while (rest >> unixSeconds) {
      const std::int32_t offset = zone.OffsetSecondsAt(unixSeconds);
      const tithi::ZoneGuardCheck check = tithi::CheckZoneAtLongitude(longitude, offset, false);
      if (std::fabs(check.differenceHours) > std::fabs(worst)) {
        worst = check.differenceHours;
        worstAt = unixSeconds;
      }
      if (check.verdict != tithi::ZoneGuardVerdict::Fits) refused += " " + std::to_string(unixSeconds);
    }
    char head[64];
    std::snprintf(head, sizeof head, "%.4f %lld", worst, static_cast<long long>(worstAt));
    return head + refused;
  });
}
