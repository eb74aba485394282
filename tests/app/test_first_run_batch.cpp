// A newcomer's runs of the built program: the zone guard of the day calendar (a zone whose
// clocks lie far from the Sun at the place is refused, with what was probably meant), the
// header's ISO 8601 offset and nearest city, --tz naming a city, --next and --today, the
// configuration file, and --list-places. The offsets are judged by date(1) over the
// system's zone database.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/support.h"

namespace tithi {
namespace {

using testing::RunResult;
using testing::Shell;
using testing::WorkFolder;

const std::string English = std::string(TITHI_BINARY_DIR) + "/tithi";

// Sets TZ for the life of the object (the programs run inherit it), then restores it.
class ScopedZone {
 public:
  explicit ScopedZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
  }
  ~ScopedZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

// The lines of `text` (LF or CR LF ends).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    begin = end + 1;
  }
  return lines;
}

// "UTC-05:00": the offset of `zone` at local noon of `isoDate`, as date(1) gives it.
std::string DateOffset(const std::string& zone, const std::string& isoDate) {
  std::string offset = Shell("TZ=" + testing::Quoted(zone) + " date -d " +
                             testing::Quoted(isoDate + " 12:00") + " +%:z");
  while (!offset.empty() && offset.back() == '\n') offset.pop_back();
  return "UTC" + offset;
}

TEST(ZoneGuardBatch, AZoneFarFromThePlacesSunIsRefusedWithWhatWasMeant) {
  const struct {
    std::vector<std::string> arguments;  // after --days --date 03.01.2027
    std::vector<std::string> said;       // on standard error
  } cases[] = {
      // "UTC-5" written as the hours, which are negative East.
      {{"--place", "43.65,-79.38", "--tz", "-5"},
       {"--tz -5 (UTC+05:00)", "probably meant --tz +5 or --tz America/Toronto (UTC-05:00)",
        "the hours are negative East", "--zone-mismatch"}},
      // A named place brings its zone; --tz of another offset is refused even within 4 h.
      {{"--place", "Toronto", "--tz", "America/Chicago"},
       {"not the offset of the place's own zone America/Toronto (UTC-05:00)"}},
      {{"--place", "Toronto", "--tz", "-5"}, {"probably meant --tz America/Toronto"}},
      // A forgotten minus of the longitude with the right zone.
      {{"--place", "43.65,79.38", "--tz", "America/Toronto"}, {"from the mean solar time"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"--days", "--date", "03.01.2027", "--output", "D"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(testing::Quoted(c.arguments[1]) + " " + c.arguments[3]);
    const WorkFolder folder;
    const RunResult run = folder.Run(English, arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    for (const std::string& text : c.said)
      EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
    EXPECT_TRUE(folder.ReportFiles().empty());
    // --zone-mismatch goes on, and the header says so.
    arguments.push_back("--zone-mismatch");
    const RunResult kept = folder.Run(English, arguments);
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_NE(testing::FileBytes(folder.path() / "D.TXT").find("kept with --zone-mismatch"),
              std::string::npos);
  }
}

TEST(ZoneGuardBatch, TheSystemsZoneIsCheckedAndAFittingZoneIsTaken) {
  // Mid-Pacific, no city within 300 km: the system's zone, under the guard.
  {
    const ScopedZone tokyo("Asia/Tokyo");
    const WorkFolder folder;
    const RunResult run =
        folder.Run(English, {"--days", "--place", "0,-140", "--date", "03.01.2027"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("Asia/Tokyo (UTC+09:00)"), std::string::npos) << run.err;
    EXPECT_TRUE(folder.ReportFiles().empty());
  }
  // Zones that fit: the same offset by another name, a city named in --tz, ISO hours.
  for (const char* zone : {"America/New_York", "Toronto", "UTC-05:00", "5"}) {
    SCOPED_TRACE(zone);
    const WorkFolder folder;
    const RunResult run = folder.Run(English, {"--days", "--place", "Toronto", "--tz", zone,
                                               "--date", "03.01.2027", "--output", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("UTC-05:00"), std::string::npos);
  }
}

TEST(ZoneGuardBatch, TheHeaderGivesTheOffsetTheNearestCityAndHowTheZoneWasChosen) {
  const struct {
    const char* place;
    const char* date;  // DD.MM.YYYY
    const char* iso;   // the same, YYYY-MM-DD
    const char* zone;  // the zone the header names (date(1) judges its offset)
    const char* near;  // the country of the nearest city
  } cases[] = {
      {"43.65,-79.38", "03.01.2027", "2027-01-03", "America/Toronto", "Canada"},
      {"43.65,-79.38", "15.07.2027", "2027-07-15", "America/Toronto", "Canada"},
      {"43.65,79.38", "03.01.2027", "2027-01-03", "Asia/Almaty", "Kazakhstan"},
      {"33.87S,151.21E", "15.07.2027", "2027-07-15", "Australia/Sydney", "Australia"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.date);
    const WorkFolder folder;
    const RunResult text =
        folder.Run(English, {"--days", "--place", c.place, "--date", c.date, "--output", "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> lines = Lines(text.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find(std::string(", ") + c.near + ")"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].find("(near ") != std::string::npos) << lines[0];
    const std::string zone = std::string("time zone ") + c.zone + " (" + DateOffset(c.zone, c.iso) +
                             " on the first day)";
    EXPECT_NE(lines[1].find(zone), std::string::npos) << lines[1] << "\nwanted " << zone;
    EXPECT_TRUE(lines[2].starts_with("Time zone: zone of the nearest city, ")) << lines[2];
    // The JSON holds the same facts.
    const RunResult json = folder.Run(English, {"--days", "--place", c.place, "--date", c.date,
                                                "--format", "json", "--output", "-"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json inputs = nlohmann::json::parse(json.out)["inputs"];
    EXPECT_EQ(inputs["zone"]["name"], c.zone);
    EXPECT_EQ(inputs["zone"]["offset"], DateOffset(c.zone, c.iso));
    EXPECT_FALSE(inputs["zone"]["mismatch"].get<bool>());
    EXPECT_TRUE(inputs["place"]["near"].get<std::string>().ends_with(c.near));
  }
  // Fixed hours: the hours as given and ISO's offset, the opposite sign.
  const WorkFolder folder;
  const RunResult hours = folder.Run(English, {"--days", "--place", "Kolkata", "--tz", "-5.5",
                                               "--date", "03.01.2027", "--output", "-"});
  ASSERT_EQ(hours.status, 0) << hours.err;
  EXPECT_NE(hours.out.find("time zone -5.5 h (UTC+05:30);"), std::string::npos) << hours.out;
}

TEST(TzNamesAPlace, TheClassicalReportIsThatOfThePlacesZone) {
  const struct {
    const char* place;
    const char* zone;
  } cases[] = {{"Toronto", "America/Toronto"},
               {"New Delhi", "Asia/Kolkata"},
               {"São Paulo", "America/Sao_Paulo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    const WorkFolder folder;
    const auto run = [&](const char* tz) {
      return folder.Run(English, {"--date", "01.03.1997", "--tz", tz, "--output", "-"});
    };
    const RunResult byPlace = run(c.place), byZone = run(c.zone);
    ASSERT_EQ(byPlace.status, 0) << byPlace.err;
    ASSERT_EQ(byZone.status, 0) << byZone.err;
    EXPECT_TRUE(byPlace.out == byZone.out);
  }
  const WorkFolder folder;
  const RunResult unknown =
      folder.Run(English, {"--date", "01.03.1997", "--tz", "Nowhereville", "--output", "R"});
  EXPECT_EQ(unknown.status, 2) << unknown.err;
  EXPECT_TRUE(folder.ReportFiles().empty());
}

// "07:46" of an ISO 8601 local time "2027-01-19T07:45:57-05:00", rounded to the minute.
std::string RoundedClock(const std::string& iso) {
  int minutes = std::stoi(iso.substr(11, 2)) * 60 + std::stoi(iso.substr(14, 2)) +
                (std::stoi(iso.substr(17, 2)) >= 30 ? 1 : 0);
  minutes %= 24 * 60;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

// The CSV rows of the day calendar at `place` from `date`, by ISO date.
std::map<std::string, std::map<std::string, std::string>> DayRows(const WorkFolder& folder,
                                                                  const std::string& place,
                                                                  const std::string& date,
                                                                  const std::string& months) {
  const RunResult csv = folder.Run(English, {"--days", "--place", place, "--date", date, "--months",
                                             months, "--format", "csv", "--output", "-"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  std::map<std::string, std::map<std::string, std::string>> rows;
  for (auto& row : testing::CsvRows(csv.out)) rows[row["date"]] = row;
  return rows;
}

TEST(DayAnswers, NextGivesEachFastWithItsParanaAsTheDayCalendarDecidesThem) {
  const WorkFolder folder;
  // The example a user sees first (an independent computation agreed to the minute).
  const RunResult one =
      folder.Run(English, {"--next", "--place", "Toronto", "--date", "03.01.2027"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out,
            "Putrada Ekadasi: fast Mon 18 Jan 2027; break fast Tue 19 Jan 07:46-10:54 (Toronto, "
            "America/Toronto)\n");
  // Four fasts, each on a day the day calendar fasts, broken in its parana window.
  const RunResult four =
      folder.Run(English, {"--next", "4", "--place", "Toronto", "--date", "03.01.2027"});
  ASSERT_EQ(four.status, 0) << four.err;
  const auto rows = DayRows(folder, "Toronto", "03.01.2027", "3");
  const std::vector<std::string> lines = Lines(four.out);
  ASSERT_EQ(lines.size(), 4u) << four.out;
  std::vector<std::string> fastDates;
  for (const auto& [date, row] : rows)
    if (!row.at("fast").empty() && date >= "2027-01-03") fastDates.push_back(date);
  ASSERT_GE(fastDates.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_TRUE(lines[i].starts_with(rows.at(fastDates[i]).at("fast")));
    // "fast Mon 18 Jan 2027": the day of the month of the CSV's date.
    const int day = std::stoi(fastDates[i].substr(8, 2));
    EXPECT_NE(lines[i].find(" " + std::to_string(day) + " "), std::string::npos);
    // The parana window of the first later day that has one, to the minute.
    auto parana = rows.upper_bound(fastDates[i]);
    while (parana != rows.end() && parana->second.at("parana_start").empty()) ++parana;
    ASSERT_NE(parana, rows.end());
    const std::string window = RoundedClock(parana->second.at("parana_start")) + "-" +
                               RoundedClock(parana->second.at("parana_end"));
    EXPECT_NE(lines[i].find("; break fast "), std::string::npos);
    EXPECT_NE(lines[i].find(window), std::string::npos) << "wanted " << window;
  }
}

TEST(DayAnswers, TodayGivesTheDaysSunriseDivisionsAndFast) {
  const WorkFolder folder;
  const RunResult today =
      folder.Run(English, {"--today", "--place", "Toronto", "--date", "19.01.2027"});
  ASSERT_EQ(today.status, 0) << today.err;
  const auto rows = DayRows(folder, "Toronto", "19.01.2027", "1");
  const auto& row = rows.at("2027-01-19");
  const std::vector<std::string> lines = Lines(today.out);
  ASSERT_GE(lines.size(), 5u) << today.out;
  EXPECT_EQ(lines[0], "Tue 19 Jan 2027 at Toronto (America/Toronto)");
  EXPECT_TRUE(lines[1].starts_with("Sunrise " + RoundedClock(row.at("sunrise")) + ", sunset " +
                                   RoundedClock(row.at("sunset"))))
      << lines[1];
  EXPECT_EQ(lines[2],
            "Tithi " + row.at("tithi_name") + " until " + RoundedClock(row.at("tithi_end")));
  EXPECT_NE(today.out.find("Break fast Tue 19 Jan 07:46-10:54"), std::string::npos) << today.out;
}

TEST(DayAnswers, APolarPlaceSaysWhyNothingCanBeDecided) {
  const WorkFolder folder;
  for (const char* answer : {"--next", "--today"}) {
    SCOPED_TRACE(answer);
    const RunResult run = folder.Run(English, {answer, "--place", "78.22,15.65", "--tz",
                                               "Arctic/Longyearbyen", "--date", "20.12.2026"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Sun does not rise"), std::string::npos) << run.out;
  }
}

TEST(DayAnswers, BadValuesAreRefusedAndNothingIsWritten) {
  const std::vector<std::vector<std::string>> cases = {
      {"--next", "0", "--place", "Toronto"},
      {"--next", "49", "--place", "Toronto"},
      {"--next=2.5", "--place", "Toronto"},
      {"--next=", "--place", "Toronto"},
      {"--next", "--place", "Toronto", "--output", "X"},
      {"--today", "--place", "Toronto", "--format", "csv"},
      {"--today", "--days", "--place", "Toronto"},
      {"--next", "--today", "--place", "Toronto"},
      {"--next"},
      {"--list-places", ""},
      {"--list-places", "Tor", "--days", "--place", "Toronto"},
      {"--days", "--place", ""},
      {"--config", "", "--next", "--place", "Toronto"},
      {"--config", "tithi.conf", "--date", "01.03.1997"},
      {"--config", "tithi.conf", "--no-config", "--next", "--place", "Toronto"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : ""));
    const WorkFolder folder;
    const RunResult run = folder.Run(English, arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_TRUE(folder.ReportFiles().empty());
  }
}

TEST(ConfigFile, NamesTheDefaultPlaceAndRulesAndTheCommandLineWins) {
  const WorkFolder folder;
  const std::string config =
      folder.Write("tithi.conf", "# my temple\nplace = \"Toronto\"\nvedha = sunrise\n");
  const auto next = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--next", "--date", "03.01.2027"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return folder.Run(English, arguments);
  };
  const RunResult byFile = next({"--config", config});
  EXPECT_EQ(byFile.status, 0) << byFile.err;
  EXPECT_NE(byFile.out.find("(Toronto, America/Toronto)"), std::string::npos) << byFile.out;
  const RunResult commandLine = next({"--config", config, "--place", "Kolkata"});
  EXPECT_EQ(commandLine.status, 0) << commandLine.err;
  EXPECT_NE(commandLine.out.find("(Kolkata, Asia/Kolkata)"), std::string::npos);
  // The rule of the file is taken: its header says so.
  const RunResult days =
      folder.Run(English, {"--days", "--config", config, "--date", "03.01.2027", "--output", "-"});
  EXPECT_EQ(days.status, 0) << days.err;
  EXPECT_NE(days.out.find("vedha sunrise"), std::string::npos);
  // The default file is $XDG_CONFIG_HOME/tithi/config; --no-config reads none. The folder
  // is this test's own (the test environment's is shared with the tests run beside it).
  const std::filesystem::path home = folder.path() / "config-home";
  std::filesystem::create_directories(home / "tithi");
  std::filesystem::copy_file(config, home / "tithi" / "config");
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string savedHome = saved != nullptr ? saved : "";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  const RunResult byDefault = next({});
  const RunResult noConfig = next({"--no-config"});
  setenv("XDG_CONFIG_HOME", savedHome.c_str(), 1);
  EXPECT_EQ(byDefault.status, 0) << byDefault.err;
  EXPECT_EQ(byDefault.out, byFile.out);
  EXPECT_EQ(noConfig.status, 2);
  EXPECT_NE(noConfig.err.find("needs --place"), std::string::npos) << noConfig.err;
}

TEST(ConfigFile, ABadKeyOrValueIsRefusedWithTheFileAndLine) {
  const struct {
    const char* text;
    int status;
    const char* said;  // after the file's path
  } cases[] = {
      {"place = Toronto\n\ncolour = red\n", 2, ":3: unknown key \"colour\""},
      {"place = Toronto\nvedha = sunrize\n", 2, ":2: vedha: unknown value \"sunrize\""},
      {"place = \"\"\n", 2, ":1: place: the place is empty"},
      {"tz = nan\nplace = Toronto\n", 2, ":1: tz: \"nan\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const WorkFolder folder;
    const std::string config = folder.Write("tithi.conf", c.text);
    const RunResult run = folder.Run(English, {"--next", "--config", config});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(config + c.said), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  const WorkFolder folder;
  const RunResult missing = folder.Run(English, {"--next", "--config", "missing.conf"});
  EXPECT_EQ(missing.status, 1) << missing.err;
  EXPECT_NE(missing.err.find("missing.conf"), std::string::npos);
}

TEST(ListPlaces, TheUsersPlacesFirstThenTheMostPopulousTabSeparated) {
  const WorkFolder folder;
  folder.Write("places.txt", "Toronto Temple;43.6532;-79.3832;America/Toronto\n");
  const RunResult run = folder.Run(English, {"--list-places", "toronto"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0], "name\tregion\tcountry\tcoordinates\tzone\tsource");
  EXPECT_TRUE(lines[1].starts_with("Toronto Temple\t")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("Toronto\tOntario\tCanada\t43.")) << lines[2];
  for (const std::string& line : lines) {
    std::size_t tabs = 0;
    for (const char c : line) tabs += c == '\t' ? 1 : 0;
    EXPECT_EQ(tabs, 5u) << line;
  }
  // A places file named with --places is listed first too.
  const std::string other =
      folder.Write("temples.txt", "Toronto Mandir;43.7;-79.4;America/Toronto\n");
  const RunResult named = folder.Run(English, {"--list-places", "toronto", "--places", other});
  ASSERT_EQ(named.status, 0) << named.err;
  ASSERT_GE(Lines(named.out).size(), 2u);
  EXPECT_TRUE(Lines(named.out)[1].starts_with("Toronto Mandir\t")) << named.out;
  // At most 20 places; the header comes first.
  const RunResult many = folder.Run(English, {"--list-places", "San"});
  ASSERT_EQ(many.status, 0) << many.err;
  EXPECT_EQ(Lines(many.out).size(), 21u);
}

TEST(ListPlaces, AnUnknownPlaceSaysWhereItLookedAndAPlacesFileFaultIsExit1) {
  const WorkFolder folder;
  const RunResult unknown = folder.Run(English, {"--days", "--place", "Nowhereville"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown place \"Nowhereville\""), std::string::npos);
  EXPECT_NE(unknown.err.find("no places.txt in: ."), std::string::npos) << unknown.err;
  folder.Write("places.txt", "Temple;91;0;UTC\n");
  const RunResult fault = folder.Run(English, {"--days", "--place", "Temple"});
  EXPECT_EQ(fault.status, 1) << fault.err;
  EXPECT_NE(fault.err.find("places.txt: line 1"), std::string::npos) << fault.err;
  EXPECT_TRUE(folder.ReportFiles() == std::vector<std::string>{"places.txt"});
}

}  // namespace
}  // namespace tithi

namespace tithi {
namespace {

// The examples of --help ("...: tithi --next 3 --place Toronto"), each run as written with
// the built-in places file in the working folder; every new option is described.
TEST(FirstRunHelp, DescribesTheNewOptionsAndItsExamplesRun) {
  const WorkFolder folder;
  std::filesystem::copy_file(std::filesystem::path(TITHI_SOURCE_DIR) / "share/places.txt",
                             folder.path() / "places.txt");
  const RunResult help = folder.Run(English, {"--help"});
  ASSERT_EQ(help.status, 0);
  for (const char* option : {"--next [N]", "--today", "--list-places TEXT", "--zone-mismatch",
                             "--config FILE", "--no-config", "UTC+5:30", "UTC-05:00"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  int examples = 0;
  // After the usage line, "Usage: tithi [OPTION]...".
  for (std::size_t at = help.out.find(": tithi ", help.out.find('\n')); at != std::string::npos;
       at = help.out.find(": tithi ", at + 1)) {
    const std::size_t end = help.out.find('\n', at);
    std::vector<std::string> arguments;
    std::string word;
    for (const char c : help.out.substr(at + 8, end - at - 8) + " ") {
      if (c != ' ') {
        word += c;
      } else if (!word.empty()) {
        arguments.push_back(word);
        word.clear();
      }
    }
    SCOPED_TRACE(help.out.substr(at + 2, end - at - 2));
    const RunResult run = folder.Run(English, arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.out.empty());
    ++examples;
  }
  EXPECT_GE(examples, 3);
}

}  // namespace
}  // namespace tithi
