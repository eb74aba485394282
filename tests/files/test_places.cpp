// Places: coordinate texts accepted and refused, the places file with its malformed lines, and
// the principal cities of the zone table with the closest names offered for a typo.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "files/places.h"

namespace tithi {
namespace {

// Feeds short literal texts to the coordinate reader, the places file parser and the zone table
// parser, then asks FindPlace for whole look-ups by name. The parsers are checked by tables of
// cases, with the failing text printed beside each mismatch. The sample table named here is shared
// by the look-up tests, so their expected coordinates do not depend on the installed database. The
// last test writes a places file of its own and rewrites it midway, so its steps must stay in
// order.
const std::string kSampleTable = std::string(TITHI_TEST_DATA) + "/zone1970-sample.tab";

TEST(Coordinates, AcceptedForms) {
  struct Case {
    const char* text;
    // Signed degrees, positive North and East: a letter S or W negates its number, so "33.87S" is
    // expected as -33.87.
    double latitude, longitude;
  } cases[] = {
      {"27.58,77.70", 27.58, 77.70},     {"27.58N,77.70E", 27.58, 77.70},
      {"33.87S,151.21E", -33.87, 151.21}, {"33.87s, 151.21e", -33.87, 151.21},
      {"-33.87,-70.5", -33.87, -70.5},    {" 90 , 180 ", 90, 180},
      {"40.7N,74.0W", 40.7, -74.0},       {"+1,.5", 1, 0.5},
  };
  for (const Case& c : cases) {
    const CoordinateReading r = ReadCoordinates(c.text);
    ASSERT_FALSE(r.fault) << c.text;
    EXPECT_DOUBLE_EQ(r.place.latitudeDegrees, c.latitude) << c.text;
    EXPECT_DOUBLE_EQ(r.place.longitudeDegrees, c.longitude) << c.text;
  }
}

TEST(Coordinates, RefusedForms) {
  struct Case {
    const char* text;
    // The limits themselves are valid, as " 90 , 180 " above shows, so the range cases go just
    // past them. "1e1" is refused although it would be 10 in C++: exponents are not part of the
    // accepted form.
    CoordinateFault fault;
  } cases[] = {
      {"27.58", CoordinateFault::NotTwoNumbers},
      {"1,2,3", CoordinateFault::NotTwoNumbers},
      {"nan,5", CoordinateFault::NotANumber},
      {"1e1,5", CoordinateFault::NotANumber},
      {"inf,5", CoordinateFault::NotANumber},
      {"2 7,5", CoordinateFault::NotANumber},
      {"-27N,5", CoordinateFault::SignAndLetter},
      {"27E,5", CoordinateFault::WrongLetter},
      {"27,5N", CoordinateFault::WrongLetter},
      {"90.01,5", CoordinateFault::LatitudeOutOfRange},
      {"95S,5", CoordinateFault::LatitudeOutOfRange},
      {"10,180.5", CoordinateFault::LongitudeOutOfRange},
      {"10,,", CoordinateFault::NotTwoNumbers},
  };
  for (const Case& c : cases) {
    const CoordinateReading r = ReadCoordinates(c.text);
    // Must stop the test here, since the next check dereferences the optional fault.
    ASSERT_TRUE(r.fault) << c.text;
    EXPECT_EQ(*r.fault, c.fault) << c.text;
  }
  // Looking like coordinates is a weaker question than being valid ones; it decides how a text is
  // treated, not whether it is accepted.
  EXPECT_TRUE(LooksLikeCoordinates("-33.8,151"));
  EXPECT_FALSE(LooksLikeCoordinates("Mayapur"));
  EXPECT_TRUE(LooksLikeCoordinates("nan,5"));  // refused as coordinates, not looked up
  // A word is no hemisphere letter: "nan" is not a number, not an "N" on the longitude.
  EXPECT_EQ(ReadCoordinates("0,nan").fault, CoordinateFault::NotANumber);
}

TEST(PlacesFile, LinesCommentsAndTheFirstMalformedLine) {
  // One text covers a comment, an empty line, both line endings, blanks around fields, and both
  // hemisphere letters and signs.
  const PlacesFileRead good = ParsePlacesFile(
      "# my places\n\nMayapur;23.4231N;88.3883E;Asia/Kolkata\r\nQuito; -0.22 ; -78.51 ;America/Guayaquil\n",
      "p.txt");
  // Lines count from 1, which leaves 0 free to mean that no line was malformed.
  ASSERT_EQ(good.badLine, 0) << good.problem;
  ASSERT_EQ(good.places.size(), 2u);
  EXPECT_EQ(good.places[0].name, "Mayapur");
  EXPECT_DOUBLE_EQ(good.places[1].place.longitudeDegrees, -78.51);
  EXPECT_EQ(good.places[1].zoneName, "America/Guayaquil");
  struct Case {
    const char* bytes;
    int line;
  } bad[] = {{"A;1;2;Asia/Kolkata\nB;1;2\n", 2},
             {"\n\nC;100;2;Asia/Kolkata\n", 3},
             {";1;2;Asia/Kolkata\n", 1},
             {"D;1;2;\n", 1},
             // A line of blanks and a carriage return is blank, not the malformed one.
             {"A;1;2;UTC\r\n \r\nB;1;2\r\n", 3}};
  for (const Case& c : bad) {
    const PlacesFileRead r = ParsePlacesFile(c.bytes, "p.txt");
    EXPECT_EQ(r.badLine, c.line) << c.bytes;
    EXPECT_FALSE(r.problem.empty());
  }
}

TEST(ZoneTable, RowsOffTheGlobeOrWithoutAZoneAreSkipped) {
  struct Case {
    const char* row;
    // Degrees and minutes run together after each sign: "-1808+18000" is 18 degrees 8 minutes
    // South, 180 degrees East. The first two rows sit exactly on the limits and are kept.
    bool kept;
  } cases[] = {
      {"AQ\t-9000+00000\tAntarctica/South_Pole", true},
      {"FJ\t-1808+18000\tPacific/Fiji", true},
      {"XX\t+9001+00000\tEtc/North", false},          // beyond 90 degrees
      {"XX\t+0000+18001\tEtc/East", false},           // beyond 180 degrees
      {"XX\t+2260+08822\tAsia/Kolkata", false},       // minute 60
      {"XX\t+223260+0882200\tAsia/Kolkata", false},   // second 60
      {"XX\t+22321+088221\tAsia/Kolkata", false},     // five and six digits
      {"XX\t+2232+08822\t", false},                   // no zone
      {"XX\t+2232+08822\tAsia/", false},              // a zone without a city
  };
  for (const Case& c : cases) {
    // Each row is parsed as a whole table, so a skipped row shows as an empty list rather than as
    // a fault.
    const std::vector<NamedPlace> places = ParseZoneTable(c.row, "zone.tab");
    EXPECT_EQ(places.size(), c.kept ? 1u : 0u) << c.row;
  }
}

TEST(ZoneTable, PrincipalCitiesByCityOrZoneName) {
  struct Case {
    const char* name;
    const char* zone;
    // The minus stands outside the whole sum, because minutes and seconds go further West or South
    // too: 74 degrees 0 minutes 23 seconds West is about -74.0064, not -73.9936.
    double latitude, longitude;
  } cases[] = {
      {"Kolkata", "Asia/Kolkata", 22 + 32 / 60.0, 88 + 22 / 60.0},
      {"new york", "America/New_York", 40 + 42 / 60.0 + 51 / 3600.0, -(74 + 0 / 60.0 + 23 / 3600.0)},
      {"New_York", "America/New_York", 40 + 42 / 60.0 + 51 / 3600.0, -(74 + 23 / 3600.0)},
      {"Asia/Kolkata", "Asia/Kolkata", 22 + 32 / 60.0, 88 + 22 / 60.0},
      {"SYDNEY", "Australia/Sydney", -(33 + 52 / 60.0), 151 + 13 / 60.0},
  };
  PlaceSources zoneTableOnly;
  zoneTableOnly.zoneTablePath = kSampleTable;
  for (const Case& c : cases) {
    const PlaceLookup found = FindPlace(c.name, zoneTableOnly);
    ASSERT_TRUE(found.place) << c.name << ": " << PlaceLookupMessage(found, c.name);
    EXPECT_EQ(found.place->zoneName, c.zone);
    EXPECT_EQ(found.place->source, PlaceSource::ZoneTable);
    // Sums of minutes and seconds may round differently in the last digits, hence a tolerance;
    // 1e-9 degree is about a tenth of a millimetre on the ground.
    EXPECT_NEAR(found.place->place.latitudeDegrees, c.latitude, 1e-9) << c.name;
    EXPECT_NEAR(found.place->place.longitudeDegrees, c.longitude, 1e-9) << c.name;
  }
  // The system's own table holds the principal city of India's zone.
  if (std::filesystem::exists(SystemZoneTablePath())) {
    const PlaceLookup kolkata = FindPlace("Kolkata", std::nullopt, SystemZoneTablePath());
    ASSERT_TRUE(kolkata.place);
    EXPECT_EQ(kolkata.place->zoneName, "Asia/Kolkata");
  }
}

TEST(PlaceLookup, UserFileFirstThenTypoSuggestionsAndFileFaults) {
  // A folder of this process's own: test runs of other trees may share the machine.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tithi-places-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "places.txt").string();
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // first look-up reads it.
  std::ofstream(path) << "Kolkata;22.5726;88.3639;Asia/Kolkata\nMayapur;23.4231;88.3883;Asia/Kolkata\n"
                         "Twin;1;1;Etc/UTC\nTwin;2;2;Etc/UTC\n";
  const PlaceLookup mine = FindPlace("kolkata", path, kSampleTable);
  ASSERT_TRUE(mine.place);
  EXPECT_EQ(mine.place->source, PlaceSource::PlacesFile);
  // The file's latitude differs from the sample table's 22 degrees 32 minutes (about 22.5333), so
  // this value proves which source answered.
  EXPECT_DOUBLE_EQ(mine.place->place.latitudeDegrees, 22.5726);

  const PlaceLookup typo = FindPlace("Mayapr", path, kSampleTable);
  ASSERT_EQ(typo.fault, PlaceFault::UnknownPlace);
  ASSERT_FALSE(typo.suggestions.empty());
  EXPECT_EQ(typo.suggestions.front(), "Mayapur");
  EXPECT_NE(PlaceLookupMessage(typo, "Mayapr").find("closest: Mayapur"), std::string::npos);

  // Two lines share this name with different coordinates; neither is picked, and both are offered.
  const PlaceLookup twin = FindPlace("Twin", path, kSampleTable);
  EXPECT_EQ(twin.fault, PlaceFault::AmbiguousPlace);
  EXPECT_EQ(twin.suggestions.size(), 2u);

  // The sample table does know Kolkata, yet a places file that was named and cannot be found is a
  // fault, not a reason to fall back on the table.
  const PlaceLookup missing = FindPlace("Kolkata", (folder / "nope.txt").string(), kSampleTable);
  EXPECT_EQ(missing.fault, PlaceFault::PlacesFile);
  EXPECT_EQ(missing.fileFault, Fault::FileNotFound);

  // Opening the stream again truncates the file, so the earlier places are gone. Good stands on a
  // valid first line, but the malformed second line still makes the look-up fail.
  std::ofstream(path) << "Good;1;2;Etc/UTC\nBad;north;2;Etc/UTC\n";
  const PlaceLookup malformed = FindPlace("Good", path, kSampleTable);
  EXPECT_EQ(malformed.fault, PlaceFault::MalformedLine);
  EXPECT_EQ(malformed.line, 2);
  EXPECT_NE(PlaceLookupMessage(malformed, "Good").find("line 2"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tithi
