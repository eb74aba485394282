// The observance files: a row with every key read, each fault with its file, line and key,
// the merge of several files in order with the checks of `after`, and the installed table
// against the observances of the rules' table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/observance_file.h"

namespace tithi {
namespace {

// The trailing slash matters: tests append a bare file name to this, pass it alone as a folder,
// and cut its length off `position.file` to get the short name back.
const std::string Fixtures = std::string(TITHI_TEST_DATA) + "/observances/";

// One row carries keys of different kinds together, so a reader that handles a key only when it
// stands alone would show here. The row uses `duration_days` and not `until_tithi`, since a row
// with both is a fault (the case "span-twice" below).
TEST(ObservanceFile, EveryKeyRead) {
  const ObservanceFileRead read = ParseObservanceFile(R"(
[[observance]]
id = "janmastami"
name = "Krsna Janmastami"
name_ru = "Кришна-джанмаштами"
source = "HBV 15.358-368"
month = "Hrsikesa"
tithi = 8
offset_days = 0
duration_days = 2
fast = "midnight"
smarta_at = "nisitha"
smarta_prefer = "later"
place = "27.58N,77.70E"
zone = "Asia/Kolkata"
intercalary = "both"
with_naksatra = 4
with_naksatra_name = "Jayanti"
)",
                                                      "full.toml");
  // Must stop the test here: on a fault `rules` is empty and `rules[0]` below would be out of
  // range. The message is built only when the check fails, so the optional is not read while
  // empty.
  ASSERT_FALSE(read.fault) << ObservanceFaultMessage(*read.fault);
  ASSERT_EQ(read.rules.size(), 1u);
  const ObservanceRule& r = read.rules[0];
  EXPECT_EQ(r.id, "janmastami");
  EXPECT_EQ(r.nameRu, "Кришна-джанмаштами");
  EXPECT_EQ(r.source, "HBV 15.358-368");
  EXPECT_EQ(r.anchor, AnchorKind::MonthTithi);
  // The month's name is turned into its slot in the year, counted from 1: "Hrsikesa" is 6, the
  // same number that `TableRows` gives for this observance.
  EXPECT_EQ(r.month, 6);
  EXPECT_EQ(r.tithi, 8);
  EXPECT_EQ(r.durationDays, std::optional<int>(2));
  EXPECT_FALSE(r.untilTithi);
  EXPECT_EQ(r.fast, ObservanceFast::Midnight);
  EXPECT_EQ(r.smartaAt, std::optional<DayTime>(DayTime::Nisitha));
  EXPECT_EQ(r.smartaPrefer, SmartaPrefer::Later);
  ASSERT_TRUE(r.place);
  // The hemisphere letters become signs: N and E give positive degrees. The zone comes from its
  // own key and is stored inside the place.
  EXPECT_DOUBLE_EQ(r.place->latitudeDegrees, 27.58);
  EXPECT_DOUBLE_EQ(r.place->longitudeDegrees, 77.70);
  EXPECT_EQ(r.place->zoneName, "Asia/Kolkata");
  EXPECT_EQ(r.intercalary, IntercalaryRule::Both);
  EXPECT_EQ(r.withNaksatra, std::optional<int>(4));
  EXPECT_EQ(r.withNaksatraName, "Jayanti");
  EXPECT_EQ(r.position.file, "full.toml");
  EXPECT_EQ(r.position.line, 2);
}

// A row's head and the key lines that follow it (line 1 is the header, line 2 the id).
std::string Row(const std::string& id, const std::string& keys) {
  return "[[observance]]\nid = \"" + id + "\"\nname = \"N\"\n" + keys;
}

TEST(ObservanceFile, FaultsNameFileLineAndKey) {
  struct Case {
    const char* name;
    std::string text;
    Fault fault;
    int line;
    // Empty for syntax faults, where the text could not be read as keys at all.
    const char* key;
    const char* detail;  // a part of the detail
  } cases[] = {
      {"malformed", Row("a", "month = \"Govinda\ntithi = 30\n"), Fault::ObservanceSyntax, 4, "", ""},
      // Letters where the parser looks for a blank (toml++ 3.3 could not classify these).
      {"letter-after-value", Row("a", "sankranti = 1 Ж\n"), Fault::ObservanceSyntax, 4, "", ""},
      {"letter-in-bare-value", Row("a", "sankranti = 1\nsource = 0\"Ж\"\n"),
       Fault::ObservanceSyntax, 5, "", ""},
      {"unknown-key", Row("a", "month = \"Govinda\"\ntihti = 30\n"), Fault::ObservanceUnknownKey, 5,
       "tihti", "closest: tithi"},
      {"unknown-top-key", "observances = 1\n", Fault::ObservanceUnknownKey, 1, "observances",
       "closest: observance"},
      {"key-after-rows", Row("a", "sankranti = 1\n") + "[other]\n", Fault::ObservanceUnknownKey, 5,
       "other", "closest: observance"},
      {"not-tables", "observance = 5\n", Fault::ObservanceWrongType, 1, "observance", ""},
      {"wrong-type", Row("a", "month = \"Govinda\"\ntithi = \"30\"\n"), Fault::ObservanceWrongType,
       5, "tithi", "integer"},
      {"float-tithi", Row("a", "month = \"Govinda\"\ntithi = 30.0\n"), Fault::ObservanceWrongType,
       5, "tithi", "integer"},
      {"month", Row("a", "month = \"Hrsikesha\"\ntithi = 8\n"), Fault::ObservanceUnknownMonth, 4,
       "month", "closest: Hrsikesa"},
      {"edition-month", Row("a", "month = \"Caitra\"\ntithi = 8\n"), Fault::ObservanceUnknownMonth,
       4, "month", "\"Caitra\""},
      {"tithi-range", Row("a", "month = \"Govinda\"\ntithi = 31\n"), Fault::ObservanceOutOfRange, 5,
       "tithi", "31 is not in 1..30"},
      {"tithi-zero", Row("a", "month = \"every\"\ntithi = 0\n"), Fault::ObservanceOutOfRange, 5,
       "tithi", "1..30"},
      {"sankranti-range", Row("a", "sankranti = 13\n"), Fault::ObservanceOutOfRange, 4, "sankranti",
       "1..12"},
      {"naksatra-range", Row("a", "sankranti = 1\nwith_naksatra = 28\n"), Fault::ObservanceOutOfRange,
       5, "with_naksatra", "1..27"},
      {"duplicate-id", Row("a", "sankranti = 1\n") + Row("a", "sankranti = 2\n"),
       Fault::ObservanceDuplicateId, 6, "id", "defined at line 1"},
      {"id-syntax", Row("Gaura_Purnima", "sankranti = 1\n"), Fault::ObservanceBadId, 2, "id",
       "Gaura_Purnima"},
      {"after-syntax", Row("a", "after = \"\"\n"), Fault::ObservanceBadId, 4, "after", "\"\""},
      {"fast", Row("a", "sankranti = 1\nfast = \"sunst\"\n"), Fault::ObservanceUnknownValue, 5,
       "fast", "closest: sunset"},
      {"smarta-at", Row("a", "sankranti = 1\nsmarta_at = \"nishita\"\n"),
       Fault::ObservanceUnknownValue, 5, "smarta_at", "closest: nisitha"},
      {"intercalary", Row("a", "sankranti = 1\nintercalary = \"adhika\"\n"),
       Fault::ObservanceUnknownValue, 5, "intercalary", ""},
      {"ekadasi-name", Row("a", "ekadasi = \"Moksda\"\n"), Fault::ObservanceUnknownValue, 4,
       "ekadasi", "closest: Moksada"},
      {"two-anchors", Row("a", "month = \"Govinda\"\ntithi = 30\nsankranti = 1\n"),
       Fault::ObservanceConflictingKeys, 6, "sankranti", "month is given"},
      {"no-anchor", Row("a", "fast = \"noon\"\n"), Fault::ObservanceMissingKey, 1, "month", ""},
      {"month-without-tithi", Row("a", "month = \"Govinda\"\n"), Fault::ObservanceMissingKey, 4,
       "month", "tithi"},
      {"no-name", "[[observance]]\nid = \"a\"\nsankranti = 1\n", Fault::ObservanceMissingKey, 1,
       "name", ""},
      {"span-twice", Row("a", "sankranti = 1\nuntil_tithi = 30\nduration_days = 5\n"),
       Fault::ObservanceConflictingKeys, 6, "duration_days", ""},
      {"place-without-zone", Row("a", "sankranti = 1\nplace = \"19.8,85.8\"\n"),
       Fault::ObservanceMissingKey, 5, "place", "zone"},
      {"place-text", Row("a", "sankranti = 1\nplace = \"Puri\"\n"), Fault::ObservanceUnknownValue,
       5, "place", "\"puri\" or"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObservanceFileRead read = ParseObservanceFile(c.text, "fix.toml");
    // Leaves the whole test, not just this case, because the optional is dereferenced below. The
    // trace above tells which case it was.
    ASSERT_TRUE(read.fault);
    // A fault discards the rows already read: in "duplicate-id" the first row is good, yet nothing
    // is returned.
    EXPECT_TRUE(read.rules.empty());
    const ObservanceFileFault& f = *read.fault;
    // Compared as texts, so that a mismatch prints words and not a bare enum value.
    EXPECT_EQ(FaultText(f.fault), FaultText(c.fault));
    EXPECT_EQ(f.line, c.line);
    EXPECT_EQ(f.key, c.key);
    // An empty expected detail is found at position 0 and so matches whatever was reported. The
    // case "after-syntax" is different: its detail is a pair of quote characters, which must
    // really be there.
    EXPECT_NE(f.detail.find(c.detail), std::string::npos) << f.detail;
    const std::string message = ObservanceFaultMessage(f);
    EXPECT_EQ(message.rfind("fix.toml:" + std::to_string(c.line) + ":", 0), 0u) << message;
    if (*c.key) {
      EXPECT_NE(message.find("key \"" + std::string(c.key) + "\""), std::string::npos) << message;
    }
  }
}

// A letter after a line-ending backslash of a multi-line string, where the parser asks
// whether it is a blank, is read as a letter.
TEST(ObservanceFile, LettersAfterALineEndingBackslash) {
  // The C++ escapes leave a backslash at the end of a line, then two blanks and the letters. TOML
  // drops the line break and the blanks up to the first other character, so the value starts at
  // the first letter; the blanks between the letters stay.
  const ObservanceFileRead read = ParseObservanceFile(
      Row("a", "sankranti = 1\nname_ru = \"\"\"\\\n  Ж ɕ ⱱ ﰀ\"\"\"\n"), "fix.toml");
  ASSERT_FALSE(read.fault) << ObservanceFaultMessage(*read.fault);
  EXPECT_EQ(read.rules.at(0).nameRu, "Ж ɕ ⱱ ﰀ");
}

TEST(ObservanceFile, UnreadableFile) {
  const ObservanceFileRead read = LoadObservanceFile(Fixtures + "missing.toml");
  ASSERT_TRUE(read.fault);
  EXPECT_EQ(read.fault->fault, Fault::FileNotFound);
  // A fault of the file as a whole has neither line nor key, so the message is only the path and
  // the reason.
  EXPECT_EQ(ObservanceFaultMessage(*read.fault), Fixtures + "missing.toml: File not found");
  EXPECT_EQ(LoadObservanceFile(Fixtures).fault->fault, Fault::NotRegularFile);
  // One byte past the size read: refused whole, not read in part.
  const std::string big = std::string(TITHI_BINARY_DIR) + "/observances-too-large.toml";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is loaded. The content is one long TOML comment, which leaves its size as the only
  // ground for refusal.
  std::ofstream(big) << std::string(ObservanceFileMaxBytes + 1, '#');
  const ObservanceFileRead large = LoadObservanceFile(big);
  // Removed before the checks, so a failed assertion does not leave the file behind.
  std::filesystem::remove(big);
  ASSERT_TRUE(large.fault);
  EXPECT_EQ(large.fault->fault, Fault::ObservanceFileTooLarge);
}

// A later file's row replaces the earlier one in its place and records its file.
TEST(ObservanceFile, LaterFilesReplaceRowsById) {
  // The order of the list decides which row wins: with the two paths swapped, the rows of
  // base.toml would replace those of community.toml.
  const ObservanceTable table = LoadObservanceTable({Fixtures + "base.toml", Fixtures + "community.toml"});
  ASSERT_FALSE(table.fault) << ObservanceFaultMessage(*table.fault);
  std::vector<std::string> ids, files;
  for (const ObservanceRule& r : table.rules) {
    ids.push_back(r.id);
    files.push_back(r.position.file.substr(Fixtures.size()));
  }
  // `gaura-purnima` keeps the first place although its row now comes from community.toml, and the
  // id found only in the later file goes to the end.
  EXPECT_EQ(ids, (std::vector<std::string>{"gaura-purnima", "jagannatha-misra", "local-acarya"}));
  EXPECT_EQ(files, (std::vector<std::string>{"community.toml", "base.toml", "community.toml"}));
  EXPECT_EQ(table.rules[0].fast, ObservanceFast::Sunset);
}

// The row at fault may come from any file of the list, so the fault must carry the path and line
// of that row's `after` key. The details are compared whole here, and the cycle's path begins and
// ends with the same id.
TEST(ObservanceFile, AfterMustNameARowWithoutCycle) {
  struct Case {
    std::vector<std::string> files;
    Fault fault;
    std::string file;
    int line;
    const char* detail;
  } cases[] = {
      {{"base.toml", "unknown-after.toml"}, Fault::ObservanceUnknownAfter, "unknown-after.toml", 4,
       "\"gaura-purnma\", closest: gaura-purnima"},
      {{"base.toml", "cycle.toml"}, Fault::ObservanceAfterCycle, "cycle.toml", 5,
       "gaura-purnima -> jagannatha-misra -> gaura-purnima"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> paths;
    for (const std::string& f : c.files) paths.push_back(Fixtures + f);
    const ObservanceTable table = LoadObservanceTable(paths);
    ASSERT_TRUE(table.fault) << c.file;
    // A fault found after the merge also leaves the table without rows, even though base.toml was
    // read without one.
    EXPECT_TRUE(table.rules.empty());
    EXPECT_EQ(table.fault->fault, c.fault);
    EXPECT_EQ(table.fault->file, Fixtures + c.file);
    EXPECT_EQ(table.fault->line, c.line);
    EXPECT_EQ(table.fault->key, "after");
    EXPECT_EQ(table.fault->detail, c.detail);
  }
  // Each file alone reads: the checks are on the merged table.
  EXPECT_FALSE(LoadObservanceFile(Fixtures + "cycle.toml").fault);
}

// The observances of the rules' table (festivals.md), as the installed table must give them:
// month slot and tithi in the calendar's numbering, the fast, the Smarta time and preference,
// whether decided at Puri.
struct Expected {
  const char* id;
  int month;
  // Counted through the whole month, 1..30: the dark half ends at 15 and the light half at 30. A
  // light ninth is 15 + 9 = 24, as in `rama-navami`; a dark eighth is plain 8, as in `janmastami`.
  int tithi;
  ObservanceFast fast;
  // Empty where the row must have no `smarta_at`.
  std::optional<DayTime> at;
  SmartaPrefer prefer;
  bool puri;
};
using F = ObservanceFast;
using T = DayTime;
constexpr SmartaPrefer First = SmartaPrefer::First, Later = SmartaPrefer::Later;
// Holds only observances set by month and tithi; those with another anchor, and the Caturmasya
// months, are checked after the loop in the test below. The test goes from this list to the file,
// so a row added to the file has its date checked only once it is listed here.
const Expected TableRows[] = {
    {"rama-navami", 1, 24, F::Sunset, T::Madhyahna, Later, false},
    {"aksaya-trtiya", 2, 18, F::None, T::Sangava, Later, false},
    {"candana-yatra", 2, 18, F::None, T::Sangava, Later, true},
    {"jahnu-saptami", 2, 22, F::None, T::Madhyahna, First, false},
    {"sita-navami", 2, 24, F::None, T::Madhyahna, First, false},
    {"nrsimha-caturdasi", 2, 29, F::Sunset, T::Sunset, First, false},
    {"snana-yatra", 3, 30, F::None, std::nullopt, First, true},
    {"ganga-dasahara", 3, 25, F::None, std::nullopt, First, false},
    {"ratha-yatra", 4, 17, F::None, std::nullopt, First, true},
    {"bahuda-yatra", 4, 25, F::None, std::nullopt, First, true},
    {"guru-purnima", 4, 30, F::None, T::Sangava, First, false},
    {"jhulana-yatra", 5, 26, F::None, std::nullopt, First, false},
    {"balarama-purnima", 5, 30, F::Noon, T::Sangava, Later, false},
    {"janmastami", 6, 8, F::Midnight, T::Nisitha, Later, false},
    {"radhastami", 6, 23, F::Noon, std::nullopt, First, false},
    {"vamana-dvadasi", 6, 27, F::Noon, T::Madhyahna, First, false},
    {"sarad-purnima", 7, 30, F::None, T::Nisitha, First, false},
    {"damodara-vow", 7, 30, F::Vow, T::Nisitha, First, false},
    {"bahulastami", 8, 8, F::None, T::Nisitha, First, false},
    {"dipavali", 8, 15, F::None, T::Pradosa, Later, false},
    {"govardhana-puja", 8, 16, F::None, T::Pratah, First, false},
    {"gopastami", 8, 23, F::None, std::nullopt, First, false},
    {"bhisma-pancaka", 8, 26, F::Vow, std::nullopt, First, false},
    {"vasanta-pancami", 11, 20, F::None, T::Pratah, First, false},
    {"advaita-saptami", 11, 22, F::Noon, std::nullopt, First, false},
    {"varaha-dvadasi", 11, 27, F::Noon, std::nullopt, First, false},
    {"nityananda-trayodasi", 11, 28, F::Noon, std::nullopt, First, false},
    {"govinda-dvadasi", 12, 27, F::None, std::nullopt, First, false},
    {"gaura-purnima", 12, 30, F::Moonrise, T::Sunrise, First, false},
};

// Reads the table from the source tree, so an edit of share/observances.toml is tested without
// installing it. A changed date, fast or Smarta time there must be changed in `TableRows` too.
TEST(ObservanceFile, InstalledTableHoldsTheRulesTable) {
  const std::string path = std::string(TITHI_SOURCE_DIR) + "/share/observances.toml";
  const ObservanceTable table = LoadObservanceTable({path});
  ASSERT_FALSE(table.fault) << ObservanceFaultMessage(*table.fault);
  // The pointers refer to elements of `table.rules`, which stay in place because the table is
  // const and outlives the map.
  std::map<std::string, const ObservanceRule*> byId;
  for (const ObservanceRule& r : table.rules) {
    byId[r.id] = &r;
    // Asked of every row in the file, including those that no check below looks up by id.
    EXPECT_FALSE(r.nameRu.empty()) << r.id;
    EXPECT_FALSE(r.source.empty()) << r.id;
  }
  // Looks up a row by id. A missing id is recorded as a failure and an empty rule is returned, so
  // the remaining checks still run and `end()` is not dereferenced.
  const auto row = [&](const std::string& id) -> const ObservanceRule& {
    // Static because the lambda returns a reference, which must stay valid after the call.
    static const ObservanceRule none;
    const auto found = byId.find(id);
    EXPECT_NE(found, byId.end()) << id;
    return found == byId.end() ? none : *found->second;
  };
  for (const Expected& e : TableRows) {
    SCOPED_TRACE(e.id);
    const ObservanceRule& r = row(e.id);
    EXPECT_EQ(r.anchor, AnchorKind::MonthTithi);
    EXPECT_EQ(r.month, e.month);
    EXPECT_EQ(r.tithi, e.tithi);
    EXPECT_EQ(ObservanceFastName(r.fast), ObservanceFastName(e.fast));
    EXPECT_EQ(r.smartaAt, e.at);
    EXPECT_EQ(r.smartaPrefer, e.prefer);
    // Checked both ways: the Puri rows must have a place, and the others must have none.
    EXPECT_EQ(r.place.has_value(), e.puri);
    if (r.place) {
      EXPECT_EQ(r.place->key, "puri");
    }
  }
  // The spans, the anchors other than a tithi, the intercalary and naksatra rules.
  EXPECT_EQ(row("candana-yatra").durationDays, std::optional<int>(21));
  // For `damodara-vow` the starting tithi and the closing one are both 30, so equal values are a
  // valid span.
  for (const char* id : {"jhulana-yatra", "bhisma-pancaka", "damodara-vow"})
    EXPECT_EQ(row(id).untilTithi, std::optional<int>(30)) << id;
  EXPECT_EQ(row("ganga-dasahara").intercalary, IntercalaryRule::AdhikaIfExists);
  EXPECT_EQ(row("janmastami").withNaksatra, std::optional<int>(4));
  EXPECT_EQ(row("janmastami").withNaksatraName, "Jayanti");
  EXPECT_EQ(row("vamana-dvadasi").withNaksatra, std::optional<int>(22));
  EXPECT_EQ(row("govinda-dvadasi").withNaksatra, std::optional<int>(8));
  EXPECT_EQ(row("ratha-yatra").withNaksatra, std::optional<int>(8));
  EXPECT_EQ(row("gita-jayanti").anchor, AnchorKind::Ekadasi);
  EXPECT_EQ(row("gita-jayanti").ekadasi, "Moksada");
  // These rows have no date of their own: they take the day of the row named by `after` and add
  // the offset, here the next day.
  for (const auto& [id, after] : {std::pair{"nandotsava", "janmastami"},
                                  std::pair{"jagannatha-misra", "gaura-purnima"}}) {
    EXPECT_EQ(row(id).anchor, AnchorKind::After) << id;
    EXPECT_EQ(row(id).after, after) << id;
    EXPECT_EQ(row(id).offsetDays, 1) << id;
  }
  // Caturmasya's months: the day after the Purnima of Vamana .. Padmanabha, to Damodara 27.
  for (int k = 1; k <= 4; ++k) {
    // For k = 1 the row starts from month 4, tithi 30, plus one day, and runs until tithi 30. For
    // k = 4 it starts from month 7 in the same way but closes at tithi 27.
    const ObservanceRule& r = row("caturmasya-" + std::to_string(k));
    EXPECT_EQ(r.month, 3 + k) << k;
    EXPECT_EQ(r.tithi, 30) << k;
    EXPECT_EQ(r.offsetDays, 1) << k;
    EXPECT_EQ(r.untilTithi, std::optional<int>(k == 4 ? 27 : 30)) << k;
    EXPECT_EQ(r.fast, ObservanceFast::Vow) << k;
  }
  // The twelve sign entries, 1 Mesa .. 12 Mina.
  const char* signs[] = {"mesa", "vrsa", "mithun", "karka", "simha", "kanya",
                         "tula", "vrscik", "dhanu", "makara", "kumbha", "mina"};
  for (int i = 0; i < 12; ++i) {
    const ObservanceRule& r = row(std::string(signs[i]) + "-sankranti");
    EXPECT_EQ(r.anchor, AnchorKind::Sankranti) << signs[i];
    // The place in the list is the sign's number less one: "makara" has index 9, so its row must
    // hold 10. Reordering the names would break this check.
    EXPECT_EQ(r.sankranti, i + 1) << signs[i];
  }
  EXPECT_EQ(row("makara-sankranti").name, "Makara Sankranti");
  EXPECT_EQ(row("gaura-purnima").nameRu, "Гаура-пурнима");
}

}  // namespace
}  // namespace tithi
