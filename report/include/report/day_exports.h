// The day calendar's outputs: the boxed text (code page 437 or 866, and as UTF-8), CSV and
// JSON, and the fasts as iCalendar events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/code_pages.h"
#include "data/name_table.h"
#include "data/tables.h"
#include "days/day_calendar.h"
#include "events/lunar_calendar.h"
#include "events/names.h"
#include "report/day_words.h"

namespace tithi {

// What the day outputs say besides the days: the edition, and the header's place, clock,
// method and rules.
struct DayExportContext {
  CodePage codePage = CodePage::Cp437;  // of the names and weekdays: 866 for tithi-ru
  const WeekdayTable* weekdays = &WeekdayNamesEnglish;
  const NameTables* names = nullptr;    // the name file's tithi, naksatra and month names
  const DayWords* words = &EnglishDayWords;  // the fasts' and paranas' wording
  std::string edition = "tithi";        // "tithi" or "tithi-ru"
  std::string version;                  // of the program
  std::int64_t stampUnixSeconds = 0;    // iCalendar DTSTAMP (UT)
  std::optional<LocalDate> today;       // the local date at the place when the file was made
  std::optional<int> alarmMinutes;      // --alarm: the reminder's local time the evening
                                        // before each fast, minutes after midnight 0..1439
  std::string placeName;    // "Kolkata", or the coordinates as given
  std::string placeNote;    // "principal city of Asia/Kolkata in the tz database"; "" if none
  std::string placeSource;  // "coordinates", "places file", "tz table"
  std::string placeNear;    // coordinates: "near Almaty, Kazakhstan", else ""
  double latitudeDegrees = 0;   // north positive
  double longitudeDegrees = 0;  // east positive
  std::string zoneName;         // a named zone ("Asia/Kolkata"), or "" for fixed hours
  double utcOffsetHours = 0;    // local time minus UT, hours, positive East, when zoneName is ""
  // Local time minus UT in seconds, positive East, on the first day (the header writes it as
  // ISO 8601 does, "UTC-05:00"); none: not shown.
  std::optional<std::int32_t> firstDayOffsetSeconds;
  std::string zoneNote;       // how a zone not given was chosen ("zone of the nearest city, ...")
  bool zoneMismatch = false;  // kept with --zone-mismatch although the zone guard refused it
  std::string ephemeris;        // "precise" or "classical"
  std::string sunrise;          // "upper-limb" or "centre"
  // The fast rules as option name and value ("vedha", "arunodaya"), in the order shown.
  std::vector<std::pair<std::string, std::string>> rules;
  // Whether the run has an observance table: the CSV and JSON then carry their fields.
  bool observances = false;
  bool russianNames = false;  // the observances' name_ru where a row gives it
};

// "22.5726N 88.3639E": degrees to four decimals with the hemisphere letters.
std::string CoordinatesText(double latitudeDegrees, double longitudeDegrees);

// The header lines (without line ends): the place, the zone, the method, the sunrise
// definition, the rules, and how an end on a later date is written.
std::vector<std::string> DayHeaderLines(const DayExportContext& context);

// The boxed text in the edition's code page with CR LF line ends: the header, then one table
// per period of `lunar` that holds days, under its heading.
std::string RenderDayText(const LunarCalendar& lunar, const DayCalendar& days,
                          const DayExportContext& context);

// CSV (RFC 4180, UTF-8, CR LF): one row per civil day.
std::string RenderDayCsv(const LunarCalendar& lunar, const DayCalendar& days,
                         const DayExportContext& context);

// JSON (RFC 8259): the inputs, then the months with their periods and days.
std::string RenderDayJson(const LunarCalendar& lunar, const DayCalendar& days,
                          const DayExportContext& context);

// iCalendar (RFC 5545): each fast as an all-day event, each parana window as a timed event in
// UTC, with stable identifiers from the place, the kind and the date.
std::string RenderDayIcs(const LunarCalendar& lunar, const DayCalendar& days,
                         const DayExportContext& context);

// The first column of the month grid.
enum class WeekStart { Sunday, Monday };

// The option values of the grid's first column and of the sunrise definition, as the
// command line and the header name them.
inline constexpr NameTable<WeekStart, 2> WeekStartNames = {{
    {WeekStart::Sunday, "sunday"},
    {WeekStart::Monday, "monday"},
}};
inline constexpr NameTable<SunriseDefinition, 2> SunriseDefinitionNames = {{
    {SunriseDefinition::UpperLimb, "upper-limb"},
    {SunriseDefinition::Centre, "centre"},
}};
static_assert(ListsValuesInOrder(WeekStartNames) && ListsValuesInOrder(SunriseDefinitionNames));

// HTML5 (one self-contained file): one Gregorian month a page, a grid of weeks whose cells
// give the tithi at sunrise, the naksatra, the sunrise, the phases, the fasts and the
// parana windows; styled for the screen (phone to desktop) and for print (each month one
// landscape page of A4 or US Letter).
std::string RenderDayHtml(const LunarCalendar& lunar, const DayCalendar& days,
                          const DayExportContext& context, WeekStart weekStart);

}  // namespace tithi
