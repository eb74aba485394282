// Reading option values strictly.
#include "app/option_values.h"

#include <string>

#include "calendar/utc_offset.h"

namespace tithi {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// `text` in lower case (ASCII letters only).
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Whether `text` could be a place name: a letter (ASCII, or any byte of a UTF-8 character
// beyond ASCII) first, then letters, digits, blanks and . , - ' _ only.
bool MayNamePlace(std::string_view text) {
  if (text.empty() || !(IsLetter(text[0]) || static_cast<unsigned char>(text[0]) >= 0x80))
    return false;
  for (const char c : text) {
    const bool ok = IsLetter(c) || IsDigit(c) || static_cast<unsigned char>(c) >= 0x80 ||
                    c == ' ' || c == '.' || c == ',' || c == '-' || c == '\'' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace


ZoneValue ClassifyZoneValue(std::string_view text) {
  if (const std::optional<double> hours = PlainDecimalValue(text))
    return {ZoneValueKind::Hours, *hours};
  if (const std::optional<std::int32_t> offset = ReadIsoOffsetSeconds(text))
    return {ZoneValueKind::Hours, TzHoursOfOffset(*offset)};
  const bool place = MayNamePlace(text);
  if (place && !IsLetter(text[0])) return {ZoneValueKind::NotAZoneName, 0, true};
  if (text.empty() || (!IsLetter(text[0]) && text[0] != '/')) return {};
  // Words strtod would take as numbers are numbers, not zone names.
  const std::string lower = Lower(text);
  if (lower == "nan" || lower.starts_with("nan(") || lower == "inf" || lower == "infinity")
    return {};
  if (text[0] == '/') return {ZoneValueKind::NotAZoneName, 0};  // a path, not a zone
  for (const char c : text)
    if (!IsLetter(c) && !IsDigit(c) && c != '/' && c != '_' && c != '-' && c != '+')
      return {ZoneValueKind::NotAZoneName, 0, place};
  return {ZoneValueKind::ZoneName, 0, place};
}

}  // namespace tithi
