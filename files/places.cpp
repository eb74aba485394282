// Places: coordinate texts, the places file and the zone table's principal cities.
#include "files/places.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/plain_decimal.h"
#include "files/data_paths.h"
#include "files/closest_name.h"
#include "files/regular_file.h"
#include "files/text_fold.h"
#include "files/time_zone.h"

namespace tithi {

namespace {

// The most a zone link file is read: 4 MiB (the system's tzdata.zi is about 110 KiB).
constexpr std::size_t ZoneLinksMaxBytes = 4 * 1024 * 1024;
// The UTF-8 byte-order mark.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Suggestions offered for an unknown name.
constexpr std::size_t SuggestionCount = 5;

// A place of `source` without region, country or line.
NamedPlace MakePlace(std::string name, GeoPlace place, std::string zone, PlaceSource source,
                     std::string path) {
  NamedPlace out;
  out.name = std::move(name);
  out.place = place;
  out.zoneName = std::move(zone);
  out.source = source;
  out.sourcePath = std::move(path);
  return out;
}

// `text` without the blanks, tabs and carriage returns at either end.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  // Without this return a text of blanks only would reach substr with npos as its start, which
  // throws std::out_of_range.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The lines of `bytes`: each "\n" ends one, and text after the last "\n" is one more (the
// line ends are not part of the lines).
std::vector<std::string_view> LinesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < bytes.size();) {
    // find gives npos, the largest size_t, when no line end is left, so min picks the end of the
    // bytes. The last `pos` is then one past the size, which ends the loop. "a\nb" and "a\nb\n"
    // both give two lines, "a\n\nb" gives three, and an empty text gives none.
    const std::size_t end = std::min(bytes.find('\n', pos), bytes.size());
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// The fields of `line` between its `separator`s, as they stand (n separators give n + 1
// fields, empty ones too).
std::vector<std::string_view> FieldsOf(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(separator, start);
    // At the last field the count is npos, which substr takes as the rest of the line. An empty
    // line thus gives one empty field, never an empty vector.
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// One part of a coordinate text: its degrees, with a letter `positive` or `negative` for the
// sign; `otherLetters` are the other axis's letters (refused as WrongLetter).
std::optional<CoordinateFault> ReadPart(std::string_view text, char positive, char negative,
                                        std::string_view otherLetters, double& degrees) {
  text = Trim(text);
  int sign = 1;
  bool letter = false;
  if (!text.empty()) {
    // Lower-case ASCII letters are 32 above the upper-case ones, so "27.5n" is read as "27.5N".
    const char last = static_cast<char>(text.back() >= 'a' && text.back() <= 'z' ? text.back() - 32 : text.back());
    // A letter is a hemisphere only after a number ("27.5N", "27.5 N"), not in a word ("nan").
    const char before = text.size() > 1 ? text[text.size() - 2] : '0';
    // A text of one character has '0' as `before`, so a lone "N" also counts as a hemisphere
    // letter and leaves an empty number behind.
    const bool afterNumber = (before >= '0' && before <= '9') || before == '.' || before == ' ';
    if (!afterNumber) {
      // left to PlainDecimalValue, which refuses the word
    } else if (last == positive || last == negative) {
      letter = true;
      sign = last == negative ? -1 : 1;
      // The second Trim takes off the blank between number and letter: "27.5 S" leaves "27.5" with
      // sign -1.
      text = Trim(text.substr(0, text.size() - 1));
    } else if (otherLetters.find(last) != std::string_view::npos) {
      return CoordinateFault::WrongLetter;
    }
  }
  // Both signs would be multiplied: "-27.5S" would become -1 * -27.5 = 27.5, a place in the north.
  // The check has to follow the removal of the letter, since only then is `letter` known.
  if (letter && !text.empty() && (text[0] == '+' || text[0] == '-')) return CoordinateFault::SignAndLetter;
  const std::optional<double> value = PlainDecimalValue(text);
  if (!value) return CoordinateFault::NotANumber;
  // `degrees` is written only here, so a part with a fault leaves the caller's value as it was.
  degrees = sign * *value;
  return std::nullopt;
}

// Degrees of an ISO 6709 part: a sign, then DD[D]MM or DD[D]MMSS with `degreeDigits` (2 or
// 3) digits of degrees, minutes and seconds 0..59, within `maxDegrees` (90 or 180) of zero;
// nullopt for any other text. Reference: ISO 6709:2008, annex H (as zone1970.tab writes it).
std::optional<double> Iso6709Part(std::string_view text, int degreeDigits, double maxDegrees) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const int sign = text[0] == '-' ? -1 : 1;
  const std::string_view digits = text.substr(1);
  const auto d = static_cast<std::size_t>(degreeDigits);
  // The length alone tells the two forms apart: latitudes (d = 2) have 4 or 6 digits, longitudes
  // (d = 3) have 5 or 7. After this check and the digit check below, `number` can read its
  // positions without testing them.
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
  // "+513030" gives 51 + 30/60 + 30/3600 = 51.50833. The sign stays out of the sum and is applied
  // at the end, so "-0030" gives -0.5 although its degrees are zero.
  const double value = number(0, d) + minutes / 60.0 + seconds / 3600.0;
  // The bound is on the whole sum, not on the degrees: "+9000" passes as a latitude and "+9001"
  // does not.
  if (value > maxDegrees) return std::nullopt;
  return sign * value;
}

}  // namespace

std::string_view CoordinateFaultText(CoordinateFault fault) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // new fault without a text. The return after the switch serves values outside the enumerators.
  // The texts are literals, so the returned view stays valid.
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

// The first fault found is the one reported, and both parts are read before either range is
// checked: "91,abc" is NotANumber, not LatitudeOutOfRange. `place` is set only when every check
// has passed.
CoordinateReading ReadCoordinates(std::string_view text) {
  CoordinateReading out;
  const auto comma = text.find(',');
  // Exactly one comma is allowed, so decimal commas as in "27,7,85,3" are refused rather than
  // split at a guess.
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
    out.fault = CoordinateFault::NotTwoNumbers;
    return out;
  }
  double latitude = 0, longitude = 0;
  // The order is fixed, latitude first. "85.3E,27.7N" is refused as WrongLetter and not swapped.
  if (auto fault = ReadPart(text.substr(0, comma), 'N', 'S', "EW", latitude)) {
    out.fault = fault;
    return out;
  }
  if (auto fault = ReadPart(text.substr(comma + 1), 'E', 'W', "NS", longitude)) {
    out.fault = fault;
    return out;
  }
  // Written as a negated "within" so that a NaN, for which each ordered comparison is false, is
  // refused as well. The longitude check below works the same way.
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

// A rough test of the shape only, with no check of ranges or of the numbers themselves. A true
// answer does not mean that ReadCoordinates will accept the text: "27.7 85.3" passes here but has
// no comma, which ReadCoordinates reports as NotTwoNumbers.
bool LooksLikeCoordinates(std::string_view text) {
  text = Trim(text);
  const auto numberStart = [](std::string_view part) {
    part = Trim(part);
    return !part.empty() && ((part[0] >= '0' && part[0] <= '9') || part[0] == '+' ||
                             part[0] == '-' || part[0] == '.');
  };
  const std::size_t comma = text.find(',');
  // With one comma it is enough that one side begins like a number, so "27.7,abc" counts as
  // mistyped coordinates and not as a name. With two or more commas the answer is false.
  if (comma != std::string_view::npos)
    return text.find(',', comma + 1) == std::string_view::npos &&
           (numberStart(text.substr(0, comma)) || numberStart(text.substr(comma + 1)));
  if (!numberStart(text)) return false;
  // Without a comma each character must fit. A hemisphere letter counts only directly after a
  // digit: "27.7N 85.3E" passes, while "5 Elms" fails at its "E", which follows a blank.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool numberChar = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ' ';
    const bool hemisphere = std::string_view("NSEWnsew").find(c) != std::string_view::npos &&
                            i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9';
    if (!numberChar && !hemisphere) return false;
  }
  return true;
}

std::string SystemZoneTablePath() {
  return ZoneDatabaseFolder() + "/zone1970.tab";
}

std::string SystemZoneLinksPath() { return ZoneDatabaseFolder() + "/tzdata.zi"; }

bool IsPlaceFileFault(PlaceFault fault) {
  // The faults of the name are listed and the rest are taken as faults of a file. A new PlaceFault
  // therefore counts as a file fault until it is added here.
  return fault != PlaceFault::UnknownPlace && fault != PlaceFault::AmbiguousPlace &&
         fault != PlaceFault::EmptyName;
}

std::string PlaceHeaderTitle(const NamedPlace& place) {
  return VisibleText(PlaceTitle(place.name, place.region, place.country));
}

// Reading stops at the first bad line. The places before it are still in the result, so a caller
// has to look at `badLine` before using them. Line numbers start at 1, which leaves 0 to mean that
// no line was bad.
PlacesFileRead ParsePlacesFile(std::string_view bytes, const std::string& path) {
  PlacesFileRead out;
  int number = 0;
  // Left in place, the mark would become part of the first name, or hide the '#' of a comment on
  // the first line.
  if (bytes.starts_with(ByteOrderMark)) bytes.remove_prefix(ByteOrderMark.size());
  for (const std::string_view text : LinesOf(bytes)) {
    const std::string_view line = Trim(text);
    // Counted before blank and comment lines are skipped, so that the number is the one an editor
    // shows for the file.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields = FieldsOf(line, ';');
    for (std::string_view& field : fields) field = Trim(field);
    const auto bad = [&](std::string problem) {
      out.badLine = number;
      out.problem = std::move(problem);
      return out;
    };
    // An end separator counts: "A;1;2;Z;" has five fields, the last one empty, and is refused.
    if (fields.size() != 4) return bad("not name;latitude;longitude;zone");
    if (fields[0].empty()) return bad("no name");
    // The two fields are joined so that the places file follows the same rules as a typed
    // coordinate text. A field with a decimal comma, such as "27,7", brings a second comma and is
    // refused as NotTwoNumbers.
    const CoordinateReading reading =
        ReadCoordinates(std::string(fields[1]) + "," + std::string(fields[2]));
    if (reading.fault) return bad(std::string(CoordinateFaultText(*reading.fault)));
    if (fields[3].empty()) return bad("no zone");
    // The zone is only known to be non-empty here. FindInPlacesFiles checks it against the zone
    // database, and only for the place that was asked for.
    NamedPlace place = MakePlace(std::string(fields[0]), reading.place, std::string(fields[3]),
                                 PlaceSource::PlacesFile, path);
    place.line = number;
    out.places.push_back(std::move(place));
  }
  return out;
}

// Rows that cannot be read are skipped without a fault, unlike in the places file, so one odd row
// does not cost the other cities.
std::vector<NamedPlace> ParseZoneTable(std::string_view bytes, const std::string& path) {
  std::vector<NamedPlace> out;
  for (const std::string_view line : LinesOf(bytes)) {
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = FieldsOf(line, '\t');
    if (fields.size() < 3) continue;
    const std::string_view coordinates = fields[1];
    // The search starts at 1 to pass over the latitude's own sign. "+2743+08519" splits at 5 into
    // "+2743" (27.7167) and "+08519" (85.3167).
    const std::size_t split = coordinates.find_first_of("+-", 1);
    if (split == std::string_view::npos) continue;
    const std::string_view latitudeText = coordinates.substr(0, split);
    const std::optional<double> latitude = Iso6709Part(latitudeText, 2, 90);
    const std::optional<double> longitude = Iso6709Part(coordinates.substr(split), 3, 180);
    if (!latitude || !longitude) continue;
    const std::string zone(Trim(fields[2]));
    if (zone.empty() || zone.back() == '/') continue;  // a row without a zone names no city
    // The city is the part after the last slash: "America/Argentina/Buenos_Aires" gives "Buenos
    // Aires". A zone without a slash is taken whole.
    const std::size_t slash = zone.rfind('/');
    std::string city = zone.substr(slash == std::string::npos ? 0 : slash + 1);
    std::replace(city.begin(), city.end(), '_', ' ');
    out.push_back(MakePlace(city, {*latitude, *longitude}, zone, PlaceSource::ZoneTable, path));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseZoneLinks(std::string_view bytes) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    // A link line is "L TARGET LINK", and the pair is stored the other way round, link first: "L
    // Asia/Kolkata Asia/Calcutta" gives {"Asia/Calcutta", "Asia/Kolkata"}. Lines of other kinds
    // are passed over.
    if (!line.starts_with("L ")) continue;
    const std::size_t space = line.find(' ', 2);
    if (space == std::string_view::npos) continue;
    const std::string_view target = line.substr(2, space - 2);
    const std::string_view link = Trim(line.substr(space + 1));
    if (!target.empty() && !link.empty() && link.find(' ') == std::string_view::npos)
      out.emplace_back(std::string(link), std::string(target));
  }
  return out;
}

std::string PlaceLookupMessage(const PlaceLookup& lookup, std::string_view name) {
  if (!lookup.fault) return "no fault";
  const std::string shown = VisibleText(name);
  std::string text;
  // Faults of a file and the empty name return their whole message from the switch. Only the
  // unknown and the ambiguous name break out of it, to get the suggestions and folders added
  // below.
  switch (*lookup.fault) {
    case PlaceFault::UnknownPlace:
      text = "unknown place \"" + shown + "\"";
      break;
    case PlaceFault::AmbiguousPlace:
      text = "\"" + shown + "\" names more than one place";
      break;
    case PlaceFault::EmptyName:
      return "the place is empty: give a name or LATITUDE,LONGITUDE";
    case PlaceFault::PlacesFile:
    case PlaceFault::ZoneTable:
      return lookup.path + ": " + std::string(FaultText(lookup.fileFault.value_or(Fault::FileNotFound)));
    case PlaceFault::PlacesFileTooLarge:
      return lookup.path + ": larger than " + std::to_string(PlacesFileMaxBytes / 1024 / 1024) +
             " MiB, the most a places file may hold";
    case PlaceFault::MalformedLine:
      return lookup.path + ": line " + std::to_string(lookup.line) + ": " +
             VisibleText(lookup.lineProblem);
  }
  // For an unknown name these are the closest names. For an ambiguous one they are the matching
  // entries with their line numbers, as FindInPlacesFiles fills them in.
  if (!lookup.suggestions.empty()) {
    text += " (closest: ";
    for (std::size_t i = 0; i < lookup.suggestions.size(); ++i)
      text += (i > 0 ? ", " : "") + VisibleText(lookup.suggestions[i]);
    text += ")";
  }
  if (!lookup.searchedFolders.empty()) {
    text += "; no " + std::string(PlacesFileName) + " in:";
    for (const std::string& folder : lookup.searchedFolders) text += " " + folder;
  }
  return text;
}

std::vector<std::string> FindPlacesFiles(const std::vector<std::string>& folders) {
  std::vector<std::string> out;
  for (const std::string& folder : folders) {
    const std::optional<std::string> found = FindDataFile(PlacesFileName, {folder});
    // The order of `folders` is kept, and it matters: the look-up stops at the first file that
    // decides it. A path found twice is kept once, or ListPlaces would list its places twice.
    if (found && std::find(out.begin(), out.end(), *found) == out.end()) out.push_back(*found);
  }
  return out;
}

std::vector<NamedPlace> ReadPlacesFile(const std::string& path, PlaceLookup& fault) {
  std::string bytes;
  // One byte over the cap tells a file at the cap from a larger one.
  if (const std::optional<Fault> error = ReadRegularFile(path, PlacesFileMaxBytes + 1, bytes)) {
    fault.fault = PlaceFault::PlacesFile;
    fault.fileFault = error;
    fault.path = path;
    return {};
  }
  if (bytes.size() > PlacesFileMaxBytes) {
    fault.fault = PlaceFault::PlacesFileTooLarge;
    fault.path = path;
    return {};
  }
  PlacesFileRead read = ParsePlacesFile(bytes, path);
  // One bad line costs the whole file. The places read before it are dropped, so that a mistake is
  // reported and not hidden behind a partly read list.
  if (read.badLine != 0) {
    fault.fault = PlaceFault::MalformedLine;
    fault.path = path;
    fault.line = read.badLine;
    fault.lineProblem = read.problem;
    return {};
  }
  // The move is needed because `places` is a member of a local object, which a plain return would
  // copy.
  return std::move(read.places);
}

namespace {

// A gazetteer city as a place.
NamedPlace GazetteerPlace(const GazetteerCity& city) {
  NamedPlace place = MakePlace(city.name, city.place, city.zoneName, PlaceSource::Gazetteer, "");
  place.region = city.region;
  place.country = city.country;
  return place;
}

// The bytes of a file of at most `maxBytes`, or "" when it cannot be read or is larger.
std::string ReadSmallFile(const std::string& path, std::size_t maxBytes) {
  std::string bytes;
  // The order of the tests matters: ReadRegularFile fills `bytes` before their size is looked at.
  // It returns a value only on a fault, so "true" here means that the read failed. The extra byte
  // shows that a file is larger than the cap.
  if (path.empty() || ReadRegularFile(path, maxBytes + 1, bytes) || bytes.size() > maxBytes)
    return {};
  return bytes;
}

// The look-up's candidates for the closest names: a folded name and the name suggested.
struct Candidate {
  std::string folded;
  std::string suggestion;
};

// Up to SuggestionCount suggestions: the smallest edit distance from `wanted` first, then
// in the order of `candidates`; each suggestion once.
std::vector<std::string> ClosestNames(const std::string& wanted,
                                      const std::vector<Candidate>& candidates) {
  // The pointers refer to elements of `candidates`, which must not change while `scored` is in
  // use.
  std::vector<std::pair<std::size_t, const Candidate*>> scored;
  scored.reserve(candidates.size());
  for (const Candidate& c : candidates) scored.emplace_back(EditDistance(wanted, c.folded), &c);
  // The sort has to be stable: between equal distances, names from the places files come before
  // those of the zone table, and these before the gazetteer's, which is the order FindPlace adds
  // them in.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (const auto& [distance, candidate] : scored) {
    if (out.size() >= SuggestionCount) break;
    // The same suggestion can come from several candidates, for instance a city and each old name
    // that links to it.
    if (std::find(out.begin(), out.end(), candidate->suggestion) == out.end())
      out.push_back(candidate->suggestion);
  }
  return out;
}

// Whether the zone of `place` (a places file's line) is one `zones` knows; a database that
// cannot be read leaves the question to the later look-up.
bool ZoneKnown(const NamedPlace& place, const ZoneSource& zones) {
  const ZoneLookup zone = zones.Find(place.zoneName);
  return !(zone.fault && *zone.fault == Fault::UnknownTimeZone);
}

// The places of the places file `path` of `sources`: those read before when kept there,
// else read now (ReadPlacesFile, its fault into `fault`).
std::vector<NamedPlace> PlacesOf(const PlaceSources& sources, const std::string& path,
                                 PlaceLookup& fault) {
  if (sources.placesRead != nullptr)
    if (const auto kept = sources.placesRead->find(path); kept != sources.placesRead->end())
      return kept->second;
  return ReadPlacesFile(path, fault);
}

// The look-up in the places files: true when one of them decides it (a place, an
// ambiguity or a fault, in `out`); their places join `candidates`.
bool FindInPlacesFiles(const std::string& wanted, const PlaceSources& sources, PlaceLookup& out,
                       std::vector<Candidate>& candidates) {
  for (const std::string& path : sources.placesPaths) {
    const std::vector<NamedPlace> places = PlacesOf(sources, path, out);
    // An unreadable or malformed file ends the look-up, even if a later source has the name. Going
    // on could give another place than the one the user wrote down.
    if (out.fault) return true;
    std::vector<const NamedPlace*> hits;
    for (const NamedPlace& p : places) {
      const std::string folded = FoldName(p.name);
      if (folded == wanted) hits.push_back(&p);
      candidates.push_back({folded, p.name});
    }
    // Two hits are ambiguous only within one file. When two files hold the same name, the earlier
    // file has already decided and the later one is not reached.
    if (hits.size() > 1) {
      out.fault = PlaceFault::AmbiguousPlace;
      for (const NamedPlace* p : hits)
        if (out.suggestions.size() < SuggestionCount)
          out.suggestions.push_back(p->name + " (line " + std::to_string(p->line) + ")");
      return true;
    }
    if (hits.size() == 1) {
      // Only the zone of the place asked for is checked, so an unknown zone on another line does
      // not get in the way.
      if (!ZoneKnown(*hits.front(), sources.zones)) {
        out.fault = PlaceFault::MalformedLine;
        out.path = path;
        out.line = hits.front()->line;
        out.lineProblem = "unknown zone \"" + hits.front()->zoneName + "\"";
        return true;
      }
      out.place = *hits.front();
      return true;
    }
  }
  return false;
}

// The look-up in the zone table and its links: true when it decides it.
bool FindInZoneTable(const std::string& wanted, const PlaceSources& sources, PlaceLookup& out,
                     std::vector<Candidate>& candidates) {
  ZoneTableRead readNow;
  if (sources.zonesRead == nullptr) {
    readNow = ReadZoneTable(sources.zoneTablePath, sources.zoneLinksPath, out);
    if (out.fault) return true;
  }
  const ZoneTableRead& read = sources.zonesRead != nullptr ? *sources.zonesRead : readNow;
  const std::vector<NamedPlace>& cities = read.cities;
  const auto cityOfZone = [&](std::string_view zone) -> const NamedPlace* {
    for (const NamedPlace& p : cities)
      if (p.zoneName == zone) return &p;
    return nullptr;
  };
  for (const NamedPlace& p : cities) {
    // Both the city and the full zone name match, "Kathmandu" as well as "Asia/Kathmandu". All
    // present cities are tried before the links, so a present name wins over an old one.
    if (FoldName(p.name) == wanted || FoldName(p.zoneName) == wanted) {
      out.place = p;
      return true;
    }
    candidates.push_back({FoldName(p.name), p.name});
  }
  for (const auto& [link, target] : read.links) {
    const std::size_t slash = link.rfind('/');
    const std::string city = link.substr(slash == std::string::npos ? 0 : slash + 1);
    const NamedPlace* principal = cityOfZone(target);
    // A link whose target has no row in the table has no coordinates to offer, so it gives neither
    // a hit nor a candidate.
    if (principal == nullptr) continue;
    if (FoldName(city) == wanted || FoldName(link) == wanted) {
      // A renamed city keeps its place ("Calcutta": Kolkata); a zone merged into another
      // names its own city, found in the gazetteer when it is there.
      if (sources.gazetteer != nullptr && FoldName(city) != wanted) {
        // Reached only when the full link name was asked for. For the bare city name FindPlace has
        // already asked the gazetteer without success, so asking again would be of no use.
        const auto named = sources.gazetteer->Named(city);
        if (!named.empty()) {
          out.place = GazetteerPlace(*named.front());
          // The link's target replaces the zone given by the gazetteer, so that the place carries
          // the table's present zone name.
          out.place->zoneName = target;
          return true;
        }
      }
      out.place = *principal;
      return true;
    }
    // The distance is measured to the old name, but the present one is suggested: a mistyped
    // "Calcuta" is close to "Calcutta" and brings up "Kolkata".
    candidates.push_back({FoldName(city), principal->name});
  }
  return false;
}

}  // namespace

ZoneTableRead ReadZoneTable(const std::string& zoneTablePath, const std::string& zoneLinksPath,
                            PlaceLookup& fault) {
  ZoneTableRead read;
  std::string bytes;
  if (const std::optional<Fault> unread =
          ReadRegularFile(zoneTablePath, PlacesFileMaxBytes, bytes)) {
    fault.fault = PlaceFault::ZoneTable;
    fault.fileFault = unread;
    fault.path = zoneTablePath;
    return read;
  }
  read.cities = ParseZoneTable(bytes, zoneTablePath);
  // The links are optional. A missing, unreadable or too large file reads as "" and gives no links
  // and no fault, whereas the zone table above must be readable.
  read.links = ParseZoneLinks(ReadSmallFile(zoneLinksPath, ZoneLinksMaxBytes));
  return read;
}

// The sources are asked in a fixed order: places files, gazetteer, zone table with its links. The
// first that decides ends the look-up, so a user's own place wins over a city of the same name.
// Coordinate texts are not read here.
PlaceLookup FindPlace(std::string_view name, const PlaceSources& sources) {
  PlaceLookup out;
  const std::string wanted = FoldName(Trim(name));
  if (wanted.empty()) {
    out.fault = PlaceFault::EmptyName;
    return out;
  }
  std::vector<Candidate> candidates;  // every name of every source, for suggestions
  if (FindInPlacesFiles(wanted, sources, out, candidates)) return out;
  if (sources.gazetteer != nullptr) {
    const std::vector<const GazetteerCity*> named = sources.gazetteer->Named(Trim(name));
    if (!named.empty()) {
      out.place = GazetteerPlace(*named.front());
      // The gazetteer may give a zone by an old name ("Europe/Kiev"): the present one.
      std::vector<std::pair<std::string, std::string>> readNow;
      if (sources.zonesRead == nullptr)
        readNow = ParseZoneLinks(ReadSmallFile(sources.zoneLinksPath, ZoneLinksMaxBytes));
      const auto& links = sources.zonesRead != nullptr ? sources.zonesRead->links : readNow;
      // The loop goes on after a hit and compares the new name with the later links, so a link to
      // a name that is itself linked further down is followed too.
      for (const auto& [link, target] : links)
        if (link == out.place->zoneName) out.place->zoneName = target;
      return out;
    }
  }
  if (FindInZoneTable(wanted, sources, out, candidates)) return out;
  if (sources.gazetteer != nullptr) {
    const Gazetteer& g = *sources.gazetteer;
    // The gazetteer's names are added only after every source has failed, which spares successful
    // look-ups the work. Element i of FoldedNames() is taken to belong to element i of Cities().
    for (std::size_t i = 0; i < g.Cities().size(); ++i)
      candidates.push_back({g.FoldedNames()[i], g.Cities()[i].name + " (" + g.Cities()[i].country + ")"});
  }
  out.suggestions = ClosestNames(wanted, candidates);
  // The folders are named only when no places file was in use. Otherwise the message would say
  // that there is none.
  if (sources.placesPaths.empty()) out.searchedFolders = sources.searchedFolders;
  out.fault = PlaceFault::UnknownPlace;
  return out;
}

PlaceLookup FindPlace(std::string_view name, const std::optional<std::string>& placesPath,
                      const std::string& zoneTablePath) {
  // The gazetteer is loaded anew on each call, so the overload with PlaceSources suits repeated
  // look-ups better. `sources` points at this local object and must not outlive the call.
  const Gazetteer gazetteer = Gazetteer::Load();
  PlaceSources sources;
  if (placesPath) sources.placesPaths.push_back(*placesPath);
  sources.gazetteer = &gazetteer;
  sources.zoneTablePath = zoneTablePath;
  sources.zoneLinksPath = SystemZoneLinksPath();
  PlaceLookup out = FindPlace(name, sources);
  return out;
}

std::optional<std::string> PlaceZoneName(std::string_view name, const PlaceSources& sources) {
  const PlaceLookup found = FindPlace(name, sources);
  // A fault and a place without a zone both give nullopt. A caller that needs the reason has to
  // use FindPlace.
  if (!found.place || found.place->zoneName.empty()) return std::nullopt;
  return found.place->zoneName;
}

std::vector<PlaceListing> ListPlaces(std::string_view text, const PlaceSources& sources,
                                     std::size_t limit) {
  std::vector<PlaceListing> out;
  const std::string wanted = FoldName(text);
  // An empty text is the start of every word and would list every place.
  if (wanted.empty()) return out;
  const auto matches = [&](const std::string& folded) {
    // Tests the start of each word: `at` begins at 0 and then moves just past each blank. "york"
    // finds "new york" at 4, and "new y" finds it at 0, but "ork" does not match.
    for (std::size_t at = 0; at != std::string::npos;) {
      if (std::string_view(folded).substr(at).starts_with(wanted)) return true;
      at = folded.find(' ', at);
      if (at != std::string::npos) ++at;
    }
    return false;
  };
  for (const std::string& path : sources.placesPaths) {
    // The fault is dropped on purpose of the listing: a places file that cannot be read adds no
    // rows, and the other sources are still listed.
    PlaceLookup fault;
    for (NamedPlace& p : PlacesOf(sources, path, fault)) {
      if (out.size() >= limit) return out;
      // PlacesOf returns a vector of its own, so moving a place out of it leaves the kept places
      // untouched. The name is tested before the move empties it.
      if (matches(FoldName(p.name))) out.push_back({std::move(p), path});
    }
  }
  // The size test also keeps `limit - out.size()` from wrapping round to a huge count.
  if (sources.gazetteer != nullptr && out.size() < limit)
    for (const GazetteerCity* city : sources.gazetteer->Matching(text, limit - out.size()))
      out.push_back({GazetteerPlace(*city), "GeoNames"});
  return out;
}

std::string PlaceListingLine(const PlaceListing& listing) {
  const NamedPlace& p = listing.place;
  // The longest pair in range, "-90.0000,-180.0000", takes 18 characters. Four decimals are steps
  // of about 11 m in latitude.
  char coordinates[64];
  std::snprintf(coordinates, sizeof coordinates, "%.4f,%.4f", p.place.latitudeDegrees,
                p.place.longitudeDegrees);
  return VisibleText(p.name) + "\t" + VisibleText(p.region) + "\t" + VisibleText(p.country) +
         "\t" + coordinates + "\t" + VisibleText(p.zoneName) + "\t" + VisibleText(listing.source);
}

std::optional<NearbyCity> NearbyGazetteerCity(GeoPlace place, const Gazetteer& gazetteer,
                                              double withinKm) {
  const NearestCity nearest = gazetteer.Nearest(place);
  // A distance equal to the limit still counts as near. The negated comparison also refuses a NaN,
  // and the null test comes first because without a city there is nothing to convert.
  if (nearest.city == nullptr || !(nearest.distanceKm <= withinKm)) return std::nullopt;
  return NearbyCity{GazetteerPlace(*nearest.city), nearest.distanceKm};
}

std::string NearText(const NearbyCity& city) {
  return "near " + NearCityTitle(city);
}

std::string NearCityTitle(const NearbyCity& city) {
  // The region is passed as empty, so the title is built from name and country alone, unlike the
  // one from PlaceHeaderTitle.
  return VisibleText(PlaceTitle(city.place.name, "", city.place.country));
}

}  // namespace tithi
