// The pieces the day calendar's renderers share: times and dates as the outputs write them,
// the names of a day's divisions, and the days grouped by the period that holds them.
// Internal to the report room.
#pragma once

#include <date/date.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "days/day_calendar.h"
#include "report/day_exports.h"

namespace tithi::day_pieces {

// "hh:mm" of `at` on its clock, rounded to the nearest minute (an instant before 1970 too).
std::string ClockText(const LocalInstant& at);

// Local dates from `day` to the date of `at` rounded to the minute as ClockText shows it
// (negative before `day`).
int DaysAfter(const LocalDate& day, const LocalInstant& at);

// "hh:mm" of `at`, with "+N" when, rounded to the minute, it falls N local dates after
// `day` ("-N" before it).
std::string EndText(const LocalDate& day, const LocalInstant& at);

// "dd.mm.yyyy" and "yyyy-mm-dd".
std::string DateText(const LocalDate& d);
std::string IsoDate(const LocalDate& d);

// The weekday's two bytes of the edition (code page bytes).
std::string WeekdayBytes(const DayExportContext& c, const LocalDate& d);

// The name of a division, code page bytes: tithis and naksatras from the name file (the
// number when there is none), yogas and karanas built in.
std::string DivisionName(const DayExportContext& c, const Division& d);

// The naksatra's character, the bytes of its name slot from NaksatraCharacterColumn on.
std::string NaksatraCharacter(const DayExportContext& c, std::int16_t index);

// Code page bytes of the edition as UTF-8.
std::string Utf8(const DayExportContext& c, std::string_view bytes);

// UTF-8 text in the edition's code page: each character the code page has as its byte, any
// other as "?" (a malformed sequence as one "?" per byte).
std::string CodePageBytes(const DayExportContext& c, std::string_view utf8);

// The edition's name of observance `o`: name_ru where the context takes it and the row
// gives it, else the name (UTF-8).
const std::string& ObservanceName(const DayExportContext& c, const DayObservance& o);

// The UTF-8 line of observance `o` on `day` (ObservanceLine), with the name file's name of
// the naksatra that adds to it.
std::string ObservanceText(const DayExportContext& c, const DayRecord& day, const DayObservance& o);

// The naksatra note of `o` as the line shows it ("Jayanti: Rohini"); "" without one.
std::string NaksatraNote(const DayExportContext& c, const DayObservance& o);

// ISO 8601 local text of `at` ("2025-01-10T06:12:00+05:30"), or "" when there is none.
std::string IsoOf(const std::optional<LocalInstant>& at);

// A run of days of one period: [first, end) indices into DayCalendar::days.
struct DayGroup {
  std::size_t month, period, first, end;
};
// The days of `days` by period, in order.
std::vector<DayGroup> GroupsOf(const DayCalendar& days);

}  // namespace tithi::day_pieces
