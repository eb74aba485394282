// The form's rules for reading and checking its inputs, shared by the form and the batch
// mode.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/julian_day.h"

namespace tithi {

// Splits a date text into numbers: digits gather into a number, "+" or "-" restarts it with
// that sign, any other character ends a number that has digits. Only the first five numbers
// are kept; missing ones are 0.
std::array<float, 5> ParseNumbers(std::string_view text);

// Reads a decimal number the usual way (leading blanks, optional sign, digits with an
// optional point), stopping at the first character that cannot continue it; 0 when there
// is no number.
double ReadNumber(std::string_view text);

// Status-line messages, exactly as shown (with their NUL characters and final blank).
extern const std::string DateErrorMessage;        // day not in 1..31 or month not in 1..12
extern const std::string YearErrorMessage;        // year not in 1800..2099
extern const std::string TimeZoneErrorMessage;    // |time zone| above 12
extern const std::string MonthCountErrorMessage;  // month count below 0
extern const std::string FileNameErrorMessage;    // blank file name
// Refusal of a month count above MaxMonthCount (only the batch mode can give one; the form's
// two-character field cannot).
extern const std::string MonthCountTooLargeMessage;
// Refusal of a time-zone field that is not a plain decimal ("abc", "5,5", "1e1").
extern const std::string TimeZoneNotDecimalMessage;

// Why an input rule refuses a value.
enum class InputRefusal {
  DateOutOfRange,      // day not in 1..31 or month not in 1..12: DateErrorMessage
  YearOutOfRange,      // year not in 1800..2099: YearErrorMessage
  TimeZoneTooLarge,    // |time zone| above 12 hours: TimeZoneErrorMessage
  TimeZoneNotDecimal,  // the form's zone text is no plain decimal: TimeZoneNotDecimalMessage
  MonthCountNegative,  // below 0: MonthCountErrorMessage
  MonthCountTooLarge,  // above MaxMonthCount: MonthCountTooLargeMessage
  FileNameBlank,       // a blank report name, or one whose stem is empty: FileNameErrorMessage
};

// The status-line message of `refusal`, exactly as shown (PlainMessage gives the terminal
// line).
const std::string& RefusalMessage(InputRefusal refusal);

// The largest month count: what the form's two-character field can hold.
inline constexpr int16 MaxMonthCount = 99;

// A message without its NUL characters and surrounding blanks, for a terminal line.
std::string PlainMessage(const std::string& message);

// A checked date, or the refusal.
struct DateCheck {
  std::optional<InputRefusal> error;  // DateOutOfRange or YearOutOfRange
  int16 day = 0, month = 0, year = 0;
};
// Checks the first three numbers of a parsed date text and rounds them (halves to even).
DateCheck CheckDate(const std::array<float, 5>& numbers);

// The report file name for a file-name field's text: trimmed; a folder before the last "/"
// kept as it stands; the name after it without leading blanks, upper case, cut at its first
// "." and given ".TXT"; nullopt when the text or that name is blank, or when the part before
// the first "." is (".", "..", ".cal": a hidden ".TXT").
std::optional<std::string> OutputFileNameFor(std::string_view text);

// Upper-cases the letters a..z of `text` in place; bytes 128..255 are code page 437
// characters and stay as they are, whatever the locale says.
void UpperCaseLetters(std::string& text);

// The refusal of time zone `hours` (TimeZoneTooLarge when its magnitude is above 12), or
// nullopt when it is accepted.
std::optional<InputRefusal> CheckTimeZone(double hours);

// The hours of the form's time-zone field text (4 characters): a plain decimal (an optional
// sign, digits with at most one point) with blanks around it allowed, or a blank field, read
// as 0; TimeZoneNotDecimal for any other text ("abc", "5,5", "1e1", "-").
struct ZoneFieldRead {
  std::optional<InputRefusal> error;
  double hours = 0;
};
ZoneFieldRead ReadZoneField(std::string_view text);

// The refusal of month count `count` (MonthCountNegative below 0, MonthCountTooLarge above
// MaxMonthCount), or nullopt for 0..99.
std::optional<InputRefusal> CheckMonthCount(int16 count);

// The month count read from a text: the number rounded to the nearest integer, halves to
// even.
int16 MonthCountFor(std::string_view text);

}  // namespace tithi
