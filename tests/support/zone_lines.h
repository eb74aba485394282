// The line protocol of the zone helper programs the Python zone checks drive: each line of
// standard input starts with a zone name, the rest is the helper's own; each line of output
// answers one line of input, or is "fault: MESSAGE" when the zone is refused.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

#include "files/time_zone.h"

namespace tithi::testing {

// Reads standard input to its end; for each line looks up the zone it names (by
// FindSystemTimeZone: TZDIR when set) and writes answer(rest, zone) and a line end, `rest`
// holding the line after the name. Exit status: 0, or 1 when the output could not be written.
template <typename Answer>
int AnswerZoneLines(Answer answer) {
  std::ios::sync_with_stdio(false);
  std::string line;
  // One line per zone; a run reads at most some thousand zones, and the input's end ends it.
  while (std::getline(std::cin, line)) {
    std::istringstream rest(line);
    std::string name;
    rest >> name;
    const ZoneLookup lookup = FindSystemTimeZone(name);
    if (!lookup.zone) {
      std::cout << "fault: " << FaultText(*lookup.fault) << '\n';
      continue;
    }
    std::cout << answer(rest, *lookup.zone) << '\n';
  }
  return std::cout.good() ? 0 : 1;
}

}  // namespace tithi::testing
