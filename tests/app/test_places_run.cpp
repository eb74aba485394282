// The day calendar for many places in one run: the file stems made of place names, each
// place's file the same bytes as a run for that place alone (the lunar months are shared,
// the clocks are each place's own), the order and the repeated names kept, and every
// refusal made before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/places_run.h"
#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;
using testing::RunResult;
using testing::WorkFolder;

const std::string English = std::string(TITHI_BINARY_DIR) + "/tithi";

TEST(PlacesRun, AStemIsThePlaceNameFoldedToAsciiCapitalsDigitsAndUnderscores) {
  const struct {
    const char* name;
    const char* stem;
  } cases[] = {
      {"Mayapur", "MAYAPUR"},
      {"São Paulo", "SAO_PAULO"},             // the accent folded away
      {"Radha-kunda", "RADHA_KUNDA"},         // a hyphen is a word gap
      {"Washington, D.C.", "WASHINGTON_DC"},  // the points dropped, one gap for ", "
      {"100 Mile House", "100_MILE_HOUSE"},   // digits kept
      {"  Puri  ", "PURI"},                   // no gap at either end
      {"Köln\t(Cologne)", "KOLN_COLOGNE"},    // a tab, brackets
      {"Москва", "MOSKVA"},                   // Cyrillic in Latin letters
      {"Санкт-Петербург", "SANKT_PETERBURG"},
      {"Нижний Новгород", "NIZHNIY_NOVGOROD"},  // й folded to и, written "i" then "y"
      {"Київ", "KIYIV"},                        // Ukrainian ї
      {"東京", "PLACE"},                        // nothing of it has Latin letters
      {"../../etc/passwd", "ETCPASSWD"},        // no folder can be named through a stem
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceFileStem(c.name), c.stem) << c.name;
}

TEST(PlacesRun, ARepeatedStemIsNumberedFromTwoInTheOrderMet) {
  const std::vector<std::string> names = {"Toronto",   "Sao Paulo", "toronto",
                                          "São Paulo", "TORONTO",   "Toronto 2"};
  EXPECT_EQ(UniquePlaceStems(names),
            (std::vector<std::string>{"TORONTO", "SAO_PAULO", "TORONTO-2", "SAO_PAULO-2",
                                      "TORONTO-3", "TORONTO_2"}));
}

// The calendar of `arguments` for one place alone, written to standard output.
std::string AloneBytes(const WorkFolder& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--output", "-"});
  const RunResult run = folder.Run(English, arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

TEST(PlacesRun, EachPlaceGetsTheBytesOfARunForItAlone) {
  // Places whose clocks differ (India, Brazil with its own zone, coordinates on fixed
  // hours): the shared lunar months must not carry one place's clock into another's days.
  const std::vector<std::string> lines = {"Mayapur;23.42N;88.39E;Asia/Kolkata",
                                          "São Paulo;23.55S;46.63W;America/Sao_Paulo"};
  // The same name again: MAYAPUR-2.
  const std::string places = lines[0] + "\n" + lines[1] + "\n" + lines[0] + "\n";
  const std::vector<std::string> span = {"--days", "--date", "01.12.2024", "--months", "2"};
  for (const char* format : {"text", "csv"}) {
    SCOPED_TRACE(format);
    const std::string end = std::string(format) == "text" ? ".TXT" : ".csv";
    WorkFolder folder;
    const std::string file = folder.Write("temples.txt", places);
    fs::create_directory(folder.path() / "out");
    std::vector<std::string> run = span;
    run.insert(run.end(), {"--places-run", file, "--format", format, "--output", "out/"});
    const RunResult many = folder.Run(English, run);
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.out, "");
    EXPECT_EQ(folder.ReportFiles(),
              (std::vector<std::string>{"out/MAYAPUR-2" + end, "out/MAYAPUR" + end,
                                        "out/SAO_PAULO" + end, "temples.txt"}));  // sorted
    const struct {
      std::string stem, place, line;
    } shown[] = {{"MAYAPUR", "Mayapur", lines[0]},
                 {"SAO_PAULO", "São Paulo", lines[1]},
                 {"MAYAPUR-2", "Mayapur", lines[0]}};
    for (const auto& s : shown) {
      std::vector<std::string> alone = span;
      alone.insert(alone.end(), {"--places", folder.Write("one.txt", s.line + "\n"), "--place",
                                 s.place, "--format", format});
      EXPECT_EQ(testing::FileBytes(folder.path() / "out" / (s.stem + end)),
                AloneBytes(folder, alone))
          << s.stem;
    }
  }
  // --place given several times: coordinates on the hours of --tz, in the order given.
  WorkFolder folder;
  const std::vector<std::string> coordinates = {"27.58,77.70", "23.42N,88.39E"};
  std::vector<std::string> run = span;
  run.insert(run.end(), {"--tz", "-5.5", "--place", coordinates[0], "--place", coordinates[1]});
  const RunResult many = folder.Run(English, run);
  ASSERT_EQ(many.status, 0) << many.err;
  const std::vector<std::string> stems = {"27_58N_77_7E.TXT", "23_42N_88_39E.TXT"};
  EXPECT_EQ(folder.ReportFiles(), (std::vector<std::string>{stems[1], stems[0]}));  // sorted
  for (std::size_t i = 0; i < stems.size(); ++i) {
    std::vector<std::string> alone = span;
    alone.insert(alone.end(), {"--tz", "-5.5", "--place", coordinates[i]});
    EXPECT_EQ(testing::FileBytes(folder.path() / stems[i]), AloneBytes(folder, alone)) << stems[i];
  }
}

TEST(PlacesRun, RefusalsComeBeforeAnythingIsWritten) {
  const char* const good = "Mayapur;23.42N;88.39E;Asia/Kolkata\nPuri;19.81N;85.83E;Asia/Kolkata\n";
  const struct {
    std::vector<std::string> arguments;  // after --days and the date; PLACES is the good file
    const char* file;                    // the bytes of PLACES
    int status;
    std::vector<const char*> message;  // parts of the message
  } cases[] = {
      {{"--places-run", "PLACES", "--output", "-"}, good, 2, {"--output", "\"-\"", "folder"}},
      {{"--place", "0,0", "--place", "1,1", "--output", "-"}, good, 2, {"--output", "\"-\""}},
      {{"--places-run", "PLACES", "--output", "cal"}, good, 2, {"--output", "\"cal\"", "\"/\""}},
      {{"--places-run", "PLACES", "--place", "0,0"}, good, 2, {"--places-run", "not both"}},
      {{"--places-run", ""}, good, 2, {"--places-run", "empty"}},
      {{"--places-run", "PLACES", "--months", "1.5"}, good, 2, {"--months", "\"1.5\"", "whole"}},
      {{"--place", "0,0", "--place", "Nowhereville"}, good, 2, {"--place", "Nowhereville"}},
      {{"--place", "0,0", "--place", "91,0"}, good, 2, {"--place", "91,0", "latitude"}},
      {{"--places-run", "PLACES", "--output", "missing/"}, good, 1, {"missing/", "Path not found"}},
      {{"--places-run", "missing.txt"}, good, 1, {"--places-run", "missing.txt", "File not found"}},
      {{"--places-run", "PLACES"}, "# only a comment\n", 1, {"PLACES", "no place"}},
      {{"--places-run", "PLACES"},
       "Mayapur;23.42N;88.39E;Asia/Kolkata\nX;1N;2E;Asia/Nowhere\n",
       1,
       {"PLACES", "line 2", "\"Asia/Nowhere\""}},
      {{"--places-run", "PLACES"},
       "Mayapur;23.42N;88.39E;Asia/Kolkata\nBad;north;2E;UTC\n",
       1,
       {"PLACES", "line 2"}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    WorkFolder folder;
    const std::string places = folder.Write("PLACES", c.file);
    std::vector<std::string> arguments = {"--days", "--date", "01.12.2024"};
    for (const std::string& a : c.arguments) arguments.push_back(a == "PLACES" ? places : a);
    const RunResult run = folder.Run(English, arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, "");
    for (const char* part : c.message)
      EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
    EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{"PLACES"});
  }
  // --places-run belongs to the day calendar.
  WorkFolder folder;
  const RunResult run = folder.Run(English, {"--places-run", folder.Write("PLACES", good)});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--places-run: belongs to the day calendar"), std::string::npos)
      << run.err;
}

TEST(PlacesRun, APlaceWhoseFileCannotBeWrittenIsSaidAndTheOthersAreWritten) {
  WorkFolder folder;
  const std::string places = folder.Write(
      "PLACES", "Mayapur;23.42N;88.39E;Asia/Kolkata\nPuri;19.81N;85.83E;Asia/Kolkata\n");
  fs::create_directory(folder.path() / "MAYAPUR.TXT");  // a folder in the way
  const RunResult run = folder.Run(
      English, {"--days", "--date", "01.12.2024", "--months", "1", "--places-run", places});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("MAYAPUR.TXT: is a folder, not a file"), std::string::npos) << run.err;
  EXPECT_NE(testing::FileBytes(folder.path() / "PURI.TXT").find("Days at Puri"), std::string::npos);
}

}  // namespace
}  // namespace tithi
