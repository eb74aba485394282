// Plain decimal texts: an optional sign, digits with at most one decimal point, and nothing
// else. The option values and the places' coordinates are read so, strictly: anything else is
// refused rather than read as far as it goes.
#pragma once

#include <optional>
#include <string_view>

namespace tithi {

// The value of a plain-decimal text: an optional sign, digits with at most one decimal
// point, at least one digit, nothing else ("5", "-5.5", "+.5", "5."; not "", "5,5", "nan",
// "inf", "1e1", "0x10", "5 "). A value too small for a double reads as 0, one too large as
// the largest double, each with its sign.
std::optional<double> PlainDecimalValue(std::string_view text);

}  // namespace tithi
