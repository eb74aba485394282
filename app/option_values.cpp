// Reading option values strictly.
#include "app/option_values.h"

#include <string>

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

}  // namespace


ZoneValue ClassifyZoneValue(std::string_view text) {
  if (const std::optional<double> hours = PlainDecimalValue(text))
    return {ZoneValueKind::Hours, *hours};
  if (text.empty() || (!IsLetter(text[0]) && text[0] != '/')) return {};
  // Words strtod would take as numbers are numbers, not zone names.
  const std::string lower = Lower(text);
  if (lower.starts_with("nan") || lower.starts_with("inf")) return {};
  if (text[0] == '/') return {ZoneValueKind::NotAZoneName, 0};  // a path, not a zone
  for (const char c : text)
    if (!IsLetter(c) && !IsDigit(c) && c != '/' && c != '_' && c != '-' && c != '+')
      return {ZoneValueKind::NotAZoneName, 0};
  return {ZoneValueKind::ZoneName, 0};
}

}  // namespace tithi
