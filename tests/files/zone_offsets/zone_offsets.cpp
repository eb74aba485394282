// Prints this program's offsets of named zones for check_zones.py. Each line of standard
// input is a zone name followed by instants (Unix seconds, Universal Time), separated by
// spaces; each line of output answers one line of input: the offsets in seconds, positive
// East, in the same order, or "fault: MESSAGE" when the zone is refused. The zone database
// is the one FindSystemTimeZone reads (TZDIR when set).
#include <cstdint>
#include <sstream>
#include <string>

#include "support/zone_lines.h"

int main() {
  return tithi::testing::AnswerZoneLines([](std::istringstream& rest, const tithi::SystemTimeZone& zone) {
    std::string out;
    std::int64_t unixSeconds = 0;
    while (rest >> unixSeconds) {
      if (!out.empty()) out += ' ';
      out += std::to_string(zone.OffsetSecondsAt(unixSeconds));
    }
    return out;
  });
}
