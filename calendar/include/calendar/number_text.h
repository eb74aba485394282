// Small number texts and cyclic counters of the report.
#pragma once

#include <string>

#include "calendar/julian_day.h"

namespace tithi {

// Successor of `a` in the cycle 1..n: (a mod n) + 1.
inline int16 CyclicNext(int16 a, int16 n) {
  return static_cast<int16>(a % n + 1);
}

// `a` wrapped into 1..n after a step of one up or down: ((a + n - 1) mod n) + 1.
inline int16 CyclicWrap(int16 a, int16 n) {
  return static_cast<int16>((a + n - 1) % n + 1);
}

// The last `width` characters of six copies of fill[0] followed by the decimal digits of
// `value` (with "-" when negative): ZeroPad("0", 5, 2) = "05", ZeroPad("0", 123, 2) = "23".
std::string ZeroPad(const std::string& fill, int16 value, int16 width);

// Number text of `value`: a leading blank for zero and positive values, "-" for negative
// ones, no zero before the decimal point below 1, no trailing zeros, whole numbers without a
// point; the digits are the shortest that read back as `value` (" 5.5", "-5", " .5").
std::string NumberText(double value);

// The same without the leading blank of non-negative values ("5.5", "-5", ".5").
std::string ShortNumberText(double value);

}  // namespace tithi
