// ISO 8601 offset texts.
#include "calendar/utc_offset.h"

#include <cmath>
#include <cstdio>

namespace tithi {

namespace {

// The number of 1 or 2 digits at `at` of `text` (advancing `at`), or -1 when none.
int ReadDigits(std::string_view text, std::size_t& at, std::size_t maxDigits) {
  int value = 0;
  std::size_t count = 0;
  while (at < text.size() && count < maxDigits && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    ++at;
    ++count;
  }
  return count == 0 ? -1 : value;
}

// Reads "[:]NN" (exactly two digits) at `at`: minutes or seconds 0..59, 0 when the text
// ends there; -1 for a malformed part.
int ReadSexagesimal(std::string_view text, std::size_t& at, bool& colonSeen, bool first) {
  if (at == text.size()) return 0;
  const bool colon = text[at] == ':';
  if (first) colonSeen = colon;
  else if (colon != colonSeen) return -1;  // "+05:3000" or "+0530:00"
  if (colon) ++at;
  const std::size_t start = at;
  const int value = ReadDigits(text, at, 2);
  if (at - start != 2 || value > 59) return -1;
  return value;
}

}  // namespace

std::string IsoOffsetText(std::int32_t offsetSecondsEast) {
  const std::int64_t total = offsetSecondsEast;
  const std::int64_t magnitude = total < 0 ? -total : total;
  const long long hours = magnitude / 3600, minutes = magnitude / 60 % 60, seconds = magnitude % 60;
  char buffer[48];
  if (seconds != 0)
    std::snprintf(buffer, sizeof buffer, "UTC%c%02lld:%02lld:%02lld", total < 0 ? '-' : '+', hours,
                  minutes, seconds);
  else
    std::snprintf(buffer, sizeof buffer, "UTC%c%02lld:%02lld", total < 0 ? '-' : '+', hours, minutes);
  return buffer;
}

std::optional<std::int32_t> ReadIsoOffsetSeconds(std::string_view text) {
  if (!text.starts_with("UTC") || text.size() < 5) return std::nullopt;
  const char sign = text[3];
  if (sign != '+' && sign != '-') return std::nullopt;
  std::size_t at = 4;
  const std::size_t hoursStart = at;
  // Hours of two digits, or of one when a colon or the end follows ("UTC+5:30", "UTC-3").
  int hours = ReadDigits(text, at, 2);
  if (hours < 0 || hours > 26) return std::nullopt;
  if (at - hoursStart == 1 && at < text.size() && text[at] != ':') return std::nullopt;
  bool colon = false;
  const int minutes = ReadSexagesimal(text, at, colon, true);
  if (minutes < 0) return std::nullopt;
  const int seconds = ReadSexagesimal(text, at, colon, false);
  if (seconds < 0 || at != text.size()) return std::nullopt;
  const std::int32_t magnitude = hours * 3600 + minutes * 60 + seconds;
  return sign == '-' ? -magnitude : magnitude;
}

std::string TzHoursText(double hours) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6f", std::fabs(hours));
  std::string out = buffer;
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  if (out == "0") return out;
  return (hours < 0 ? "-" : "+") + out;
}

}  // namespace tithi
