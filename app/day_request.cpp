// The day calendar's request, resolved from the options.
#include "app/day_request.h"

#include <cmath>
#include <utility>

#include "app/option_values.h"
#include "app/version.h"
#include "files/day_zone.h"
#include "files/places.h"
#include "files/text_fold.h"

namespace tithi {

// Turns the command's options into what the day calendar is computed and headed from: a place, a
// time zone, a request and an export context. PlaceSearch holds the lookup sources and loads the
// gazetteer on first need, so ResolveDayPlace tries coordinates, then the places files, and only
// then the wider sources. The resolved DayPlace feeds ResolveDayZone, and DayZoneCheck tests the
// resulting clock against the place at mean noon of the first day. DayContextFor starts the
// context for the renderers; AddObservanceRules and AddZoneFacts add to it afterwards, so they
// must run later.
PlaceSearch::PlaceSearch(const std::optional<std::string>& placesFile,
                         const DataEnvironment& environment, ZoneSource zones) {
  sources_.zones = zones;
  const std::vector<std::string> folders = DataFolders(environment);
  if (placesFile) sources_.placesPaths.push_back(*placesFile);
  // The file named by the user goes in first and is skipped here when the folder search finds the
  // same path again; the comparison is on the text of the path.
  for (std::string& path : FindPlacesFiles(folders))
    if (!placesFile || path != *placesFile) sources_.placesPaths.push_back(std::move(path));
  sources_.searchedFolders = folders;
  sources_.zoneTablePath = SystemZoneTablePath();
  sources_.zoneLinksPath = SystemZoneLinksPath();
}

// Loads once and keeps the result. sources_.gazetteer points into this object's own gazetteer_, so
// the pointer is good only while this object lives and stays where it is.
const Gazetteer& PlaceSearch::Cities() {
  if (!gazetteer_) {
    gazetteer_.emplace(Gazetteer::Load());
    sources_.gazetteer = &*gazetteer_;
  }
  return *gazetteer_;
}

// Copies the file-related sources and leaves the gazetteer and the zone table paths at their
// defaults, so a lookup with the result cannot trigger the slow load. placesRead is carried over
// so that files already read by LoadAll can be used.
PlaceSources PlaceSearch::FilesOnly() const {
  PlaceSources files;
  files.placesPaths = sources_.placesPaths;
  files.searchedFolders = sources_.searchedFolders;
  files.placesRead = sources_.placesRead;
  files.zones = sources_.zones;
  return files;
}

// Reads the sources up front and returns the message of the first fault, or nullopt when they were
// read. placesRead and zonesRead are set only after their reads succeed, so a failed load never
// publishes a partial table. The messages get an empty search text because no place is being
// looked up yet.
std::optional<std::string> PlaceSearch::LoadAll() {
  Cities();
  for (const std::string& path : sources_.placesPaths) {
    PlaceLookup fault;
    std::vector<NamedPlace> places = ReadPlacesFile(path, fault);
    if (fault.fault) return PlaceLookupMessage(fault, "");
    placesRead_.emplace(path, std::move(places));
  }
  sources_.placesRead = &placesRead_;
  PlaceLookup fault;
  zonesRead_ = ReadZoneTable(sources_.zoneTablePath, sources_.zoneLinksPath, fault);
  if (fault.fault) return PlaceLookupMessage(fault, "");
  sources_.zonesRead = &zonesRead_;
  return std::nullopt;
}

const PlaceSources& PlaceSearch::Sources() {
  Cities();
  return sources_;
}

DayPlaceLookup ResolveDayPlace(const std::string& text, PlaceSearch& search, bool nearCity) {
  DayPlaceLookup out;
  if (LooksLikeCoordinates(text)) {
    const CoordinateReading reading = ReadCoordinates(text);
    if (reading.fault) {
      out.refusal = {"\"" + VisibleText(text) + "\": " +
                         std::string(CoordinateFaultText(*reading.fault)),
                     2};
      return out;
    }
    // The named part keeps its default source here, and DayZoneCheck later compares that source
    // with Coordinates. The zone name stays empty, which sends ResolveDayZone on to the nearest
    // city.
    DayPlace place{reading.place, text, "coordinates", "", "", {}, ""};
    place.named.name = text;
    place.named.place = reading.place;
    if (nearCity)
      if (const auto city = NearbyGazetteerCity(reading.place, search.Cities()))
        place.nearCity = NearCityTitle(*city);
    out.place = std::move(place);
    return out;
  }
  // The places files first, without the gazetteer (tens of ms to load); then every source.
  PlaceLookup found = FindPlace(text, search.FilesOnly());
  // The files settle the matter with a match, with an ambiguous name, or with another fault that
  // carries a file's path. An unknown place, or a fault with no path, goes on to the full search.
  const bool decidedByFiles =
      found.place || found.fault == PlaceFault::AmbiguousPlace ||
      (found.fault && *found.fault != PlaceFault::UnknownPlace && !found.path.empty());
  if (!decidedByFiles) found = FindPlace(text, search.Sources());
  if (!found.place) {
    // The refusal's number tells the two causes apart: 1 for a fault in a file, 2 for a text that
    // names no usable place.
    const bool fileFault = found.fault && IsPlaceFileFault(*found.fault);
    out.refusal = {PlaceLookupMessage(found, text), fileFault ? 1 : 2};
    return out;
  }
  const NamedPlace& named = *found.place;
  if (named.source == PlaceSource::ZoneTable) {
    out.place =
        DayPlace{named.place, named.name, "tz table",
                 "principal city of " + named.zoneName + " in the tz database", named.zoneName,
                 named, ""};
  } else if (named.source == PlaceSource::Gazetteer) {
    out.place = DayPlace{named.place, PlaceHeaderTitle(named), "gazetteer", "", named.zoneName,
                         named, ""};
  } else {
    out.place = DayPlace{named.place, named.name, "places file", "", named.zoneName, named, ""};
  }
  return out;
}

// A real zone name wins over a place of the same name. Text that matches neither comes back
// unchanged, so the caller still has the original wording to report.
std::string ZoneNameOrPlaceZone(const std::string& zoneName, PlaceSearch& search) {
  if (search.Zones().Find(zoneName).zone) return zoneName;
  if (!ClassifyZoneValue(zoneName).mayNamePlace) return zoneName;
  return PlaceZoneName(zoneName, search.Sources()).value_or(zoneName);
}

// Order of precedence: the zone given in the options, the place's own zone, the zone of the
// nearest city, then the system's. If the last cannot be read, zoneName keeps the options' value
// and only the warning is set.
DayZone ResolveDayZone(const BatchArguments& options, const DayPlace& place, PlaceSearch& search) {
  DayZone out;
  out.zoneName = options.zoneName;
  if (options.zoneGiven) return out;
  if (!place.zoneName.empty()) {
    out.zoneName = place.zoneName;
    return out;
  }
  if (const std::optional<CoordinatesZone> nearest =
          ZoneOfCoordinates(place.place, search.Cities())) {
    out.zoneName = nearest->zoneName;
    out.note = nearest->note;
    out.nearestCity = nearest->city;
    return out;
  }
  // Neither --tz nor a place's zone: the system's zone, as date and cal take it.
  ZoneLookup lookup = search.Zones().Default();
  if (lookup.zone) {
    out.note = "the system's zone";
    out.systemZoneChosen = true;
    out.systemZone = std::move(lookup);
  } else {
    out.warning = "the system's time zone cannot be read (" +
                  std::string(FaultText(lookup.fault.value_or(Fault::UnknownTimeZone))) +
                  "); UTC used";
  }
  return out;
}

std::string ZoneNoteFor(const DayZone& zone, const Edition& edition) {
  const DayHeaderWords& w = edition.dayWords->header;
  if (zone.nearestCity)
    return std::string(w.nearestCityZone) +
           CodePageText(VisibleText(PlaceHeaderTitle(zone.nearestCity->place)), edition.codePage) +
           ", " + std::to_string(std::lround(zone.nearestCity->distanceKm)) + std::string(w.kmAway);
  if (zone.systemZoneChosen) return std::string(w.systemZone);
  return CodePageText(VisibleText(zone.note), edition.codePage);
}

// Noon by the mean sun at the place, as a Julian date in UT: 15 degrees of east longitude bring it
// one hour earlier. At 82.5 E the day fraction is 0.5 - 0.2292 = 0.2708, which is 06:30 UT.
double MeanNoonUtJd(const LocalDate& day, const GeoPlace& place) {
  const double unixDays = static_cast<double>(SysDaysOf(day).time_since_epoch().count());
  return UnixEpochJd + unixDays + 0.5 - place.longitudeDegrees / 360.0;
}

std::optional<std::string> DayZoneCheck(const BatchArguments& options, const DayPlace& place,
                                        const LocalClock& clock, const LocalDate& firstDay,
                                        PlaceSearch& search) {
  const double noonUtJd = MeanNoonUtJd(firstDay, place.place);
  DayZoneQuestion question;
  question.place = place.named;
  question.place.place = place.place;
  question.offsetSecondsEast = clock.OffsetSecondsAt(noonUtJd);
  // True only when a zone was given and the clock has no named zone behind it, so the clock runs
  // on a plain hour offset.
  question.fixedHours = options.zoneGiven && clock.zone == nullptr;
  question.tzGiven = options.zoneGiven;
  question.given = options.zoneGiven ? "--tz " + options.givenZoneText
                   : clock.zone != nullptr ? clock.zone->Name()
                                           : std::string("UTC");
  // Back from Julian days to Unix seconds: 1 January 1970 at 90 E gives 0.25 day, or 21600.
  // Rounding removes the small error left by the floating-point day number.
  question.firstDayUnixSeconds =
      static_cast<std::int64_t>(std::llround((noonUtJd - UnixEpochJd) * 86400.0));
  // The guard's verdict needs no gazetteer (tens of ms to load): only the message of a
  // refusal at coordinates names the zone of the nearest city.
  std::optional<std::string> refusal = DayZoneRefusal(question, nullptr, search.Zones());
  if (refusal && place.named.source == PlaceSource::Coordinates)
    refusal = DayZoneRefusal(question, &search.Cities(), search.Zones());
  return refusal;
}

// The offset is taken at this very moment, so the date is the local one: 20:00 UT with 19800
// seconds east is already 01:30 on the next day.
LocalDate TodayAt(const LocalClock& clock, std::int64_t unixSeconds) {
  const double nowUtJd = UtJdOfUnixSeconds(unixSeconds);
  return LocalDateOf({nowUtJd, clock.OffsetSecondsAt(nowUtJd)});
}

DayExportContext DayContextFor(const BatchArguments& options, const DayPlace& place,
                               const Edition& edition, const NameTables& names,
                               const LocalClock& clock, std::int64_t stampUnixSeconds) {
  DayExportContext context;
  context.codePage = edition.codePage;
  context.weekdays = edition.weekdays;
  context.words = edition.dayWords;
  // Only the address is stored, so the name tables must outlive the context.
  context.names = &names;
  context.edition = std::string(edition.programName);
  context.version = TITHI_VERSION;
  context.stampUnixSeconds = stampUnixSeconds;
  context.today = TodayAt(clock, stampUnixSeconds);
  context.alarmMinutes = options.alarmMinutes;
  // The name is UTF-8 (a places file, the gazetteer); the renderers take code page bytes.
  // A control character of a name is shown as an escape, never sent to a terminal.
  context.placeName = CodePageText(VisibleText(place.name), edition.codePage);
  const DayHeaderWords& words = edition.dayWords->header;
  // The note ResolveDayPlace wrote for a zone table place is in English, so it is rebuilt here
  // from the edition's words. The test relies on the exact source text "tz table" set there;
  // changing one without the other would bring the English note back.
  context.placeNote = place.source == "tz table" && !place.zoneName.empty()
                          ? std::string(words.principalCityOf) +
                                CodePageText(VisibleText(place.zoneName), edition.codePage) +
                                std::string(words.inTzDatabase)
                          : CodePageText(VisibleText(place.note), edition.codePage);
  context.placeSource = place.source;
  context.placeNear =
      place.nearCity.empty()
          ? std::string()
          : std::string(words.near) + CodePageText(VisibleText(place.nearCity), edition.codePage);
  context.latitudeDegrees = place.place.latitudeDegrees;
  context.longitudeDegrees = place.place.longitudeDegrees;
  // Only one of the two is filled: the name for a named zone, the hours for a fixed offset.
  if (clock.zone != nullptr) {
    context.zoneName = clock.zone->Name();
  } else {
    context.utcOffsetHours = clock.utcOffsetHours;
  }
  context.ephemeris = std::string(EphemerisKindName(options.ephemeris));
  context.sunrise = std::string(SunriseDefinitionName(options.sunrise));
  const FastOptions& fasts = options.fasts;
  context.rules = {{"vedha", std::string(OptionName(fasts.vedha))},
                   {"parana-end", std::string(OptionName(fasts.paranaEnd))},
                   {"harivasara", std::string(OptionName(fasts.harivasara))},
                   {"naksatra-mahadvadasi", std::string(OptionName(fasts.naksatraMahadvadasi))}};
  return context;
}

// Appends to the rules DayContextFor assigned and reads the code page it set, so it has to follow
// that call.
void AddObservanceRules(const ObservanceOptions& options, DayExportContext& context) {
  context.rules.emplace_back("observance-rule", std::string(OptionName(options.rule)));
  context.rules.emplace_back("janmastami-vrddhi", std::string(OptionName(options.janmastamiVrddhi)));
  context.rules.emplace_back("caturmasya", std::string(OptionName(options.caturmasya)));
  context.observances = true;
  context.russianNames = context.codePage == CodePage::Cp866;  // tithi-ru
}

DayRequest DayRequestFor(const BatchArguments& options, const DayPlace& place, DayRenderer render) {
  DayRequest request;
  request.place = place.place;
  request.sunrise = options.sunrise;
  request.fasts = options.fasts;
  request.range = options.range;
  request.render = std::move(render);
  return request;
}

}  // namespace tithi

namespace tithi {

// Uses the same mean noon as DayZoneCheck, so the offset shown is the one that was checked. The
// note is stored as it comes; ZoneNoteFor already returns code page bytes.
void AddZoneFacts(DayExportContext& context, const LocalClock& clock, const LocalDate& firstDay,
                  const GeoPlace& place, const std::string& zoneNote, bool mismatch) {
  context.firstDayOffsetSeconds = clock.OffsetSecondsAt(MeanNoonUtJd(firstDay, place));
  context.zoneNote = zoneNote;
  context.zoneMismatch = mismatch;
}

}  // namespace tithi
