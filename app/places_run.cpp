// The places of a run over several places, and the files their calendars go to.
#include "app/places_run.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "app/export_options.h"
#include "files/places.h"
#include "files/text_fold.h"
#include "files/time_zone.h"

namespace tithi {

namespace {

// Whether `c` is kept in a file stem (ASCII letter or digit), as an upper-case letter.
bool IsStemCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// UTF-8 `text` with its Russian and Ukrainian Cyrillic letters in Latin ones, before
// folding (which would take й to и and ї to і); every other byte kept.
std::string LatinOfCyrillic(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xD0 && lead <= 0xD2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      const unsigned code = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
      if ((next & 0xC0u) == 0x80u)
        if (const std::optional<std::string_view> latin = LatinOfCyrillicLetter(code)) {
          out += *latin;
          ++i;
          continue;
        }
    }
    out += text[i];
  }
  return out;
}

// The refusal of the zone of `place` (a line of the --places-run file) when the system's
// time-zone database does not have it or cannot be read; nullopt when it is there.
std::optional<DayPlaceRefusal> RefusalOfLineZone(const NamedPlace& place) {
  const ZoneLookup zone = FindSystemTimeZone(place.zoneName);
  if (!zone.fault) return std::nullopt;
  std::string why = std::string(FaultText(*zone.fault));
  if (*zone.fault == Fault::UnknownTimeZone)
    why = "no zone \"" + VisibleText(place.zoneName) + "\"";
  return DayPlaceRefusal{place.sourcePath + ": line " + std::to_string(place.line) + ": " + why +
                             " in the system's time-zone database",
                         1};
}

// The places of the --places-run file `path`, each with the name its line gives; or the
// refusal of the file (exit status 1).
std::optional<DayPlaceRefusal> PlacesOfFile(const std::string& path, std::vector<RunPlace>& out,
                                            std::vector<std::string>& names) {
  PlaceLookup fault;
  const std::vector<NamedPlace> places = ReadPlacesFile(path, fault);
  if (fault.fault) return DayPlaceRefusal{PlaceLookupMessage(fault, ""), 1};
  if (places.empty()) return DayPlaceRefusal{path + ": no place in the file", 1};
  for (const NamedPlace& named : places) {
    if (std::optional<DayPlaceRefusal> refusal = RefusalOfLineZone(named)) return refusal;
    RunPlace place;
    place.place = DayPlace{named.place, named.name, "places file", "", named.zoneName, named, ""};
    place.line = named.line;
    out.push_back(std::move(place));
    names.push_back(named.name);
  }
  return std::nullopt;
}

// The stem of a place given as coordinates, from its degrees (-90..90, -180..180): each
// to at most four decimals with its hemisphere letter, the point as "_" (43.65,-79.38 is
// "43_65N_79_38W"), so that no sign is lost.
std::string CoordinatesStem(GeoPlace place) {
  const auto part = [](double degrees, char positive, char negative) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::fabs(degrees));
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    for (char& c : out)
      if (c == '.') c = '_';
    return out + (degrees < 0 ? negative : positive);
  };
  return part(place.latitudeDegrees, 'N', 'S') + "_" + part(place.longitudeDegrees, 'E', 'W');
}

}  // namespace

std::string PlaceFileStem(std::string_view name) {
  const std::string folded = FoldName(LatinOfCyrillic(name));
  std::string stem;
  bool gap = false;
  for (const char c : folded) {
    if (!IsStemCharacter(c)) {
      gap = true;
      continue;
    }
    if (gap && !stem.empty()) stem += '_';
    gap = false;
    stem += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return stem.empty() ? "PLACE" : stem;
}

std::vector<std::string> UniquePlaceStems(const std::vector<std::string>& names) {
  std::vector<std::string> stems;
  std::set<std::string> taken;
  for (const std::string& name : names) {
    const std::string stem = PlaceFileStem(name);
    std::string unique = stem;
    // A stem of its own once a number not taken is found: at most names.size() tries,
    // as each name takes one stem.
    for (std::size_t n = 2; taken.contains(unique) && n <= names.size() + 1; ++n)
      unique = stem + "-" + std::to_string(n);
    taken.insert(unique);
    stems.push_back(unique);
  }
  return stems;
}

RunPlaces ResolveRunPlaces(const BatchArguments& options, PlaceSearch& search) {
  RunPlaces out;
  std::vector<std::string> names;
  if (options.placesRun) {
    out.refusal = PlacesOfFile(*options.placesRun, out.places, names);
    if (out.refusal) out.refusal->message = "--places-run: " + out.refusal->message;
  } else {
    for (const std::string& text : options.places) {
      DayPlaceLookup lookup = ResolveDayPlace(text, search, !options.zoneGiven);
      if (lookup.refusal) {
        out.refusal = std::move(lookup.refusal);
        out.refusal->message = "--place: " + out.refusal->message;
        break;
      }
      names.push_back(lookup.place->source == "coordinates" ? CoordinatesStem(lookup.place->place)
                                                            : text);
      out.places.push_back({std::move(*lookup.place), "", 0});
    }
  }
  if (out.refusal) {
    out.places.clear();
    return out;
  }
  const std::vector<std::string> stems = UniquePlaceStems(names);
  for (std::size_t i = 0; i < out.places.size(); ++i)
    out.places[i].outputPath =
        ExportPathFor(options.outputFolder + stems[i], options.format).value_or(stems[i]);
  return out;
}

}  // namespace tithi
