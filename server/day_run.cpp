// A request's day calendar: the query turned into batch options, checked by the batch
// mode's reader, the place and zone taken from the data loaded at start, rendered into memory.
#include "server/day_run.h"

#include <date/date.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/version.h"
#include "days/day_calendar.h"
#include "files/time_zone.h"
#include "report/encoding.h"

namespace tithi::server {

namespace {

// The query parameters a request may give: the batch options of the day calendar that read
// no file, and the service's own (year, month, edition).
constexpr std::string_view BatchParameters[] = {
    "place", "tz", "date", "months", "ephemeris", "sunrise", "vedha", "parana-end",
    "harivasara", "naksatra-mahadvadasi", "week-start", "observance-rule", "janmastami-vrddhi",
    "caturmasya", "alarm", "from", "to"};

// Whether `text` is UTF-8 without control characters (U+0000..U+001F, U+007F): the length of
// each sequence checked, overlong forms, surrogates and values above U+10FFFF refused.
bool CleanUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 0 || byte > 0xF4 || i + static_cast<std::size_t>(length) > text.size()) return false;
    char32_t value = byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

// The number of `text` when it is exactly `digits` decimal digits.
std::optional<int> Digits(std::string_view text, std::size_t digits) {
  if (text.size() != digits) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string UrlEncode(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool keep = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
    if (keep) {
      out += c;
    } else {
      out += '%';
      out += Hex[byte >> 4];
      out += Hex[byte & 15];
    }
  }
  return out;
}

std::variant<QueryOptions, std::string> QueryToOptions(
    const std::vector<std::pair<std::string, std::string>>& query, std::string_view format,
    const ServiceLimits& limits) {
  if (query.size() > limits.maxParameters)
    return "more than " + std::to_string(limits.maxParameters) + " query parameters";
  std::map<std::string, std::string> given;
  for (const auto& [name, value] : query) {
    const bool known = name == "year" || name == "month" || name == "edition" ||
                       name == "zone-mismatch" ||
                       std::find(std::begin(BatchParameters), std::end(BatchParameters), name) !=
                           std::end(BatchParameters);
    // The name is shown only when it is one the service knows: nothing a client invents is
    // echoed back.
    if (!known) return std::string("unknown query parameter (the parameters are the day "
                                   "calendar's options: place, tz, vedha, ...)");
    if (given.count(name) != 0) return "query parameter \"" + name + "\" given more than once";
    if (value.size() > limits.maxValueBytes)
      return "query parameter \"" + name + "\": longer than " +
             std::to_string(limits.maxValueBytes) + " bytes";
    if (!CleanUtf8(value))
      return "query parameter \"" + name + "\": not UTF-8 text without control characters";
    given[name] = value;
  }
  QueryOptions out;
  for (const auto& [name, value] : given) out.canonical += name + "=" + value + "\x1f";
  out.arguments = {"--days", "--format", std::string(format), "--output", "-"};
  if (const auto it = given.find("edition"); it != given.end()) {
    if (it->second != "ru" && it->second != "en")
      return std::string("query parameter \"edition\": en or ru");
    out.russian = it->second == "ru";
  }
  const bool year = given.count("year") != 0;
  const bool month = given.count("month") != 0;
  if (year) {
    const std::optional<int> y = Digits(given["year"], 4);
    if (!y) return std::string("query parameter \"year\": four digits, YYYY");
    out.year = *y;
    out.arguments.insert(out.arguments.end(), {"--year", given["year"]});
  }
  if (month) {
    const std::string& text = given["month"];
    const std::optional<int> y = text.size() == 7 && text[4] == '-' ? Digits(text.substr(0, 4), 4) : std::nullopt;
    const std::optional<int> m = y ? Digits(text.substr(5), 2) : std::nullopt;
    if (!m || *m < 1 || *m > 12) return std::string("query parameter \"month\": YYYY-MM");
    out.arguments.insert(out.arguments.end(), {"--month", text});
  }
  if (const auto it = given.find("zone-mismatch"); it != given.end()) {
    if (it->second != "on" && it->second != "off")
      return std::string("query parameter \"zone-mismatch\": on or off");
    if (it->second == "on") out.arguments.push_back("--zone-mismatch");
  }
  // Each value joined to its option ("--place=VALUE"), so that a value which begins with "-"
  // ("--output=/etc/x", "-5") is read as that option's value and never as another option.
  for (const std::string_view name : BatchParameters)
    if (const auto it = given.find(std::string(name)); it != given.end())
      out.arguments.push_back("--" + std::string(name) + "=" + it->second);
  return out;
}

namespace {

// The UTC offset (seconds) of the clock of `parsed`'s place at `nowUnixSeconds`, as the run
// will take it (ResolveDayZone: the zone of --tz, of the named place, of the nearest city to
// coordinates, else the system's, all among the zones loaded), else the fixed hours;
// nullopt when the place or its zone is refused (the run then says why).
std::optional<std::int64_t> PlaceOffsetSeconds(const ServiceData& data, const BatchArguments& parsed,
                                               std::int64_t nowUnixSeconds) {
  if (!parsed.place) return std::nullopt;
  const DayPlaceLookup lookup = ResolveDayPlace(*parsed.place, *data.search, false);
  if (!lookup.place) return std::nullopt;
  const DayZone zone = ResolveDayZone(parsed, *lookup.place, *data.search);
  if (zone.systemZone && zone.systemZone->zone)
    return zone.systemZone->zone->OffsetSecondsAt(nowUnixSeconds);
  if (zone.zoneName) {
    const ZoneLookup named = data.search->Zones().Find(*zone.zoneName);
    if (named.zone) return named.zone->OffsetSecondsAt(nowUnixSeconds);
    return std::nullopt;
  }
  return static_cast<std::int64_t>(CalendarRequestOf(parsed.inputs).utcOffsetHours * 3600.0);
}

// "YYYY-MM-DD" of a civil date.
std::string IsoDate(const date::year_month_day& day) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

// `arguments` read by the batch mode's reader for `edition`, with the zones of `data`.
BatchArguments Parse(const ServiceData& data, const EditionData& edition,
                     const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{edition.edition->programName.data()};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ReadBatchArguments(static_cast<int>(argv.size()), argv.data(), data.search->Zones());
}

}  // namespace

std::variant<DayRun, std::string> PrepareDayRun(const ServiceData& data, const EditionData& edition,
                                                const std::vector<std::string>& arguments,
                                                std::int64_t nowUnixSeconds, Window window,
                                                int maxMonths, int nextCount) {
  DayRun run;
  run.edition = &edition;
  run.arguments = arguments;
  run.parsed = Parse(data, edition, arguments);
  if (run.parsed.usageError) return *run.parsed.usageError;
  if (!edition.names) return edition.fault;
  // A --tz that names a place ("tz=Toronto") takes the place's zone, as in the batch mode.
  if (run.parsed.zoneName) run.parsed.zoneName = ZoneNameOrPlaceZone(*run.parsed.zoneName, *data.search);
  const std::optional<std::int64_t> offset = PlaceOffsetSeconds(data, run.parsed, nowUnixSeconds);
  const std::int64_t offsetSeconds = offset.value_or(0);
  const std::int64_t local = nowUnixSeconds + offsetSeconds;
  const date::sys_days today{date::days{(local - (((local % 86400) + 86400) % 86400)) / 86400}};
  if (window != Window::AsGiven && offset) {
    // The feed: from one month before today at the place to thirteen months after (the
    // month's last day when it is shorter). The next fasts: from today, a month for every
    // two fasts and two more (an intercalary month, the last fast's parana).
    const date::year_month_day day{today};
    date::year_month_day from = window == Window::Feed ? day - date::months{1} : day;
    date::year_month_day to =
        day + date::months{window == Window::Feed ? 13 : nextCount / 2 + 2};
    if (!from.ok()) from = from.year() / from.month() / date::last;
    if (!to.ok()) to = to.year() / to.month() / date::last;
    run.arguments.insert(run.arguments.end(), {"--from", IsoDate(from), "--to", IsoDate(to)});
    run.parsed = Parse(data, edition, run.arguments);
    if (run.parsed.usageError) return *run.parsed.usageError;
    if (run.parsed.zoneName) run.parsed.zoneName = ZoneNameOrPlaceZone(*run.parsed.zoneName, *data.search);
  } else if (run.parsed.inputs.MonthCount > maxMonths) {
    return "--months: at most " + std::to_string(maxMonths) + " lunar months of days a request";
  }
  if (!run.parsed.refusals.empty()) {
    std::string text;
    for (const std::string& line : run.parsed.refusals) text += line + "\n";
    text.pop_back();
    return text;
  }
  run.today = IsoDate(date::year_month_day{today});
  run.key = std::string(edition.edition->programName);
  if (!run.parsed.dateGiven || window != Window::AsGiven)
    run.key += "\x1e" + IsoDate(date::year_month_day{today});
  for (const std::string& argument : run.arguments) run.key += "\x1f" + argument;
  run.validUntilUnixSeconds = nowUnixSeconds + 86400 - (((local % 86400) + 86400) % 86400);
  return run;
}

DayRunResult ComputeDayRun(const ServiceData& data, const DayRun& run, std::int64_t nowUnixSeconds) {
  BatchRunData given;
  given.search = data.search.get();
  given.names = &*run.edition->names;
  given.observances = &data.observances;
  given.classicalMonths = &data.classicalMonths;
  given.preciseMonths = &data.preciseMonths;
  BatchRunResult result =
      RunCheckedBatch(run.parsed, *run.edition->edition, data.environment, given, nowUnixSeconds, true);
  DayRunResult out;
  out.bytes = std::move(result.bytes);
  out.exitStatus = result.exitStatus;
  for (const BatchMessage& message : result.messages)
    if (!message.warning) out.message += (out.message.empty() ? "" : "\n") + message.text;
  if (out.exitStatus != 0 && out.message.empty()) out.message = "the calculation failed";
  return out;
}

}  // namespace tithi::server
