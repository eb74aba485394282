// Zones of the system database: offsets at instants around daylight-saving changes, after
// the last transition the database lists, refused names, and the system's default zone.
// The expected offsets are those of the IANA rules (checked against Python's zoneinfo,
// which applies the rule the zone files carry for later years); they are exact to the
// second. check_zones.py compares every zone of the database the same way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calendar/julian_day.h"
#include "files/time_zone.h"
#include "support/support.h"

namespace tithi {
namespace {

using testing::TempFolder;

// Unix seconds of a Gregorian date and time in Universal Time.
std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  const double jd =
      JulianDay(static_cast<int16>(year), static_cast<int16>(month), static_cast<double>(day));
  return UnixSeconds(jd) + hour * 3600 + minute * 60 + second;
}

struct OffsetCase {
  const char* zone;
  std::int64_t at;      // Unix seconds
  std::int32_t offset;  // seconds, positive East
  const char* what;
};

TEST(SystemTimeZone, OffsetsFollowTheZoneRules) {
  const OffsetCase cases[] = {
      {"Asia/Kolkata", Utc(2024, 3, 25), 19800, "+5:30 all year"},
      {"Asia/Kathmandu", Utc(1997, 1, 1), 20700, "+5:45 since 1986"},
      {"America/Los_Angeles", Utc(2019, 3, 10, 9, 59, 59), -28800, "PST before the change"},
      {"America/Los_Angeles", Utc(2019, 3, 10, 10), -25200, "PDT from 10:00 UT"},
      {"Australia/Lord_Howe", Utc(2019, 1, 15), 39600, "+11 in the southern summer"},
      {"Australia/Lord_Howe", Utc(2019, 7, 15), 37800, "+10:30, a half-hour change"},
      {"Europe/Moscow", Utc(2012, 1, 1), 14400, "+4 all year 2011..2014"},
      {"Europe/Moscow", Utc(2024, 1, 1), 10800, "+3 since 2014"},
      {"US/Eastern", Utc(2019, 7, 1), -14400, "a link to America/New_York"},
      {"Asia/Manila", Utc(1800, 1, 1), -57368, "local mean time before 1845, beyond -12 h"},
      // After the last transition the database lists (in 2037).
      {"America/New_York", Utc(2050, 3, 13, 6, 59, 59), -18000, "EST up to the 2050 change"},
      {"America/New_York", Utc(2050, 3, 13, 7), -14400, "EDT from the second Sunday of March"},
      {"America/New_York", Utc(2099, 11, 1, 5, 59, 59), -14400, "EDT up to 1 November 2099"},
      {"America/New_York", Utc(2099, 11, 1, 6), -18000, "EST from the first Sunday of November"},
      {"Australia/Lord_Howe", Utc(2050, 1, 1), 39600, "+11 in the 2050 summer"},
      {"Australia/Lord_Howe", Utc(2050, 7, 1), 37800, "+10:30 in the 2050 winter"},
      {"Asia/Kolkata", Utc(2099, 7, 1), 19800, "a zone without changes stays as it is"},
      // The closing rule of a zone that changed it after 2009, and years past 2099, which
      // the 28-year repetition of earlier days answered wrongly.
      {"America/Nuuk", Utc(2050, 1, 1), -7200, "-2 in the winter since 2023"},
      {"America/Nuuk", Utc(2050, 7, 1), -3600, "-1 in the summer since 2024"},
      {"Africa/Cairo", Utc(2060, 7, 1), 10800, "summer time again since 2023"},
      {"America/New_York", Utc(2100, 3, 8, 12), -18000, "EST: 2100 is no leap year"},
      {"America/New_York", Utc(2100, 3, 14, 6, 59, 59), -18000, "EST up to 14 March 2100"},
      {"America/New_York", Utc(2100, 3, 14, 7), -14400, "EDT from the second Sunday"},
      {"Europe/London", Utc(2107, 7, 1), 3600, "BST in 2107"},
      {"Europe/London", Utc(2107, 12, 1), 0, "GMT in 2107"},
  };
  // Zones whose future rules are still being changed (Casablanca's Ramadan changes: tzdata
  // 2025b and 2026f differ) are judged against zoneinfo on the installed database instead
  // (check_zones.py), not pinned here.
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + ": " + c.what);
    const ZoneLookup lookup = FindSystemTimeZone(c.zone);
    ASSERT_NE(lookup.zone, nullptr) << FaultText(lookup.fault.value_or(Fault::NotConverged));
    EXPECT_EQ(lookup.fault, std::nullopt);
    EXPECT_EQ(lookup.zone->Name(), c.zone);
    EXPECT_EQ(lookup.zone->OffsetSecondsAt(c.at), c.offset);
  }
}

TEST(SystemTimeZone, OneZoneAskedOutOfOrderAnswersEachInstant) {
  // The order of a calculation's questions: each finder runs through the period from its
  // start, so the instants go forward, back, and forward again across the spring change.
  const ZoneLookup lookup = FindSystemTimeZone("America/Los_Angeles");
  ASSERT_NE(lookup.zone, nullptr);
  const std::int64_t change = Utc(2019, 3, 10, 10);
  const std::int64_t steps[] = {-86400, -1, 0, 86400, -1, -86400, 0, 40 * 86400, -1,
                                // the November change back to -8 hours, then across 2037
                                Utc(2019, 11, 3, 9) - change, Utc(2019, 11, 3, 8, 59, 59) - change,
                                Utc(2050, 7, 1) - change, -1};
  for (const std::int64_t step : steps) {
    const std::int64_t at = change + step;
    const bool summer = (at >= change && at < Utc(2019, 11, 3, 9)) || at == Utc(2050, 7, 1);
    EXPECT_EQ(lookup.zone->OffsetSecondsAt(at), summer ? -25200 : -28800) << at;
  }
}

TEST(SystemTimeZone, UnknownNamesAreRefusedWithTheFault) {
  // Misspelt names, and paths that would open a file outside the database's folder or a
  // zone the library makes up from its name.
  for (const std::string name :
       {"Nowhere/Land", "asia/kolkata", "", "Asia/Kolkata/", "/usr/share/zoneinfo/Asia/Kolkata",
        "../zoneinfo/Asia/Kolkata", "Asia/../Asia/Kolkata", "./UTC", "Fixed/UTC+05:30:00",
        "Asia//Kolkata", "IST-5:30"}) {
    SCOPED_TRACE(name);
    const ZoneLookup lookup = FindSystemTimeZone(name);
    EXPECT_EQ(lookup.zone, nullptr);
    EXPECT_EQ(lookup.fault, Fault::UnknownTimeZone);
  }
  EXPECT_EQ(FaultText(Fault::UnknownTimeZone), "Unknown time zone");
}

TEST(SystemTimeZone, AnUnreadableDatabaseIsItsOwnFault) {
  const char* saved = std::getenv("TZDIR");
  const std::optional<std::string> tzdir = saved ? std::optional<std::string>(saved) : std::nullopt;
  TempFolder folder;
  setenv("TZDIR", (folder.path() / "missing").c_str(), 1);
  const ZoneLookup lookup = FindSystemTimeZone("Antarctica/Troll");
  if (tzdir)
    setenv("TZDIR", tzdir->c_str(), 1);
  else
    unsetenv("TZDIR");
  EXPECT_EQ(lookup.zone, nullptr);
  EXPECT_EQ(lookup.fault, Fault::TimeZoneDatabaseUnreadable);
}

TEST(SystemTimeZone, GivesTheHoursOfTheFixedArithmetic) {
  const ZoneLookup kolkata = FindSystemTimeZone("Asia/Kolkata");
  ASSERT_NE(kolkata.zone, nullptr);
  const double utJd = JulianDay(1997, 3, 9.05);
  EXPECT_EQ(UtcOffsetHoursAt(*kolkata.zone, utJd), 5.5);
  const ZoneLookup kathmandu = FindSystemTimeZone("Asia/Kathmandu");
  ASSERT_NE(kathmandu.zone, nullptr);
  EXPECT_EQ(UtcOffsetHoursAt(*kathmandu.zone, utJd), 5.75);
}

// The bytes of a zone file (TZif, RFC 8536): `version` '\0' (1: 32-bit times, no footer)
// or '2'; `transitions` as (Unix seconds, type), `offsets` one per local time type (seconds,
// positive East), `footer` the TZ string between the two closing newlines. The version 1
// block of a version 2 file holds one type and no transitions, as readers skip it.
struct Transition {
  std::int64_t at;
  unsigned char type;
};
std::string TzifBytes(char version, const std::vector<Transition>& transitions,
                      const std::vector<std::int32_t>& offsets, const std::string& footer) {
  const auto bigEndian = [](std::string& out, std::int64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
      out += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff);
  };
  const auto block = [&](std::string& out, const std::vector<Transition>& times,
                         const std::vector<std::int32_t>& types, int timeBytes) {
    out += "TZif";
    out += version;
    out += std::string(15, '\0');
    // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
    for (const std::size_t count : {std::size_t{0}, std::size_t{0}, std::size_t{0}, times.size(),
                                    types.size(), std::size_t{4}})
      bigEndian(out, static_cast<std::int64_t>(count), 4);
    for (const Transition& t : times) bigEndian(out, t.at, timeBytes);
    for (const Transition& t : times) out += static_cast<char>(t.type);
    for (const std::int32_t offset : types) {
      bigEndian(out, offset, 4);
      out += '\0';  // isdst
      out += '\0';  // abbreviation index
    }
    out += std::string("ZZZ\0", 4);
  };
  std::string out;
  if (version == '\0') {
    block(out, transitions, offsets, 4);
    return out;
  }
  block(out, {}, {0}, 4);
  block(out, transitions, offsets, 8);
  return out + "\n" + footer + "\n";
}

struct FileCase {
  const char* what;
  std::string bytes;
  std::int64_t at;      // Unix seconds
  std::int32_t offset;  // seconds, positive East
};

TEST(SystemTimeZone, ZoneFilesAnswerFromTransitionsThenTheirClosingRule) {
  // The rules' days worked by hand: J60 is 1 March in every year; the zero-based day 60 is
  // 1 March of a leap year and 2 March of a common one; M3.2.0 of 2100 is 14 March; the
  // last Sundays (week 5) of March and October 2100 are 28 March and 31 October.
  const std::vector<std::int32_t> lmtThenOne = {1800, 3600};
  const FileCase cases[] = {
      {"no transitions: the rule, EST", TzifBytes('2', {}, {-18000}, "EST5EDT,M3.2.0,M11.1.0"),
       Utc(2100, 3, 14, 6, 59, 59), -18000},
      {"no transitions: the rule, EDT", TzifBytes('2', {}, {-18000}, "EST5EDT,M3.2.0,M11.1.0"),
       Utc(2100, 3, 14, 7), -14400},
      {"week 5: before the last Sunday of March",
       TzifBytes('2', {}, {3600}, "CET-1CEST,M3.5.0,M10.5.0/3"), Utc(2100, 3, 28, 0, 59, 59), 3600},
      {"week 5: from the last Sunday of March",
       TzifBytes('2', {}, {3600}, "CET-1CEST,M3.5.0,M10.5.0/3"), Utc(2100, 3, 28, 1), 7200},
      {"week 5: a month's last day that is the weekday",
       TzifBytes('2', {}, {3600}, "CET-1CEST,M3.5.0,M10.5.0/3"), Utc(2100, 10, 31, 0, 59, 59),
       7200},
      {"week 5: standard time again from 31 October",
       TzifBytes('2', {}, {3600}, "CET-1CEST,M3.5.0,M10.5.0/3"), Utc(2100, 10, 31, 1), 3600},
      {"Jn before 1 March 02:00", TzifBytes('2', {}, {3600}, "AAA-1BBB,J60,J300"),
       Utc(2023, 3, 1, 0, 59, 59), 3600},
      {"Jn from 1 March 02:00", TzifBytes('2', {}, {3600}, "AAA-1BBB,J60,J300"), Utc(2024, 3, 1, 1),
       7200},
      {"n in a common year: 2 March", TzifBytes('2', {}, {3600}, "AAA-1BBB,60,300"),
       Utc(2023, 3, 1, 12), 3600},
      {"n in a common year, from 2 March", TzifBytes('2', {}, {3600}, "AAA-1BBB,60,300"),
       Utc(2023, 3, 2, 1), 7200},
      {"n in a leap year: 1 March", TzifBytes('2', {}, {3600}, "AAA-1BBB,60,300"),
       Utc(2024, 3, 1, 1), 7200},
      {"a daylight offset given", TzifBytes('2', {}, {3600}, "<+01>-1<+0130>-1:30,J60,J300"),
       Utc(2024, 7, 1), 5400},
      {"before the first transition: type 0", TzifBytes('2', {{0, 1}}, lmtThenOne, "AAA-2"), -1,
       1800},
      {"at the last transition: its type", TzifBytes('2', {{0, 1}}, lmtThenOne, "AAA-2"), 0, 3600},
      {"after it: the rule", TzifBytes('2', {{0, 1}}, lmtThenOne, "AAA-2"), 1, 7200},
      {"an empty rule keeps the last type", TzifBytes('2', {{0, 1}}, lmtThenOne, ""),
       Utc(2100, 1, 1), 3600},
      {"the rule 400 years on, the same", TzifBytes('2', {}, {-18000}, "EST5EDT,M3.2.0,M11.1.0"),
       Utc(2100, 3, 14, 7) + std::int64_t{146097} * 86400 * 1000, -14400},
      {"the rule at the last second of int64",
       TzifBytes('2', {}, {-18000}, "EST5EDT,M3.2.0,M11.1.0"),
       std::numeric_limits<std::int64_t>::max(), -18000},
      {"the rule at the first second of int64",
       TzifBytes('2', {}, {-18000}, "EST5EDT,M3.2.0,M11.1.0"),
       std::numeric_limits<std::int64_t>::min(), -18000},
      {"version 1: 32-bit times", TzifBytes('\0', {{-100, 1}, {100, 0}}, lmtThenOne, ""), 0, 3600},
      {"version 1: the last type after", TzifBytes('\0', {{-100, 1}, {100, 0}}, lmtThenOne, ""),
       Utc(2100, 1, 1), 1800},
      {"the most offset a type may have", TzifBytes('2', {}, {93599}, ""), 0, 93599},
      {"the least offset a type may have", TzifBytes('2', {}, {-89999}, ""), 0, -89999},
  };
  TempFolder folder;
  int index = 0;
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.Write("zone" + std::to_string(index++), c.bytes);
    const ZoneLookup lookup = DefaultZoneFrom(std::nullopt, path);
    ASSERT_NE(lookup.zone, nullptr);
    EXPECT_EQ(lookup.zone->OffsetSecondsAt(c.at), c.offset);
  }
}

TEST(SystemTimeZone, BrokenZoneFilesAreRefused) {
  const std::string good = TzifBytes('2', {{0, 1}}, {0, 3600}, "AAA-1");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not TZif", "TZjf" + good.substr(4)},
      {"cut in the data", good.substr(0, good.size() - 12)},
      {"no newline after the rule", good.substr(0, good.size() - 1)},
      {"a transition's type out of range", TzifBytes('2', {{0, 2}}, {0, 3600}, "AAA-1")},
      {"transitions not ascending", TzifBytes('2', {{5, 1}, {5, 0}}, {0, 3600}, "AAA-1")},
      {"daylight time without its rule", TzifBytes('2', {}, {0}, "EST5EDT")},
      {"a month 13", TzifBytes('2', {}, {0}, "EST5EDT,M13.1.0,M11.1.0")},
      {"a rule time past 167 h", TzifBytes('2', {}, {0}, "EST5EDT,M3.2.0/168,M11.1.0")},
      {"a name of two letters", TzifBytes('2', {}, {0}, "ES5")},
      {"text after the rule", TzifBytes('2', {}, {0}, "EST5EDT,M3.2.0,M11.1.0,")},
      {"a type offset of 26 h", TzifBytes('2', {{0, 1}}, {0, 93600}, "AAA-1")},
      {"a type offset of -25 h", TzifBytes('2', {}, {-90000}, "")},
      {"a type offset of -2^31 s", TzifBytes('\0', {}, {-2147483647 - 1}, "")},
  };
  TempFolder folder;
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.Write("zone" + std::to_string(index++), c.bytes);
    const ZoneLookup lookup = DefaultZoneFrom(std::nullopt, path);
    EXPECT_EQ(lookup.zone, nullptr);
    EXPECT_EQ(lookup.fault, Fault::TimeZoneDatabaseUnreadable);
    const ZoneLookup parsed = ParseZoneFile(c.bytes, "Broken");
    EXPECT_EQ(parsed.zone, nullptr);
    EXPECT_EQ(parsed.fault, Fault::MalformedZoneFile);
  }
  EXPECT_NE(DefaultZoneFrom(std::nullopt, folder.Write("good", good)).zone, nullptr);
  const ZoneLookup parsed = ParseZoneFile(good, "Good/Zone");
  ASSERT_NE(parsed.zone, nullptr);
  EXPECT_EQ(parsed.fault, std::nullopt);
  EXPECT_EQ(parsed.zone->Name(), "Good/Zone");
  EXPECT_EQ(parsed.zone->OffsetSecondsAt(1), 3600);
}

struct DefaultCase {
  std::optional<std::string> tz;  // the TZ variable; nullopt: unset
  const char* localtime;          // what /etc/localtime is, in a test folder (see below)
  std::optional<Fault> fault;
  const char* name;
  std::int32_t julyOffset;  // seconds, positive East, on 1 July 2024
};

TEST(SystemDefaultZone, TakesTzThenLocaltimeThenUtc) {
  // The localtime file: "link:ZONE" a symbolic link into the database, "copy:ZONE" a copy of
  // the zone file, "text" a file that is no zone, "none" no file.
  const DefaultCase cases[] = {
      {"Asia/Kolkata", "link:Europe/Berlin", std::nullopt, "Asia/Kolkata", 19800},
      {":Asia/Kolkata", "none", std::nullopt, "Asia/Kolkata", 19800},
      {":America/New_York", "none", std::nullopt, "America/New_York", -14400},
      {"/usr/share/zoneinfo/Asia/Kathmandu", "none", std::nullopt,
       "/usr/share/zoneinfo/Asia/Kathmandu", 20700},
      {"", "link:Europe/Berlin", std::nullopt, "UTC", 0},
      {":", "none", std::nullopt, "UTC", 0},
      {"Nowhere/Land", "none", Fault::UnknownTimeZone, "", 0},
      {std::nullopt, "link:Europe/Berlin", std::nullopt, "Europe/Berlin", 7200},
      {std::nullopt, "link:Australia/Lord_Howe", std::nullopt, "Australia/Lord_Howe", 37800},
      {std::nullopt, "copy:America/Los_Angeles", std::nullopt, "localtime", -25200},
      {std::nullopt, "none", std::nullopt, "UTC", 0},
      {std::nullopt, "text", Fault::TimeZoneDatabaseUnreadable, "", 0},
  };
  const std::string database = "/usr/share/zoneinfo/";
  int index = 0;
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(std::string("TZ=") + c.tz.value_or("(unset)") + ", localtime " + c.localtime);
    TempFolder folder;
    const std::string localtime =
        (folder.path() / ("localtime" + std::to_string(index++))).string();
    const std::string kind(c.localtime);
    if (kind.rfind("link:", 0) == 0) {
      ASSERT_EQ(symlink((database + kind.substr(5)).c_str(), localtime.c_str()), 0);
    } else if (kind.rfind("copy:", 0) == 0) {
      std::filesystem::copy_file(database + kind.substr(5), localtime);
    } else if (kind == "text") {
      folder.Write(std::filesystem::path(localtime).filename().string(), "Europe/Berlin\n");
    }
    const ZoneLookup lookup = DefaultZoneFrom(c.tz, localtime);
    EXPECT_EQ(lookup.fault, c.fault);
    EXPECT_EQ(lookup.zone == nullptr, c.fault.has_value());
    if (!lookup.zone) continue;
    EXPECT_EQ(lookup.zone->Name(), c.name);
    EXPECT_EQ(lookup.zone->OffsetSecondsAt(Utc(2024, 7, 1)), c.julyOffset);
  }
}

TEST(SystemDefaultZone, ReadsTheTzVariable) {
  const char* saved = std::getenv("TZ");
  const std::optional<std::string> tz = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("TZ", ":Asia/Kathmandu", 1);
  const ZoneLookup kathmandu = SystemDefaultZone();
  setenv("TZ", "Nowhere/Land", 1);
  const ZoneLookup nowhere = SystemDefaultZone();
  if (tz)
    setenv("TZ", tz->c_str(), 1);
  else
    unsetenv("TZ");
  ASSERT_NE(kathmandu.zone, nullptr);
  EXPECT_EQ(kathmandu.zone->Name(), "Asia/Kathmandu");
  EXPECT_EQ(kathmandu.zone->OffsetSecondsAt(Utc(2024, 1, 1)), 20700);
  EXPECT_EQ(nowhere.fault, Fault::UnknownTimeZone);
}

TEST(SystemDefaultZone, NamesTheLocaltimeLinkByItsPartAfterZoneinfo) {
  const struct {
    const char* target;
    const char* name;
  } cases[] = {
      {"/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
      {"../usr/share/zoneinfo/America/Argentina/Buenos_Aires", "America/Argentina/Buenos_Aires"},
      {"/usr/share/zoneinfo/UTC", "UTC"},
      {"/var/db/timezone/zoneinfo/Asia/Kolkata", "Asia/Kolkata"},
      {"/usr/share/zoneinfo/", "localtime"},
      {"/etc/timezone-file", "localtime"},
      {"", "localtime"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocaltimeZoneName(c.target), c.name) << c.target;
}

}  // namespace
}  // namespace tithi

namespace tithi {
namespace {

TEST(SystemZoneNames, ListsTheZoneFilesAndTheirLinksButNotTheCopiesOrTables) {
  // A small database: two zones, an old name linking to one, the "posix" copy of a zone,
  // the tables and the files that are no zones.
  testing::TempFolder folder;
  const std::filesystem::path root = folder.path();
  std::filesystem::create_directories(root / "Europe");
  std::filesystem::create_directories(root / "posix" / "Europe");
  std::filesystem::copy_file("/usr/share/zoneinfo/Europe/London", root / "Europe/London");
  std::filesystem::copy_file("/usr/share/zoneinfo/Europe/Lisbon", root / "Europe/Lisbon");
  std::filesystem::copy_file("/usr/share/zoneinfo/Europe/London", root / "posix/Europe/London");
  std::filesystem::create_symlink("Europe/London", root / "GB");
  std::filesystem::create_symlink("Europe/London", root / "localtime");
  folder.Write("zone1970.tab", "GB\t+513030-0000731\tEurope/London\n");
  folder.Write("tzdata.zi", "# version\n");
  const char* saved = std::getenv("TZDIR");
  const std::optional<std::string> tzdir = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("TZDIR", root.c_str(), 1);
  const std::vector<std::string> names = SystemZoneNames();
  setenv("TZDIR", (root / "missing").c_str(), 1);
  const std::vector<std::string> none = SystemZoneNames();
  if (tzdir)
    setenv("TZDIR", tzdir->c_str(), 1);
  else
    unsetenv("TZDIR");
  EXPECT_EQ(names, (std::vector<std::string>{"Europe/Lisbon", "Europe/London", "GB"}));
  EXPECT_EQ(none, std::vector<std::string>{});
}

TEST(SystemZoneNames, TheClosestNamesForgiveCaseAndOfferNothingFar) {
  const std::vector<std::string> names = {"Asia/Calcutta", "Asia/Kolkata", "Europe/Lisbon",
                                          "Europe/London", "Europe/Monaco", "US/Eastern"};
  const struct {
    const char* wanted;
    std::vector<std::string> closest;
  } cases[] = {
      {"Europe/london", {"Europe/London", "Europe/Lisbon", "Europe/Monaco"}},  // case is free
      {" Europe/London", {"Europe/London", "Europe/Lisbon"}},
      {"./Europe/London", {"Europe/London", "Europe/Lisbon"}},
      {"Europe/Lodnon", {"Europe/London", "Europe/Lisbon"}},
      {"asia/kolkatta", {"Asia/Kolkata", "Asia/Calcutta"}},
      {"US/Estern", {"US/Eastern"}},
      {"Xyzzy", {}},        // nothing near
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ClosestZoneNames(c.wanted, names), c.closest) << c.wanted;
  EXPECT_EQ(ClosestZoneNames("Europe/london", names, 1), std::vector<std::string>{"Europe/London"});
}

}  // namespace
}  // namespace tithi

namespace tithi {
namespace {

// The zones loaded once answer as the database read at each look-up, and go on answering
// after the database is gone: a loaded source reads no file.
TEST(ZoneSource, LoadedZonesAnswerAsTheDatabaseWithoutIt) {
  testing::TempFolder folder;
  const std::filesystem::path root = folder.path() / "zoneinfo";
  std::filesystem::create_directories(root / "Asia");
  std::filesystem::copy_file("/usr/share/zoneinfo/Asia/Kolkata", root / "Asia/Kolkata");
  std::filesystem::copy_file("/usr/share/zoneinfo/Asia/Kathmandu", root / "Asia/Kathmandu");
  std::filesystem::create_symlink("Asia/Kolkata", root / "Calcutta");
  // TZDIR and TZ as they were, whatever the checks' outcome.
  struct Restore {
    std::optional<std::string> tzdir, tz;
    static std::optional<std::string> Get(const char* name) {
      const char* value = std::getenv(name);
      return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
      if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
    }
    ~Restore() { Put("TZDIR", tzdir); Put("TZ", tz); }
  } restore{Restore::Get("TZDIR"), Restore::Get("TZ")};
  setenv("TZDIR", root.c_str(), 1);
  setenv("TZ", "Asia/Kathmandu", 1);
  const ZoneSource system;
  const LoadedZones loaded = LoadSystemZones();
  const ZoneSource fromLoaded(loaded);
  const std::int64_t july = Utc(2024, 7, 1);
  struct Asked {
    std::string name;
    std::optional<std::int32_t> offset;  // nullopt: no such zone
  };
  const std::vector<Asked> asked = {
      {"Asia/Kolkata", 19800}, {"Calcutta", 19800}, {"Asia/Kathmandu", 20700},
      {"Europe/London", std::nullopt}, {"../zoneinfo/Asia/Kolkata", std::nullopt}, {"", std::nullopt}};
  const auto answers = [&](const ZoneSource& zones, const char* which) {
    for (const Asked& a : asked) {
      const ZoneLookup zone = zones.Find(a.name);
      ASSERT_EQ(zone.zone != nullptr, a.offset.has_value()) << which << " " << a.name;
      if (zone.zone) EXPECT_EQ(zone.zone->OffsetSecondsAt(july), *a.offset) << which << " " << a.name;
      else EXPECT_EQ(zone.fault, Fault::UnknownTimeZone) << which << " " << a.name;
    }
    const ZoneLookup own = zones.Default();
    ASSERT_NE(own.zone, nullptr) << which;
    EXPECT_EQ(own.zone->Name(), "Asia/Kathmandu") << which;
    EXPECT_EQ(zones.Names(), (std::vector<std::string>{"Asia/Kathmandu", "Asia/Kolkata", "Calcutta"}))
        << which;
  };
  answers(system, "the database");
  answers(fromLoaded, "loaded");
  std::filesystem::remove_all(root);
  answers(fromLoaded, "loaded, the database removed");
  EXPECT_EQ(system.Find("Asia/Kolkata").fault, Fault::TimeZoneDatabaseUnreadable);
}

}  // namespace
}  // namespace tithi
