// The name-file reader and the two name files shipped beside the programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/tables.h"
#include "files/name_file.h"
#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;

using testing::FileBytes;
using testing::TempFolder;

// The shipped name files of the two editions, in the source's share folder (the Russian
// one in its ru/ subfolder, as the edition's nameFileFolder says).
const std::string EnglishNameFile = std::string(TITHI_SOURCE_DIR) + "/share/TITHI.NAM";
const std::string RussianNameFile = std::string(TITHI_SOURCE_DIR) + "/share/ru/TITHI.NAM";

// Slot width of item i (1..68) of the file.
int WidthOfItem(int i) {
  if (i <= 16) return TithiNameWidth;
  if (i <= 43) return NaksatraNameWidth;
  if (i <= 56) return MonthNameWidth;
  return RasiNameWidth;
}

// The slot that item i (1..68) of the file was read into.
const std::string& SlotOfItem(const NameTables& names, int i) {
  if (i <= 14) return names.TithiNames[i];
  if (i == 15) return names.TithiNames[15];
  if (i == 16) return names.TithiNames[30];
  if (i <= 43) return names.NaksatraNames[i - 16];
  if (i <= 56) return names.MonthNames[i - 43];
  return names.RasiNames[i - 56];
}

// Filler items "F<first>" .. "F68", one per CR LF line.
std::string Filler(int first) {
  std::string text;
  for (int i = first; i <= 68; ++i) text += "F" + std::to_string(i) + "\r\n";
  return text;
}

// Checks that `names` holds `leading` as its first items and the filler items after them,
// each fitted to its slot, and that tithi slots 16..29 repeat slots 1..14.
void ExpectItems(const NameTables& names, const std::vector<std::string>& leading) {
  for (int i = 1; i <= 68; ++i) {
    const std::size_t index = static_cast<std::size_t>(i - 1);
    const std::string item = index < leading.size() ? leading[index] : "F" + std::to_string(i);
    EXPECT_EQ(SlotOfItem(names, i), FitSlot(item, WidthOfItem(i))) << "item " << i;
  }
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(names.TithiNames[i + 15], names.TithiNames[i]);
}

// A file's leading bytes and the items they must give; the filler follows them.
struct ReaderCase {
  const char* name;
  std::string leading;
  std::vector<std::string> items;
};

TEST(NameFileReader, ReadsItemsAsTheFormatDefines) {
  using namespace std::string_literals;
  const std::vector<ReaderCase> cases = {
      {"one item per CR LF line", "a\r\nb\r\n", {"a", "b"}},
      {"comma separated", "a,b,c\r\n", {"a", "b", "c"}},
      {"unquoted comma splits the item", "Dasa,mi\r\n", {"Dasa", "mi"}},
      {"quoted comma stays in the item", "\"Dasa,mi\"\r\n", {"Dasa,mi"}},
      {"blanks and tabs before an item skipped", " \t x\r\n\t\ty\r\n", {"x", "y"}},
      {"unquoted trailing blanks removed", "x   ,  y  \r\n", {"x", "y"}},
      {"quoted blanks kept", "\"  x \",\" y\"\r\n", {"  x ", " y"}},
      {"blanks after the closing quote", "\"x\"   ,y\r\n", {"x", "y"}},
      {"text after the closing quote dropped", "\"x\"zz,y\r\n", {"x", "y"}},
      {"empty line is an empty item", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"empty items between commas", "a,,b\r\n", {"a", "", "b"}},
      {"empty quoted item", "\"\",b\r\n", {"", "b"}},
      {"NUL characters dropped", "a\0b\r\n\0\0c\r\n"s, {"ab", "c"}},
      {"NUL inside quotes dropped", "\"a\0b\"\r\n"s, {"ab"}},
      {"lone LF ends a line", "a\nb\nc\r\n", {"a", "b", "c"}},
      {"CR LF LF holds an empty line", "a\r\n\nb\r\n", {"a", "", "b"}},
      {"lone CR ends a line", "a\rb\r\n", {"a", "b"}},
      {"line ends inside quotes are characters", "\"a\r\nb\"\r\n\"c\nd\"\n", {"a\r\nb", "c\nd"}},
      {"mixed separators", "a,b\nc\r\nd , \"e,f\"\n", {"a", "b", "c", "d", "e,f"}},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string text = c.leading + Filler(static_cast<int>(c.items.size()) + 1);
    NameTables names;
    ASSERT_EQ(LoadNameFile(folder.Write("TITHI.NAM", text), names), std::nullopt);
    ExpectItems(names, c.items);
  }
}

// A file of 68 items "N1".."N68" with `separator` after each item but the last and
// `ending` after the last.
std::string NumberedFile(const std::string& separator, const std::string& ending, int count = 68) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "N" + std::to_string(i) + (i < count ? separator : ending);
  return text;
}

TEST(NameFileReader, FillsEverySlotWithAnyLineEnd) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"CR LF lines", NumberedFile("\r\n", "\r\n")},
      {"LF lines", NumberedFile("\n", "\n")},
      {"one comma-separated line", NumberedFile(",", "")},
      {"last line without a line end", NumberedFile("\r\n", "")},
      {"items after the 68th ignored", NumberedFile("\r\n", "\r\nextra,\"more\"\r\n")},
      {"content ends at the end-of-file mark", NumberedFile("\r\n",
                                                            "\r\n\x1A"
                                                            "junk\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    NameTables names;
    ASSERT_EQ(LoadNameFile(folder.Write("TITHI.NAM", c.text), names), std::nullopt);
    for (int i = 1; i <= 68; ++i)
      EXPECT_EQ(SlotOfItem(names, i), FitSlot("N" + std::to_string(i), WidthOfItem(i))) << i;
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(names.TithiNames[i + 15], names.TithiNames[i]);
  }
}

TEST(NameFileReader, MixedLineEndsAlternating) {
  // Separators cycle through CR LF, LF and comma.
  const std::string separators[] = {"\r\n", "\n", ","};
  std::string text;
  for (int i = 1; i <= 68; ++i) text += "N" + std::to_string(i) + separators[i % 3];
  TempFolder folder;
  NameTables names;
  ASSERT_EQ(LoadNameFile(folder.Write("TITHI.NAM", text), names), std::nullopt);
  for (int i = 1; i <= 68; ++i)
    EXPECT_EQ(SlotOfItem(names, i), FitSlot("N" + std::to_string(i), WidthOfItem(i))) << i;
}

TEST(NameFileReader, CutsLongNamesToTheirSlots) {
  // Item 44 is month 1 (23 characters), item 17 naksatra 1 (20), item 1 tithi 1 (11),
  // item 57 rasi 1 (6); each is given 25 characters.
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  std::string text;
  for (int i = 1; i <= 68; ++i) {
    const bool isLong = i == 1 || i == 17 || i == 44 || i == 57;
    text += (isLong ? longName : "N" + std::to_string(i)) + "\r\n";
  }
  TempFolder folder;
  NameTables names;
  ASSERT_EQ(LoadNameFile(folder.Write("TITHI.NAM", text), names), std::nullopt);
  EXPECT_EQ(names.MonthNames[1], longName.substr(0, 23));
  EXPECT_EQ(names.NaksatraNames[1], longName.substr(0, 20));
  EXPECT_EQ(names.TithiNames[1], longName.substr(0, 11));
  EXPECT_EQ(names.TithiNames[16], longName.substr(0, 11));
  EXPECT_EQ(names.RasiNames[1], longName.substr(0, 6));
  // Every slot holds exactly its width.
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(names.TithiNames[i].size(), 11u);
  for (int i = 1; i <= 27; ++i) EXPECT_EQ(names.NaksatraNames[i].size(), 20u);
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(names.MonthNames[i].size(), 23u);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(names.RasiNames[i].size(), 6u);
}

TEST(NameFileReader, ReportsMissingAndShortFiles) {
  TempFolder folder;
  const struct {
    const char* name;
    std::string path;
    const char* fault;
  } cases[] = {
      {"missing file", (folder.path() / "NONE.NAM").string(), "File not found"},
      {"folder instead of a file", folder.path().string(), "not a regular file"},
      {"empty file", folder.Write("EMPTY.NAM", ""), "Input past end of file"},
      {"67 items", folder.Write("SHORT.NAM", NumberedFile("\r\n", "\r\n", 67)),
       "Input past end of file"},
      {"67 items and a trailing comma", folder.Write("COMMA.NAM", NumberedFile(",", ",", 67)),
       "Input past end of file"},
      {"67 items and blanks", folder.Write("BLANKS.NAM", NumberedFile("\r\n", "\r\n   ", 67)),
       "Input past end of file"},
      {"end-of-file mark before the last item",
       folder.Write("MARK.NAM", NumberedFile("\r\n", "\r\n", 67) + "\x1A" + "N68\r\n"),
       "Input past end of file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NameTables names;
    names.MonthNames[1] = "untouched";
    const std::optional<Fault> fault = LoadNameFile(c.path, names);
    EXPECT_EQ(fault ? std::string(FaultText(*fault)) : std::string(), c.fault);
    EXPECT_EQ(names.MonthNames[1], "untouched");  // a failed load leaves the tables alone
  }
}

// The seven classical naksatra characters: code of each in the English name file.
const std::set<std::string> EnglishCharacterCodes = {"Lght", "Fier", "Mixd", "Fixd",
                                                     "Soft", "Shrp", "Move"};

// Checks the layout shared by both shipped files: 68 CR LF lines and no lone LF or CR,
// every slot filled, naksatra names in characters 1..15 and a code in 17..20, distinct
// month and rasi names.
void ExpectShippedLayout(const std::string& path, NameTables& names) {
  const std::string bytes = FileBytes(path);
  std::size_t lines = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      ASSERT_LT(i + 1, bytes.size());
      EXPECT_EQ(bytes[i + 1], '\n') << "lone CR at " << i;
      ++lines;
    } else if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at " << i;
    }
  }
  EXPECT_EQ(lines, 68u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  ASSERT_EQ(LoadNameFile(path, names), std::nullopt);
  auto blank = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };
  for (int i = 1; i <= 30; ++i) EXPECT_FALSE(blank(names.TithiNames[i])) << "tithi " << i;
  for (int n = 1; n <= 27; ++n) {
    const std::string& slot = names.NaksatraNames[n];
    EXPECT_FALSE(blank(slot.substr(0, 15))) << "naksatra " << n;
    EXPECT_EQ(slot[15], ' ') << "naksatra " << n;  // a blank between name and code
    EXPECT_EQ(slot.substr(16).find(' '), std::string::npos) << "naksatra " << n;
  }
  std::set<std::string> months(names.MonthNames.begin() + 1, names.MonthNames.end());
  EXPECT_EQ(months.size(), 13u);
  std::set<std::string> rasis(names.RasiNames.begin() + 1, names.RasiNames.end());
  EXPECT_EQ(rasis.size(), 12u);
  for (int r = 1; r <= 12; ++r) EXPECT_FALSE(blank(names.RasiNames[r])) << "rasi " << r;
}

TEST(ShippedNameFiles, EnglishFileFillsEverySlot) {
  NameTables names;
  const std::string path = EnglishNameFile;
  ExpectShippedLayout(path, names);
  for (const char c : FileBytes(path))
    EXPECT_TRUE(c == '\r' || c == '\n' || (c >= ' ' && c <= '~')) << int(c);
  const char* tithis[] = {"Pratipat", "Dvitiya", "Trtiya",    "Caturthi", "Pancami",
                          "Sasthi",   "Saptami", "Astami",    "Navami",   "Dasami",
                          "Ekadasi",  "Dvadasi", "Trayodasi", "Caturdasi"};
  for (int i = 1; i <= 14; ++i) {
    EXPECT_EQ(names.TithiNames[i], FitSlot(tithis[i - 1], TithiNameWidth));
    EXPECT_EQ(names.TithiNames[i + 15], FitSlot(tithis[i - 1], TithiNameWidth));
  }
  EXPECT_EQ(names.TithiNames[15], FitSlot("Amavasya", TithiNameWidth));
  EXPECT_EQ(names.TithiNames[30], FitSlot("Purnima", TithiNameWidth));
  const char* months[] = {"Visnu",    "Madhusudana", "Trivikrama", "Vamana", "Sridhara",
                          "Hrsikesa", "Padmanabha",  "Damodara",   "Kesava", "Narayana",
                          "Madhava",  "Govinda",     "Purusottama"};
  for (int i = 1; i <= 13; ++i)
    EXPECT_EQ(names.MonthNames[i], FitSlot(months[i - 1], MonthNameWidth));
  EXPECT_EQ(names.NaksatraNames[1].substr(0, 6), "Asvini");
  EXPECT_EQ(names.NaksatraNames[27].substr(0, 6), "Revati");
  EXPECT_EQ(names.RasiNames[1], FitSlot("Mesa", RasiNameWidth));
  EXPECT_EQ(names.RasiNames[12], FitSlot("Mina", RasiNameWidth));
  std::map<std::string, int> perCode;
  for (int n = 1; n <= 27; ++n) {
    const std::string code = names.NaksatraNames[n].substr(16);
    EXPECT_EQ(EnglishCharacterCodes.count(code), 1u) << "naksatra " << n << ": " << code;
    ++perCode[code];
  }
  EXPECT_EQ(perCode.size(), 7u);  // every character occurs
}

TEST(ShippedNameFiles, RussianFileIsCodePage866AndMatchesTheEnglishCharacters) {
  NameTables english, russian;
  ASSERT_EQ(LoadNameFile(EnglishNameFile, english), std::nullopt);
  const std::string path = RussianNameFile;
  ExpectShippedLayout(path, russian);
  // Bytes above ASCII are code page 866 letters: 0x80..0xAF, 0xE0..0xEF, 0xF0/0xF1 (Yo).
  for (const char ch : FileBytes(path)) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool ascii = c == '\r' || c == '\n' || (c >= ' ' && c <= '~');
    const bool cyrillic = (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF1);
    EXPECT_TRUE(ascii || cyrillic) << int(c);
  }
  // Visnu and Purusottama in code page 866.
  EXPECT_EQ(russian.MonthNames[1], FitSlot("\x82\xA8\xE8\xAD\xE3", MonthNameWidth));
  EXPECT_EQ(russian.MonthNames[13],
            FitSlot("\x8F\xE3\xE0\xE3\xE8\xAE\xE2\xE2\xA0\xAC\xA0", MonthNameWidth));
  // The same character for every naksatra: the English code determines the Russian one.
  std::map<std::string, std::string> russianFor;
  std::set<std::string> russianCodes;
  for (int n = 1; n <= 27; ++n) {
    const std::string en = english.NaksatraNames[n].substr(16);
    const std::string ru = russian.NaksatraNames[n].substr(16);
    const auto [it, fresh] = russianFor.emplace(en, ru);
    EXPECT_EQ(it->second, ru) << "naksatra " << n;
    russianCodes.insert(ru);
  }
  EXPECT_EQ(russianCodes.size(), 7u);
}

}  // namespace
}  // namespace tithi
