// Zones of the system's time-zone database: the zone files (TZif, RFC 8536) read here, with
// the closing POSIX TZ rule of each file applied after its last listed transition.
#include "files/time_zone.h"

#include <date/date.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "files/closest_name.h"
#include "files/text_fold.h"

namespace tithi {

namespace {

// A day of the year in a POSIX TZ rule (POSIX.1-2017, 8.3, the TZ variable's "rule" part).
struct RuleDay {
  enum class Kind { JulianNoLeap, ZeroBased, MonthWeekDay } kind = Kind::MonthWeekDay;
  int day = 0;      // Jn: 1..365, Feb 29 never counted; n: 0..365, Feb 29 counted
  int month = 1;    // Mm.w.d: month 1..12,
  int week = 1;     // week 1..5 (5: the last d-day of the month),
  int weekday = 0;  // weekday 0..6, 0 Sunday
};

// The rule a zone file closes with, for every instant after its last transition.
struct ClosingRule {
  std::int32_t standardOffsetSeconds = 0;  // positive East
  bool hasDaylight = false;
  std::int32_t daylightOffsetSeconds = 0;  // positive East
  RuleDay start, end;                      // daylight time begins and ends on these days,
  std::int32_t startSeconds = 7200;        // at these local times (-167 h..167 h, RFC 8536
  std::int32_t endSeconds = 7200;          // 3.3.1), the start in standard time, the end in
                                           // daylight time
};

}  // namespace

struct SystemTimeZone::Loaded {
  std::vector<std::int64_t> transitionUnixSeconds;  // ascending
  std::vector<std::uint8_t> transitionType;         // per transition: an index into the types
  std::vector<std::int32_t> typeOffsetSeconds;      // per local time type, positive East
  std::optional<ClosingRule> rule;                  // nullopt: the last type stays
};

namespace {

// The largest zone file read, in bytes (the biggest of the database are some 4 kB).
constexpr std::size_t kMaxZoneFileBytes = std::size_t{1} << 20;

// Days from 1970-01-01 to the rule day `day` of Gregorian `year` (1970..2370, the years
// RuleOffsetSeconds asks about). Jn never counts 29 February, so that J60 is always
// 1 March; n counts it; Mm.w.d is the w-th weekday d of month m, week 5 the last one.
// Reference: POSIX.1-2017, 8.3 (the TZ variable's "rule" part).
std::int64_t RuleDayOfYear(const RuleDay& day, int year) {
  const date::year civilYear{year};
  const date::sys_days newYear{civilYear / date::January / 1};
  switch (day.kind) {
    case RuleDay::Kind::JulianNoLeap:
      return (newYear + date::days{day.day - 1 + (civilYear.is_leap() && day.day > 59 ? 1 : 0)})
          .time_since_epoch()
          .count();
    case RuleDay::Kind::ZeroBased:
      return (newYear + date::days{day.day}).time_since_epoch().count();
    case RuleDay::Kind::MonthWeekDay:
      break;
  }
  const date::year_month month = civilYear / date::month{static_cast<unsigned>(day.month)};
  const date::weekday weekday{static_cast<unsigned>(day.weekday)};
  const date::sys_days ruleDay =
      day.week == 5
          ? date::sys_days{month / date::weekday_last{weekday}}
          : date::sys_days{month / date::weekday_indexed{weekday, static_cast<unsigned>(day.week)}};
  return ruleDay.time_since_epoch().count();
}

// Reads a POSIX TZ string of RFC 8536, 3.3 (POSIX.1-2017 8.3 with hours -167..167 in rule
// times). Each reader takes `at`, an index into `text`, past what it reads.
class TzStringReader {
 public:
  explicit TzStringReader(std::string_view text) : text_(text) {}

  // The rule of the whole string; nullopt when it is not one (or has text after it).
  std::optional<ClosingRule> Read() {
    ClosingRule rule;
    std::int32_t seconds = 0;
    if (!Name() || !SignedTime(24, seconds)) return std::nullopt;
    rule.standardOffsetSeconds = -seconds;  // the string counts West positive
    if (at_ == text_.size()) return rule;
    if (!Name()) return std::nullopt;
    rule.hasDaylight = true;
    rule.daylightOffsetSeconds = rule.standardOffsetSeconds + 3600;
    if (at_ < text_.size() && text_[at_] != ',') {
      if (!SignedTime(24, seconds)) return std::nullopt;
      rule.daylightOffsetSeconds = -seconds;
    }
    // A rule is required: zic always writes one (the POSIX default rule is unspecified).
    if (!Expect(',') || !Day(rule.start) || !RuleTime(rule.startSeconds) || !Expect(',') ||
        !Day(rule.end) || !RuleTime(rule.endSeconds) || at_ != text_.size())
      return std::nullopt;
    return rule;
  }

 private:
  // Steps past `c` when it comes next; whether it did.
  bool Expect(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

  // A zone abbreviation: three or more letters, or "<...>" of letters, digits, "+" and "-".
  bool Name() {
    const std::size_t start = at_;
    if (Expect('<')) {
      while (at_ < text_.size() && text_[at_] != '>') ++at_;
      return Expect('>') && at_ - start >= 5;
    }
    while (at_ < text_.size() && IsLetter(text_[at_])) ++at_;
    return at_ - start >= 3;
  }
  // A decimal of 1 to 3 digits, 0..`max`.
  bool Number(int max, int& value) {
    const std::size_t start = at_;
    value = 0;
    while (at_ < text_.size() && IsDigit(text_[at_]) && at_ - start < 3)
      value = value * 10 + (text_[at_++] - '0');
    return at_ > start && value <= max;
  }
  // [+-]hh[:mm[:ss]] in seconds, hours 0..`maxHours`.
  bool SignedTime(int maxHours, std::int32_t& seconds) {
    int sign = 1;
    if (Expect('-'))
      sign = -1;
    else
      Expect('+');
    int hours = 0, minutes = 0, secs = 0;
    if (!Number(maxHours, hours)) return false;
    if (Expect(':')) {
      if (!Number(59, minutes)) return false;
      if (Expect(':') && !Number(59, secs)) return false;
    }
    seconds = sign * (hours * 3600 + minutes * 60 + secs);
    return true;
  }
  // "/time" after a rule day, or the default 02:00:00.
  bool RuleTime(std::int32_t& seconds) {
    seconds = 7200;
    return !Expect('/') || SignedTime(167, seconds);
  }
  bool Day(RuleDay& day) {
    if (Expect('J')) {
      day.kind = RuleDay::Kind::JulianNoLeap;
      return Number(365, day.day) && day.day >= 1;
    }
    if (Expect('M')) {
      day.kind = RuleDay::Kind::MonthWeekDay;
      return Number(12, day.month) && day.month >= 1 && Expect('.') && Number(5, day.week) &&
             day.week >= 1 && Expect('.') && Number(6, day.weekday);
    }
    day.kind = RuleDay::Kind::ZeroBased;
    return Number(365, day.day);
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// The offset the closing rule gives at `unixSeconds`, positive East: daylight time from the
// start to the end of the daylight period of the instant's year of Universal Time (the
// period may span the new year, in the southern hemisphere), as Python's zoneinfo applies
// the rule. Reference: RFC 8536, 3.3; POSIX.1-2017, 8.3.
std::int32_t RuleOffsetSeconds(const ClosingRule& rule, std::int64_t unixSeconds) {
  if (!rule.hasDaylight) return rule.standardOffsetSeconds;
  // The same moment of the 400 years from 1970: the Gregorian calendar repeats its days
  // and weekdays, and with them every rule day, after 146097 days, and the day arithmetic
  // stays far from overflow for any instant.
  constexpr std::int64_t kGregorianCycleSeconds = std::int64_t{146097} * 86400;
  std::int64_t at = unixSeconds % kGregorianCycleSeconds;
  if (at < 0) at += kGregorianCycleSeconds;
  const int year = static_cast<int>(
      date::year_month_day{date::sys_days{date::days{at / 86400}}}.year());  // 1970..2370
  const std::int64_t start =
      RuleDayOfYear(rule.start, year) * 86400 + rule.startSeconds - rule.standardOffsetSeconds;
  const std::int64_t end =
      RuleDayOfYear(rule.end, year) * 86400 + rule.endSeconds - rule.daylightOffsetSeconds;
  const bool daylight = start < end ? (start <= at && at < end) : !(end <= at && at < start);
  return daylight ? rule.daylightOffsetSeconds : rule.standardOffsetSeconds;
}

// Reads a big-endian signed integer of `size` bytes (4 or 8) at `at` of `bytes`.
std::int64_t BigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  if (size == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return static_cast<std::int64_t>(value);
}

// The least and the most offset of a local time type, positive East, in seconds: RFC 8536,
// 3.2 (above -25 h, below 26 h). The closing rule's offsets (hours 0..24, plus the daylight
// default of one hour) stay within them too.
constexpr std::int32_t kMinTypeOffsetSeconds = -89999;
constexpr std::int32_t kMaxTypeOffsetSeconds = 93599;

// The zone of TZif file bytes `bytes`: the version 2+ data block (64-bit times) and its
// footer when the file has them, else the version 1 block; nullopt when the bytes are no
// zone file. Reference: RFC 8536, 3.
std::optional<SystemTimeZone::Loaded> DecodeZoneFile(std::string_view bytes) {
  constexpr std::size_t kHeaderBytes = 44;
  // The counts of a header: "TZif", version, 15 reserved bytes, then isutcnt, isstdcnt,
  // leapcnt, timecnt, typecnt and charcnt, 4 bytes each.
  struct Counts {
    std::size_t isUt, isStd, leap, time, type, chars;
  };
  // The counts of the header at byte `at`; nullopt when there is none, or they cannot fit.
  const auto header = [&](std::size_t at) -> std::optional<Counts> {
    if (bytes.size() < at + kHeaderBytes || bytes.substr(at, 4) != "TZif") return std::nullopt;
    const auto count = [&](std::size_t index) {
      return static_cast<std::size_t>(
          static_cast<std::uint32_t>(BigEndian(bytes, at + 20 + 4 * index, 4)));
    };
    const Counts c{count(0), count(1), count(2), count(3), count(4), count(5)};
    if (c.type == 0 || c.type > 256 || c.time > bytes.size() || c.chars > bytes.size() ||
        c.leap > bytes.size())
      return std::nullopt;
    return c;
  };
  // The bytes of the data block after a header, with times of `timeBytes` (4 or 8) bytes.
  const auto blockBytes = [](const Counts& c, std::size_t timeBytes) {
    return c.time * timeBytes + c.time + c.type * 6 + c.chars + c.leap * (timeBytes + 4) + c.isStd +
           c.isUt;
  };
  const std::optional<Counts> first = header(0);
  if (!first) return std::nullopt;
  std::size_t dataAt = kHeaderBytes;
  std::size_t timeBytes = 4;
  Counts counts = *first;
  const bool version2 = bytes[4] >= '2';
  if (version2) {
    const std::size_t secondAt = kHeaderBytes + blockBytes(*first, 4);
    const std::optional<Counts> second = header(secondAt);
    if (!second) return std::nullopt;
    counts = *second;
    dataAt = secondAt + kHeaderBytes;
    timeBytes = 8;
  }
  const std::size_t dataEnd = dataAt + blockBytes(counts, timeBytes);
  if (bytes.size() < dataEnd) return std::nullopt;
  SystemTimeZone::Loaded zone;
  for (std::size_t i = 0; i < counts.time; ++i) {
    zone.transitionUnixSeconds.push_back(BigEndian(bytes, dataAt + i * timeBytes, timeBytes));
    const auto type = static_cast<std::uint8_t>(bytes[dataAt + counts.time * timeBytes + i]);
    if (type >= counts.type) return std::nullopt;
    if (i > 0 && zone.transitionUnixSeconds[i] <= zone.transitionUnixSeconds[i - 1])
      return std::nullopt;
    zone.transitionType.push_back(type);
  }
  const std::size_t typesAt = dataAt + counts.time * (timeBytes + 1);
  for (std::size_t i = 0; i < counts.type; ++i) {
    const auto offsetSeconds = static_cast<std::int32_t>(BigEndian(bytes, typesAt + 6 * i, 4));
    if (offsetSeconds < kMinTypeOffsetSeconds || offsetSeconds > kMaxTypeOffsetSeconds)
      return std::nullopt;
    zone.typeOffsetSeconds.push_back(offsetSeconds);
  }
  if (version2) {
    // The footer: a newline, the TZ string, a newline. An empty string keeps the last type.
    const std::string_view footer = bytes.substr(dataEnd);
    const std::size_t close = footer.find('\n', 1);
    if (footer.empty() || footer[0] != '\n' || close == std::string_view::npos) return std::nullopt;
    const std::string_view tzString = footer.substr(1, close - 1);
    if (!tzString.empty()) {
      zone.rule = TzStringReader(tzString).Read();
      if (!zone.rule) return std::nullopt;
    }
  }
  return zone;
}

// The bytes of file `path`, at most kMaxZoneFileBytes, in a string of their own size (a
// service keeps every zone's); nullopt when it cannot be read or is larger.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string buffer(kMaxZoneFileBytes + 1, '\0');
  in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  if (in.bad()) return std::nullopt;
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got > kMaxZoneFileBytes) return std::nullopt;
  return std::string(buffer.data(), got);
}

// Whether `name` has the shape of a zone name: "/"-separated parts, none empty, "." or "..",
// of letters, digits, "_", "-" and "+". Rejects absolute paths and climbs out of the folder.
bool IsZoneNameShape(std::string_view name) {
  if (name.empty()) return false;
  std::size_t partStart = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      const std::string_view part = name.substr(partStart, i - partStart);
      if (part.empty() || part == "." || part == "..") return false;
      partStart = i + 1;
      continue;
    }
    const char c = name[i];
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+';
    if (!allowed) return false;
  }
  return true;
}

// Whether folder `path` can be opened and listed.
bool FolderReadable(const std::string& path) {
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) return false;
  closedir(folder);
  return true;
}

// The zone of file `path`, named `name`; nullptr when the file cannot be read or is no zone
// file.
std::unique_ptr<SystemTimeZone> Load(const std::string& path, std::string name) {
  const std::optional<std::string> bytes = ReadSmallFile(path);
  if (!bytes) return nullptr;
  return ParseZoneFile(*bytes, std::move(name)).zone;
}

// The UTC zone, named "UTC", without a file.
ZoneLookup Utc() {
  SystemTimeZone::Loaded utc;
  utc.typeOffsetSeconds.push_back(0);
  return {std::make_unique<SystemTimeZone>(
              "UTC", std::make_unique<const SystemTimeZone::Loaded>(std::move(utc))),
          std::nullopt};
}

// The target text of symbolic link `path`, or "" when it is no link (or unreadable).
std::string LinkTarget(const std::string& path) {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string ZoneDatabaseFolder() {
  const char* tzdir = std::getenv("TZDIR");
  return tzdir != nullptr && *tzdir != '\0' ? std::string(tzdir) : "/usr/share/zoneinfo";
}

ZoneLookup ParseZoneFile(std::string_view bytes, std::string name) {
  std::optional<SystemTimeZone::Loaded> zone = DecodeZoneFile(bytes);
  if (!zone) return {nullptr, Fault::MalformedZoneFile};
  return {std::make_unique<SystemTimeZone>(
              std::move(name), std::make_unique<const SystemTimeZone::Loaded>(std::move(*zone))),
          std::nullopt};
}

SystemTimeZone::SystemTimeZone(std::string name, std::unique_ptr<const Loaded> loaded)
    : name_(std::move(name)), loaded_(std::move(loaded)) {}

SystemTimeZone::~SystemTimeZone() = default;

ZoneLookup FindSystemTimeZone(const std::string& name) {
  if (!IsZoneNameShape(name)) return {nullptr, Fault::UnknownTimeZone};
  const std::string folder = ZoneDatabaseFolder();
  std::unique_ptr<SystemTimeZone> zone = Load(folder + "/" + name, name);
  if (zone) return {std::move(zone), std::nullopt};
  // A folder that cannot be read refuses every name.
  return {nullptr,
          FolderReadable(folder) ? Fault::UnknownTimeZone : Fault::TimeZoneDatabaseUnreadable};
}

namespace {

// `text` with its ASCII letters in lower case.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Whether the file at `path` begins with the zone file's magic "TZif" (RFC 8536, 3.1).
bool BeginsAsZoneFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 4> magic{};
  return in.read(magic.data(), magic.size()) && std::string_view(magic.data(), 4) == "TZif";
}

}  // namespace

std::vector<std::string> SystemZoneNames() {
  namespace fs = std::filesystem;
  const fs::path folder = ZoneDatabaseFolder();
  std::vector<std::string> names;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                      error);
  // Every entry is looked at once; the cap ends a database larger than any real one.
  for (std::size_t seen = 0; !error && it != fs::recursive_directory_iterator() &&
                             seen < 4 * ZoneNameCap && names.size() < ZoneNameCap;
       it.increment(error), ++seen) {
    const std::string name = it->path().lexically_relative(folder).generic_string();
    std::error_code kind;
    if (it->is_directory(kind)) {
      if (it.depth() == 0 && (name == "posix" || name == "right")) it.disable_recursion_pending();
      continue;
    }
    if (name == "localtime" || name == "posixrules" || !it->is_regular_file(kind)) continue;
    if (BeginsAsZoneFile(it->path())) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ClosestZoneNames(std::string_view wanted,
                                          const std::vector<std::string>& names,
                                          std::size_t count) {
  const std::string lowered = AsciiLower(wanted);
  std::vector<std::pair<std::size_t, std::size_t>> scored;  // (distance, index in names)
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t distance = EditDistance(lowered, AsciiLower(names[i]));
    const std::size_t limit = std::max<std::size_t>(1, std::max(wanted.size(), names[i].size()) / 3);
    if (distance <= limit) scored.emplace_back(distance, i);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (std::size_t k = 0; k < scored.size() && k < count; ++k) out.push_back(names[scored[k].second]);
  return out;
}

DefaultZoneFile ReadDefaultZone(const std::optional<std::string>& tzValue,
                                const std::string& localtimePath) {
  DefaultZoneFile out;
  // The bytes of `path` named `name` when they are a zone file; else `fault`.
  const auto take = [&out](const std::string& path, std::string name, Fault fault) {
    std::optional<std::string> bytes = ReadSmallFile(path);
    if (bytes && ParseZoneFile(*bytes, name).zone) {
      out.name = std::move(name);
      out.bytes = std::move(bytes);
    } else {
      out.fault = fault;
    }
  };
  if (tzValue) {
    // The C library reads "TZ=" as UTC, and ":NAME" as NAME.
    std::string name = *tzValue;
    if (!name.empty() && name.front() == ':') name.erase(0, 1);
    if (name.empty()) return out;
    if (name.front() == '/') {
      take(name, name, Fault::UnknownTimeZone);
    } else if (!IsZoneNameShape(name)) {
      out.fault = Fault::UnknownTimeZone;
    } else {
      const std::string folder = ZoneDatabaseFolder();
      take(folder + "/" + name, name,
           FolderReadable(folder) ? Fault::UnknownTimeZone : Fault::TimeZoneDatabaseUnreadable);
    }
    return out;
  }
  if (access(localtimePath.c_str(), F_OK) != 0) return out;
  take(localtimePath, LocaltimeZoneName(LinkTarget(localtimePath)),
       Fault::TimeZoneDatabaseUnreadable);
  return out;
}

namespace {

// The zone of a default zone file read by ReadDefaultZone.
ZoneLookup ZoneOfDefault(const DefaultZoneFile& file) {
  if (file.fault) return {nullptr, *file.fault};
  if (!file.bytes) return Utc();
  return ParseZoneFile(*file.bytes, file.name);
}

}  // namespace

ZoneLookup DefaultZoneFrom(const std::optional<std::string>& tzValue,
                           const std::string& localtimePath) {
  return ZoneOfDefault(ReadDefaultZone(tzValue, localtimePath));
}

ZoneLookup SystemDefaultZone() {
  const char* tz = std::getenv("TZ");
  return DefaultZoneFrom(tz != nullptr ? std::optional<std::string>(tz) : std::nullopt,
                         "/etc/localtime");
}

LoadedZones LoadSystemZones() {
  LoadedZones out;
  const std::string folder = ZoneDatabaseFolder();
  for (const std::string& name : SystemZoneNames()) {
    std::optional<std::string> bytes = ReadSmallFile(folder + "/" + name);
    if (bytes && ParseZoneFile(*bytes, name).zone) out.files.emplace(name, std::move(*bytes));
  }
  const char* tz = std::getenv("TZ");
  out.systemZone = ReadDefaultZone(tz != nullptr ? std::optional<std::string>(tz) : std::nullopt,
                                   "/etc/localtime");
  return out;
}

ZoneLookup ZoneSource::Find(const std::string& name) const {
  if (loaded_ == nullptr) return FindSystemTimeZone(name);
  const auto it = loaded_->files.find(name);
  if (it == loaded_->files.end()) return {nullptr, Fault::UnknownTimeZone};
  return ParseZoneFile(it->second, name);
}

ZoneLookup ZoneSource::Default() const {
  return loaded_ == nullptr ? SystemDefaultZone() : ZoneOfDefault(loaded_->systemZone);
}

std::vector<std::string> ZoneSource::Names() const {
  if (loaded_ == nullptr) return SystemZoneNames();
  std::vector<std::string> names;
  names.reserve(loaded_->files.size());
  for (const auto& [name, bytes] : loaded_->files) names.push_back(name);
  return names;
}

std::string LocaltimeZoneName(std::string_view linkTarget) {
  constexpr std::string_view kMarker = "zoneinfo/";
  const std::size_t at = linkTarget.rfind(kMarker);
  if (at == std::string_view::npos || at + kMarker.size() == linkTarget.size()) return "localtime";
  return std::string(linkTarget.substr(at + kMarker.size()));
}

std::int32_t SystemTimeZone::OffsetSecondsAt(std::int64_t unixSeconds) const {
  const Loaded& zone = *loaded_;
  const std::vector<std::int64_t>& times = zone.transitionUnixSeconds;
  // Before the first transition: local time type 0 (RFC 8536, 3.2).
  if (!times.empty() && unixSeconds < times.front()) return zone.typeOffsetSeconds.front();
  // After the last one (or with none): the closing rule, else the last type.
  if (times.empty() || unixSeconds > times.back()) {
    if (zone.rule) return RuleOffsetSeconds(*zone.rule, unixSeconds);
    return times.empty() ? zone.typeOffsetSeconds.front()
                         : zone.typeOffsetSeconds[zone.transitionType.back()];
  }
  // The last transition at or before the instant (binary search).
  const auto after = std::upper_bound(times.begin(), times.end(), unixSeconds);
  const auto index = static_cast<std::size_t>(std::distance(times.begin(), after) - 1);
  return zone.typeOffsetSeconds[zone.transitionType[index]];
}

}  // namespace tithi
