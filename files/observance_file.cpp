// The observance files read with toml++ (header-only here, without exceptions: a parse
// returns its error as a value).
#include "files/observance_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

// Turns TOML files of observance rows into one table of rules, or into a single fault that carries
// its file, line and column. Each file's bytes are first scanned for code points the TOML parser
// cannot take, then parsed, and each [[observance]] table is read key by key into a rule. The
// files' rules are then merged in the order given, a later row replacing an earlier one of the
// same id, and only after that are the links between rows checked, because a row may follow one
// from another file. A result holds either rules or a fault: the rules gathered so far are dropped
// when a fault turns up.
#define TOML_HEADER_ONLY 1
// Both macros must stand before the include, since the header reads them as it is compiled. With
// exceptions off, toml::parse returns a result that tests false on a syntax error, which
// ParseObservanceFile relies on.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "data/ekadasi_names.h"
#include "files/closest_name.h"
#include "files/places.h"
#include "files/regular_file.h"

namespace tithi {

namespace {

// A fault at `where` of key `key`.
ObservanceFileFault FaultAt(Fault fault, const std::string& path, const toml::source_region& where,
                            std::string_view key, std::string detail) {
  return {fault, path, static_cast<int>(where.begin.line), static_cast<int>(where.begin.column),
          std::string(key), std::move(detail)};
}

// The closest of `names` to `text`, as a detail: "closest: NAME".
std::string Closest(std::string_view text, const std::vector<std::string_view>& names) {
  return "closest: " + std::string(ClosestName(text, names));
}

// The names of one table's values, in the order of the table's enum.
template <typename Value, typename NameFn>
std::vector<std::string_view> ChoicesOf(std::initializer_list<Value> values, NameFn name) {
  // The list serves only the "closest" suggestion; whether a text is accepted is decided by the
  // parse function given to Choice. An enum value left out of the list could still be read but
  // would not be suggested.
  std::vector<std::string_view> out;
  for (const Value v : values) out.push_back(name(v));
  return out;
}

// Whether toml++ 3.3's whitespace test reaches its "unreachable" branch for code point `c`
// (its table of non-ASCII blanks misses the blocks at U+00A1..U+0499, U+2C6E..U+3067 and
// U+FBFE..U+FEFE, and the test is undefined behaviour there). Such code points are safe
// inside one-line strings and comments, where the parser asks no whitespace question.
bool UnsafeForWhitespaceTest(char32_t c) {
  // Two examples: U+0436 gives (0x436 - 0xA0) / 0x3FA = 918 / 1018 = 0 and is refused; U+0928
  // gives 2184 / 1018 = 2 and passes.
  if (c <= 0xA0 || c >= 0xFEFF || c == 0x3000) return false;
  const char32_t block = (c - 0xA0) / 0x3FA;
  return block == 0 || block == 11 || block == 63;
}

// Where the scan of UnsafeCodePoint is: outside strings, in a comment, in a string.
enum class ScanState { Normal, Comment, Basic, Literal, MultiBasic, MultiLiteral };

// The state after ASCII byte `i` of `bytes` in `state`; `i` moves past the delimiters and
// escapes it consumes. Outside strings a quote opens one only where a key or a value may
// begin (after `previous`, the last byte that is no blank: a line end, "=", "[", ",", "{" or
// "."); elsewhere the parser reads it as part of a bare value, asking of each code point
// after it whether it ends the value.
ScanState NextState(ScanState state, std::string_view bytes, std::size_t& i, char& previous) {
  // The caller's loop adds one to `i` after each call, so a three-byte delimiter moves `i` by two
  // here and an escape by one.
  const char byte = bytes[i];
  const std::string_view rest = bytes.substr(i);
  const std::string_view basic3 = "\"\"\"", literal3 = "'''";
  switch (state) {
    case ScanState::Normal:
      // Blanks leave `previous` alone, so in `key = "x"` the quote is still judged by the "="
      // before the blank.
      if (byte == ' ' || byte == '\t' || byte == '\r') return state;
      // After any other byte a quote opens nothing: in `a"b` the quote follows `a` and the state
      // stays Normal. A "#" starts a comment in either case.
      if (std::string_view("\n=[,{.").find(previous) == std::string_view::npos) {
        previous = byte;
        return byte == '#' ? ScanState::Comment : state;
      }
      previous = byte;
      if (byte == '#') return ScanState::Comment;
      // The triple quote is tested before the single one; otherwise `"""` would be taken for an
      // empty string followed by a stray quote, and the text after it would be scanned as if
      // outside a string.
      if (rest.starts_with(basic3)) return i += 2, ScanState::MultiBasic;
      if (rest.starts_with(literal3)) return i += 2, ScanState::MultiLiteral;
      if (byte == '"') return ScanState::Basic;
      if (byte == '\'') return ScanState::Literal;
      return state;
    case ScanState::Basic:
    case ScanState::MultiBasic:
      // An escape skips the ASCII byte after it; a code point after it is judged as any other.
      if (byte == '\\' && i + 1 < bytes.size() && bytes[i + 1] != '\n' &&
          static_cast<unsigned char>(bytes[i + 1]) < 0x80)
        return ++i, state;
      // `previous` still holds the opening quote when a string ends, so a further quote right
      // after the closing one opens no new string until a delimiter or a line end comes.
      if (state == ScanState::Basic && byte == '"') return ScanState::Normal;
      if (rest.starts_with(basic3)) return i += 2, ScanState::Normal;
      return state;
    case ScanState::Literal:
      return byte == '\'' ? ScanState::Normal : state;
    case ScanState::MultiLiteral:
      if (rest.starts_with(literal3)) return i += 2, ScanState::Normal;
      return state;
    case ScanState::Comment:
      return state;
  }
  return state;
}

// The first code point of `bytes` that UnsafeForWhitespaceTest refuses outside a one-line
// basic or literal string or a comment, as a fault at its line and column (1-based, the
// column in bytes); nullopt when there is none. Bytes that are no UTF-8 are left to the parser.
std::optional<ObservanceFileFault> UnsafeCodePoint(std::string_view bytes, const std::string& path) {
  // The scan begins as if a line had just ended, so a quote as the very first byte can open a
  // quoted key.
  ScanState state = ScanState::Normal;
  char previous = '\n';
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\n') {
      ++line;
      lineStart = i + 1;
      // One-line strings and comments end with their line even when a quote is left open, so an
      // unclosed string cannot hide the rest of the file from the scan. Multi-line strings go on,
      // and `previous` is then left as it was.
      if (state == ScanState::Comment || state == ScanState::Basic || state == ScanState::Literal)
        state = ScanState::Normal;
      if (state == ScanState::Normal) previous = '\n';
      continue;
    }
    if (byte < 0x80) {
      state = NextState(state, bytes, i, previous);
      continue;
    }
    if (state == ScanState::Normal) previous = 'x';  // a non-ASCII code point: no delimiter
    const std::size_t at = i;
    // The lead byte gives the number of bytes that follow it, and the shifted mask keeps its
    // payload bits. For D0 B6: `extra` is 1, D0 & 1F = 10 (hex), then (10 << 6) | 36 = U+0436. A
    // stray continuation byte has `extra` 0 and yields at most 3F, which is not refused.
    const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t c = byte & (0x3Fu >> extra);
    for (int k = 0; k < extra && i + 1 < bytes.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(bytes[++i]) & 0x3Fu);
    // Multi-line strings are not in this list: a code point of the refused blocks is a fault there
    // just as it is in a bare value.
    const bool safe = state == ScanState::Comment || state == ScanState::Basic ||
                      state == ScanState::Literal;
    if (!safe && UnsafeForWhitespaceTest(c)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      return ObservanceFileFault{Fault::ObservanceSyntax, path, line,
                                 static_cast<int>(at - lineStart) + 1, "",
                                 std::string("the character ") + code +
                                     " is read only in a one-line string or a comment"};
    }
  }
  return std::nullopt;
}

// Whether `id` is lower case letters, digits and '-', not empty.
bool WellFormedId(std::string_view id) {
  // all_of holds for an empty range, so emptiness needs its own test.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// Reads one [[observance]] table into `rule`; the first fault, if any.
class RowReader {
 public:
  // Table and path are held by reference and must outlive the reader. A reader serves one row:
  // `fault_` is not reset once set.
  RowReader(const toml::table& table, const std::string& path) : table_(table), path_(path) {}

  // The helpers below don't return their faults but leave them in `fault_`. A nullopt from them
  // therefore means either an absent key or a refused value, and only `fault_` tells the two
  // apart, which is why Read and its parts test it before they trust a default.
  std::optional<ObservanceFileFault> Read(ObservanceRule& rule);

 private:
  // The value of `key` as a string or integer: nullopt when absent; a fault when of another
  // type.
  std::optional<std::string> Text(std::string_view key) {
    const toml::node* node = table_.get(key);
    if (!node) return std::nullopt;
    if (const auto* s = node->as_string()) return s->get();
    fault_ = FaultAt(Fault::ObservanceWrongType, path_, node->source(), key, "a string is needed");
    return std::nullopt;
  }
  std::optional<int> Integer(std::string_view key, int low, int high) {
    const toml::node* node = table_.get(key);
    if (!node) return std::nullopt;
    const auto* i = node->as_integer();
    if (!i) {
      fault_ = FaultAt(Fault::ObservanceWrongType, path_, node->source(), key,
                       "an integer is needed");
      return std::nullopt;
    }
    // The range is tested on the 64-bit value, before the cast: 4294967297 is refused as out of
    // range and not narrowed to 1.
    const std::int64_t value = i->get();
    if (value < low || value > high) {
      fault_ = FaultAt(Fault::ObservanceOutOfRange, path_, node->source(), key,
                       std::to_string(value) + " is not in " + std::to_string(low) + ".." +
                           std::to_string(high));
      return std::nullopt;
    }
    return static_cast<int>(value);
  }
  // A fault at key `key` (which is present).
  void Refuse(Fault fault, std::string_view key, std::string detail) {
    // An earlier fault is kept. The key must be present because its node gives the position;
    // faults for an absent key are therefore placed on a related key or on the table.
    if (!fault_) fault_ = FaultAt(fault, path_, table_.get(key)->source(), key, std::move(detail));
  }
  // The choice named by `key`'s text, or a fault naming the closest choice.
  template <typename Value>
  std::optional<Value> Choice(std::string_view key, std::optional<Value> (*parse)(std::string_view),
                              const std::vector<std::string_view>& names) {
    // An absent key gives nullopt without a fault, so the caller picks the default with value_or
    // or keeps the nullopt.
    const std::optional<std::string> text = Text(key);
    if (!text) return std::nullopt;
    const std::optional<Value> value = parse(*text);
    if (!value) Refuse(Fault::ObservanceUnknownValue, key, "\"" + *text + "\", " + Closest(*text, names));
    return value;
  }

  void ReadAnchor(ObservanceRule& rule);
  void ReadPlace(ObservanceRule& rule);

  const toml::table& table_;
  const std::string& path_;
  std::optional<ObservanceFileFault> fault_;
};

// The month slot named `text` (1..13), EveryMonthSlot for "every", or nullopt.
std::optional<int> MonthSlotNamed(std::string_view text) {
  // "every" is tested apart from the month names because it stands for no single slot. A name at
  // index 0 of the list is slot 1.
  if (text == "every") return EveryMonthSlot;
  for (std::size_t i = 0; i < ObservanceMonthNames.size(); ++i)
    if (ObservanceMonthNames[i] == text) return static_cast<int>(i) + 1;
  return std::nullopt;
}

// Decides how the rule's day is given and fills the fields of that one anchor kind. Exactly one of
// the four anchor keys must be present, and a tithi goes only with a month. After a fault the rule
// may be partly filled; Read then returns the fault.
void RowReader::ReadAnchor(ObservanceRule& rule) {
  std::vector<std::string_view> anchors;
  for (const std::string_view key : {"month", "sankranti", "ekadasi", "after"})
    if (table_.get(key)) anchors.push_back(key);
  // With no anchor, a lone tithi is the better place to point at; without even that, the fault
  // takes the position of the table itself.
  if (anchors.empty()) {
    if (table_.get("tithi")) {
      Refuse(Fault::ObservanceMissingKey, "tithi", "a tithi needs its month");
      return;
    }
    fault_ = FaultAt(Fault::ObservanceMissingKey, path_, table_.source(), "month",
                     "the day is given by month and tithi, sankranti, ekadasi or after");
    return;
  }
  if (anchors.size() > 1) {
    // The order is that of the list above, not of the file: when both `after` and `month` are
    // given, the fault is put at `after` and names `month` as given, whichever comes first in the
    // file.
    Refuse(Fault::ObservanceConflictingKeys, anchors[1],
           "give only one of month, sankranti, ekadasi, after (" + std::string(anchors[0]) + " is given)");
    return;
  }
  const std::string_view anchor = anchors.front();
  if (anchor != "month" && table_.get("tithi")) {
    Refuse(Fault::ObservanceConflictingKeys, "tithi", "a tithi goes with a month");
    return;
  }
  if (anchor == "month") {
    rule.anchor = AnchorKind::MonthTithi;
    if (const std::optional<std::string> name = Text("month")) {
      const std::optional<int> slot = MonthSlotNamed(*name);
      std::vector<std::string_view> names(ObservanceMonthNames.begin(), ObservanceMonthNames.end());
      names.push_back("every");
      if (!slot) Refuse(Fault::ObservanceUnknownMonth, "month", "\"" + *name + "\", " + Closest(*name, names));
      // Slot 0 is no month; it stays only when a fault was recorded, and the test below then
      // returns.
      rule.month = slot.value_or(0);
    }
    if (fault_) return;
    // The fault is reported at "month", since the absent tithi has no position of its own.
    if (!table_.get("tithi")) {
      Refuse(Fault::ObservanceMissingKey, "month", "a month needs its tithi");
      return;
    }
    rule.tithi = Integer("tithi", 1, 30).value_or(0);
  } else if (anchor == "sankranti") {
    rule.anchor = AnchorKind::Sankranti;
    rule.sankranti = Integer("sankranti", 1, 12).value_or(0);
  } else if (anchor == "ekadasi") {
    rule.anchor = AnchorKind::Ekadasi;
    // Both names of each row are accepted, and the match is exact: a difference in case is
    // refused, with the closest name as a hint.
    std::vector<std::string_view> names;
    for (const EkadasiNameRow& row : EkadasiNames) {
      names.push_back(row.dark);
      names.push_back(row.bright);
    }
    if (const std::optional<std::string> name = Text("ekadasi")) {
      if (std::find(names.begin(), names.end(), *name) == names.end())
        Refuse(Fault::ObservanceUnknownValue, "ekadasi", "\"" + *name + "\", " + Closest(*name, names));
      rule.ekadasi = *name;
    }
  } else {
    rule.anchor = AnchorKind::After;
    rule.after = Text("after").value_or("");
    // `after` must have the form of an id, so a malformed one is refused here. Whether a row of
    // that id exists is left to CheckAfter, once all files are merged.
    if (!fault_ && !WellFormedId(rule.after))
      Refuse(Fault::ObservanceBadId, "after", "\"" + rule.after + "\"");
    const toml::source_region where = table_.get("after")->source();
    // The position is copied into the rule because CheckAfter runs when the parsed TOML tree is
    // gone.
    rule.afterPosition = {path_, static_cast<int>(where.begin.line),
                          static_cast<int>(where.begin.column)};
  }
}

// Fills `rule.place` from "puri" or from a "LAT,LON" text with its zone; without a place the field
// is left untouched. A zone is accepted only beside coordinates, and its name is stored as text
// without being looked up here.
void RowReader::ReadPlace(ObservanceRule& rule) {
  const std::optional<std::string> place = Text("place");
  if (fault_) return;
  const std::optional<std::string> zone = Text("zone");
  if (fault_) return;
  if (!place) {
    if (zone) Refuse(Fault::ObservanceConflictingKeys, "zone", "a zone goes with place = \"LAT,LON\"");
    return;
  }
  if (*place == "puri") {
    if (zone) Refuse(Fault::ObservanceConflictingKeys, "zone", "Puri has its own zone");
    rule.place = PuriPlace();
    return;
  }
  const CoordinateReading coordinates = ReadCoordinates(*place);
  if (coordinates.fault) {
    Refuse(Fault::ObservanceUnknownValue, "place",
           "\"" + *place + "\": \"puri\" or \"LAT,LON\" (" +
               std::string(CoordinateFaultText(*coordinates.fault)) + ")");
    return;
  }
  // An empty zone counts as missing. The fault goes to "place", which is sure to be present here.
  if (!zone || zone->empty()) {
    Refuse(Fault::ObservanceMissingKey, "place", "a place \"LAT,LON\" needs its zone");
    return;
  }
  rule.place = ObservancePlace{*place, coordinates.place.latitudeDegrees,
                               coordinates.place.longitudeDegrees, *zone};
}

// Reads the row in stages and returns at a stage's fault, so that the later stages work on values
// already accepted.
std::optional<ObservanceFileFault> RowReader::Read(ObservanceRule& rule) {
  // Unknown keys are looked for before missing ones: a misspelt `nmae` is then reported as an
  // unknown key with a suggestion, rather than as a missing name.
  const std::vector<std::string_view> known(std::begin(ObservanceKeys), std::end(ObservanceKeys));
  for (auto&& [key, node] : table_) {
    if (std::find(known.begin(), known.end(), key.str()) == known.end())
      return FaultAt(Fault::ObservanceUnknownKey, path_, key.source(), key.str(),
                     Closest(key.str(), known));
  }
  const toml::source_region where = table_.source();
  rule.position = {path_, static_cast<int>(where.begin.line), static_cast<int>(where.begin.column)};
  // Presence is checked first, so that the Refuse calls for "id" and "name" below have a node to
  // take their position from.
  for (const std::string_view key : {"id", "name"})
    if (!table_.get(key))
      return FaultAt(Fault::ObservanceMissingKey, path_, where, key, "every observance has one");
  rule.id = Text("id").value_or("");
  if (!fault_ && !WellFormedId(rule.id)) Refuse(Fault::ObservanceBadId, "id", "\"" + rule.id + "\"");
  rule.name = Text("name").value_or("");
  if (!fault_ && rule.name.empty()) Refuse(Fault::ObservanceMissingKey, "name", "the name is empty");
  rule.nameRu = Text("name_ru").value_or("");
  rule.source = Text("source").value_or("");
  if (fault_) return fault_;
  ReadAnchor(rule);
  if (fault_) return fault_;
  rule.offsetDays = Integer("offset_days", -366, 366).value_or(0);
  // These two stay nullopt when absent, unlike offset_days, whose absence means 0. At most one of
  // them may be given.
  rule.untilTithi = Integer("until_tithi", 1, 30);
  rule.durationDays = Integer("duration_days", 1, 366);
  if (!fault_ && rule.untilTithi && rule.durationDays)
    Refuse(Fault::ObservanceConflictingKeys, "duration_days", "give until_tithi or duration_days");
  if (fault_) return fault_;
  rule.fast = Choice<ObservanceFast>(
                  "fast", &ParseObservanceFast,
                  ChoicesOf({ObservanceFast::None, ObservanceFast::Noon, ObservanceFast::Sunset,
                             ObservanceFast::Moonrise, ObservanceFast::Midnight,
                             ObservanceFast::Full, ObservanceFast::Vow},
                            &ObservanceFastName))
                  .value_or(ObservanceFast::None);
  if (fault_) return fault_;
  // No default is filled in here: an absent smarta_at stays nullopt in the rule, whereas the other
  // choices fall back to a named value.
  rule.smartaAt = Choice<DayTime>(
      "smarta_at", &ParseDayTime,
      ChoicesOf({DayTime::Sunrise, DayTime::Pratah, DayTime::Sangava, DayTime::Madhyahna,
                 DayTime::Aparahna, DayTime::Sayahna, DayTime::Sunset, DayTime::Pradosa,
                 DayTime::Nisitha, DayTime::Moonrise},
                &DayTimeName));
  if (fault_) return fault_;
  rule.smartaPrefer = Choice<SmartaPrefer>("smarta_prefer", &ParseSmartaPrefer,
                                           ChoicesOf({SmartaPrefer::First, SmartaPrefer::Later},
                                                     &SmartaPreferName))
                          .value_or(SmartaPrefer::First);
  if (fault_) return fault_;
  rule.intercalary =
      Choice<IntercalaryRule>("intercalary", &ParseIntercalaryRule,
                              ChoicesOf({IntercalaryRule::Nija, IntercalaryRule::AdhikaIfExists,
                                         IntercalaryRule::Both},
                                        &IntercalaryRuleName))
          .value_or(IntercalaryRule::Nija);
  if (fault_) return fault_;
  ReadPlace(rule);
  if (fault_) return fault_;
  rule.withNaksatra = Integer("with_naksatra", 1, 27);
  rule.withNaksatraName = Text("with_naksatra_name").value_or("");
  // The name is refused when it stands alone; the number may be given without a name.
  if (!fault_ && !rule.withNaksatra && table_.get("with_naksatra_name"))
    Refuse(Fault::ObservanceMissingKey, "with_naksatra_name", "it names a with_naksatra");
  return fault_;
}

}  // namespace

std::string ObservanceFaultMessage(const ObservanceFileFault& fault) {
  std::string out = fault.file;
  if (fault.line > 0) out += ":" + std::to_string(fault.line) + ":" + std::to_string(fault.column);
  out += ": ";
  // Every fault of a line but malformed TOML is a key's (an empty quoted key too).
  if (fault.line > 0 && fault.fault != Fault::ObservanceSyntax) out += "key \"" + fault.key + "\": ";
  out += FaultText(fault.fault);
  if (!fault.detail.empty()) out += " (" + fault.detail + ")";
  return out;
}

ObservanceFileRead ParseObservanceFile(std::string_view bytes, const std::string& path) {
  ObservanceFileRead out;
  // This must come before toml::parse, which would otherwise meet the code points that its
  // whitespace test cannot handle.
  out.fault = UnsafeCodePoint(bytes, path);
  if (out.fault) return out;
  toml::parse_result parsed = toml::parse(bytes, std::string_view(path));
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    out.fault = FaultAt(Fault::ObservanceSyntax, path, error.source(), "",
                        std::string(error.description()));
    return out;
  }
  const toml::table& root = parsed.table();
  // The line of each id's first row, kept for the message about a duplicate.
  std::map<std::string, int, std::less<>> idLines;
  // "observance" is the only key accepted at the top level. An empty file has no keys and gives no
  // rules and no fault.
  for (auto&& [key, node] : root) {
    if (key.str() != "observance") {
      out.fault = FaultAt(Fault::ObservanceUnknownKey, path, key.source(), key.str(),
                          "closest: observance");
      out.rules.clear();
      return out;
    }
    // Past this test each element is a table, so the as_table() results below can be dereferenced.
    if (!node.is_array_of_tables()) {
      out.fault = FaultAt(Fault::ObservanceWrongType, path, node.source(), key.str(),
                          "one [[observance]] table per observance");
      out.rules.clear();
      return out;
    }
    for (const toml::node& element : *node.as_array()) {
      ObservanceRule rule;
      if (std::optional<ObservanceFileFault> fault = RowReader(*element.as_table(), path).Read(rule)) {
        out.fault = std::move(fault);
        out.rules.clear();
        return out;
      }
      // The id is copied into the map before the rule is moved into `out.rules`. Within one file a
      // repeated id is a fault; across files it is a replacement, made by MergeObservanceFiles.
      const auto [first, fresh] = idLines.emplace(rule.id, rule.position.line);
      if (!fresh) {
        const toml::node* id = element.as_table()->get("id");
        out.fault = FaultAt(Fault::ObservanceDuplicateId, path, id->source(), "id",
                            "\"" + rule.id + "\" is defined at line " + std::to_string(first->second));
        out.rules.clear();
        return out;
      }
      out.rules.push_back(std::move(rule));
    }
  }
  return out;
}

ObservanceFileRead LoadObservanceFile(const std::string& path) {
  std::string bytes;
  // The limit passed is one byte above the allowed size, so that a longer file can show itself:
  // ObservanceFileMaxBytes bytes pass the test below, one more gives ObservanceFileTooLarge.
  std::optional<Fault> fault = ReadRegularFile(path, ObservanceFileMaxBytes + 1, bytes);
  if (!fault && bytes.size() > ObservanceFileMaxBytes) fault = Fault::ObservanceFileTooLarge;
  if (fault) {
    ObservanceFileRead out;
    // Line and column 0 say that the fault belongs to no line, and ObservanceFaultMessage then
    // leaves the position out.
    out.fault = ObservanceFileFault{*fault, path, 0, 0, "", ""};
    return out;
  }
  return ParseObservanceFile(bytes, path);
}

namespace {

// The fault of the first row whose `after` names no row or leads back to it.
std::optional<ObservanceFileFault> CheckAfter(const std::vector<ObservanceRule>& rules) {
  // The map and the list hold views of the ids in `rules`, which must not change during the check.
  std::map<std::string_view, std::size_t> index;
  std::vector<std::string_view> ids;
  for (std::size_t r = 0; r < rules.size(); ++r) {
    index[rules[r].id] = r;
    ids.push_back(rules[r].id);
  }
  for (const ObservanceRule& rule : rules) {
    if (rule.anchor != AnchorKind::After) continue;
    const SourcePosition& at = rule.afterPosition;
    std::string chain = rule.id;
    // Each `after` row starts its own walk. With a after b, b after c and c after b, the walk from
    // a never returns to a and stops at the cap without a fault; the walk from b then reports "b
    // -> c -> b". A row that follows itself is found at the first step.
    const ObservanceRule* current = &rule;
    // A chain longer than the table repeats a row: the cap of the walk.
    for (std::size_t step = 0; step <= rules.size(); ++step) {
      const auto next = index.find(current->after);
      if (next == index.end())
        return ObservanceFileFault{Fault::ObservanceUnknownAfter, at.file, at.line, at.column,
                                   "after",
                                   "\"" + current->after + "\", " + Closest(current->after, ids)};
      current = &rules[next->second];
      chain += " -> " + current->id;
      if (current->id == rule.id)
        return ObservanceFileFault{Fault::ObservanceAfterCycle, at.file, at.line, at.column,
                                   "after", chain};
      // A row with another kind of anchor has a day of its own, so the chain ends well there.
      if (current->anchor != AnchorKind::After) break;
    }
  }
  return std::nullopt;
}

}  // namespace

// Joins the files' rules, given in rising precedence. A replacing row takes the place of the one
// it replaces: files [a, b] and [b', c] give a, b', c. The replacement is whole, with no field
// carried over from the earlier row.
ObservanceTable MergeObservanceFiles(const std::vector<std::vector<ObservanceRule>>& files) {
  ObservanceTable out;
  // Maps each id to its index in `out.rules`; the indexes stay valid because rows are only
  // appended or overwritten in place.
  std::map<std::string, std::size_t, std::less<>> where;
  for (const std::vector<ObservanceRule>& file : files) {
    for (const ObservanceRule& rule : file) {
      const auto found = where.find(rule.id);
      if (found != where.end()) {
        out.rules[found->second] = rule;
      } else {
        where.emplace(rule.id, out.rules.size());
        out.rules.push_back(rule);
      }
    }
  }
  // Checked on the merged table, so `after` may name a row of any file, and a replacing row can
  // complete or close a chain begun elsewhere.
  out.fault = CheckAfter(out.rules);
  if (out.fault) out.rules.clear();
  return out;
}

// The order of `paths` sets the precedence, the last file winning. The first file with a fault
// ends the load, and the files after it are not read; an empty list gives an empty table without a
// fault.
ObservanceTable LoadObservanceTable(const std::vector<std::string>& paths) {
  std::vector<std::vector<ObservanceRule>> files;
  for (const std::string& path : paths) {
    ObservanceFileRead read = LoadObservanceFile(path);
    if (read.fault) {
      ObservanceTable out;
      out.fault = std::move(read.fault);
      return out;
    }
    files.push_back(std::move(read.rules));
  }
  return MergeObservanceFiles(files);
}

}  // namespace tithi
