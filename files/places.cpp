// Places: coordinate texts, the places file and the zone table's principal cities.
#include "files/places.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/plain_decimal.h"
#include "files/regular_file.h"

namespace tithi {

namespace {

// The most a places file or zone table is read: 1 MiB (the system's zone table is 18 KiB).
constexpr std::size_t PlaceFileMaxBytes = 1024 * 1024;
// Suggestions offered for an unknown name.
constexpr std::size_t SuggestionCount = 5;

// `text` without the blanks, tabs and carriage returns at either end.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}


// One part of a coordinate text: its degrees, with a letter `positive` or `negative` for the
// sign; `otherLetters` are the other axis's letters (refused as WrongLetter).
std::optional<CoordinateFault> ReadPart(std::string_view text, char positive, char negative,
                                        std::string_view otherLetters, double& degrees) {
  text = Trim(text);
  int sign = 1;
  bool letter = false;
  if (!text.empty()) {
    const char last = static_cast<char>(text.back() >= 'a' && text.back() <= 'z' ? text.back() - 32 : text.back());
    if (last == positive || last == negative) {
      letter = true;
      sign = last == negative ? -1 : 1;
      text = Trim(text.substr(0, text.size() - 1));
    } else if (otherLetters.find(last) != std::string_view::npos) {
      return CoordinateFault::WrongLetter;
    }
  }
  if (letter && !text.empty() && (text[0] == '+' || text[0] == '-')) return CoordinateFault::SignAndLetter;
  const std::optional<double> value = PlainDecimalValue(text);
  if (!value) return CoordinateFault::NotANumber;
  degrees = sign * *value;
  return std::nullopt;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = ' ';
  }
  return out;
}

// Levenshtein distance of two short texts.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Degrees of an ISO 6709 part: a sign, then DD[D]MM or DD[D]MMSS with `degreeDigits` (2 or
// 3) digits of degrees, minutes and seconds 0..59, within `maxDegrees` (90 or 180) of zero;
// nullopt for any other text. Reference: ISO 6709:2008, annex H (as zone1970.tab writes it).
std::optional<double> Iso6709Part(std::string_view text, int degreeDigits, double maxDegrees) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const int sign = text[0] == '-' ? -1 : 1;
  const std::string_view digits = text.substr(1);
  const auto d = static_cast<std::size_t>(degreeDigits);
  if (digits.size() != d + 2 && digits.size() != d + 4) return std::nullopt;
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  const auto number = [&](std::size_t at, std::size_t count) {
    int value = 0;
    for (const char c : digits.substr(at, count)) value = value * 10 + (c - '0');
    return value;
  };
  const int minutes = number(d, 2);
  const int seconds = digits.size() == d + 4 ? number(d + 2, 2) : 0;
  if (minutes > 59 || seconds > 59) return std::nullopt;
  const double value = number(0, d) + minutes / 60.0 + seconds / 3600.0;
  if (value > maxDegrees) return std::nullopt;
  return sign * value;
}

}  // namespace

std::string_view CoordinateFaultText(CoordinateFault fault) {
  switch (fault) {
    case CoordinateFault::NotTwoNumbers:
      return "not LATITUDE,LONGITUDE in degrees (north and east positive, or with N/S and E/W)";
    case CoordinateFault::NotANumber:
      return "a coordinate is not a decimal number of degrees";
    case CoordinateFault::SignAndLetter:
      return "a coordinate has both a sign and a hemisphere letter";
    case CoordinateFault::WrongLetter:
      return "N or S belongs to the latitude (first), E or W to the longitude (second)";
    case CoordinateFault::LatitudeOutOfRange:
      return "the latitude must be within -90..90";
    case CoordinateFault::LongitudeOutOfRange:
      return "the longitude must be within -180..180";
  }
  return "not a place";
}

CoordinateReading ReadCoordinates(std::string_view text) {
  CoordinateReading out;
  const auto comma = text.find(',');
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
    out.fault = CoordinateFault::NotTwoNumbers;
    return out;
  }
  double latitude = 0, longitude = 0;
  if (auto fault = ReadPart(text.substr(0, comma), 'N', 'S', "EW", latitude)) {
    out.fault = fault;
    return out;
  }
  if (auto fault = ReadPart(text.substr(comma + 1), 'E', 'W', "NS", longitude)) {
    out.fault = fault;
    return out;
  }
  if (!(std::fabs(latitude) <= 90)) {
    out.fault = CoordinateFault::LatitudeOutOfRange;
    return out;
  }
  if (!(std::fabs(longitude) <= 180)) {
    out.fault = CoordinateFault::LongitudeOutOfRange;
    return out;
  }
  out.place = {latitude, longitude};
  return out;
}

bool LooksLikeCoordinates(std::string_view text) {
  text = Trim(text);
  return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '+' ||
                           text[0] == '-' || text[0] == '.' ||
                           text.find(',') != std::string_view::npos);
}

std::string SystemZoneTablePath() {
  const char* dir = std::getenv("TZDIR");
  const std::string folder = dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
  return folder + "/zone1970.tab";
}

PlacesFileRead ParsePlacesFile(std::string_view bytes, const std::string& path) {
  PlacesFileRead out;
  int number = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = Trim(bytes.substr(pos, end - pos));
    pos = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
      const std::size_t semicolon = line.find(';', start);
      fields.push_back(Trim(line.substr(start, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - start)));
      if (semicolon == std::string_view::npos) break;
      start = semicolon + 1;
    }
    const auto bad = [&](std::string problem) {
      out.badLine = number;
      out.problem = std::move(problem);
      return out;
    };
    if (fields.size() != 4) return bad("not name;latitude;longitude;zone");
    if (fields[0].empty()) return bad("no name");
    const CoordinateReading reading =
        ReadCoordinates(std::string(fields[1]) + "," + std::string(fields[2]));
    if (reading.fault) return bad(std::string(CoordinateFaultText(*reading.fault)));
    if (fields[3].empty()) return bad("no zone");
    out.places.push_back({std::string(fields[0]), reading.place, std::string(fields[3]),
                          PlaceSource::PlacesFile, path});
  }
  return out;
}

std::vector<NamedPlace> ParseZoneTable(std::string_view bytes, const std::string& path) {
  std::vector<NamedPlace> out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    if (fields.size() < 3) continue;
    const std::string_view coordinates = fields[1];
    const std::size_t split = coordinates.find_first_of("+-", 1);
    if (split == std::string_view::npos) continue;
    const std::string_view latitudeText = coordinates.substr(0, split);
    const std::optional<double> latitude = Iso6709Part(latitudeText, 2, 90);
    const std::optional<double> longitude = Iso6709Part(coordinates.substr(split), 3, 180);
    if (!latitude || !longitude) continue;
    const std::string zone(Trim(fields[2]));
    if (zone.empty() || zone.back() == '/') continue;  // a row without a zone names no city
    const std::size_t slash = zone.rfind('/');
    std::string city = zone.substr(slash == std::string::npos ? 0 : slash + 1);
    std::replace(city.begin(), city.end(), '_', ' ');
    out.push_back({city, {*latitude, *longitude}, zone, PlaceSource::ZoneTable, path});
  }
  return out;
}

std::string PlaceLookupMessage(const PlaceLookup& lookup, std::string_view name) {
  if (!lookup.fault) return "no fault";
  std::string text;
  switch (*lookup.fault) {
    case PlaceFault::UnknownPlace:
      text = "unknown place \"" + std::string(name) + "\"";
      break;
    case PlaceFault::AmbiguousPlace:
      text = "\"" + std::string(name) + "\" names more than one place";
      break;
    case PlaceFault::PlacesFile:
    case PlaceFault::ZoneTable:
      return lookup.path + ": " + std::string(FaultText(lookup.fileFault.value_or(Fault::FileNotFound)));
    case PlaceFault::MalformedLine:
      return lookup.path + ": line " + std::to_string(lookup.line) + ": " + lookup.lineProblem;
  }
  if (!lookup.suggestions.empty()) {
    text += " (closest: ";
    for (std::size_t i = 0; i < lookup.suggestions.size(); ++i)
      text += (i > 0 ? ", " : "") + lookup.suggestions[i];
    text += ")";
  }
  return text;
}

PlaceLookup FindPlaceAmong(std::string_view name, const std::vector<NamedPlace>* placesFile,
                           const std::vector<NamedPlace>& cities) {
  PlaceLookup out;
  const std::string wanted = Lower(Trim(name));
  // Returns true when the places of one source decide the look-up.
  const auto decide = [&](const std::vector<NamedPlace>& places, bool zoneTable) {
    std::vector<const NamedPlace*> hits;
    for (const NamedPlace& p : places) {
      const bool hit = Lower(p.name) == wanted || (zoneTable && Lower(p.zoneName) == wanted);
      if (hit) hits.push_back(&p);
    }
    if (hits.size() == 1) {
      out.place = *hits.front();
      return true;
    }
    if (hits.size() > 1) {
      out.fault = PlaceFault::AmbiguousPlace;
      for (const NamedPlace* p : hits)
        if (out.suggestions.size() < SuggestionCount) out.suggestions.push_back(p->name + " (" + p->zoneName + ")");
      return true;
    }
    return false;
  };
  if (placesFile != nullptr && decide(*placesFile, false)) return out;
  if (decide(cities, true)) return out;
  // The closest names of both sources: smallest edit distance first, then in file order.
  std::vector<std::pair<std::size_t, std::string>> scored;
  if (placesFile != nullptr)
    for (const NamedPlace& p : *placesFile) scored.emplace_back(EditDistance(wanted, Lower(p.name)), p.name);
  for (const NamedPlace& p : cities) scored.emplace_back(EditDistance(wanted, Lower(p.name)), p.name);
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, text] : scored) {
    if (out.suggestions.size() >= SuggestionCount) break;
    if (std::find(out.suggestions.begin(), out.suggestions.end(), text) == out.suggestions.end())
      out.suggestions.push_back(text);
  }
  out.fault = PlaceFault::UnknownPlace;
  return out;
}

PlaceLookup FindPlace(std::string_view name, const std::optional<std::string>& placesPath,
                      const std::string& zoneTablePath) {
  PlaceLookup out;
  std::vector<NamedPlace> places;
  if (placesPath) {
    std::string bytes;
    if (const std::optional<Fault> fault = ReadRegularFile(*placesPath, PlaceFileMaxBytes, bytes)) {
      out.fault = PlaceFault::PlacesFile;
      out.fileFault = fault;
      out.path = *placesPath;
      return out;
    }
    PlacesFileRead read = ParsePlacesFile(bytes, *placesPath);
    if (read.badLine != 0) {
      out.fault = PlaceFault::MalformedLine;
      out.path = *placesPath;
      out.line = read.badLine;
      out.lineProblem = read.problem;
      return out;
    }
    places = std::move(read.places);
    // A place of the file decides without the zone table.
    out = FindPlaceAmong(name, &places, {});
    if (out.place || out.fault == PlaceFault::AmbiguousPlace) return out;
    out = PlaceLookup{};
  }
  std::string bytes;
  if (const std::optional<Fault> fault = ReadRegularFile(zoneTablePath, PlaceFileMaxBytes, bytes)) {
    out.fault = PlaceFault::ZoneTable;
    out.fileFault = fault;
    out.path = zoneTablePath;
    return out;
  }
  return FindPlaceAmong(name, placesPath ? &places : nullptr, ParseZoneTable(bytes, zoneTablePath));
}

}  // namespace tithi
