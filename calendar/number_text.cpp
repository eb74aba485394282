// Decimal number texts as the report and the form print them.
#include <charconv>
#include <cmath>

#include "calendar/calendar.h"

namespace tithi {

std::string ShortNumberText(double value) {
  // Shortest fixed-point digits that read back as `value`; no exponent.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  if (text == "-0") text = "0";
  // Drop the zero before the decimal point of magnitudes below 1: 0.5 -> .5, -0.5 -> -.5.
  if (text.rfind("0.", 0) == 0) {
    text.erase(0, 1);
  } else if (text.rfind("-0.", 0) == 0) {
    text.erase(1, 1);
  }
  return text;
}

std::string NumberText(double value) {
  const std::string text = ShortNumberText(value);
  return text[0] == '-' ? text : " " + text;
}

}  // namespace tithi
