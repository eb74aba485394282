// Offsets from Universal Time as ISO 8601 writes them: "UTC-05:00", "UTC+05:30", positive
// East, the opposite sign of the program's --tz hours (negative East).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tithi {

// "UTC+HH:MM" of `offsetSecondsEast` (positive East, any int32), with ":SS" when the offset
// has seconds ("UTC+00:19:32" for Amsterdam's mean time) and hours of as many digits as
// they need past two; zero is "UTC+00:00". Reference: ISO 8601-1:2019, 4.3.13 (time shift).
std::string IsoOffsetText(std::int32_t offsetSecondsEast);

// The offset, positive East in seconds, of an ISO 8601 offset text after "UTC": a sign,
// then hours H or HH (0..26), then optionally ":MM" or MM (0..59), then optionally ":SS" or
// SS (0..59): "UTC+5:30", "UTC-05:00", "UTC+0530", "UTC-3". "UTC" alone (a zone name),
// another prefix, a missing sign or anything after the fields is nullopt.
std::optional<std::int32_t> ReadIsoOffsetSeconds(std::string_view text);

// The --tz hours (negative East) of an offset positive East in seconds: 19800 -> -5.5.
constexpr double TzHoursOfOffset(std::int32_t offsetSecondsEast) {
  return -offsetSecondsEast / 3600.0;
}

// The shortest --tz text of `hours` (negative East), with its sign: "+5", "-5.5", "0",
// "+3.25"; at most 6 decimals.
std::string TzHoursText(double hours);

}  // namespace tithi
