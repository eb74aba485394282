// Places for the day calendar: coordinates as a user writes them, the places files (the
// user's own, then the built-in one), the gazetteer (GeoNames' cities), and the principal
// cities of the time-zone database's zone1970.tab with the old names of its `backward` links.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "data/fault.h"
#include "ephemeris/sunrise.h"
#include "files/gazetteer.h"
#include "files/time_zone.h"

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

// Whether `text` is meant as coordinates rather than a place name: it holds one comma and a
// part of it begins with a digit, a sign or a point ("27.58,77.70", "0,nan"), or it holds
// only digits, signs, points, blanks and hemisphere letters after digits ("27.58",
// "43.65 -79.38"). A name may begin with a digit or hold a comma and letters: "100 Mile
// House", "Washington, D.C.", "Toronto, ON" are names.
bool LooksLikeCoordinates(std::string_view text);

// Where a named place comes from.
enum class PlaceSource {
  Coordinates,  // given as coordinates
  PlacesFile,   // a line of the user's places file
  ZoneTable,    // a principal city of the tz database's zone1970.tab
  Gazetteer,    // a city of the gazetteer (GeoNames)
};

// A place of the day calendar.
struct NamedPlace {
  std::string name;  // as the file spells it, or the city of the zone ("Kolkata")
  GeoPlace place{};
  std::string zoneName;    // the zone of its clocks ("Asia/Kolkata"); "" for coordinates
  PlaceSource source = PlaceSource::Coordinates;
  std::string sourcePath;  // the places file or the zone table read ("" for the gazetteer)
  std::string region;      // the gazetteer's region ("Quebec"), else ""
  std::string country;     // the gazetteer's country ("Canada"), else ""
  int line = 0;            // the line of the places file, 1-based; 0 for other sources
};

// The place as a text header shows it: "Montreal, Quebec, Canada" (PlaceTitle) with its
// control characters made visible (VisibleText).
std::string PlaceHeaderTitle(const NamedPlace& place);

// Why a place name is refused.
enum class PlaceFault {
  UnknownPlace,    // found nowhere
  AmbiguousPlace,  // names more than one place of one source
  PlacesFile,      // the places file cannot be read (fileFault says why)
  MalformedLine,   // a line of the places file is not "name;latitude;longitude;zone", or
                   // names a zone the system's database does not know
  ZoneTable,       // the zone table cannot be read (fileFault says why)
  PlacesFileTooLarge,  // the places file is over PlacesFileMaxBytes
  EmptyName,       // the name is empty (or blanks only)
};

// Whether a refused look-up is a fault of a file (exit status 1) rather than of the name
// given (UnknownPlace, AmbiguousPlace, EmptyName: exit status 2).
bool IsPlaceFileFault(PlaceFault fault);

// The most a places file or zone table may hold: 1 MiB. A larger file is refused whole.
inline constexpr std::size_t PlacesFileMaxBytes = 1024 * 1024;

// The outcome of a look-up.
struct PlaceLookup {
  std::optional<NamedPlace> place;
  std::optional<PlaceFault> fault;
  std::optional<Fault> fileFault;       // for PlacesFile and ZoneTable
  std::string path;                     // the file of a file fault or malformed line
  int line = 0;                         // 1-based, for MalformedLine
  std::string lineProblem;              // what is wrong with that line
  std::vector<std::string> suggestions; // the closest names, for UnknownPlace and AmbiguousPlace
  // For UnknownPlace when no places file was found: the folders searched for one.
  std::vector<std::string> searchedFolders;
};

// The message for a refused look-up of `name`: "unknown place \"Kolkatta\" (closest: Kolkata,
// Kolkata ...)", "places.txt: line 3: ...", with "; no places.txt in: FOLDERS" when no
// places file was found. Control characters of the name show as VisibleText escapes (a
// NUL does not end the message).
std::string PlaceLookupMessage(const PlaceLookup& lookup, std::string_view name);

// The user's places file name, found by the data-file search.
inline constexpr std::string_view PlacesFileName = "places.txt";

// The zone table of the system database: zone1970.tab in ZoneDatabaseFolder() ($TZDIR,
// else /usr/share/zoneinfo).
std::string SystemZoneTablePath();

// The time-zone database's old names: $TZDIR/tzdata.zi, else /usr/share/zoneinfo/tzdata.zi
// (its "L TARGET LINK" lines, the links of tzdata's `backward` file among them).
std::string SystemZoneLinksPath();

// The zone table's principal cities and the zone links, read once.
struct ZoneTableRead {
  std::vector<NamedPlace> cities;                            // ParseZoneTable of zone1970.tab
  std::vector<std::pair<std::string, std::string>> links;  // ParseZoneLinks of tzdata.zi
};

// Reads the zone table `zoneTablePath` (its fault, as FindPlace reports it, in `fault`) and
// the links `zoneLinksPath` (none when missing).
ZoneTableRead ReadZoneTable(const std::string& zoneTablePath, const std::string& zoneLinksPath,
                            PlaceLookup& fault);

// Where names are looked up, in this order.
struct PlaceSources {
  std::vector<std::string> placesPaths;      // places files, the user's own first
  // The places of places files read before, by path (such as by a service at its start):
  // a path found here is not read again. Null: every file is read at its look-up.
  const std::map<std::string, std::vector<NamedPlace>>* placesRead = nullptr;
  std::vector<std::string> searchedFolders;  // where they were looked for (for the message)
  const Gazetteer* gazetteer = nullptr;      // none: no gazetteer
  std::string zoneTablePath;                 // zone1970.tab
  std::string zoneLinksPath;                 // tzdata.zi ("": no links; missing: none)
  // The zone table and the zone links read before (such as by a service at its start), in
  // place of reading the two paths; null: read at each look-up.
  const ZoneTableRead* zonesRead = nullptr;
  ZoneSource zones;                          // where a places file's zone is checked
};

// Every places.txt of `folders` (as FindDataFile searches them), in order, each path once:
// the user's own file first, the installed built-in one last.
std::vector<std::string> FindPlacesFiles(const std::vector<std::string>& folders);

// Looks `name` up in `sources`: each places file in turn (the first that names it wins; a
// file that cannot be read, is over PlacesFileMaxBytes or has a malformed line is a fault,
// as is the chosen line's zone when the system's database does not know it), then the
// gazetteer (by FoldName; the most populous of equal names; its zone by its present name
// when the zone links name it by an old one, "Europe/Kiev" -> "Europe/Kyiv"), then the zone table's
// principal cities ("Kolkata", "New_York", or a whole zone name "Asia/Kolkata"), then the
// old names of the zone links ("Calcutta", "Asia/Calcutta", "Kiev": the gazetteer's city of
// that name, else the principal city of the link's zone). An empty name is EmptyName; an
// unknown one gets up to five of the closest names (edit distance over the folded names,
// an old name suggesting its zone's city).
PlaceLookup FindPlace(std::string_view name, const PlaceSources& sources);

// FindPlace with one places file, the linked gazetteer (loaded for this call), the zone
// table `zoneTablePath` and the system's zone links (SystemZoneLinksPath).
PlaceLookup FindPlace(std::string_view name, const std::optional<std::string>& placesPath,
                      const std::string& zoneTablePath);

// The zone of the place `name` as FindPlace finds it in `sources`, for a --tz value that
// names a place ("Toronto" -> "America/Toronto"); nullopt when no place has that name.
std::optional<std::string> PlaceZoneName(std::string_view name, const PlaceSources& sources);

// A place for --list-places: where it comes from and what the listing shows of it.
struct PlaceListing {
  NamedPlace place;
  std::string source;  // the places file's path, or "GeoNames"
};

// Up to `limit` places whose folded name (FoldName) begins with folded `text` or has a word
// that does: those of the places files first, in file order, then the gazetteer's, the most
// populous first. A places file that cannot be read is left out (FindPlace reports it).
std::vector<PlaceListing> ListPlaces(std::string_view text, const PlaceSources& sources,
                                     std::size_t limit = 20);

// One line of --list-places, tab-separated: name, region, country, "LAT,LON" (degrees, 4
// decimals, north and east positive), zone, source; control characters of each field as
// VisibleText escapes (a tab of a name cannot split the line). No line feed.
std::string PlaceListingLine(const PlaceListing& listing);

// The nearest city of the gazetteer to coordinates, when it lies within `withinKm`.
struct NearbyCity {
  NamedPlace place;    // the city (source Gazetteer), with its zone
  double distanceKm = 0;
};
std::optional<NearbyCity> NearbyGazetteerCity(GeoPlace place, const Gazetteer& gazetteer,
                                              double withinKm = 300);

// "near Almaty, Kazakhstan": the city and its country, for the header of a place given as
// coordinates (so that a forgotten minus sign shows).
std::string NearText(const NearbyCity& city);
// "Almaty, Kazakhstan": the city and its country as NearText names them, for an edition
// that words the "near" itself.
std::string NearCityTitle(const NearbyCity& city);

// The places of a places file's bytes, or the first malformed line (line, problem). A
// UTF-8 byte-order mark at the start is skipped.
struct PlacesFileRead {
  std::vector<NamedPlace> places;
  int badLine = 0;          // 0: none
  std::string problem;      // what is wrong with badLine
};
PlacesFileRead ParsePlacesFile(std::string_view bytes, const std::string& path);

// The places of the places file at `path`, read whole (ParsePlacesFile of at most
// PlacesFileMaxBytes); when it cannot be read, is larger or has a malformed line: none,
// with the fault (PlacesFile, PlacesFileTooLarge, MalformedLine) set in `fault`.
std::vector<NamedPlace> ReadPlacesFile(const std::string& path, PlaceLookup& fault);

// The principal cities of a zone1970.tab's bytes (columns: country codes, ISO 6709
// coordinates +DDMM+DDDMM or +DDMMSS+DDDMMSS, zone name, comments).
std::vector<NamedPlace> ParseZoneTable(std::string_view bytes, const std::string& path);

// The links of a tzdata.zi's bytes ("L TARGET LINK" lines): (link, target) pairs.
std::vector<std::pair<std::string, std::string>> ParseZoneLinks(std::string_view bytes);

}  // namespace tithi
