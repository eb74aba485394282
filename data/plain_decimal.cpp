// Reading plain decimal texts.
#include "data/plain_decimal.h"

#include <charconv>
#include <limits>

namespace tithi {

std::optional<double> PlainDecimalValue(std::string_view text) {
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
  bool digits = false, point = false;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] >= '0' && text[j] <= '9') {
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

}  // namespace tithi
