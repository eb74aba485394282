// The CSV, JSON and iCalendar exports of one small calculation in memory: the yoga and karana
// rows, the naksatra's name and character apart, the offset in seconds, the date used and
// the date given, no METHOD and the last naksatra kept in iCalendar, and no control
// character from a name file that holds some.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calendar/zone.h"
#include "data/tables.h"
#include "events/calculation.h"
#include "report/encoding.h"
#include "report/exports.h"
#include "support/support.h"

namespace tithi {
namespace {

// Name tables of the fixture: "T1".."T30" with the control bytes 0x01, 0x1F and 0x7F in
// tithi 2's name, naksatra k as "Nk" in 16 bytes and "Ck" in the last four, "M1".."M13",
// "R1".."R12".
NameTables FixtureNames() {
  NameTables names;
  for (int i = 1; i <= 30; ++i) names.TithiNames[i] = FitSlot("T" + std::to_string(i), 11);
  names.TithiNames[2] = FitSlot("A\x01" "B\x1F" "C\x7F", 11);
  for (int i = 1; i <= 27; ++i)
    names.NaksatraNames[i] =
        FitSlot(FitSlot("N" + std::to_string(i), 16) + "C" + std::to_string(i), 20);
  for (int i = 1; i <= 13; ++i) names.MonthNames[i] = FitSlot("M" + std::to_string(i), 23);
  for (int i = 1; i <= 12; ++i) names.RasiNames[i] = FitSlot("R" + std::to_string(i), 6);
  return names;
}

// One month from `day`.`month`.`year` at the fixed `utcOffsetHours` (local time minus UT,
// positive East), with the day divisions, the classical method and no intercalary month.
LunarCalendar Fixture(int day, int month, int year, double utcOffsetHours, int months = 1) {
  static const NameTables names = FixtureNames();
  static const IntercalaryTable none{};
  CalendarRequest in;
  in.startDay = static_cast<int16>(day);
  in.startMonth = static_cast<int16>(month);
  in.startYear = static_cast<int16>(year);
  in.utcOffsetHours = utcOffsetHours;
  in.monthCount = static_cast<int16>(months);
  CalculationEnvironment env{names, WeekdayNamesEnglish, none};
  env.dayDivisions = true;
  CalculationResult result = ComputeCalendar(in, env);
  EXPECT_EQ(result.fault, std::nullopt);
  return std::move(result.calendar);
}

// Bytes 0x00..0x1F and 0x7F of `text` other than the line ends `lineEnd` allows.
int ControlBytes(const std::string& text, bool crlf) {
  int found = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' && (!crlf || (i > 0 && text[i - 1] == '\r'))) continue;
    if (c == '\r' && crlf && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c < 0x20 || c == 0x7F) ++found;
  }
  return found;
}

TEST(ExportFixture, CsvHasTheNewColumnsAndKinds) {
  const LunarCalendar calendar = Fixture(1, 3, 1997, 5.5);
  const auto records = testing::CsvRecords(RenderCsv(calendar, ExportContext{}));
  ASSERT_GT(records.size(), 100u);
  const std::vector<std::string> header = {
      "month",      "gaurabda_year", "month_number", "intercalary",        "period",
      "kind",       "index",         "name",         "character",          "start_ut",
      "start_local", "utc_offset_seconds", "local_date", "weekday",         "local_time"};
  EXPECT_EQ(records[0], header);
  int yogas = 0, karanas = 0, naksatras = 0;
  for (std::size_t i = 1; i < records.size(); ++i) {
    const auto& r = records[i];
    ASSERT_EQ(r.size(), header.size()) << i;
    EXPECT_EQ(r[11], "19800");
    if (r[5] == "naksatra") {
      ++naksatras;
      EXPECT_EQ(r[7], "N" + r[6]);  // the name without the character code
      EXPECT_EQ(r[8], "C" + r[6]);
    } else {
      EXPECT_EQ(r[8], "") << r[5];
    }
    if (r[5] == "yoga") ++yogas;
    if (r[5] == "karana") ++karanas;
  }
  EXPECT_GE(naksatras, 27);
  EXPECT_GE(yogas, 28);
  EXPECT_EQ(karanas, 60);
  // The first karana of a month opening at a full moon: 31, Balava, at the first tithi's
  // instant, right after it.
  EXPECT_EQ(records[1][5], "tithi");
  const auto karana = std::find_if(records.begin() + 1, records.end(),
                                   [](const auto& r) { return r[5] == "karana"; });
  ASSERT_NE(karana, records.end());
  EXPECT_EQ((*karana)[6], "31");
  EXPECT_EQ((*karana)[7], "Balava");
  EXPECT_EQ((*karana)[9], records[1][9]);
}

// An offset with seconds (local mean time, 5:53:28 East) is written with its seconds in
// start_local, which ISO 8601 does not define, and as a number in utc_offset_seconds.
TEST(ExportFixture, OffsetsWithSecondsGoIntoTheirOwnColumn) {
  const LunarCalendar calendar = Fixture(1, 3, 1850, 5 + 53 / 60.0 + 28 / 3600.0);
  const auto records = testing::CsvRecords(RenderCsv(calendar, ExportContext{}));
  ASSERT_GT(records.size(), 1u);
  EXPECT_EQ(records[1][11], "21208");
  EXPECT_EQ(records[1][10].substr(19), "+05:53:28");
  const nlohmann::json json = nlohmann::json::parse(RenderJson(calendar, ExportContext{}));
  EXPECT_EQ(json["months"][0]["periods"][0]["events"][0]["utc_offset_seconds"], 21208);
}

// A day past the month's end runs on into the next month: the JSON gives the date used and
// the numbers as given.
TEST(ExportFixture, JsonGivesTheDateUsedAndTheDateAsGiven) {
  const struct {
    int day, month, year;
    const char* used;
  } cases[] = {{31, 2, 1997, "1997-03-03"}, {29, 2, 1900, "1900-03-01"}, {1, 3, 1997, "1997-03-01"}};
  for (const auto& c : cases) {
    const nlohmann::json json =
        nlohmann::json::parse(RenderJson(Fixture(c.day, c.month, c.year, 0), ExportContext{}));
    const nlohmann::json& inputs = json["inputs"];
    EXPECT_EQ(inputs["date"], c.used);
    EXPECT_EQ(inputs["date_as_given"],
              (nlohmann::json{{"day", c.day}, {"month", c.month}, {"year", c.year}}));
    // A naksatra's name and character apart, an empty character for the other kinds.
    for (const auto& e : json["months"][0]["periods"][0]["events"]) {
      if (e["kind"] == "naksatra") {
        EXPECT_EQ(e["name"], "N" + std::to_string(e["index"].get<int>()));
        EXPECT_EQ(e["character"], "C" + std::to_string(e["index"].get<int>()));
      } else {
        EXPECT_EQ(e["character"], "");
      }
    }
  }
}

TEST(ExportFixture, IcalendarHasNoMethodAndKeepsTheLastNaksatra) {
  const LunarCalendar calendar = Fixture(1, 3, 1997, 5.5, 2);
  ExportContext context;
  context.version = "test";
  const std::string ics = RenderIcs(calendar, context);
  EXPECT_EQ(ics.find("METHOD"), std::string::npos);
  EXPECT_EQ(ics.find("CATEGORIES:yoga"), std::string::npos);
  EXPECT_EQ(ics.find("CATEGORIES:karana"), std::string::npos);
  // Every naksatra of the calendar is a VEVENT; the last one ends at the first naksatra
  // after the calendar.
  int naksatras = 0;
  const Event* last = nullptr;
  for (const Month& m : calendar.months)
    for (const Period& p : m.periods)
      for (const Event& e : p.events)
        if (e.kind == EventKind::Naksatra) {
          ++naksatras;
          last = &e;
        }
  int categories = 0;
  for (std::size_t at = 0; (at = ics.find("CATEGORIES:naksatra\r\n", at)) != std::string::npos; ++at)
    ++categories;
  EXPECT_EQ(categories, naksatras);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(calendar.following.size(), 4u);
  const Event& following = calendar.following[1];
  EXPECT_EQ(following.kind, EventKind::Naksatra);
  EXPECT_EQ(following.index, last->index % 27 + 1);
  const std::string start = "DTSTART:" + IcsUtc(UnixSeconds(last->instantUt)) + "\r\n";
  const std::size_t at = ics.find(start);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(ics.substr(at + start.size(), 24),
            "DTEND:" + IcsUtc(UnixSeconds(following.instantUt)) + "\r\n");
}

// Name-file bytes 0x01..0x1F and 0x7F come out as their display glyphs in every export,
// never as control characters.
TEST(ExportFixture, NoControlCharacterFromTheNameFile) {
  const LunarCalendar calendar = Fixture(1, 3, 1997, 5.5);
  ExportContext context;
  context.version = "test";
  const std::string csv = RenderCsv(calendar, context);
  const std::string json = RenderJson(calendar, context);
  const std::string ics = RenderIcs(calendar, context);
  EXPECT_EQ(ControlBytes(csv, true), 0);
  EXPECT_EQ(ControlBytes(json, false), 0);
  EXPECT_EQ(ControlBytes(ics, true), 0);
  EXPECT_EQ(json.find("\\u00"), std::string::npos);  // no escaped control either
  const std::string glyphs = "A\u263AB\u25BCC\u2302";  // 0x01 ☺, 0x1F ▼, 0x7F ⌂
  EXPECT_NE(csv.find(",tithi,2," + glyphs + ","), std::string::npos);
  EXPECT_NE(json.find("\"name\":\"" + glyphs + "\""), std::string::npos);
  EXPECT_NE(ics.find("SUMMARY:" + glyphs + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tithi
