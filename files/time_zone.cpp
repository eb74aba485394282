// Zones of the system's time-zone database through the cctz library.
#include "files/time_zone.h"

#include <cctz/time_zone.h>
#include <dirent.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace tithi {

struct SystemTimeZone::Loaded {
  cctz::time_zone zone;  // a handle to cctz's loaded zone, which lives for the run
};

namespace {

// The folder cctz reads zone names from: TZDIR when set and not empty, else Debian's.
std::string ZoneFolder() {
  const char* tzdir = std::getenv("TZDIR");
  return tzdir != nullptr && *tzdir != '\0' ? std::string(tzdir) : "/usr/share/zoneinfo";
}

// Whether `name` has the shape of a zone name: "/"-separated parts, none empty, "." or "..",
// of letters, digits, "_", "-" and "+". Rejects absolute paths and climbs out of the folder,
// which the library would otherwise open as files.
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

// The zone cctz loads from `source` (a name under the zone folder, or an absolute path),
// named `name`; nullptr when cctz cannot load it.
std::unique_ptr<SystemTimeZone> Load(const std::string& source, std::string name) {
  auto loaded = std::make_unique<SystemTimeZone::Loaded>();
  if (!cctz::load_time_zone(source, &loaded->zone)) return nullptr;
  return std::make_unique<SystemTimeZone>(std::move(name), std::move(loaded));
}

// The UTC zone, named "UTC"; cctz has it built in, without a file.
ZoneLookup Utc() {
  auto loaded = std::make_unique<SystemTimeZone::Loaded>();
  loaded->zone = cctz::utc_time_zone();
  return {std::make_unique<SystemTimeZone>("UTC", std::move(loaded)), std::nullopt};
}

// The target text of symbolic link `path`, or "" when it is no link (or unreadable).
std::string LinkTarget(const std::string& path) {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

SystemTimeZone::SystemTimeZone(std::string name, std::unique_ptr<const Loaded> loaded)
    : name_(std::move(name)), loaded_(std::move(loaded)) {}

SystemTimeZone::~SystemTimeZone() = default;

ZoneLookup FindSystemTimeZone(const std::string& name) {
  if (!IsZoneNameShape(name)) return {nullptr, Fault::UnknownTimeZone};
  std::unique_ptr<SystemTimeZone> zone = Load(name, name);
  if (zone) return {std::move(zone), std::nullopt};
  // cctz does not say why a load failed; a folder that cannot be read refuses every name.
  return {nullptr, FolderReadable(ZoneFolder()) ? Fault::UnknownTimeZone
                                                : Fault::TimeZoneDatabaseUnreadable};
}

ZoneLookup DefaultZoneFrom(const std::optional<std::string>& tzValue,
                           const std::string& localtimePath) {
  if (tzValue) {
    // The C library reads "TZ=" as UTC, and ":NAME" as NAME.
    std::string name = *tzValue;
    if (!name.empty() && name.front() == ':') name.erase(0, 1);
    if (name.empty()) return Utc();
    if (name.front() == '/') {
      std::unique_ptr<SystemTimeZone> zone = Load(name, name);
      if (zone) return {std::move(zone), std::nullopt};
      return {nullptr, Fault::UnknownTimeZone};
    }
    return FindSystemTimeZone(name);
  }
  if (access(localtimePath.c_str(), F_OK) != 0) return Utc();
  std::unique_ptr<SystemTimeZone> zone =
      Load(localtimePath, LocaltimeZoneName(LinkTarget(localtimePath)));
  if (zone) return {std::move(zone), std::nullopt};
  return {nullptr, Fault::TimeZoneDatabaseUnreadable};
}

ZoneLookup SystemDefaultZone() {
  const char* tz = std::getenv("TZ");
  return DefaultZoneFrom(tz != nullptr ? std::optional<std::string>(tz) : std::nullopt,
                         "/etc/localtime");
}

std::string LocaltimeZoneName(std::string_view linkTarget) {
  constexpr std::string_view kMarker = "zoneinfo/";
  const std::size_t at = linkTarget.rfind(kMarker);
  if (at == std::string_view::npos || at + kMarker.size() == linkTarget.size())
    return "localtime";
  return std::string(linkTarget.substr(at + kMarker.size()));
}

std::int32_t SystemTimeZone::OffsetSecondsAt(std::int64_t unixSeconds) const {
  const cctz::time_point<cctz::seconds> at{cctz::seconds{unixSeconds}};
  return static_cast<std::int32_t>(loaded_->zone.lookup(at).offset);
}

}  // namespace tithi
