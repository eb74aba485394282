// Zones of the system's time-zone database (tzdata in /usr/share/zoneinfo, or the folder
// named by TZDIR): a name is looked up once, its zone file (TZif, RFC 8536) read whole, then
// each instant's offset is answered from the file's transitions and, after the last one it
// lists, from the POSIX TZ rule that closes the file, for every later instant, as the C
// library and Python's zoneinfo apply it. The database may be built fat (transitions listed
// up to 2037) or slim (zic's default: only those the closing rule does not give).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/zone.h"
#include "data/fault.h"

namespace tithi {

// A zone of the system database.
class SystemTimeZone;

// The result of a look-up: the zone, or the fault that refused it.
struct ZoneLookup {
  std::unique_ptr<SystemTimeZone> zone;  // null exactly when `fault` is set
  // UnknownTimeZone: no zone of that name; TimeZoneDatabaseUnreadable: the database
  // folder itself cannot be read (or, for the default zone, /etc/localtime is no zone file);
  // MalformedZoneFile: ParseZoneFile's bytes are no zone file.
  std::optional<Fault> fault;
};

// The folder of the system's time-zone database, where zone names and the zone table are
// read: TZDIR when set and not empty, else /usr/share/zoneinfo.
std::string ZoneDatabaseFolder();

// The zone named `name` of zone file bytes `bytes` (TZif, RFC 8536, versions 1 to 4), the
// reader behind every look-up below, without the file system: the version 2+ data block
// (64-bit times) and its closing POSIX TZ rule when the file has them, else the version 1
// block. MalformedZoneFile when the counts do not fit the bytes, the transitions are not
// strictly ascending, a transition names no local time type, a type's offset lies outside
// RFC 8536's -89999..93599 s (above -25 h, below 26 h), or the closing rule is no POSIX TZ
// string. Any bytes are read without fault of the program's own; the zone answers every
// instant with an offset within that range.
ZoneLookup ParseZoneFile(std::string_view bytes, std::string name);

// Looks up zone `name` ("Asia/Kolkata", "America/New_York"; links such as "US/Eastern" are
// followed) in the system database: TZDIR when set, else /usr/share/zoneinfo. A name is
// letters, digits, "_", "-", "+" and "/"-separated parts; an absolute path, a "." or ".."
// part or any other character is UnknownTimeZone without reading a file.
ZoneLookup FindSystemTimeZone(const std::string& name);

// The most zone names SystemZoneNames lists (tzdata has about 600, links included).
inline constexpr std::size_t ZoneNameCap = 5000;

// The zone names of the system's database (ZoneDatabaseFolder()): every file under it that
// begins as a zone file does ("TZif"), symbolic links (tzdata's old names) included, as its
// path below the folder ("Europe/London", "US/Eastern"), sorted; the folders "posix" and
// "right" (copies of the same zones) and the files "localtime" and "posixrules" left out.
// At most ZoneNameCap names; none when the folder cannot be read.
std::vector<std::string> SystemZoneNames();

// Up to `count` of `names` closest to `wanted`, the closest first (ties in the order of
// `names`): by the edit distance of their ASCII-lower-cased texts, so that a case slip
// costs nothing, and only those within a third of the longer text's length (1 at least)
// of it. For a zone name that is none: "Europe/london" gives Europe/London first.
std::vector<std::string> ClosestZoneNames(std::string_view wanted,
                                          const std::vector<std::string>& names,
                                          std::size_t count = 3);

// The system's own zone, the one the C library's localtime uses: the TZ environment
// variable when set (a zone name or a zone file's absolute path, with or without a leading
// ":"; an empty value is UTC), else the zone file /etc/localtime, else UTC. Its Name() is
// the TZ value without the ":", or LocaltimeZoneName of /etc/localtime's symbolic link, or
// "UTC" when neither is there. A TZ value that names no zone is UnknownTimeZone (the C
// library would fall back to UTC under that name; the caller decides).
ZoneLookup SystemDefaultZone();

// SystemDefaultZone with its two inputs given: `tzValue` the TZ variable (nullopt: unset)
// and `localtimePath` the file read when TZ is unset ("/etc/localtime").
ZoneLookup DefaultZoneFrom(const std::optional<std::string>& tzValue,
                           const std::string& localtimePath);

// The zone name of a localtime link whose target is `linkTarget`: the part after the last
// "zoneinfo/" ("/usr/share/zoneinfo/Europe/Berlin" and "../usr/share/zoneinfo/Europe/Berlin"
// give "Europe/Berlin"), or "localtime" when there is no such part (a copied file, a link
// elsewhere, an empty text).
std::string LocaltimeZoneName(std::string_view linkTarget);

// The system's own zone as SystemDefaultZone finds it, as bytes: its name, its zone file's
// bytes (nullopt for UTC without a file: TZ empty, no /etc/localtime), or the fault that
// refuses it (then no bytes).
struct DefaultZoneFile {
  std::string name = "UTC";
  std::optional<std::string> bytes;
  std::optional<Fault> fault;
};

// DefaultZoneFrom's zone file, read but not decoded.
DefaultZoneFile ReadDefaultZone(const std::optional<std::string>& tzValue,
                                const std::string& localtimePath);

// The system's time-zone database read whole, for look-ups that read no file after (a
// service's requests): the zone file of every name SystemZoneNames lists, and the system's
// own zone (TZ, else /etc/localtime).
struct LoadedZones {
  std::map<std::string, std::string> files;  // zone name -> its zone file's bytes
  DefaultZoneFile systemZone;
};
LoadedZones LoadSystemZones();

// Where a run looks zones up: by default the system's database, read at each look-up
// (FindSystemTimeZone, SystemDefaultZone, SystemZoneNames); or the zones loaded before
// (LoadSystemZones), when no file may be read, which then answer the same names the same
// way. Cheap to copy; a loaded source refers to zones that must outlive it.
class ZoneSource {
 public:
  ZoneSource() = default;
  explicit ZoneSource(const LoadedZones& loaded) : loaded_(&loaded) {}

  // The zone `name` ("Asia/Kolkata"): its zone, or UnknownTimeZone (the system's database
  // may also say TimeZoneDatabaseUnreadable).
  ZoneLookup Find(const std::string& name) const;
  // The system's own zone, as SystemDefaultZone takes it.
  ZoneLookup Default() const;
  // Every zone name, sorted, as SystemZoneNames lists them.
  std::vector<std::string> Names() const;

 private:
  const LoadedZones* loaded_ = nullptr;  // null: the system's database
};

class SystemTimeZone final : public ZoneRule {
 public:
  // The offset at `unixSeconds`, positive East, in seconds: the zone file's listed
  // transitions, then its closing POSIX TZ rule (RFC 8536, section 3.3) for all later
  // instants, and its first local time type before the first transition. Any instant of
  // int64 is answered.
  std::int32_t OffsetSecondsAt(std::int64_t unixSeconds) const override;
  const std::string& Name() const override { return name_; }

  // The zone file's contents, kept out of this header.
  struct Loaded;
  // Built by ParseZoneFile (and the UTC zone of DefaultZoneFrom) only.
  SystemTimeZone(std::string name, std::unique_ptr<const Loaded> loaded);
  ~SystemTimeZone() override;

 private:
  std::string name_;
  std::unique_ptr<const Loaded> loaded_;  // never null
};

}  // namespace tithi
