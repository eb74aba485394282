// The day calendar's request, resolved from the options.
#include "app/day_request.h"

#include <utility>

#include "app/version.h"
#include "files/places.h"

namespace tithi {

DayPlaceLookup ResolveDayPlace(const std::string& text,
                               const std::optional<std::string>& placesFile,
                               const DataEnvironment& environment) {
  DayPlaceLookup out;
  if (LooksLikeCoordinates(text)) {
    const CoordinateReading reading = ReadCoordinates(text);
    if (reading.fault) {
      out.refusal = {"\"" + text + "\": " + std::string(CoordinateFaultText(*reading.fault)), 2};
      return out;
    }
    out.place = DayPlace{reading.place, text, "coordinates", "", ""};
    return out;
  }
  std::optional<std::string> placesPath = placesFile;
  if (!placesPath) placesPath = FindDataFile(PlacesFileName, DataFolders(environment));
  const PlaceLookup found = FindPlace(text, placesPath, SystemZoneTablePath());
  if (!found.place) {
    const bool fileFault =
        found.fault != PlaceFault::UnknownPlace && found.fault != PlaceFault::AmbiguousPlace;
    out.refusal = {PlaceLookupMessage(found, text), fileFault ? 1 : 2};
    return out;
  }
  const NamedPlace& named = *found.place;
  if (named.source == PlaceSource::ZoneTable) {
    out.place =
        DayPlace{named.place, named.name, "tz table",
                 "principal city of " + named.zoneName + " in the tz database", named.zoneName};
  } else if (named.source == PlaceSource::Gazetteer) {
    out.place = DayPlace{named.place, PlaceHeaderTitle(named), "gazetteer", "", named.zoneName};
  } else {
    out.place = DayPlace{named.place, named.name, "places file", "", named.zoneName};
  }
  return out;
}

DayZone ResolveDayZone(const BatchArguments& options, const DayPlace& place) {
  DayZone out;
  out.zoneName = options.zoneName;
  if (options.zoneGiven) return out;
  if (!place.zoneName.empty()) {
    out.zoneName = place.zoneName;
    return out;
  }
  // Neither --tz nor a named place's zone: the system's zone, as date and cal take it.
  ZoneLookup lookup = SystemDefaultZone();
  if (lookup.zone) {
    out.systemZone = std::move(lookup);
  } else {
    out.warning = "the system's time zone cannot be read (" +
                  std::string(FaultText(lookup.fault.value_or(Fault::UnknownTimeZone))) +
                  "); UTC used";
  }
  return out;
}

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
  context.names = &names;
  context.edition = std::string(edition.programName);
  context.version = TITHI_VERSION;
  context.stampUnixSeconds = stampUnixSeconds;
  context.placeName = place.name;
  context.placeNote = place.note;
  context.placeSource = place.source;
  context.latitudeDegrees = place.place.latitudeDegrees;
  context.longitudeDegrees = place.place.longitudeDegrees;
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
  request.render = std::move(render);
  return request;
}

}  // namespace tithi
