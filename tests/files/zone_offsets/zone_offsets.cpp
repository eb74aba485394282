// Prints this program's offsets of named zones for check_zones.py. Each line of standard
// input is a zone name followed by instants (Unix seconds, Universal Time), separated by
// spaces; each line of output answers one line of input: the offsets in seconds, positive
// East, in the same order, or "fault: MESSAGE" when the zone is refused. The zone database
// is the one FindSystemTimeZone reads (TZDIR when set).
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "files/time_zone.h"

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  // One line per zone; a run reads at most some thousand zones, and the input's end ends it.
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    const tithi::ZoneLookup lookup = tithi::FindSystemTimeZone(name);
    if (!lookup.zone) {
      std::cout << "fault: " << tithi::FaultText(*lookup.fault) << '\n';
      continue;
    }
    std::string out;
    std::int64_t unixSeconds = 0;
    while (fields >> unixSeconds) {
      if (!out.empty()) out += ' ';
      out += std::to_string(lookup.zone->OffsetSecondsAt(unixSeconds));
    }
    std::cout << out << '\n';
  }
  return std::cout.good() ? 0 : 1;
}
