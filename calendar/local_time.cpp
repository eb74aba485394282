// Local date-and-time text and the small padding helpers.
#include <algorithm>
#include <cmath>

#include "calendar/julian_day.h"
#include "calendar/local_time.h"
#include "calendar/number_text.h"
#include "calendar/time_scales.h"
#include "data/tables.h"

namespace tithi {

namespace {
// Two digits of `value` (0..99) at p[0..1]; a tens digit of 0 is shown as `fill`.
inline void TwoDigits(char* p, int value, char fill) {
  p[0] = value >= 10 ? static_cast<char>('0' + value / 10) : fill;
  p[1] = static_cast<char>('0' + value % 10);
}
}  // namespace

LocalFields LocalFieldsAt(double ut, double utcOffsetHours, const WeekdayTable& weekdays) {
  const double jl = ut + utcOffsetHours / 24;  // local civil instant
  const CivilDate date = CalendarDate(jl);
  // Julian day of the local midnight that begins the civil day, then the weekday 0..6.
  double midnight = std::trunc(jl) + 0.5;
  if (jl < midnight) midnight -= 1;
  const double x = midnight + 1.5;
  const int weekday = static_cast<int>(x - std::trunc(x / 7) * 7);  // 0 = Sunday
  LocalFields f;
  char* text = f.date.data();
  TwoDigits(text, date.day, ' ');  // 1..31
  text[2] = '.';
  TwoDigits(text + 3, date.month, '0');  // 1..12
  text[5] = '.';
  // The year as the last four characters of its number text (which has a leading blank).
  if (date.year >= 1000 && date.year <= 9999) {
    TwoDigits(text + 6, date.year / 100, '0');
    TwoDigits(text + 8, date.year % 100, '0');
  } else {
    std::string year = NumberText(date.year);
    if (year.size() > 4) year.erase(0, year.size() - 4);
    year.insert(0, 4 - year.size(), ' ');
    year.copy(text + 6, 4);
  }
  f.weekday = weekdays[static_cast<std::size_t>(weekday)];
  TwoDigits(f.time.data(), date.hour, ' ');  // 0..24
  f.time[2] = ':';
  TwoDigits(f.time.data() + 3, date.minute, '0');  // 0..59
  return f;
}

void WriteLocalFields(const LocalFields& f, char* text) {
  std::copy(f.date.begin(), f.date.end(), text);
  text[10] = ' ';
  text[11] = f.weekday[0];
  text[12] = f.weekday[1];
  text[13] = ' ';
  std::copy(f.time.begin(), f.time.end(), text + 14);
}

void LocalTimeText(double jd, double utcOffsetHours, const WeekdayTable& weekdays, char* text) {
  // Universal Time first, then the zone: the same two subtractions, in the same order.
  const double ut = jd - DeltaT(jd) / 24;
  WriteLocalFields(LocalFieldsAt(ut, utcOffsetHours, weekdays), text);
}

std::string LocalTimeText(double jd, double utcOffsetHours, const WeekdayTable& weekdays) {
  std::string text(19, ' ');
  LocalTimeText(jd, utcOffsetHours, weekdays, text.data());
  return text;
}

std::string ZeroPad(const std::string& fill, int16 value, int16 width) {
  const char c = fill.empty() ? ' ' : fill[0];
  const std::string padded = std::string(6, c) + std::to_string(value);
  if (width >= static_cast<int16>(padded.size()) || width < 0) return padded;
  return padded.substr(padded.size() - static_cast<std::size_t>(width));  // 0 <= width < size
}

}  // namespace tithi
