// An instant as printed local time: the report's date, weekday and time columns.
#pragma once

#include <array>
#include <string>

#include "data/tables.h"

namespace tithi {

// The printed local fields of an instant, as the report's 19-character time column shows
// them ("dd.mm.yyyy ww hh:mm").
struct LocalFields {
  std::array<char, 10> date;    // "dd.mm.yyyy": day blank-padded, month zero-padded
  std::array<char, 2> weekday;  // the edition's two-character abbreviation
  std::array<char, 5> time;     // "hh:mm": hour blank-padded (0..24), minute zero-padded
};

// The local fields of instant `ut` (Universal Time, Julian day) at `utcOffsetHours` (local
// time minus UT, hours, positive East: local = UT + utcOffsetHours), with the edition's
// `weekdays`, Sunday first. The one place where an instant becomes printed local time.
// Reference: Meeus, Astronomical Algorithms (1991), day of the week: (JD + 1.5) mod 7, 0 =
//  Sunday.
LocalFields LocalFieldsAt(double ut, double utcOffsetHours, const WeekdayTable& weekdays);

// The 19 characters "dd.mm.yyyy ww hh:mm" of `fields` written to text[0..18].
void WriteLocalFields(const LocalFields& fields, char* text);

// Local civil date, weekday and time of instant `jd` (ephemeris time) as exactly 19
// characters "dd.mm.yyyy ww hh:mm" (day and hour blank-padded, month and minute zero-padded).
// `utcOffsetHours` is local time minus UT, hours, positive East; `weekdays`
// gives the edition's abbreviations, Sunday first.
// Reference: as LocalFieldsAt.
std::string LocalTimeText(double jd, double utcOffsetHours, const WeekdayTable& weekdays);
// The same 19 characters written to text[0..18].
void LocalTimeText(double jd, double utcOffsetHours, const WeekdayTable& weekdays, char* text);

}  // namespace tithi
