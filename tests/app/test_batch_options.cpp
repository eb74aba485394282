// The option checks on named values (as a query's parameters would give them) and the day
// calendar's request: its place, its zone and today's date on its clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/day_request.h"
#include "support/support.h"

namespace tithi {
namespace {

using testing::TempFolder;

// Runs the request handling in process, without starting the program. The first two tests give
// CheckOptions a set of named values and compare the BatchArguments it returns, either its
// refusals or its filled-in fields and defaults. The later ones follow a day calendar's request:
// TodayAt turns an instant and a clock into a date, ResolveDayPlace turns the place text into
// coordinates and perhaps a zone name, and ResolveDayZone weighs that place against a
// BatchArguments. The environment and the data folders are shared by the whole process, so the
// tests set variables through ScopedVariable and point the data search at folders that do not
// exist.
TEST(BatchOptions, NamedValuesAreCheckedWithTheCommandLinesWords) {
  const struct {
    const char* what;
    OptionValues values;
    // Stands for --days and changes which check a value meets: "top" for sunrise is refused as
    // belonging to the day calendar when this is false, and as an unknown value with its choices
    // when it is true.
    bool days;
    std::vector<std::string> refusals;  // in the order of the checks
  } cases[] = {
      {"nothing given: the form's inputs", {}, false, {}},
      {"every check, in order",
       {{"date", "1.1.3000"},
        {"tz", "5,5"},
        {"months", "100"},
        {"format", "pdf"},
        {"sunrise", "top"},
        {"output", " "},
        {"ephemeris", "exact"}},
       false,
       {"--date: Error. Date must be in the interval from 1800 to 2099 year",
        "--tz: \"5,5\" is not a number", "--months: Error. Must not be more than 99 months",
        "--format: Unknown format: pdf (choices: text, utf8, csv, json, ics, html)",
        "--sunrise: belongs to the day calendar: give --days too",
        "--output: Error. Enter a file name",
        "--ephemeris: unknown method \"exact\"; the methods are \"classical\" and \"precise\""}},
      {"a zone that is no name",
       {{"tz", "/etc/passwd"}},
       false,
       {"--tz: no zone \"/etc/passwd\" in the system's time-zone database (choices: a zone "
        "such as Asia/Kolkata, or hours -12..12, negative East)"}},
      {"an iCalendar file of no month",
       {{"format", "ics"}, {"months", "0"}},
       false,
       {"--months: 0 months give no event, and an iCalendar file must hold one"}},
      {"the day options' choices, from their tables",
       {{"place", "0,0"}, {"sunrise", "top"}, {"week-start", "friday"}, {"vedha", "noon"}},
       true,
       {"--sunrise: unknown value \"top\" (choices: upper-limb, centre)",
        "--vedha: unknown value \"noon\" (choices: arunodaya, sunrise)",
        "--week-start: unknown value \"friday\" (choices: sunday, monday)"}},
      {"the days without a place, the grid without the days",
       {{"format", "html"}, {"places", "p.txt"}},
       false,
       {"--places: belongs to the day calendar: give --days too",
        "--format: html is the day calendar's month grid: give --days too"}},
      {"the days without a place",
       {},
       true,
       {"--days: needs --place LAT,LON (degrees, north and east positive) or --place NAME"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BatchArguments read = CheckOptions(c.values, c.days);
    // The whole list is compared, so stopping at the first refusal, repeating one or changing the
    // order of the checks fails here.
    EXPECT_EQ(read.refusals, c.refusals);
    // A refused value is told through the refusals alone; the flag stays false even in the case
    // with seven of them.
    EXPECT_FALSE(read.usageError);
  }
}

TEST(BatchOptions, NamedValuesGiveTheInputsAndTheDayCalendarsDefaults) {
  const BatchArguments classical = CheckOptions(
      {{"date", "01.03.1997"}, {"tz", "-5.5"}, {"months", "13"}, {"output", "-"}}, false);
  EXPECT_EQ(classical.refusals, std::vector<std::string>{});
  EXPECT_EQ(classical.inputs.StartDay, 1);
  EXPECT_EQ(classical.inputs.StartMonth, 3);
  EXPECT_EQ(classical.inputs.StartYear, 1997);
  // Minus is East in this option, so -5.5 is the zone of India. The value is exact in binary,
  // which lets it be compared without a tolerance.
  EXPECT_EQ(classical.inputs.TimeZone, -5.5);
  EXPECT_EQ(classical.inputs.MonthCount, 13);
  EXPECT_TRUE(classical.toStandardOutput);
  // Without the days the default is the classical method. ephemerisGiven stays false, which keeps
  // a default apart from the same method asked for by name.
  EXPECT_EQ(classical.ephemeris, EphemerisKind::Classical);
  EXPECT_TRUE(classical.dateGiven);
  EXPECT_TRUE(classical.zoneGiven);
  EXPECT_FALSE(classical.ephemerisGiven);

  const BatchArguments days = CheckOptions({{"place", "Kolkata"},
                                            {"tz", "Asia/Kolkata"},
                                            {"sunrise", "centre"},
                                            {"week-start", "monday"},
                                            {"format", "html"}},
                                           true);
  EXPECT_EQ(days.refusals, std::vector<std::string>{});
  EXPECT_EQ(days.place, "Kolkata");
  EXPECT_EQ(days.zoneName, "Asia/Kolkata");
  // True for a zone name as for the number of hours above; zoneName tells the two forms apart.
  EXPECT_TRUE(days.zoneGiven);
  EXPECT_FALSE(days.dateGiven);
  EXPECT_EQ(days.sunrise, SunriseDefinition::Centre);
  EXPECT_EQ(days.weekStart, WeekStart::Monday);
  EXPECT_EQ(days.ephemeris, EphemerisKind::Precise);  // the day calendar's default
  // No output was given, so the name comes from the day calendar and its extension from the
  // format.
  EXPECT_EQ(days.inputs.OutputFileName, "DAYS.html");
  // The names given back are the same words the option accepts.
  EXPECT_EQ(SunriseDefinitionName(days.sunrise), "centre");
  EXPECT_EQ(SunriseDefinitionName(SunriseDefinition::UpperLimb), "upper-limb");
}

// A zone of one fixed offset, for the clock of a day calendar.
class FixedZone final : public ZoneRule {
 public:
  explicit FixedZone(std::int32_t offsetSeconds) : offsetSeconds_(offsetSeconds) {}
  // The instant is ignored. Seconds count positive to the East, so 14 * 3600 puts the clock 14
  // hours ahead of UTC.
  std::int32_t OffsetSecondsAt(std::int64_t) const override { return offsetSeconds_; }
  const std::string& Name() const override { return name_; }

 private:
  std::int32_t offsetSeconds_;
  std::string name_ = "Fixed/Zone";
};

TEST(DayRequest, TodayIsTheLocalDateOnThePlacesClock) {
  // 2024-12-31T23:30:00Z and one second before 2025-01-01T00:00:00Z.
  constexpr std::int64_t lateNewYearsEve = 1735687800;
  // 1799 seconds after the instant above; adding one more reaches midnight UTC, where the date
  // must change.
  constexpr std::int64_t lastSecondOf2024 = 1735689599;
  // The clocks in the table hold pointers to these two zones, so they must be declared before it
  // and outlive the loop.
  const FixedZone kiritimati(14 * 3600);
  const FixedZone honolulu(-10 * 3600);
  const struct {
    const char* what;
    // A zone, or null, and then fixed hours that count positive to the East, the opposite of --tz.
    // With 5.5, 23:30 UTC becomes 05:00 on 1 January. When both are given the zone wins:
    // Kiritimati's 14 hours give 13:30 on 1 January, where the -5.5 beside it would still give 31
    // December.
    LocalClock clock;
    std::int64_t unixSeconds;
    // Year, month, day and weekday: 31 December 2024 is a Tuesday, 2, and the next day a
    // Wednesday, 3.
    LocalDate today;
  } cases[] = {
      {"UTC", {nullptr, 0}, lateNewYearsEve, {2024, 12, 31, 2}},
      {"fixed hours East: already the new year", {nullptr, 5.5}, lateNewYearsEve, {2025, 1, 1, 3}},
      {"fixed hours West", {nullptr, -5.5}, lateNewYearsEve, {2024, 12, 31, 2}},
      {"the last second of the year", {nullptr, 0}, lastSecondOf2024, {2024, 12, 31, 2}},
      {"one second later", {nullptr, 0}, lastSecondOf2024 + 1, {2025, 1, 1, 3}},
      {"a zone's offset, not the fixed hours",
       {&kiritimati, -5.5},
       lateNewYearsEve,
       {2025, 1, 1, 3}},
      {"a zone West of Greenwich", {&honolulu, 5.5}, lastSecondOf2024 + 1, {2024, 12, 31, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TodayAt(c.clock, c.unixSeconds), c.today);
  }
}

// Sets environment variable `name` to `value` for the life of the object, then restores it.
class ScopedVariable {
 public:
  // Keeps the pointer and not a copy of the name, so the name must outlive the object; a string
  // literal does.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. A
    // variable set to an empty text is still saved, and so differs from one that was not set.
    if (const char* old = std::getenv(name)) saved_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    // A variable that did not exist before is removed again, since leaving it empty would not be
    // the same state.
    if (saved_)
      setenv(name_, saved_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, perhaps over a newer value.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DayRequest, APlaceIsNamedByItsSourceAndBringsItsZone) {
  TempFolder folder;
  const std::string places = folder.Write("places.txt", "Mayapur;23.42N;88.39E;Asia/Kolkata\n");
  // The table writes degrees and minutes: +2232+08822 is 22°32' North, 88°22' East, hence the 22 +
  // 32/60 and 88 + 22/60 expected below.
  folder.Write("zone1970.tab", "#codes\tcoordinates\tTZ\nIN\t+2232+08822\tAsia/Kolkata\n");
  // A places file's zone must be one the database knows: the fixture database holds it.
  std::filesystem::create_directories(folder.path() / "Asia");
  // copy_file does not make the parent folder, so Asia has to exist first. The machine's own
  // database must hold this zone, or the copy throws.
  std::filesystem::copy_file("/usr/share/zoneinfo/Asia/Kolkata", folder.path() / "Asia/Kolkata");
  // Declared after the folder, so the old TZDIR is back before the folder object is destroyed.
  const ScopedVariable tzdir("TZDIR", folder.path().string());
  // The data search finds the folder's places.txt only where it is named.
  const DataEnvironment nowhere{"/nonexistent", "/nonexistent", "", "/nonexistent"};
  const struct {
    const char* text;
    std::optional<std::string> placesFile;
    DayPlace place;  // when found
    // Carries the exit status too: 2 for a place that is malformed or unknown, 1 for a places file
    // that cannot be found.
    std::optional<DayPlaceRefusal> refusal;
  } cases[] = {
      {"27.58N,77.70E", std::nullopt, {{27.58, 77.70}, "27.58N,77.70E", "coordinates", "", "", {}, ""}, {}},
      {"Mayapur", places, {{23.42, 88.39}, "Mayapur", "places file", "", "Asia/Kolkata", {}, ""}, {}},
      {"asia/kolkata",
       places,
       {{22.0 + 32 / 60.0, 88.0 + 22 / 60.0},
        "Kolkata",
        "tz table",
        "principal city of Asia/Kolkata in the tz database",
        "Asia/Kolkata",
        {},
        ""},
       {}},
      {"91,0",
       std::nullopt,
       {},
       DayPlaceRefusal{"\"91,0\": the latitude must be within -90..90", 2}},
      {"Mayapura",
       places,
       {},
       DayPlaceRefusal{"unknown place \"Mayapura\" (closest: Mayapur, ", 2}},
      {"Mayapur",
       folder.path().string() + "/missing.txt",
       {},
       DayPlaceRefusal{folder.path().string() + "/missing.txt: File not found", 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new search for each case, so that nothing read for one places file can answer for the
    // next.
    PlaceSearch search(c.placesFile, nowhere);
    const DayPlaceLookup lookup = ResolveDayPlace(c.text, search);
    // Stops the test on a mismatch, because the branches below dereference the refusal or the
    // place.
    ASSERT_EQ(lookup.refusal.has_value(), c.refusal.has_value());
    if (c.refusal) {
      // The closest names go on with the gazetteer's, whose list is the package's.
      EXPECT_TRUE(lookup.refusal->message.starts_with(c.refusal->message)) << lookup.refusal->message;
      EXPECT_EQ(lookup.refusal->exitStatus, c.refusal->exitStatus);
      EXPECT_FALSE(lookup.place);
      continue;
    }
    ASSERT_TRUE(lookup.place);
    // The tolerance allows for rounding in the conversion from minutes to degrees.
    EXPECT_NEAR(lookup.place->place.latitudeDegrees, c.place.place.latitudeDegrees, 1e-9);
    EXPECT_NEAR(lookup.place->place.longitudeDegrees, c.place.place.longitudeDegrees, 1e-9);
    EXPECT_EQ(lookup.place->name, c.place.name);
    EXPECT_EQ(lookup.place->source, c.place.source);
    EXPECT_EQ(lookup.place->note, c.place.note);
    EXPECT_EQ(lookup.place->zoneName, c.place.zoneName);
    // Coordinates name the gazetteer's nearest city, so that a wrong sign shows.
    if (c.place.source == "coordinates") {
      EXPECT_TRUE(lookup.place->nearText.starts_with("near ")) << lookup.place->nearText;
      EXPECT_TRUE(lookup.place->nearText.ends_with(", India")) << lookup.place->nearText;
    }
  }
}

TEST(DayRequest, TheZoneIsTheOptionsThenThePlacesThenTheSystems) {
  // Mid-Pacific: no city of the gazetteer within 300 km, so the system's zone is taken.
  const DayPlace ocean{{0, -140}, "0,-140", "coordinates", "", "", {}, ""};
  // An empty zone name means the place brings none of its own, as with other bare coordinates.
  const DayPlace nearToronto{{43.65, -79.38}, "43.65,-79.38", "coordinates", "", "", {}, ""};
  const DayPlace named{{23.42, 88.39}, "Mayapur", "places file", "", "Asia/Kolkata", {}, ""};
  const DataEnvironment nowhere{"/nonexistent", "/nonexistent", "", "/nonexistent"};
  PlaceSearch search(std::nullopt, nowhere);
  BatchArguments zoneGiven;
  zoneGiven.zoneGiven = true;
  zoneGiven.zoneName = "Europe/Oslo";
  BatchArguments hoursGiven;
  hoursGiven.zoneGiven = true;  // --tz 5.5: no zone name
  const BatchArguments nothingGiven;

  EXPECT_EQ(ResolveDayZone(zoneGiven, named, search).zoneName, "Europe/Oslo");
  const DayZone hours = ResolveDayZone(hoursGiven, named, search);
  EXPECT_EQ(hours.zoneName, std::nullopt);
  // The system's zone also leaves zoneName unset, so these two fields are what tell given hours
  // from a fallback.
  EXPECT_FALSE(hours.systemZone || hours.warning);
  EXPECT_EQ(ResolveDayZone(nothingGiven, named, search).zoneName, "Asia/Kolkata");
  {
    // Fixes the system's zone, so that the result does not depend on the machine running the test.
    const ScopedVariable tz("TZ", "UTC");
    const DayZone system = ResolveDayZone(nothingGiven, ocean, search);
    EXPECT_EQ(system.zoneName, std::nullopt);
    // Both levels are checked before the zone's name is read through them.
    ASSERT_TRUE(system.systemZone && system.systemZone->zone);
    EXPECT_EQ(system.systemZone->zone->Name(), "UTC");
    EXPECT_FALSE(system.warning);
    // Coordinates near a city take its zone, whatever the system's, and say so.
    const DayZone city = ResolveDayZone(nothingGiven, nearToronto, search);
    EXPECT_EQ(city.zoneName, "America/Toronto");
    EXPECT_TRUE(city.note.starts_with("zone of the nearest city, Toronto, Ontario, Canada"))
        << city.note;
  }
  {
    const ScopedVariable tz("TZ", "Nowhere/Land");
    // The same search has already served a call under TZ=UTC, so the system's zone must be read
    // afresh here and not remembered from then.
    const DayZone unreadable = ResolveDayZone(nothingGiven, ocean, search);
    EXPECT_FALSE(unreadable.systemZone);
    EXPECT_EQ(unreadable.warning,
              "the system's time zone cannot be read (Unknown time zone); UTC used");
  }
}

}  // namespace
}  // namespace tithi
