// Places as a newcomer types them: folded names (accents, any script's case), names that
// begin with a digit or hold a comma, the gazetteer ranked by population with its region
// and country, old zone names, the places files first, and the faults of a places file
// (over the cap, a bad zone, a byte-order mark) reported with the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/places.h"
#include "files/text_fold.h"

namespace tithi {
namespace {

const std::string kSampleTable = std::string(TITHI_TEST_DATA) + "/zone1970-sample.tab";

// A temporary folder, removed with its files at the end of the test.
class Folder {
 public:
  Folder() : path_(std::filesystem::temp_directory_path() /
                   ("tithi-place-sources-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The linked gazetteer, loaded once for the tests of this file.
const Gazetteer& RealGazetteer() {
  static const Gazetteer gazetteer = Gazetteer::Load();
  return gazetteer;
}

TEST(FoldName, SpellingsOfOneNameFoldAlikeAndOthersDoNot) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"São Paulo", "sao paulo", true},
      {"SAO_PAULO", "São Paulo", true},
      {"москва", "Москва", true},
      {"Кишинёв", "кишинев", true},
      {"Washington, D.C.", "washington dc", true},
      {"Radha-kunda", "radha  kunda", true},
      {"Kazan’", "Kazan", true},
      {"  Mayapur ", "MAYAPUR", true},
      {"Straße", "STRASSE", true},  // full case folding
      {"Mayapur", "Mayapr", false},
      {"Москва", "Moskva", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FoldName(c.a) == FoldName(c.b), c.same) << c.a << " / " << c.b;
  // ASCII text has a quicker path: every ASCII character folds there as the Unicode rules
  // fold it beside an accented letter.
  for (int c = 1; c < 128; ++c) {
    const std::string middle(1, static_cast<char>(c));
    EXPECT_EQ(FoldName("\u00E9" + middle + "B"), FoldName("e" + middle + "B")) << "character " << c;
  }
}

TEST(VisibleText, ControlCharactersAreEscapedAndTextIsKept) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"A\x1b[31mRED", "A\\e[31mRED"},
      {"a\tb\r\nc", "a\\tb\\r\\nc"},
      {std::string("Nu\0l", 4), "Nu\\0l"},
      {"bell\x07", "bell\\x07"},
      {"del\x7f", "del\\x7F"},
      {"next\xc2\x85line", "next\\x85line"},  // U+0085, a C1 control
      {"bad\xff", "bad\\xFF"},                  // not UTF-8
      {"Москва, São Paulo \\ ok", "Москва, São Paulo \\ ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleText(c.in), c.out) << c.out;
}

TEST(CodePageText, NamesReachTheReportsPageAsItsLettersOrTheirNearestOnes) {
  const struct {
    const char* utf8;
    CodePage page;
    const char* bytes;
  } cases[] = {
      {"Mayapur", CodePage::Cp437, "Mayapur"},
      {"S\u00E3o Paulo", CodePage::Cp437, "Sao Paulo"},       // ã lacking: its base letter
      {"Montr\u00E9al", CodePage::Cp437, "Montr\x82" "al"},  // é in the page: its byte
      {"\u041C\u043E\u0441\u043A\u0432\u0430", CodePage::Cp437, "Moskva"},
      {"\u041C\u043E\u0441\u043A\u0432\u0430", CodePage::Cp866, "\x8C\xAE\xE1\xAA\xA2\xA0"},
      {"\u0416\u0438\u0442\u043E\u043C\u0438\u0440", CodePage::Cp437, "Zhitomir"},
      {"A\x1B[31m", CodePage::Cp437, "A?[31m"},                // a control character
      {"\xFF\u6771", CodePage::Cp437, "??"},                  // not UTF-8; no letter of the page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(CodePageText(c.utf8, c.page), c.bytes);
  }
}

TEST(Coordinates, NamesThatBeginWithADigitOrHoldACommaAreNames) {
  struct Case {
    const char* text;
    bool coordinates;
  } cases[] = {
      {"27.58,77.70", true},      {"27.58N, 77.70E", true}, {"0,nan", true},
      {"43.65", true},            {"43.65 -79.38", true},   {"-33.8,151", true},
      {"100 Mile House", false},  {"Washington, D.C.", false}, {"Toronto, ON", false},
      {"1,2,3 Street", false},    {"Mayapur", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeCoordinates(c.text), c.coordinates) << c.text;
}

TEST(Gazetteer, CitiesByFoldedNameTheMostPopulousFirstWithRegionAndCountry) {
  const Gazetteer& g = RealGazetteer();
  struct Case {
    const char* name;
    const char* title;
    const char* zone;
  } cases[] = {
      {"Montreal", "Montreal, Quebec, Canada", "America/Toronto"},
      {"mississauga", "Mississauga, Ontario, Canada", "America/Toronto"},
      {"Sao Paulo", "São Paulo, Brazil", "America/Sao_Paulo"},  // region = city, left out
      {"Moscow", "Moscow, Russia", "Europe/Moscow"},            // not Moscow, Idaho
      {"Moscow, Idaho", "Moscow, Idaho, United States of America", "America/Los_Angeles"},
      {"Moscow, ID", "Moscow, Idaho, United States of America", "America/Los_Angeles"},
      {"Toronto, ON", "Toronto, Ontario, Canada", "America/Toronto"},
      {"London, CA", "London, Ontario, Canada", "America/Toronto"},
      {"Puri", "Puri, Odisha, India", "Asia/Kolkata"},
      {"Washington, D.C.", "Washington D.C., District of Columbia, United States of America",
       "America/New_York"},
  };
  for (const Case& c : cases) {
    const auto named = g.Named(c.name);
    ASSERT_FALSE(named.empty()) << c.name;
    for (std::size_t i = 1; i < named.size(); ++i)
      EXPECT_GE(named[i - 1]->population, named[i]->population) << c.name;
    EXPECT_EQ(PlaceTitle(named[0]->name, named[0]->region, named[0]->country), c.title);
    EXPECT_EQ(named[0]->zoneName, c.zone) << c.name;
  }
  EXPECT_TRUE(g.Named("Mayapur").empty());  // a holy place the gazetteer lacks
}

TEST(Gazetteer, NearestCityAndItsGreatCircleDistance) {
  // One degree of a meridian on the sphere of 6371.0 km: 6371 * pi / 180 = 111.195 km.
  EXPECT_NEAR(GreatCircleKm({10, 20}, {11, 20}), 111.19493, 1e-4);
  EXPECT_NEAR(GreatCircleKm({0, 179.5}, {0, -179.5}), 111.19493, 1e-4);  // across 180
  const Gazetteer fixture({{"North", "", "X", "XX", "Etc/UTC", {50, 0}, 10},
                           {"South", "", "X", "XX", "Etc/UTC", {-50, 0}, 20}});
  EXPECT_EQ(fixture.Nearest({40, 10}).city->name, "North");
  EXPECT_EQ(fixture.Nearest({-1, 170}).city->name, "South");

  const Gazetteer& g = RealGazetteer();
  // Toronto's coordinates find a city of the Toronto zone within 300 km; with the minus of
  // the longitude forgotten they lie in Central Asia, and the header says so.
  const auto toronto = NearbyGazetteerCity({43.65, -79.38}, g);
  ASSERT_TRUE(toronto);
  EXPECT_EQ(toronto->place.zoneName, "America/Toronto");
  EXPECT_LT(toronto->distanceKm, 30);
  const auto wrongSign = NearbyGazetteerCity({43.65, 79.38}, g);
  ASSERT_TRUE(wrongSign);
  EXPECT_NE(NearText(*wrongSign).find("Kazakhstan"), std::string::npos) << NearText(*wrongSign);
  // Mid-Pacific: no city within 300 km.
  EXPECT_FALSE(NearbyGazetteerCity({-30, -130}, g));
}

// A places file with a byte-order mark before its first place, names that begin with a
// digit or hold a comma, a user's own Toronto and a bad zone.
constexpr const char* kUserPlaces =
    "\xEF\xBB\xBF" "First;10;20;Etc/UTC\n"
    "100 Mile House;51.64;-121.29;America/Vancouver\n"
    "Washington, D.C.;38.9;-77.04;America/New_York\n"
    "Toronto;43.6532;-79.3832;America/Toronto\n"
    "Nowhere;1;1;Mars/Olympus_Mons\n"
    "Tab\tName;1;2;Etc/UTC\n";
constexpr const char* kLinks = "Z Asia/Kolkata 5:53:28 - LMT 1854 Jun 28\n"
                               "L Asia/Kolkata Asia/Calcutta\n"
                               "L Europe/Moscow W-SU\n"
                               "L Europe/Kyiv Europe/Kiev\n";

TEST(PlaceLookup, EverySourceInItsOrder) {
  const Folder folder;
  PlaceSources sources;
  sources.placesPaths = {folder.Write("mine/places.txt", kUserPlaces),
                         folder.Write("built-in/places.txt", "Mayapur;23.4231N;88.3883E;Asia/Kolkata\n"
                                                             "Toronto;0;0;Etc/UTC\n")};
  sources.gazetteer = &RealGazetteer();
  sources.zoneTablePath = kSampleTable;
  sources.zoneLinksPath = folder.Write("tzdata.zi", kLinks);
  struct Case {
    const char* name;
    PlaceSource source;
    const char* placeName;
    const char* zone;
    int line;
  } cases[] = {
      {"First", PlaceSource::PlacesFile, "First", "Etc/UTC", 1},  // after the byte-order mark
      {"100 mile house", PlaceSource::PlacesFile, "100 Mile House", "America/Vancouver", 2},
      {"Washington, D.C.", PlaceSource::PlacesFile, "Washington, D.C.", "America/New_York", 3},
      {"TORONTO", PlaceSource::PlacesFile, "Toronto", "America/Toronto", 4},  // the user's
      {"mayapur", PlaceSource::PlacesFile, "Mayapur", "Asia/Kolkata", 1},      // built-in
      {"Montréal", PlaceSource::Gazetteer, "Montreal", "America/Toronto", 0},
      {"Brampton", PlaceSource::Gazetteer, "Brampton", "America/Toronto", 0},
      {"Nabadwip", PlaceSource::Gazetteer, "Nabadwip", "Asia/Kolkata", 0},
      {"Kharkiv", PlaceSource::Gazetteer, "Kharkiv", "Europe/Kyiv", 0},  // the zone's new name
      {"Asia/Kolkata", PlaceSource::ZoneTable, "Kolkata", "Asia/Kolkata", 0},
      {"Calcutta", PlaceSource::ZoneTable, "Kolkata", "Asia/Kolkata", 0},       // old name
      {"Asia/Calcutta", PlaceSource::ZoneTable, "Kolkata", "Asia/Kolkata", 0},  // old zone
  };
  for (const Case& c : cases) {
    const PlaceLookup found = FindPlace(c.name, sources);
    ASSERT_TRUE(found.place) << c.name << ": " << PlaceLookupMessage(found, c.name);
    EXPECT_EQ(found.place->source, c.source) << c.name;
    EXPECT_EQ(found.place->name, c.placeName) << c.name;
    EXPECT_EQ(found.place->zoneName, c.zone) << c.name;
    EXPECT_EQ(found.place->line, c.line) << c.name;
  }
  const PlaceLookup montreal = FindPlace("Montreal", sources);
  EXPECT_EQ(PlaceHeaderTitle(*montreal.place), "Montreal, Quebec, Canada");
  EXPECT_EQ(PlaceHeaderTitle(*FindPlace("Tab\tName", sources).place), "Tab\\tName");
  EXPECT_EQ(PlaceZoneName("Brampton", sources), "America/Toronto");
  EXPECT_FALSE(PlaceZoneName("Qwxzt", sources));
}

TEST(PlaceLookup, RefusalsSayWhyAndWhere) {
  const Folder folder;
  PlaceSources sources;
  sources.placesPaths = {folder.Write("places.txt", kUserPlaces)};
  sources.gazetteer = &RealGazetteer();
  sources.zoneTablePath = kSampleTable;
  sources.zoneLinksPath = folder.Write("tzdata.zi", kLinks);

  for (const char* empty : {"", "   "}) {
    const PlaceLookup found = FindPlace(empty, sources);
    EXPECT_EQ(found.fault, PlaceFault::EmptyName);
    EXPECT_FALSE(IsPlaceFileFault(*found.fault));
  }
  // The chosen line's zone is a fault of the file, named with its line; not of --tz.
  const PlaceLookup badZone = FindPlace("Nowhere", sources);
  ASSERT_EQ(badZone.fault, PlaceFault::MalformedLine);
  EXPECT_TRUE(IsPlaceFileFault(*badZone.fault));
  EXPECT_EQ(PlaceLookupMessage(badZone, "Nowhere"),
            sources.placesPaths[0] + ": line 5: unknown zone \"Mars/Olympus_Mons\"");
  // An old name's typo suggests the city of its zone.
  const PlaceLookup typo = FindPlace("Calcuta", sources);
  ASSERT_EQ(typo.fault, PlaceFault::UnknownPlace);
  EXPECT_NE(std::find(typo.suggestions.begin(), typo.suggestions.end(), "Kolkata"),
            typo.suggestions.end()) << PlaceLookupMessage(typo, "Calcuta");
  // A NUL and an escape of the name are shown, and do not end the message.
  const std::string odd("Nu\0l\x1b[31m", 9);
  EXPECT_TRUE(PlaceLookupMessage(FindPlace(odd, sources), odd)
                  .starts_with("unknown place \"Nu\\0l\\e[31m\""));
  // Without a places file the message says where one was looked for.
  PlaceSources none = sources;
  none.placesPaths.clear();
  none.searchedFolders = {".", "~/.local/share/tithi", "/usr/share/tithi"};
  const std::string message = PlaceLookupMessage(FindPlace("Qwxzt", none), "Qwxzt");
  EXPECT_NE(message.find("; no places.txt in: . ~/.local/share/tithi /usr/share/tithi"),
            std::string::npos) << message;
}

TEST(PlaceLookup, APlacesFileIsReadWholeUpToTheCapAndRefusedBeyondIt) {
  const Folder folder;
  PlaceSources sources;
  sources.zoneTablePath = kSampleTable;
  // The last place ends exactly at the cap: read whole, its zone intact (not cut to "EST").
  const std::string last = "Last;1;2;EST5EDT\n";
  std::string bytes(PlacesFileMaxBytes - last.size(), '#');
  bytes[bytes.size() - 1] = '\n';
  bytes += last;
  ASSERT_EQ(bytes.size(), PlacesFileMaxBytes);
  sources.placesPaths = {folder.Write("at-cap.txt", bytes)};
  const PlaceLookup atCap = FindPlace("Last", sources);
  ASSERT_TRUE(atCap.place) << PlaceLookupMessage(atCap, "Last");
  EXPECT_EQ(atCap.place->zoneName, "EST5EDT");
  // One byte more, and the file is refused with that reason, as a fault of the file.
  sources.placesPaths = {folder.Write("over-cap.txt", "#" + bytes)};
  const PlaceLookup over = FindPlace("Last", sources);
  ASSERT_EQ(over.fault, PlaceFault::PlacesFileTooLarge);
  EXPECT_TRUE(IsPlaceFileFault(*over.fault));
  EXPECT_EQ(PlaceLookupMessage(over, "Last"),
            sources.placesPaths[0] + ": larger than 1 MiB, the most a places file may hold");
}

TEST(PlaceListing, PlacesFilesFirstThenTheMostPopulousTabSeparated) {
  const Folder folder;
  PlaceSources sources;
  sources.placesPaths = {folder.Write("places.txt", "Toronto Temple;43.7;-79.4;America/Toronto\n"
                                                    "Other;1;1;Etc/UTC\n")};
  sources.gazetteer = &RealGazetteer();
  const std::vector<PlaceListing> listed = ListPlaces("toro", sources);
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed[0].place.name, "Toronto Temple");
  EXPECT_EQ(PlaceListingLine(listed[0]),
            "Toronto Temple\t\t\t43.7000,-79.4000\tAmerica/Toronto\t" + sources.placesPaths[0]);
  EXPECT_EQ(PlaceListingLine(listed[1]),
            "Toronto\tOntario\tCanada\t43.7001,-79.4163\tAmerica/Toronto\tGeoNames");
  for (std::size_t i = 1; i < listed.size(); ++i) EXPECT_EQ(listed[i].source, "GeoNames");
  // At most 20, and a word of the name matches too ("San" finds "São Paulo" and others).
  const std::vector<PlaceListing> many = ListPlaces("San", sources);
  EXPECT_EQ(many.size(), 20u);
  EXPECT_TRUE(ListPlaces("", sources).empty());
}

TEST(PlaceListing, EveryPlacesFileOfTheSearchOnceInOrder) {
  const Folder folder;
  folder.Write("a/places.txt", "A;1;1;Etc/UTC\n");
  folder.Write("c/places.txt", "C;1;1;Etc/UTC\n");
  const std::string a = folder.Path() + "/a", b = folder.Path() + "/b", c = folder.Path() + "/c";
  EXPECT_EQ(FindPlacesFiles({a, b, c, a}),
            (std::vector<std::string>{a + "/places.txt", c + "/places.txt"}));
}

}  // namespace
}  // namespace tithi
