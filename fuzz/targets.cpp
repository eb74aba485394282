// The bodies of the fuzz harnesses.
#include "targets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include "app/batch.h"
#include "app/form.h"
#include "app/input_rules.h"
#include "app/palette.h"
#include "app/state.h"
#include "data/tables.h"
#include "events/calculation.h"
#include "files/intercalary_table.h"
#include "days/observance_rules.h"
#include "files/name_file.h"
#include "files/observance_file.h"
#include "files/places.h"
#include "files/time_zone.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/screen_kit.h"

namespace tithi::fuzz {

namespace {

// Names that show their slot: "T1".., "N1".., "M1".."M13", "R1".., fitted to their widths.
NameTables NumberedNames() {
  NameTables names;
  // The index runs from 1, as the slots do, so slot 0 keeps its default. All thirty tithi slots
  // get their own number here, whereas the tables `NameFile` accepts repeat 1..14 in 16..29.
  for (std::size_t i = 1; i <= 30; ++i)
    names.TithiNames[i] = FitSlot("T" + std::to_string(i), TithiNameWidth);
  for (std::size_t i = 1; i <= 27; ++i)
    names.NaksatraNames[i] = FitSlot("N" + std::to_string(i), NaksatraNameWidth);
  for (std::size_t i = 1; i <= 13; ++i)
    names.MonthNames[i] = FitSlot("M" + std::to_string(i), MonthNameWidth);
  for (std::size_t i = 1; i <= 12; ++i)
    names.RasiNames[i] = FitSlot("R" + std::to_string(i), RasiNameWidth);
  return names;
}

// Whether `inputs` hold values the form accepts.
Finding CheckInputs(const CalculationInputs& inputs, std::string_view where,
                    std::string_view extension = ".TXT") {
  const std::string prefix = std::string(where) + ": ";
  // The fields are tested one by one, not as a date: 31 with month 2 passes here.
  if (inputs.StartDay < 1 || inputs.StartDay > 31 || inputs.StartMonth < 1 ||
      inputs.StartMonth > 12 || inputs.StartYear < 1800 || inputs.StartYear > 2099)
    return prefix + "a date outside the form's range";
  // A NaN compares false with either bound of a range, so finiteness is tested before the form's
  // own rule is asked. That rule gives something only when it refuses the value.
  if (!std::isfinite(inputs.TimeZone) || CheckTimeZone(inputs.TimeZone))
    return prefix + "a time zone outside -12..12";
  if (CheckMonthCount(inputs.MonthCount)) return prefix + "a month count outside 0..99";
  const std::string& name = inputs.OutputFileName;
  // The form's rule cuts the name at its first "." and adds ".TXT" (the batch mode's other
  // formats their own `extension`): ".TXT" alone is a name it can give (for ".abc"), as it
  // always has.
  if (!name.ends_with(extension))
    return prefix + "a report name without \"" + std::string(extension) + "\"";
  return std::nullopt;
}

// Every month of `calendar` is named by a slot 1..12 and opens after the one before.
Finding CheckMonths(const LunarCalendar& calendar, std::string_view where) {
  // A start far below the lunations in use lets the first month pass the ascending test.
  float previous = -1e9f;
  for (const Month& month : calendar.months) {
    if (month.monthIndex < 1 || month.monthIndex > 12)
      return std::string(where) + ": a month name index outside 1..12";
    // Written as a negated ">" so that a NaN lunation fails as well as an equal or smaller one.
    if (!(month.lunation > previous)) return std::string(where) + ": months not ascending";
    previous = month.lunation;
  }
  return std::nullopt;
}

// Whether `place`, read from `where`, has a name, a zone and coordinates on the globe.
Finding CheckPlace(const NamedPlace& place, std::string_view where) {
  const std::string prefix = std::string(where) + ": ";
  if (place.name.empty()) return prefix + "a place without a name";
  if (place.zoneName.empty()) return prefix + "a place without a zone";
  // The negated "<=" also catches a NaN, which "> 90" would let through; exactly 90 and -90 pass.
  if (!(std::fabs(place.place.latitudeDegrees) <= 90))
    return prefix + "a latitude outside -90..90";
  if (!(std::fabs(place.place.longitudeDegrees) <= 180))
    return prefix + "a longitude outside -180..180";
  return std::nullopt;
}

}  // namespace

// Checks both outcomes of reading a name file: a refusal must leave the tables alone, and an
// accepted file must fill every slot to its fixed width, so that code laying out columns can rely
// on the sizes.
Finding NameFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  NameTables names;
  // A marker set before the read. If the reader wrote to the tables and then refused the file,
  // this slot would show it; it is the one slot compared.
  names.MonthNames[1] = "untouched";
  if (ParseNameFile(bytes, names)) {
    if (names.MonthNames[1] != "untouched") return "a failed read changed the tables";
    return std::nullopt;
  }
  for (std::size_t i = 1; i <= 30; ++i)
    if (names.TithiNames[i].size() != static_cast<std::size_t>(TithiNameWidth))
      return "a tithi slot of the wrong width";
  // Slot i + 15 must repeat slot i: 1 pairs with 16 and 14 with 29. Slots 15 and 30 fall outside
  // the loop because they may have names of their own.
  for (std::size_t i = 1; i <= 14; ++i)
    if (names.TithiNames[i + 15] != names.TithiNames[i]) return "tithi slots 16..29 differ";
  for (std::size_t i = 1; i <= 27; ++i)
    if (names.NaksatraNames[i].size() != static_cast<std::size_t>(NaksatraNameWidth))
      return "a naksatra slot of the wrong width";
  for (std::size_t i = 1; i <= 13; ++i)
    if (names.MonthNames[i].size() != static_cast<std::size_t>(MonthNameWidth))
      return "a month slot of the wrong width";
  for (std::size_t i = 1; i <= 12; ++i)
    if (names.RasiNames[i].size() != static_cast<std::size_t>(RasiNameWidth))
      return "a rasi slot of the wrong width";
  return std::nullopt;
}

// Decodes the input as a table, then calculates with it twice at most: once over the chosen months
// if the table passes its check, and once for a single month whether it passed or not.
Finding IntercalaryTable(const std::uint8_t* data, std::size_t size) {
  // The names do not depend on the input, so they are built on the first call and kept for later
  // ones.
  static const NameTables names = NumberedNames();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tithi::IntercalaryTable table = DecodeIntercalaryTable(bytes);
  // The start: 1800..2099 from the bytes after the table, else 1.1.1990; 1..3 months.
  CalculationInputs inputs;
  // Three bytes past the table choose the start. The day stays within 1..28, so it exists in every
  // month. With a third byte of 100 and data[451] at 20, the year is 1800 + 720 % 300 = 1920 and
  // the count 1 + 100 % 3 = 2 months.
  if (size >= IntercalaryTableBytes + 3) {
    const std::uint8_t* extra = data + IntercalaryTableBytes;
    inputs.StartDay = static_cast<int16>(1 + extra[0] % 28);
    inputs.StartMonth = static_cast<int16>(1 + extra[1] % 12);
    inputs.StartYear =
        static_cast<int16>(1800 + (extra[2] * 7 + (size > 451 ? data[451] : 0)) % 300);
    inputs.MonthCount = static_cast<int16>(1 + extra[2] % 3);
  }
  const CalculationEnvironment environment{names, WeekdayNamesEnglish, table};
  // `CheckIntercalaryTable` gives something only on refusal, so this branch is the accepted case,
  // where the stricter promises hold.
  if (!CheckIntercalaryTable(table)) {
    for (std::size_t r = 0; r < table.size(); ++r) {
      // Subtracting the floor gives 0.5 for negative records too: -3.5 - (-4) = 0.5. Halves are
      // exact in a float of moderate size, so comparing with "!=" is sound.
      if (!std::isfinite(table[r]) || table[r] - std::floor(table[r]) != 0.5f)
        return "an accepted table holds a record that is not a half-integer";
      if (r > 0 && !(table[r] > table[r - 1])) return "an accepted table is not ascending";
    }
    const CalculationResult result = ComputeCalendar(CalendarRequestOf(inputs), environment);
    if (result.fault) return "a calculation with an accepted table failed";
    // No fault must also mean no shortfall: the calendar has exactly as many months as were asked
    // for.
    if (result.calendar.months.size() != static_cast<std::size_t>(inputs.MonthCount))
      return "a calculation with an accepted table left out months";
    if (Finding f = CheckMonths(result.calendar, "accepted table")) return f;
  }
  // Unchecked, as a caller that skipped the check would use it: still bounded.
  inputs.MonthCount = 1;
  const CalculationResult unchecked = ComputeCalendar(CalendarRequestOf(inputs), environment);
  // Here a fault is a fair answer. If there is none, the months that came back must still have
  // valid names and ascend, though their number is not compared.
  if (!unchecked.fault) {
    if (Finding f = CheckMonths(unchecked.calendar, "unchecked table")) return f;
  }
  return std::nullopt;
}

// Turns the input into a command line, reads it, and judges the result: messages must not be
// empty, and an accepted line must hold values the form would accept. Nothing is run, only read.
Finding BatchArguments(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments = {"tithi"};
  std::string current;
  // A zero byte ends an argument, as it would in a real argv, so no argument holds one inside. The
  // cap of 32 counts the program name.
  for (std::size_t i = 0; i < size && arguments.size() < 32; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  // What follows the last zero byte is an argument too, even when empty: "--tz", a zero byte and
  // "5" give two arguments after the program name, and an empty input gives one empty argument.
  if (arguments.size() < 32) arguments.push_back(current);
  std::vector<const char*> argv;
  // Pointers are taken only once the list is complete. A later push_back could move the strings
  // and leave these pointers dangling.
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  const tithi::BatchArguments read = ReadBatchArguments(static_cast<int>(argv.size()), argv.data());
  for (const std::string& line : read.refusals)
    if (line.empty()) return "an empty refusal";
  for (const std::string& line : read.warnings)
    if (line.empty()) return "an empty warning";
  if (read.usageError && read.usageError->empty()) return "an empty usage error";
  // Refused lines need only the message checks above; their inputs carry no promise.
  if (read.usageError || !read.refusals.empty()) return std::nullopt;
  // Accepted: the last --tz and --months values given are plain decimals read whole (checked
  // here with strtod, apart from the reader's own rule).
  for (const std::string_view option : {"--tz", "--months"}) {
    // Starts empty for each option and is overwritten at each occurrence, so the last one given is
    // what remains.
    std::optional<std::string> value;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      const std::string& a = arguments[i];
      // The separate form takes the next argument as its value and steps over it, so in "--tz
      // --months" the second word is a value, not an option.
      if (a == option && i + 1 < arguments.size()) {
        value = arguments[++i];
      } else if (a.starts_with(std::string(option) + "=")) {
        // The joined form: for "--tz=5.5" the option has 4 characters, and the text from index 5
        // is "5.5".
        value = a.substr(option.size() + 1);
      } else if (a.starts_with("--") && a.find('=') == std::string::npos && a != "--help" &&
                 a != "--version" && i + 1 < arguments.size()) {
        ++i;  // another value option and its value
      }
    }
    if (!value) continue;
    if (option == "--tz" && read.zoneName) {
      // A zone name, left to RunBatch to look up: it must be the value given.
      if (*read.zoneName != *value) return "--tz zone name \"" + *read.zoneName + "\" not given";
      continue;
    }
    // strtod alone would also take leading spaces, exponents, hexadecimal, "inf" and "nan"; the
    // character set rules these out first.
    const bool plain =
        !value->empty() && value->find_first_not_of("+-.0123456789") == std::string::npos;
    char* end = nullptr;
    // `end` shows how far the number reached. "1.5.2" passes the character set, but strtod stops
    // after "1.5", so the value was not read whole.
    std::strtod(value->c_str(), &end);
    if (!plain || end != value->c_str() + value->size())
      return std::string(option) + " value \"" + *value + "\" accepted though not a plain decimal";
  }
  // Every string ends with the empty extension, so for standard output the report name is left
  // unjudged while date, zone and month count are still checked.
  if (read.toStandardOutput) return CheckInputs(read.inputs, "batch", "");
  // The extension comes from the entry of the chosen format; a format the list lacks falls through
  // to the finding below.
  for (const ExportFormatEntry& entry : ExportFormats)
    if (entry.format == read.format) return CheckInputs(read.inputs, "batch", entry.extension);
  return "batch: a format without an entry";
}

// Plays each input byte as one key code, 0..255, into the input form. Whenever the form reports
// its inputs as accepted, they must pass the same range checks as the batch mode's.
Finding Form(const std::uint8_t* data, std::size_t size) {
  ScriptedKeys keys(std::vector<int>(data, data + size));
  Screen screen;
  SetUpScreen(screen, ProgramScreenSetUp());
  ProgramState state;
  FormContext form{screen, keys, state.flags, state.positions, state.texts};
  // Screen, keys and state are shared by all openings, so a later one starts from what earlier
  // ones left behind. The limit of 64 bounds the run if the form keeps accepting.
  for (int opening = 0; opening < 64 && InputForm(form, state.inputs); ++opening) {
    if (Finding f = CheckInputs(state.inputs, "form")) return f;
  }
  return std::nullopt;
}

// A zone file must give either a zone or the malformed-file fault, never both or neither. A zone
// that was read is then asked for its offset at fixed extreme instants and at instants taken from
// the input itself.
Finding ZoneFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ZoneLookup read = ParseZoneFile(bytes, "Fuzz/Zone");
  if (!read.zone) {
    if (read.fault != Fault::MalformedZoneFile) return "a refused zone file without its fault";
    return std::nullopt;
  }
  if (read.fault) return "a zone read with a fault";
  if (read.zone->Name() != "Fuzz/Zone") return "a zone read under another name";
  // The least and the most offset a zone may give, in seconds, positive East.
  constexpr std::int32_t kMinOffsetSeconds = -25 * 3600;
  constexpr std::int32_t kMaxOffsetSeconds = 26 * 3600;
  const auto check = [&](std::int64_t unixSeconds) -> Finding {
    const std::int32_t offsetSeconds = read.zone->OffsetSecondsAt(unixSeconds);
    // Both limits are themselves outside: offsets from -89999 to 93599 seconds pass.
    if (offsetSeconds <= kMinOffsetSeconds || offsetSeconds >= kMaxOffsetSeconds)
      return "an offset of " + std::to_string(offsetSeconds) + " s at " +
             std::to_string(unixSeconds) + " s";
    return std::nullopt;
  };
  // Instants in seconds since 1970: int64's ends, the 32-bit limits, 1900, 1970, 2037, 2100
  // and 2400, and 1e15 s either side (some 32 million years).
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::array<std::int64_t, 16> kInstants = {
      kMin,        kMin + 1,   -1000000000000000, -2208988800, -2147483649, -2147483648, -1,
      0,           1,          2147483647,        2147483648,  2114380800,  4102444800,
      13569465600, 1000000000000000, kMax};
  for (const std::int64_t at : kInstants)
    if (Finding f = check(at)) return f;
  // 8-byte words of the input at up to 256 places, each with its neighbours: the listed
  // transition times are among them.
  const std::size_t words = size < 8 ? 0 : std::min<std::size_t>(size - 7, 256);
  for (std::size_t k = 0; k < words; ++k) {
    // Up to 256 places are all tried; beyond that they are spread evenly. With 1007 bytes there
    // are 1000 places, and k = 255 starts at 255000 / 256 = 996. The start stays below size - 7,
    // so at + 7 is inside the input.
    const std::size_t at = words == size - 7 ? k : k * (size - 7) / words;
    std::uint64_t word = 0;
    // The most significant byte comes first. The word is unsigned while it is built, and eight
    // 0xFF bytes become -1 in the cast below.
    for (std::size_t i = 0; i < 8; ++i) word = (word << 8) | data[at + i];
    const auto unixSeconds = static_cast<std::int64_t>(word);
    for (const std::int64_t step : {-1, 0, 1}) {
      // Stepping past either end of int64 would be signed overflow, which is undefined, so those
      // neighbours are left out.
      if ((step < 0 && unixSeconds == kMin) || (step > 0 && unixSeconds == kMax)) continue;
      if (Finding f = check(unixSeconds + step)) return f;
    }
  }
  return std::nullopt;
}

// Gives the same bytes to two readers, the places file and the zone table. Both must return only
// usable places marked with their source and path; the first must also point to a real line when
// it reports a malformed one.
Finding PlacesFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Lines: each "\n" ends one, and text after the last "\n" is one more.
  const auto newlines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  // "a\nb" has 1 + 1 = 2 lines, "a\n" has 1, and an empty file has 0.
  const int lineCount = newlines + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
  const PlacesFileRead read = ParsePlacesFile(bytes, "places.txt");
  // Lines count from 1, and 0 means that none was malformed.
  if (read.badLine < 0 || read.badLine > lineCount)
    return "malformed line " + std::to_string(read.badLine) + " of " +
           std::to_string(lineCount) + " lines";
  if ((read.badLine != 0) != !read.problem.empty())
    return "a malformed line without its problem, or a problem without its line";
  if (read.badLine != 0) {
    std::size_t start = 0;
    // Skips badLine - 1 newlines to reach the start of the line. The range check above guarantees
    // they exist; otherwise find would give npos, and adding 1 would wrap to 0.
    for (int line = 1; line < read.badLine; ++line) start = bytes.find('\n', start) + 1;
    // On a last line without a newline, find gives npos and substr cuts the oversized length at
    // the end of the text.
    std::string_view line = bytes.substr(start, bytes.find('\n', start) - start);
    // "\r" counts as blank, so an empty line ending in "\r\n" is a blank line too.
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#')
      return "a blank or comment line called malformed";
  }
  // Runs whether or not a line was malformed: places returned beside a bad line must be sound as
  // well.
  for (const NamedPlace& place : read.places) {
    if (Finding f = CheckPlace(place, "places file")) return f;
    if (place.source != PlaceSource::PlacesFile || place.sourcePath != "places.txt")
      return "a places-file place with the wrong source";
  }
  for (const NamedPlace& place : ParseZoneTable(bytes, "zone1970.tab")) {
    if (Finding f = CheckPlace(place, "zone table")) return f;
    if (place.source != PlaceSource::ZoneTable || place.sourcePath != "zone1970.tab")
      return "a zone-table place with the wrong source";
  }
  return std::nullopt;
}

namespace {

// Whether the values of row `r` lie within their ranges.
Finding CheckRow(const ObservanceRule& r) {
  const std::string prefix = "row \"" + r.id + "\": ";
  if (r.id.empty() || r.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") !=
                          std::string::npos)
    return prefix + "an ill-formed id";
  if (r.name.empty()) return prefix + "no name";
  // The anchor decides which fields carry meaning, so only those of the row's own kind are tested.
  switch (r.anchor) {
    case AnchorKind::MonthTithi:
      if (r.month < 0 || r.month > 13 || r.tithi < 1 || r.tithi > 30)
        return prefix + "a month or tithi out of range";
      break;
    case AnchorKind::Sankranti:
      if (r.sankranti < 1 || r.sankranti > 12) return prefix + "a sign out of range";
      break;
    case AnchorKind::Ekadasi:
      if (r.ekadasi.empty()) return prefix + "no Ekadasi name";
      break;
    case AnchorKind::After:
      if (r.after.empty() || r.afterPosition.line < 1) return prefix + "an after without its id";
      break;
  }
  if (r.untilTithi && (*r.untilTithi < 1 || *r.untilTithi > 30)) return prefix + "until_tithi";
  if (r.durationDays && (*r.durationDays < 1 || *r.durationDays > 366)) return prefix + "duration";
  // A span may end at a tithi or after a number of days, or have no end given, but not both ends
  // at once.
  if (r.untilTithi && r.durationDays) return prefix + "two span ends";
  if (r.withNaksatra && (*r.withNaksatra < 1 || *r.withNaksatra > 27)) return prefix + "naksatra";
  if (r.offsetDays < -366 || r.offsetDays > 366) return prefix + "offset";
  // The file name must match the one `ObservanceFile` passes to the reader.
  if (r.position.file != "fuzz.toml" || r.position.line < 1) return prefix + "no position";
  return std::nullopt;
}

// Forty days at 06:00..18:00 UT with one-day tithis from noon to noon, in the months Visnu,
// Madhusudana and an intercalary month, a sign entry and an Ekadasi fast.
ObservanceTimeline ShortTimeline() {
  ObservanceTimeline t;
  // A Julian date ending in .5 is midnight UT, so adding 0.25 gives 06:00 and 0.75 gives 18:00.
  const double day0 = 2460000.5;
  for (int d = 0; d < 40; ++d)
    t.days.push_back({20000 + d, day0 + d + 0.25, day0 + d + 0.75, day0 + d + 1.25,
                      day0 + d + 0.8});
  // Starts at tithi 16, reaches 30 at i = 14 and 1 at i = 15, where the intercalary month begins;
  // month 2 begins at i = 25 with tithi 11. Each tithi starts as the one before ends. They run
  // from noon of day 0 to noon of day 38, so 06:00 on days 0 and 39 lies outside them.
  for (int i = 0; i < 38; ++i)
    t.tithis.push_back({(i + 15) % 30 + 1, i < 15 ? 1 : i < 25 ? IntercalaryMonthSlot : 2,
                        day0 + i + 0.5, day0 + i + 1.5});
  t.sankrantis.push_back({1, day0 + 10.1});
  // Tithi 26, the eleventh of its half, runs from noon of day 10 to noon of day 11. The two times
  // here are 06:00 and 09:36 of day 12.
  t.ekadasis.push_back({1, true, 11, 12, day0 + 12.25, day0 + 12.4, {}});
  return t;
}

}  // namespace

// Follows an observance file through reading, merging and deciding. A fault in the file must be
// well reported and ends the check; otherwise each row is checked, the merge is tried, and the
// merged rows are decided over the short timeline.
Finding ObservanceFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ObservanceFileRead read = ParseObservanceFile(bytes, "fuzz.toml");
  if (read.fault) {
    const ObservanceFileFault& f = *read.fault;
    if (!read.rules.empty()) return "rows kept beside a fault";
    const auto lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    if (f.file != "fuzz.toml" || f.line < 1 || f.line > lines || f.column < 1)
      return "a fault outside the file: line " + std::to_string(f.line);
    const std::string message = ObservanceFaultMessage(f);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    if (message.rfind("fuzz.toml:" + std::to_string(f.line) + ":", 0) != 0)
      return "a message that does not begin with the file and line";
    // Malformed TOML has no key to blame, so its key must be empty; any other fault must quote its
    // key in the message.
    if (f.fault == Fault::ObservanceSyntax ? !f.key.empty()
                                           : message.find("key \"" + f.key + "\": ") == std::string::npos)
      return "a message without its key, or malformed TOML with one";
    return std::nullopt;
  }
  // Views into the ids held by `read.rules`, which stays unchanged while they are in use.
  std::vector<std::string_view> ids;
  for (const ObservanceRule& r : read.rules) {
    if (Finding f = CheckRow(r)) return f;
    if (std::find(ids.begin(), ids.end(), r.id) != ids.end()) return "a duplicate id read";
    ids.push_back(r.id);
  }
  const ObservanceTable once = MergeObservanceFiles({read.rules});
  // A file merged with itself repeats every id, and the repeats must not add rows: three rows stay
  // three. Only the row count and the presence of a fault are compared.
  const ObservanceTable twice = MergeObservanceFiles({read.rules, read.rules});
  if (once.fault.has_value() != twice.fault.has_value() || once.rules.size() != twice.rules.size())
    return "merging a file with itself changed the table";
  // A fault in the merge is a fair answer once both merges agree on it, but there are then no
  // rules to decide with.
  if (once.fault) return std::nullopt;
  const ObservanceTimeline timeline = ShortTimeline();
  const PlaceTimelines places = {{"puri", timeline}};
  // The same rows are decided under both rule sets, since each may choose other days.
  for (const ObservanceRuleSet rule : {ObservanceRuleSet::Vaishnava, ObservanceRuleSet::Smarta}) {
    ObservanceOptions options;
    options.rule = rule;
    options.caturmasya = CaturmasyaStart::Ekadasi;
    const ObservanceDecisions decided = DecideObservances(timeline, places, once.rules, options);
    if (decided.fault) return "a decision refused a well-ordered timeline";
    // `rule` indexes the merged rows, and `day` and `lastDay` index the forty days, so 39 is the
    // highest allowed. Equal days make a one-day observance.
    for (const ObservanceDecision& o : decided.observances)
      if (o.rule >= once.rules.size() || o.day >= timeline.days.size() ||
          o.lastDay >= timeline.days.size() || o.lastDay < o.day)
        return "a decision off the timeline's days";
  }
  return std::nullopt;
}

}  // namespace tithi::fuzz
