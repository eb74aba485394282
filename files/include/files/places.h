// Places for the day calendar: coordinates as a user writes them, the user's file of named
// places, and the principal cities of the time-zone database's zone1970.tab.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/fault.h"
#include "ephemeris/sunrise.h"

namespace tithi {

// Why a coordinate text is refused.
enum class CoordinateFault {
  NotTwoNumbers,        // not "LATITUDE,LONGITUDE"
  NotANumber,           // a part is not a plain decimal (with an optional hemisphere letter)
  SignAndLetter,        // a part has both a sign and a hemisphere letter
  WrongLetter,          // N/S on the longitude or E/W on the latitude
  LatitudeOutOfRange,   // beyond -90..90
  LongitudeOutOfRange,  // beyond -180..180
};

// The message of `fault`, as the batch mode prints it after the value.
std::string_view CoordinateFaultText(CoordinateFault fault);

// A coordinate text read: the place, or the fault.
struct CoordinateReading {
  GeoPlace place{};
  std::optional<CoordinateFault> fault;
};

// Reads "LATITUDE,LONGITUDE" in decimal degrees, north and east positive ("27.58,77.70"),
// or with hemisphere letters in place of the signs ("27.58N,77.70E", "33.87S,151.21E",
// lower case too); blanks around each part are allowed. ISO 6709's sign convention: the
// opposite of the time zone's hours.
CoordinateReading ReadCoordinates(std::string_view text);

// Whether `text` is meant as coordinates rather than a place name: it begins with a digit, a
// sign or a point, or holds a comma (no place name of the files does).
bool LooksLikeCoordinates(std::string_view text);

// Where a named place comes from.
enum class PlaceSource {
  Coordinates,  // given as coordinates
  PlacesFile,   // a line of the user's places file
  ZoneTable,    // a principal city of the tz database's zone1970.tab
};

// A place of the day calendar.
struct NamedPlace {
  std::string name;  // as the file spells it, or the city of the zone ("Kolkata")
  GeoPlace place{};
  std::string zoneName;    // the zone of its clocks ("Asia/Kolkata"); "" for coordinates
  PlaceSource source = PlaceSource::Coordinates;
  std::string sourcePath;  // the places file or the zone table read
};

// Why a place name is refused.
enum class PlaceFault {
  UnknownPlace,    // found nowhere
  AmbiguousPlace,  // names more than one place of one source
  PlacesFile,      // the places file cannot be read (fileFault says why)
  MalformedLine,   // a line of the places file is not "name;latitude;longitude;zone"
  ZoneTable,       // the zone table cannot be read (fileFault says why)
};

// The outcome of a look-up.
struct PlaceLookup {
  std::optional<NamedPlace> place;
  std::optional<PlaceFault> fault;
  std::optional<Fault> fileFault;       // for PlacesFile and ZoneTable
  std::string path;                     // the file of a file fault or malformed line
  int line = 0;                         // 1-based, for MalformedLine
  std::string lineProblem;              // what is wrong with that line
  std::vector<std::string> suggestions; // the closest names, for UnknownPlace and AmbiguousPlace
};

// The message for a refused look-up of `name`: "unknown place \"Kolkatta\" (closest: Kolkata,
// Kolkata ...)", "places.txt: line 3: ...".
std::string PlaceLookupMessage(const PlaceLookup& lookup, std::string_view name);

// The user's places file name, found by the data-file search.
inline constexpr std::string_view PlacesFileName = "places.txt";

// The zone table of the system database: $TZDIR/zone1970.tab, else
// /usr/share/zoneinfo/zone1970.tab.
std::string SystemZoneTablePath();

// Looks `name` up: first in the places file `placesPath` (when given; a given file that
// cannot be read is a fault), then among the principal cities of the zone table at
// `zoneTablePath` ("Kolkata", "New_York" or "New York", or a whole zone name
// "Asia/Kolkata"; letters of any case). An unknown or ambiguous name gets up to five of the
// closest names (edit distance).
PlaceLookup FindPlace(std::string_view name, const std::optional<std::string>& placesPath,
                      const std::string& zoneTablePath);

// The look-up of FindPlace among places already read: `placesFile` (null: no places file)
// first, then the principal cities `cities` of a zone table.
PlaceLookup FindPlaceAmong(std::string_view name, const std::vector<NamedPlace>* placesFile,
                           const std::vector<NamedPlace>& cities);

// The places of a places file's bytes, or the first malformed line (line, problem).
struct PlacesFileRead {
  std::vector<NamedPlace> places;
  int badLine = 0;          // 0: none
  std::string problem;      // what is wrong with badLine
};
PlacesFileRead ParsePlacesFile(std::string_view bytes, const std::string& path);

// The principal cities of a zone1970.tab's bytes (columns: country codes, ISO 6709
// coordinates +DDMM+DDDMM or +DDMMSS+DDDMMSS, zone name, comments).
std::vector<NamedPlace> ParseZoneTable(std::string_view bytes, const std::string& path);

}  // namespace tithi
