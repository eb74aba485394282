// The day calendar of the batch mode (--days), run as a script would run it: the published
// Saphala Ekadasi 2024 at New Delhi through the CSV and the text, the refused places, rule
// options and option mixes (exit 2, no file written), a malformed places file (exit 1), and a
// place inside the polar night.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/support.h"

namespace tithi {
namespace {

using testing::CsvRows;
using testing::RunResult;
using testing::WorkFolder;

const std::string English = std::string(TITHI_BINARY_DIR) + "/tithi";
const std::string PlacesFile = std::string(TITHI_SOURCE_DIR) + "/share/places.txt";

// The Saphala Ekadasi 2024 case: New Delhi in India's zone, one lunar month from 20 Dec 2024.
std::vector<std::string> NewDelhi(std::vector<std::string> more) {
  std::vector<std::string> arguments = {"--days", "--place", "28.6139N,77.2090E", "--tz",
                                        "Asia/Kolkata", "--date", "20.12.2024", "--months", "1",
                                        "--output", "-"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}


// "HH:MM" of an ISO 8601 local time "YYYY-MM-DDTHH:MM:SS+hh:mm", rounded to the minute as
// the text prints it.
std::string Minute(const std::string& iso) {
  if (iso.size() < 19) return "";
  int h = std::stoi(iso.substr(11, 2)), m = std::stoi(iso.substr(14, 2));
  if (std::stoi(iso.substr(17, 2)) >= 30) ++m;
  if (m == 60) m = 0, ++h;
  char out[8];
  std::snprintf(out, sizeof out, "%02d:%02d", h, m);
  return out;
}

TEST(DaysBatch, SaphalaEkadasi2024AtNewDelhiInTheCsvAndTheText) {
  // The published window is 07:12-09:16 (one fifth); one third of daytime ends at 10:39.
  const struct {
    const char* paranaEnd;  // --parana-end, or none for the default (third)
    const char* end;        // the parana's end, local time
    const char* reason;     // its reason in the CSV
    const char* words;      // and in the text
  } cases[] = {
      {nullptr, "10:39", "third-of-daytime", "one third of daytime"},
      {"third", "10:39", "third-of-daytime", "one third of daytime"},
      {"fifth", "09:16", "fifth-of-daytime", "one fifth of daytime"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paranaEnd ? c.paranaEnd : "default");
    std::vector<std::string> rule;
    if (c.paranaEnd) rule = {"--parana-end", c.paranaEnd};
    // The place by its coordinates, and by its name in the places file (which brings its zone).
    for (const bool named : {false, true}) {
      SCOPED_TRACE(named ? "named" : "coordinates");
      WorkFolder folder;
      std::vector<std::string> arguments = NewDelhi(rule);
      if (named) {
        arguments[2] = "New Delhi";
        arguments.erase(arguments.begin() + 3, arguments.begin() + 5);  // no --tz
        arguments.insert(arguments.end(), {"--places", PlacesFile});
      }
      std::vector<std::string> csv = arguments;
      csv.insert(csv.end(), {"--format", "csv"});
      const RunResult run = folder.Run(English, csv);
      ASSERT_EQ(run.status, 0) << run.err;
      int fasts = 0, paranas = 0;
      for (const auto& r : CsvRows(run.out)) {
        if (!r.at("fast").empty() && r.at("date") < "2025-01-01") {
          ++fasts;
          EXPECT_EQ(r.at("date"), "2024-12-26");
          EXPECT_EQ(r.at("fast"), "Saphala");
          EXPECT_EQ(r.at("fast_kind"), "ekadasi");
        }
        if (!r.at("parana_start").empty() && r.at("date") < "2025-01-01") {
          ++paranas;
          EXPECT_EQ(r.at("date"), "2024-12-27");
          EXPECT_EQ(r.at("parana_start").substr(0, 10), "2024-12-27");
          EXPECT_EQ(r.at("parana_end").substr(0, 10), "2024-12-27");
          EXPECT_EQ(Minute(r.at("parana_start")), "07:12");
          EXPECT_EQ(Minute(r.at("parana_end")), c.end);
          EXPECT_EQ(r.at("parana_start").substr(19), "+05:30");
          EXPECT_EQ(r.at("parana_start_reason"), "sunrise");
          EXPECT_EQ(r.at("parana_end_reason"), c.reason);
        }
      }
      EXPECT_EQ(fasts, 1);
      EXPECT_EQ(paranas, 1);
      // The text (both the code-page and the UTF-8 one): the fast under 26 Dec, the break
      // fast under 27 Dec.
      for (const char* format : {"text", "utf8"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> text = arguments;
        text.insert(text.end(), {"--format", format});
        const RunResult shown = folder.Run(English, text);
        ASSERT_EQ(shown.status, 0) << shown.err;
        const std::size_t day26 = shown.out.find("26.12.2024 Th");
        const std::size_t fast = shown.out.find("Saphala Ekadasi: fast");
        const std::size_t day27 = shown.out.find("27.12.2024 Fr");
        const std::string breakLine =
            std::string("Break fast 07:12-") + c.end + " (" + c.words + ")";
        const std::size_t parana = shown.out.find(breakLine);
        const std::size_t day28 = shown.out.find("28.12.2024 Sa");
        ASSERT_NE(day26, std::string::npos);
        ASSERT_NE(fast, std::string::npos);
        ASSERT_NE(parana, std::string::npos) << breakLine;
        EXPECT_LT(day26, fast);
        EXPECT_LT(fast, day27);
        EXPECT_LT(day27, parana);
        EXPECT_LT(parana, day28);
      }
      EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{});
    }
  }
}

TEST(DaysBatch, RefusalsExitWithStatusTwoAndWriteNoFile) {
  const std::vector<std::string> base = {"--tz", "Asia/Kolkata", "--date", "20.12.2024",
                                         "--months", "1", "--output", "days"};
  const struct {
    std::vector<std::string> arguments;
    std::vector<const char*> message;  // parts of the message, in any order
  } cases[] = {
      {{"--days", "--place", "91,0"}, {"--place", "91,0", "latitude", "-90..90"}},
      {{"--days", "--place", "0,181"}, {"--place", "0,181", "longitude", "-180..180"}},
      {{"--days", "--place", "nan,5"}, {"--place", "nan,5"}},
      {{"--days", "--place", "27N,77N"}, {"--place", "27N,77N", "latitude"}},
      {{"--days", "--place", "Kolkatta"}, {"--place", "Kolkatta", "Kolkata"}},
      {{"--days", "--place", "0,0", "--vedha", "foo"},
       {"--vedha", "\"foo\"", "arunodaya, sunrise"}},
      {{"--days", "--place", "0,0", "--parana-end", "half"},
       {"--parana-end", "\"half\"", "third, fifth"}},
      {{"--days", "--place", "0,0", "--harivasara", "maybe"},
       {"--harivasara", "\"maybe\"", "off, on"}},
      {{"--days", "--place", "0,0", "--naksatra-mahadvadasi", "x"},
       {"--naksatra-mahadvadasi", "\"x\"", "hemadri, nirnayasindhu, off"}},
      {{"--days", "--place", "0,0", "--sunrise", "top"},
       {"--sunrise", "\"top\"", "upper-limb, centre"}},
      {{"--days", "--place", "0,0", "--week-start", "friday"},
       {"--week-start", "\"friday\"", "sunday, monday"}},
      // A day-calendar option without --days, each of them.
      {{"--vedha", "arunodaya"}, {"--vedha", "--days"}},
      {{"--parana-end", "third"}, {"--parana-end", "--days"}},
      {{"--harivasara", "off"}, {"--harivasara", "--days"}},
      {{"--naksatra-mahadvadasi", "off"}, {"--naksatra-mahadvadasi", "--days"}},
      {{"--sunrise", "centre"}, {"--sunrise", "--days"}},
      {{"--week-start", "monday"}, {"--week-start", "--days"}},
      {{"--place", "0,0"}, {"--place", "--days"}},
      {{"--places", PlacesFile}, {"--places", "--days"}},
      {{"--format", "html"}, {"--format", "html", "--days"}},
      {{"--days"}, {"--days", "--place"}},
      {{"--days", "--format", "html"}, {"--days", "--place"}},
      // Two refusals are both reported.
      {{"--days", "--place", "0,0", "--vedha", "foo", "--sunrise", "top"},
       {"--vedha", "foo", "--sunrise", "top"}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    WorkFolder folder;
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), base.begin(), base.end());
    const RunResult run = folder.Run(English, arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    for (const char* part : c.message) EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
    EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{});
  }
}

TEST(DaysBatch, AMalformedPlacesFileIsNamedWithItsLine) {
  const struct {
    const char* file;  // the places file's bytes
    const char* line;  // the line named
  } cases[] = {
      {"Good;1N;2E;UTC\nno separators here\n", "line 2"},
      {"# comment\n\nHere;1N;2E\n", "line 3"},           // three fields
      {"Good;1N;2E;UTC\nBad;north;2E;UTC\n", "line 2"},  // an unreadable latitude
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WorkFolder folder;
    const std::string path = folder.Write("my-places.txt", c.file);
    const RunResult run = folder.Run(English, {"--days", "--places", path, "--place", "Good",
                                               "--date", "01.01.2025", "--output", "days"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("my-places.txt"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
    EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{"my-places.txt"});
  }
}

TEST(DaysBatch, APolarNightGivesDaysWithoutSunriseAndNoTimedFast) {
  // Longyearbyen: the Sun sets on 25 Oct 2024 and rises again in mid February; three months
  // from 1 Nov lie wholly in the polar night after the first days. `timeout` stops a hang.
  WorkFolder folder;
  const RunResult run = folder.Run(
      "timeout", {"120", English, "--days", "--place", "78.22N,15.65E", "--tz", "Europe/Oslo",
                  "--date", "01.11.2024", "--months", "3", "--format", "csv", "--output", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  int withoutSunrise = 0, undetermined = 0;
  std::vector<std::string> names;
  for (const auto& r : CsvRows(run.out)) {
    if (r.at("sunrise").empty()) {
      ++withoutSunrise;
      // No fast is decided, and no parana given a time, on a day without sunrise.
      EXPECT_TRUE(r.at("fast").empty() || r.at("fast_kind") == "undetermined") << r.at("date");
      EXPECT_EQ(r.at("parana_start"), "") << r.at("date");
    }
    if (r.at("fast_kind") == "undetermined") {
      ++undetermined;
      names.push_back(r.at("fast"));
    }
    EXPECT_TRUE(r.at("fast").empty() || r.at("fast_kind") == "undetermined")
        << r.at("date") << " " << r.at("fast_kind");
  }
  EXPECT_GT(withoutSunrise, 75);
  // Each Ekadasi of the polar night on a day of its own, named by its month.
  const std::vector<std::string> expected = {"Rama",    "Utthana", "Utpanna",
                                             "Moksada", "Saphala", "Putrada"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(undetermined, 6);
  // The text says so.
  const RunResult text = folder.Run(
      "timeout", {"120", English, "--days", "--place", "78.22N,15.65E", "--tz", "Europe/Oslo",
                  "--date", "01.11.2024", "--months", "3", "--format", "utf8", "--output", "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("no sunrise"), std::string::npos);
  EXPECT_NE(text.out.find("Saphala Ekadasi: undetermined (the Sun does"), std::string::npos);
  EXPECT_EQ(text.out.find(": fast"), std::string::npos);
  EXPECT_EQ(text.out.find("Break fast"), std::string::npos);
}

}  // namespace
}  // namespace tithi
