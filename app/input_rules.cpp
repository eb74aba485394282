// The form's input rules.
#include "app/input_rules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/option_values.h"

namespace tithi {

namespace {
// The NULs are appended by count because a literal passed as a string_view ends at its first NUL.
// One space follows them, so the message does not end in a NUL.
std::string WithNuls(std::string_view text, int nuls) {
  return std::string(text) + std::string(static_cast<std::size_t>(nuls), '\0') + " ";
}
}  // namespace

const std::string DateErrorMessage = WithNuls(" Date Error", 3);
const std::string YearErrorMessage =
    WithNuls(" Error. Date must be in the interval from 1800 to 2099 year", 17);
const std::string TimeZoneErrorMessage = WithNuls(" Error. Must not be more than +/- 12 hours", 23);
const std::string MonthCountErrorMessage = WithNuls(" Error. Must be a positive value", 21);
const std::string FileNameErrorMessage = WithNuls(" Error. Enter a file name", 1);
const std::string MonthCountTooLargeMessage = " Error. Must not be more than 99 months";
const std::string TimeZoneNotDecimalMessage = " Error. Enter hours as a decimal number";

const std::string& RefusalMessage(InputRefusal refusal) {
  switch (refusal) {
    case InputRefusal::DateOutOfRange:
      return DateErrorMessage;
    case InputRefusal::YearOutOfRange:
      return YearErrorMessage;
    case InputRefusal::TimeZoneTooLarge:
      return TimeZoneErrorMessage;
    case InputRefusal::TimeZoneNotDecimal:
      return TimeZoneNotDecimalMessage;
    case InputRefusal::MonthCountNegative:
      return MonthCountErrorMessage;
    case InputRefusal::MonthCountTooLarge:
      return MonthCountTooLargeMessage;
    case InputRefusal::FileNameBlank:
      // Leaves the switch for the return below it, so the function also has a result for a value
      // outside the enumerators.
      break;
  }
  return FileNameErrorMessage;
}

// Splits at every character that is not a digit or a sign, the point included: "01.02.1990" gives
// 1, 2, 1990, 0, 0. Slots that no number reaches stay 0.
std::array<float, 5> ParseNumbers(std::string_view text) {
  std::array<float, 5> list{};
  std::string accumulator;
  std::size_t slot = 0;  // 0-based; numbers past the fifth are dropped
  bool inNumber = false;
  auto store = [&] {
    if (slot < list.size()) list[slot] = static_cast<float>(ReadNumber(accumulator));
    ++slot;
  };
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      inNumber = true;
      accumulator += c;
    } else if (c == '+' || c == '-') {
      // A sign restarts the accumulator without closing a number, so "01-02" gives the single
      // number -2. A sign before a space is kept for the digits that follow: "- 5" gives -5.
      accumulator.assign(1, c);
    } else if (inNumber) {
      store();
      accumulator.clear();
      inNumber = false;
    }
  }
  // The last number has no separator after it and is stored here. With nothing accumulated,
  // ReadNumber gives 0 for the empty text.
  store();
  return list;
}

// Reads as far as the number goes and ignores the rest: "5,5" gives 5, "-.5" gives -0.5, "1e3"
// gives 1. Only a sign, digits and one point reach strtod, so it never sees an exponent, "inf" or
// "nan".
double ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  return std::strtod(number.c_str(), nullptr);
}

// NULs are dropped before the spaces are trimmed, since the space after them would otherwise leave
// them at the end: DateErrorMessage becomes "Date Error".
std::string PlainMessage(const std::string& message) {
  std::string out;
  for (const char c : message)
    if (c != '\0') out += c;
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const auto last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

// Day and month are tested before the year, so "32.01.1700" is refused as DateOutOfRange. The
// ranges are checked before the conversions, which therefore fit in 16 bits.
DateCheck CheckDate(const std::array<float, 5>& numbers) {
  DateCheck check;
  const float d = numbers[0], m = numbers[1], y = numbers[2];
  if (d < 1 || d > 31 || m < 1 || m > 12) {
    check.error = InputRefusal::DateOutOfRange;
  } else if (y < 1800 || y > 2099) {
    check.error = InputRefusal::YearOutOfRange;
  } else {
    check.day = static_cast<int16>(std::nearbyint(d));
    check.month = static_cast<int16>(std::nearbyint(m));
    check.year = static_cast<int16>(std::nearbyint(y));
  }
  return check;
}

// " out/my.new.cal " gives "out/MY.TXT": the outer spaces go, the folder keeps its case, and the
// name is cut at its first dot.
std::optional<std::string> OutputFileNameFor(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const auto last = text.find_last_not_of(' ');
  const std::string_view trimmed = text.substr(first, last - first + 1);
  // A folder before the last "/" is kept as typed; the rule applies to the name after it.
  const auto slash = trimmed.rfind('/');
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : trimmed.substr(0, slash + 1);
  std::string name(trimmed.substr(folder.size()));
  // Reached with a blank name when the text ends in "/", such as "out/".
  if (name.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  name.erase(0, name.find_first_not_of(' '));
  UpperCaseLetters(name);
  const auto dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  // An empty stem (".", "..", ".cal") would write a hidden ".TXT": refused as a blank name.
  if (name.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  return std::string(folder) + name + ".TXT";
}

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// stay intact.
void UpperCaseLetters(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::optional<InputRefusal> CheckTimeZone(double hours) {
  if (std::abs(hours) > 12) return InputRefusal::TimeZoneTooLarge;
  return std::nullopt;
}

ZoneFieldRead ReadZoneField(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};  // a blank field: 0 hours, as always
  const auto last = text.find_last_not_of(' ');
  const std::optional<double> hours = PlainDecimalValue(text.substr(first, last - first + 1));
  // The refusal still carries the number as far as it could be read: "5,5" comes back with 5.
  if (!hours) return {InputRefusal::TimeZoneNotDecimal, ReadNumber(text)};
  return {std::nullopt, *hours};
}

// 0 passes, as does MaxMonthCount itself.
std::optional<InputRefusal> CheckMonthCount(int16 count) {
  if (count < 0) return InputRefusal::MonthCountNegative;
  if (count > MaxMonthCount) return InputRefusal::MonthCountTooLarge;
  return std::nullopt;
}

int16 MonthCountFor(std::string_view text) {
  // In the default rounding mode halves go to the even number: "2.5" gives 2, "3.5" gives 4.
  const double count = std::nearbyint(ReadNumber(text));
  // Kept within 16 bits; the callers refuse anything outside 0..99.
  if (count > 32767) return 32767;
  // Both limits come before the cast, because converting a double outside the range of int16 is
  // undefined. "100000" becomes 32767, which CheckMonthCount then refuses as too large.
  if (count < -32768) return -32768;
  return static_cast<int16>(count);
}

}  // namespace tithi
