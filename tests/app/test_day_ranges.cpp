// The day calendar of a Gregorian range (--year, --month, --from/--to) run as a script would
// run it: exactly the dates asked, every fast and parana on them the same as a run of whole
// lunar months around them decides; the refused ranges; and the explained near-boundary
// fast of Saphala Ekadasi 2027 at Toronto in the text, CSV and JSON.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
const std::vector<std::string> Toronto = {"--days", "--place", "43.65,-79.38", "--tz", "America/Toronto",
                                          "--output", "-"};

// Toronto's day calendar with `more` options, as CSV rows by date (a repeated date keeps its
// first row).
std::map<std::string, std::map<std::string, std::string>> RowsByDate(const std::vector<std::string>& more,
                                                                      std::vector<std::string>* dates = nullptr) {
  WorkFolder folder;
  std::vector<std::string> arguments = Toronto;
  arguments.insert(arguments.end(), more.begin(), more.end());
  arguments.insert(arguments.end(), {"--format", "csv"});
  const RunResult run = folder.Run(English, arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<std::string, std::map<std::string, std::string>> rows;
  for (const auto& r : CsvRows(run.out)) {
    if (dates != nullptr) dates->push_back(r.at("date"));
    rows.emplace(r.at("date"), r);
  }
  return rows;
}

TEST(DayRanges, ExactlyTheDatesAskedWithTheFastsOfTheMonthsAroundThem) {
  // Whole lunar months from the middle of November 2026 to past March 2028: the reference.
  const auto reference = RowsByDate({"--date", "15.11.2026", "--months", "17"});
  const struct {
    std::vector<std::string> range;
    const char* first;
    const char* last;
  } cases[] = {
      {{"--year", "2027"}, "2027-01-01", "2027-12-31"},
      {{"--month", "2027-02"}, "2027-02-01", "2027-02-28"},
      {{"--month", "2028-02"}, "2028-02-01", "2028-02-29"},
      // From the parana of a fast kept the day before, to a fast broken the day after.
      {{"--from", "2027-01-03", "--to", "2027-01-18"}, "2027-01-03", "2027-01-18"},
      {{"--from", "2027-06-10", "--to", "2027-06-10"}, "2027-06-10", "2027-06-10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range.front() + " " + c.range.at(1));
    std::vector<std::string> dates;
    const auto rows = RowsByDate(c.range, &dates);
    ASSERT_FALSE(dates.empty());
    EXPECT_EQ(dates.front(), c.first);
    EXPECT_EQ(dates.back(), c.last);
    // Every date once, in order, none missing (Toronto's zone skips no date).
    for (std::size_t i = 1; i < dates.size(); ++i) EXPECT_LT(dates[i - 1], dates[i]);
    EXPECT_EQ(rows.size(), dates.size());
    for (const auto& [date, row] : rows) {
      SCOPED_TRACE(date);
      const auto it = reference.find(date);
      ASSERT_NE(it, reference.end());
      for (const char* column : {"sunrise", "tithi", "fast", "fast_kind", "parana_start", "parana_end", "month",
                                 "near_rule", "alternative_fast_date"})
        EXPECT_EQ(row.at(column), it->second.at(column)) << column;
    }
  }
  // The first case's fast before the range and the last one's parana after it are decided.
  const auto january = RowsByDate({"--from", "2027-01-03", "--to", "2027-01-18"});
  EXPECT_NE(january.at("2027-01-03").at("parana_start"), "");
  EXPECT_EQ(january.at("2027-01-18").at("fast"), "Putrada");
}

TEST(DayRanges, BadRangesAreRefusedWithStatusTwoAndNoFile) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<const char*> message;  // parts of the message
  } cases[] = {
      {{"--month", "3"}, {"--month", "\"3\"", "YYYY-MM", "--months"}},
      {{"--month", "2027-13"}, {"--month", "YYYY-MM"}},
      {{"--month", "2027-1"}, {"--month", "YYYY-MM"}},
      {{"--year", "1799"}, {"--year", "1800..2099"}},
      {{"--year", "27"}, {"--year", "\"27\""}},
      {{"--year", "2027x"}, {"--year", "\"2027x\""}},
      {{"--from", "2027-01-01"}, {"--from", "--to"}},
      {{"--to", "2027-01-01"}, {"--to", "--from"}},
      {{"--from", "2027-02-30", "--to", "2027-03-01"}, {"--from", "2027-02-30"}},
      {{"--from", "2027-01-01", "--to", "01.03.2027"}, {"--to", "YYYY-MM-DD"}},
      {{"--from", "2027-03-01", "--to", "2027-02-01"}, {"--to", "before --from"}},
      {{"--from", "2020-01-01", "--to", "2029-12-31"}, {"--from", "99 lunar months"}},
      {{"--year", "2027", "--date", "01.01.2027"}, {"--year", "--date"}},
      {{"--month", "2027-01", "--months", "2"}, {"--month", "--months"}},
      {{"--year", "2027", "--month", "2027-01"}, {"--year", "--month", "--from"}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    for (const bool days : {true, false}) {
      WorkFolder folder;
      std::vector<std::string> arguments = c.arguments;
      if (days) arguments.insert(arguments.end(), {"--days", "--place", "43.65,-79.38", "--tz", "America/Toronto"});
      arguments.insert(arguments.end(), {"--output", "days"});
      const RunResult run = folder.Run(English, arguments);
      EXPECT_EQ(run.status, 2) << run.err;
      EXPECT_EQ(run.out, "");
      if (days)
        for (const char* part : c.message) EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
      else
        EXPECT_NE(run.err.find("give --days too"), std::string::npos) << run.err;
      EXPECT_EQ(folder.ReportFiles(), std::vector<std::string>{});
    }
  }
}

// Saphala Ekadasi 2027 at Toronto is kept on Saturday 2 January: Dvadasi ends at 07:46 on 4
// January, five minutes before that day's sunrise, so it misses Vyanjuli (Dvadasi at both
// sunrises after the Ekadasi), which would have moved the fast to Sunday 3 January.
TEST(DayRanges, TheNearFastOfSaphala2027AtTorontoIsExplained) {
  WorkFolder folder;
  std::vector<std::string> arguments = Toronto;
  arguments.insert(arguments.end(), {"--month", "2027-01"});
  std::vector<std::string> text = arguments;
  text.insert(text.end(), {"--format", "utf8"});
  const RunResult words = folder.Run(English, text);
  ASSERT_EQ(words.status, 0) << words.err;
  EXPECT_NE(words.out.find("\n* 02.01.2027: Vyanjuli missed by 5 min (Dvadasi ends 07:46, sunrise 07:51 on 4 "
                           "Jan): with a sunrise 5 min earlier the fast would be on Sun 3 Jan\n"),
            std::string::npos)
      << words.out;
  const auto rows = RowsByDate({"--month", "2027-01"});
  const auto& saphala = rows.at("2027-01-02");
  EXPECT_EQ(saphala.at("fast"), "Saphala");
  EXPECT_EQ(saphala.at("near_boundary"), "1");
  EXPECT_EQ(saphala.at("near_rule"), "vyanjuli");
  EXPECT_EQ(saphala.at("near_instants").substr(0, 28), "tithi-end:12=2027-01-04T07:4");
  EXPECT_NE(saphala.at("near_instants").find(";sunrise=" + rows.at("2027-01-04").at("sunrise")), std::string::npos)
      << saphala.at("near_instants");
  EXPECT_EQ(saphala.at("alternative_fast_date"), "2027-01-03");
  // Far from a boundary, the fields are empty.
  EXPECT_EQ(rows.at("2027-01-18").at("near_rule"), "");
  EXPECT_EQ(rows.at("2027-01-18").at("alternative_fast_date"), "");
  std::vector<std::string> json = arguments;
  json.insert(json.end(), {"--format", "json"});
  const RunResult data = folder.Run(English, json);
  ASSERT_EQ(data.status, 0) << data.err;
  const nlohmann::json doc = nlohmann::json::parse(data.out);
  bool seen = false;
  for (const auto& month : doc["months"])
    for (const auto& period : month["periods"])
      for (const auto& day : period["days"]) {
        if (day["date"] != "2027-01-02") continue;
        seen = true;
        const auto& fast = day["fast"];
        EXPECT_EQ(fast["near_rule"], "vyanjuli");
        EXPECT_EQ(fast["near_rule_held"], false);
        EXPECT_EQ(fast["alternative_fast_date"], "2027-01-03");
        ASSERT_EQ(fast["near_instants"].size(), 2u);
        EXPECT_EQ(fast["near_instants"][0]["role"], "tithi-end");
        EXPECT_EQ(fast["near_instants"][0]["tithi"], 12);  // Dvadasi of the dark paksa
        EXPECT_EQ(fast["near_instants"][1]["role"], "sunrise");
        EXPECT_EQ(fast["near_instants"][1]["at"], rows.at("2027-01-04").at("sunrise"));
      }
  EXPECT_TRUE(seen);
}

// The CSV tells the rule set and the sunrise definition on every row, after the first columns.
TEST(DayRanges, TheCsvTellsItsRules) {
  const auto defaults = RowsByDate({"--month", "2027-01"});
  const auto other = RowsByDate({"--month", "2027-01", "--vedha", "sunrise", "--parana-end", "fifth", "--sunrise", "centre"});
  for (const auto& [date, row] : defaults) {
    EXPECT_EQ(row.at("rule_vedha"), "arunodaya");
    EXPECT_EQ(row.at("rule_parana_end"), "third");
    EXPECT_EQ(row.at("sunrise_definition"), "upper-limb");
  }
  for (const auto& [date, row] : other) {
    EXPECT_EQ(row.at("rule_vedha"), "sunrise");
    EXPECT_EQ(row.at("rule_parana_end"), "fifth");
    EXPECT_EQ(row.at("rule_harivasara"), "off");
    EXPECT_EQ(row.at("rule_naksatra_mahadvadasi"), "hemadri");
    EXPECT_EQ(row.at("sunrise_definition"), "centre");
  }
}


// The Russian edition words its day calendar in Russian, in code page 866 in the text and
// UTF-8 in every other format, with no English fast or parana words left.
TEST(DayRanges, TheRussianEditionWordsItsDaysInRussian) {
  const std::string russian = std::string(TITHI_BINARY_DIR) + "/tithi-ru";
  const std::string breakFast866 = "\x8F\xE0\xA5\xE0\xA2\xA0\xE2\xEC \xAF\xAE\xE1\xE2";
  const std::string breakFast8 = "\u041F\u0440\u0435\u0440\u0432\u0430\u0442\u044C \u043F\u043E\u0441\u0442";
  const std::string fast8 = "\u042D\u043A\u0430\u0434\u0430\u0448\u0438: \u043F\u043E\u0441\u0442";  // Экадаши: пост
  const struct {
    const char* format;
    std::string words;  // as the format writes them
  } cases[] = {
      {"text", breakFast866}, {"utf8", breakFast8}, {"html", breakFast8}, {"json", fast8},
      {"ics", "SUMMARY:" + breakFast8 + ": Saphala"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    WorkFolder folder;
    const RunResult run = folder.Run(russian, {"--days", "--place", "55.75N,37.62E", "--tz", "Europe/Moscow",
                                               "--month", "2027-01", "--format", c.format, "--output", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.words), std::string::npos) << run.out.substr(0, 2000);
    for (const char* english : {"Break fast", "Ekadasi:", "Ekadasi (", " fast on ", "Sunrise ", ">today<"})
      EXPECT_EQ(run.out.find(english), std::string::npos) << english;
    if (std::string(c.format) == "text") {
      EXPECT_EQ(run.out.find(breakFast8), std::string::npos);  // not UTF-8 in the text
    }
  }
}

}  // namespace
}  // namespace tithi
