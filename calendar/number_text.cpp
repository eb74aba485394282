// Decimal number texts as the report and the form print them.
#include <charconv>
#include <string_view>

#include "calendar/number_text.h"

namespace tithi {

std::string ShortNumberText(double value) {
  // Shortest fixed-point digits that read back as `value`; no exponent.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
  bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  if (digits == "0") negative = false;  // no sign on a negative zero
  // No zero before the decimal point of magnitudes below 1: 0.5 -> .5, -0.5 -> -.5.
  if (digits.starts_with("0.")) digits.remove_prefix(1);
  std::string text;
  if (negative) text += '-';
  text.append(digits);
  return text;
}

std::string NumberText(double value) {
  std::string text = ShortNumberText(value);
  if (text.front() != '-') text.insert(text.begin(), ' ');
  return text;
}

}  // namespace tithi
