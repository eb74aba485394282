// Reading option values strictly.
#include "app/option_values.h"

#include <string>

#include "calendar/utc_offset.h"
#include "files/text_fold.h"
#include "files/time_zone.h"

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

// Whether `text` is a word strtod would take as a number ("nan", "NaN(1)", "inf",
// "infinity"): a number, not a zone name.
bool IsNumberWord(std::string_view text) {
  const std::string lower = Lower(text);
  return lower == "nan" || lower.starts_with("nan(") || lower == "inf" || lower == "infinity";
}

}  // namespace

std::string UnknownZoneText(std::string_view given, const std::vector<std::string>& names) {
  std::string text = "no zone \"" + VisibleText(given) + "\" in the system's time-zone database";
  const std::vector<std::string> closest = ClosestZoneNames(given, names);
  if (closest.empty())
    return text + " (choices: a zone such as Asia/Kolkata, or hours -12..12, negative East)";
  text += " (closest: ";
  for (std::size_t i = 0; i < closest.size(); ++i) text += (i > 0 ? ", " : "") + closest[i];
  return text + "; or hours -12..12, negative East)";
}


ZoneValue ClassifyZoneValue(std::string_view text) {
  if (const std::optional<double> hours = PlainDecimalValue(text))
    return {ZoneValueKind::Hours, *hours};
  if (const std::optional<std::int32_t> offset = ReadIsoOffsetSeconds(text))
    return {ZoneValueKind::Hours, TzHoursOfOffset(*offset)};
  const bool place = MayNamePlace(text);
  if (place && !IsLetter(text[0])) return {ZoneValueKind::NotAZoneName, 0, true};
  // A zone name behind blanks or a path's "./": a slip in a zone name, not a number.
  const std::size_t named = text.find_first_not_of(" ./");
  if (named != std::string_view::npos && named > 0 && IsLetter(text[named]) &&
      !IsNumberWord(text.substr(named)))
    return {ZoneValueKind::NotAZoneName, 0};
  if (text.empty() || (!IsLetter(text[0]) && text[0] != '/')) return {};
  if (IsNumberWord(text)) return {};
  if (text[0] == '/') return {ZoneValueKind::NotAZoneName, 0};  // a path, not a zone
  for (const char c : text)
    if (!IsLetter(c) && !IsDigit(c) && c != '/' && c != '_' && c != '-' && c != '+')
      return {ZoneValueKind::NotAZoneName, 0, place};
  return {ZoneValueKind::ZoneName, 0, place};
}

}  // namespace tithi
