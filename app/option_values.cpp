// Reading option values strictly.
#include "app/option_values.h"

#include <charconv>
#include <limits>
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

std::optional<double> PlainDecimalValue(std::string_view text) {
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
  bool digits = false, point = false;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (IsDigit(text[j])) {
      digits = true;
    } else if (text[j] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  // The text is now known to be sign, digits and a point: from_chars reads it whole (it
  // takes no plus sign, so that is skipped).
  double value = 0;
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Out of a double's range: too small (only zeros before the point, "0.000...0001")
    // reads as 0; too large (hundreds of digits) is beyond any range check. Both keep the
    // sign.
    const std::string_view whole = text.substr(0, text.find('.'));
    const bool tooSmall = whole.find_first_not_of("+-0") == std::string_view::npos;
    const double magnitude = tooSmall ? 0.0 : std::numeric_limits<double>::max();
    return text[0] == '-' ? -magnitude : magnitude;
  }
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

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
