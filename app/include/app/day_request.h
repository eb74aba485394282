// The day calendar's request: its place and zone resolved from the options, today's date on
// the place's clock, the context its renderers word the days with, and the request a run
// computes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/batch_options.h"
#include "app/edition.h"
#include "app/run_plan.h"
#include "days/day_calendar.h"
#include "files/data_paths.h"
#include "files/gazetteer.h"
#include "files/places.h"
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
  NamedPlace named;      // as the look-up found it (source Coordinates for coordinates)
  std::string nearCity;  // coordinates: the gazetteer's nearest city within 300 km with its
                         // country, "Almaty, Kazakhstan" (the header says "near" it in the
                         // edition's words), else ""
};

// Where the place names of a run are looked up: the places files of the data folders (the
// one of --places first), the gazetteer, loaded once and only when a name or the nearest
// city is needed (it takes tens of ms), the zone table and the zone links.
class PlaceSearch {
 public:
  // The places file given (else those of the data-file search) and the zones of `zones`
  // (the system's database by default).
  PlaceSearch(const std::optional<std::string>& placesFile, const DataEnvironment& environment,
              ZoneSource zones = {});
  // The sources, the gazetteer loaded on the first call.
  const PlaceSources& Sources();
  // The places files alone (no gazetteer, zone table or zone links).
  PlaceSources FilesOnly() const;
  // The gazetteer (loaded on the first call).
  const Gazetteer& Cities();
  // Reads every places file, the gazetteer, the zone table and the zone links now, for
  // look-ups that read no file after (a service's requests, with loaded zones): the first
  // fault (its message), else nullopt.
  std::optional<std::string> LoadAll();
  // Where the run looks zones up.
  const ZoneSource& Zones() const { return sources_.zones; }
  // The zone table's principal cities and the zone links LoadAll read (none before it).
  const ZoneTableRead& LoadedZoneTable() const { return zonesRead_; }

 private:
  PlaceSources sources_;
  std::map<std::string, std::vector<NamedPlace>> placesRead_;  // by path, after LoadAll
  ZoneTableRead zonesRead_;                                     // after LoadAll
  std::optional<Gazetteer> gazetteer_;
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

// The place of --place `text`: coordinates (ReadCoordinates), with the nearest city of the
// gazetteer for the header when `nearCity` (coordinates without --tz), else a name looked up
// in `search` (FindPlace: the places files first, the gazetteer only when they lack it). A
// place-file fault is exit status 1, a bad or unknown name ("" included) 2.
DayPlaceLookup ResolveDayPlace(const std::string& text, PlaceSearch& search, bool nearCity = true);

// The zone name of a --tz value that names no zone of the system's database but may name a
// place ("Toronto", "New Delhi"): the place's zone (PlaceZoneName); else `zoneName` as given,
// so that the run refuses it as an unknown zone.
std::string ZoneNameOrPlaceZone(const std::string& zoneName, PlaceSearch& search);

// The zone of a day calendar.
struct DayZone {
  std::optional<std::string> zoneName;   // to be looked up: --tz's, else the named place's
  std::optional<ZoneLookup> systemZone;  // without either: the system's own zone
  std::optional<std::string> warning;    // the system's zone could not be read: UTC is used
  std::string note;  // how a zone not given was chosen: "zone of the nearest city, ..."
  std::optional<NearbyCity> nearestCity;  // the city whose zone it is (coordinates)
  bool systemZoneChosen = false;          // the system's own zone was taken
};

// The note of how `zone` was chosen in the words of `edition` (code page bytes): "zone of
// the nearest city, Almaty, Kazakhstan, 12 km away", "the system's zone"; "" when the zone
// was given or is the named place's own.
std::string ZoneNoteFor(const DayZone& zone, const Edition& edition);

// The zone of a day calendar at `place` for `options`: --tz when given (a zone name, or
// hours: no zone), else the zone of a named place, else for coordinates the zone of the
// gazetteer's nearest city within 300 km (ZoneOfCoordinates, said in `note`), else the
// system's own zone as the C library takes it (SystemDefaultZone), with a warning when it
// cannot be read.
DayZone ResolveDayZone(const BatchArguments& options, const DayPlace& place, PlaceSearch& search);

// The zone guard of a day calendar at `place` on `clock`, the first day `firstDay`: the
// refusal (DayZoneRefusal) of a zone far from the place's mean solar time or, given with
// --tz, other than the named place's own; nullopt when it fits.
std::optional<std::string> DayZoneCheck(const BatchArguments& options, const DayPlace& place,
                                        const LocalClock& clock, const LocalDate& firstDay,
                                        PlaceSearch& search);

// The UT instant (Julian day) of local noon of mean solar time on `day` at `place`: the
// instant at which a day's offset is taken.
double MeanNoonUtJd(const LocalDate& day, const GeoPlace& place);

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

// The header's zone facts of `context`: the offset on `firstDay` (ISO 8601 in the header),
// how the zone was chosen (`zoneNote`) and whether --zone-mismatch kept a zone the guard
// refused (`mismatch`).
void AddZoneFacts(DayExportContext& context, const LocalClock& clock, const LocalDate& firstDay,
                  const GeoPlace& place, const std::string& zoneNote, bool mismatch);
// Adds the observance readings of `options` to the rules `context` names
// ("observance-rule", "janmastami-vrddhi", "caturmasya"), for a run with observances.
void AddObservanceRules(const ObservanceOptions& options, DayExportContext& context);

// What the run computes for the days at `place`: the place, the sunrise definition and the
// fast rules of `options`, written by `render`.
DayRequest DayRequestFor(const BatchArguments& options, const DayPlace& place, DayRenderer render);

}  // namespace tithi
