// The day calendar's request: its place and zone resolved from the options, today's date on
// the place's clock, the context its renderers word the days with, and the request a run
// computes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/batch_options.h"
#include "app/edition.h"
#include "app/run_plan.h"
#include "days/day_calendar.h"
#include "files/data_paths.h"
#include "files/time_zone.h"
#include "report/day_exports.h"
#include "report/render_choice.h"

namespace tithi {

// The place of a day calendar, as --place names it.
struct DayPlace {
  GeoPlace place{};
  std::string name;      // the coordinates as given, the place's name ("Mayapur"), or a
                         // gazetteer city with its region and country ("Montreal, Quebec,
                         // Canada")
  std::string source;    // "coordinates", "places file", "gazetteer" or "tz table"
  std::string note;      // "principal city of Asia/Kolkata in the tz database"; "" if none
  std::string zoneName;  // the zone of a named place's clocks; "" for coordinates
};

// Why a --place value is refused: the message after "--place: " and the exit status.
struct DayPlaceRefusal {
  std::string message;  // "\"91,0\": the latitude must be within -90..90", "unknown place ..."
  int exitStatus = 2;   // 1: a file could not be read; 2: the value is bad
};

// A --place value resolved: the place, or its refusal.
struct DayPlaceLookup {
  std::optional<DayPlace> place;
  std::optional<DayPlaceRefusal> refusal;
};

// The place of --place `text`: coordinates (ReadCoordinates), else a name looked up in the
// places file `placesFile` (--places; when not given, the first places.txt of the data
// folders of `environment`), then among the zone table's principal cities.
DayPlaceLookup ResolveDayPlace(const std::string& text,
                               const std::optional<std::string>& placesFile,
                               const DataEnvironment& environment);

// The zone of a day calendar.
struct DayZone {
  std::optional<std::string> zoneName;   // to be looked up: --tz's, else the named place's
  std::optional<ZoneLookup> systemZone;  // without either: the system's own zone
  std::optional<std::string> warning;    // the system's zone could not be read: UTC is used
};

// The zone of a day calendar at `place` for `options`: --tz when given (a zone name, or
// hours: no zone), else the zone of a named place, else the system's own zone as the C
// library takes it (SystemDefaultZone), with a warning when it cannot be read.
DayZone ResolveDayZone(const BatchArguments& options, const DayPlace& place);

// Today's local date on `clock` at `unixSeconds` (Universal Time, seconds since
// 1970-01-01 0 h).
LocalDate TodayAt(const LocalClock& clock, std::int64_t unixSeconds);

// The context the renderers of the days of `place` are worded with: the edition, the
// program's version, the stamp `stampUnixSeconds`, the place, the clock (`zone`, or the
// fixed `utcOffsetHours` without one), the method and the rules of `options`, and the
// `names` (kept by the caller for as long as the context is used).
DayExportContext DayContextFor(const BatchArguments& options, const DayPlace& place,
                               const Edition& edition, const NameTables& names,
                               const LocalClock& clock, std::int64_t stampUnixSeconds);

// Adds the observance readings of `options` to the rules `context` names
// ("observance-rule", "janmastami-vrddhi", "caturmasya"), for a run with observances.
void AddObservanceRules(const ObservanceOptions& options, DayExportContext& context);

// What the run computes for the days at `place`: the place, the sunrise definition and the
// fast rules of `options`, written by `render`.
DayRequest DayRequestFor(const BatchArguments& options, const DayPlace& place, DayRenderer render);

}  // namespace tithi
