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

// What a refused --tz zone is told it could be: the batch mode's words.
constexpr std::string_view ZoneChoicesText =
    " (choices: a zone of the system's time-zone database, such as Asia/Kolkata, or hours "
    "-12..12)";

// The query parameters a request may give: the batch options of the day calendar that read
// no file, and the service's own (year, month, edition).
constexpr std::string_view BatchParameters[] = {
    "place", "tz", "date", "months", "ephemeris", "sunrise", "vedha", "parana-end",
    "harivasara", "naksatra-mahadvadasi", "week-start"};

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

// "DD.MM.YYYY" of a date.
std::string DateOption(int day, int month, int year) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
  return text;
}

// The place of `run`'s options looked up among the data loaded, as the batch mode looks it
// up: coordinates read, or a name of the places file or the zone table, whose zone becomes
// `zoneName` when no --tz was given (else the system's zone). The refusal, or nullopt.
std::optional<std::string> LookUpPlace(const ServiceData& data, DayRun& run,
                                       std::optional<std::string>& zoneName) {
  const BatchArguments& parsed = run.parsed;
  DayExportContext& context = run.context;
  if (parsed.days && parsed.place) {
    const std::string& text = *parsed.place;
    if (LooksLikeCoordinates(text)) {
      const CoordinateReading reading = ReadCoordinates(text);
      if (reading.fault)
        return "--place: \"" + text + "\": " + std::string(CoordinateFaultText(*reading.fault));
      run.place = reading.place;
      context.placeName = text;
      context.placeSource = "coordinates";
    } else {
      const PlaceLookup found =
          FindPlaceAmong(text, data.places ? &*data.places : nullptr, data.cities);
      if (!found.place) return "--place: " + PlaceLookupMessage(found, text);
      run.place = found.place->place;
      context.placeName = found.place->name;
      if (found.place->source == PlaceSource::ZoneTable) {
        context.placeSource = "tz table";
        context.placeNote = "principal city of " + found.place->zoneName + " in the tz database";
      } else {
        context.placeSource = "places file";
      }
      if (!parsed.zoneGiven) zoneName = found.place->zoneName;
    }
    if (!parsed.zoneGiven && !zoneName && data.zones.count(data.defaultZone) != 0)
      zoneName = data.defaultZone;
  }
  return std::nullopt;
}

// The export context of `run` (the edition, the place, the clock, the method and the rules)
// as the batch mode fills it, stamped at `nowUnixSeconds`.
void FillContext(DayRun& run, std::int64_t nowUnixSeconds) {
  const BatchArguments& parsed = run.parsed;
  const EditionData& edition = *run.edition;
  DayExportContext& context = run.context;
  context.codePage = edition.edition->codePage;
  context.weekdays = edition.edition->weekdays;
  context.edition = std::string(edition.edition->programName);
  context.version = TITHI_VERSION;
  context.stampUnixSeconds = nowUnixSeconds;
  context.latitudeDegrees = run.place.latitudeDegrees;
  context.longitudeDegrees = run.place.longitudeDegrees;
  if (run.zoneName) {
    context.zoneName = *run.zoneName;
  } else {
    context.utcOffsetHours = CalendarRequestOf(run.inputs).utcOffsetHours;
  }
  context.ephemeris = std::string(EphemerisKindName(parsed.ephemeris));
  context.sunrise = std::string(SunriseDefinitionName(parsed.sunrise));
  context.rules = {{"vedha", std::string(OptionName(parsed.fasts.vedha))},
                   {"parana-end", std::string(OptionName(parsed.fasts.paranaEnd))},
                   {"harivasara", std::string(OptionName(parsed.fasts.harivasara))},
                   {"naksatra-mahadvadasi", std::string(OptionName(parsed.fasts.naksatraMahadvadasi))}};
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
  if ((year || month) && (given.count("date") != 0 || given.count("months") != 0 || (year && month)))
    return std::string("give one of year=YYYY, month=YYYY-MM, or date and months");
  if (year) {
    // The lunar months from the one holding 1 January: thirteen cover the whole year.
    const std::optional<int> y = Digits(given["year"], 4);
    if (!y) return std::string("query parameter \"year\": four digits, YYYY");
    out.year = *y;
    out.arguments.insert(out.arguments.end(), {"--date", DateOption(1, 1, *y), "--months", "13"});
  }
  if (month) {
    // The lunar months from the one holding the 1st: two cover the whole month.
    const std::string& text = given["month"];
    const std::optional<int> y = text.size() == 7 && text[4] == '-' ? Digits(text.substr(0, 4), 4) : std::nullopt;
    const std::optional<int> m = y ? Digits(text.substr(5), 2) : std::nullopt;
    if (!m || *m < 1 || *m > 12) return std::string("query parameter \"month\": YYYY-MM");
    out.arguments.insert(out.arguments.end(), {"--date", DateOption(1, *m, *y), "--months", "2"});
  }
  for (const std::string_view name : BatchParameters)
    if (const auto it = given.find(std::string(name)); it != given.end())
      out.arguments.insert(out.arguments.end(), {"--" + std::string(name), it->second});
  return out;
}

std::variant<DayRun, std::string> PrepareDayRun(const ServiceData& data, const EditionData& edition,
                                                const std::vector<std::string>& arguments,
                                                std::int64_t nowUnixSeconds, Window window,
                                                int maxMonths) {
  std::vector<const char*> argv{edition.edition->programName.data()};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  DayRun run;
  run.edition = &edition;
  run.parsed = ReadBatchArguments(static_cast<int>(argv.size()), argv.data());
  const BatchArguments& parsed = run.parsed;
  if (parsed.usageError) return *parsed.usageError;
  if (!edition.names) return edition.fault;
  std::optional<std::string> zoneName = parsed.zoneName;
  // The place first, as the batch mode looks it up before the other refusals.
  if (const std::optional<std::string> refusal = LookUpPlace(data, run, zoneName)) return *refusal;
  std::vector<std::string> refusals = parsed.refusals;
  if (zoneName && data.zones.count(*zoneName) == 0)
    refusals.push_back("--tz: " + std::string(FaultText(Fault::UnknownTimeZone)) + ": " + *zoneName +
                       std::string(ZoneChoicesText));
  if (parsed.inputs.MonthCount > maxMonths)
    refusals.push_back("--months: at most " + std::to_string(maxMonths) +
                       " lunar months of days a request");
  if (!refusals.empty()) {
    std::string text;
    for (const std::string& line : refusals) text += line + "\n";
    text.pop_back();
    return text;
  }
  run.zoneName = zoneName;
  run.inputs = parsed.inputs;
  CalculationInputs& inputs = run.inputs;
  // Today's local date at the place when no --date was given (and the feed's window).
  std::int64_t offsetSeconds = static_cast<std::int64_t>(CalendarRequestOf(inputs).utcOffsetHours * 3600.0);
  if (zoneName) {
    const ZoneLookup zone = ParseZoneFile(data.zones.at(*zoneName), *zoneName);
    if (zone.zone) offsetSeconds = zone.zone->OffsetSecondsAt(nowUnixSeconds);
  }
  if (!parsed.dateGiven || window == Window::Feed) {
    const LocalDate today = LocalDateOf({UnixEpochJd + static_cast<double>(nowUnixSeconds) / 86400.0,
                                         static_cast<std::int32_t>(offsetSeconds)});
    date::year_month_day day{date::year{today.year}, date::month{static_cast<unsigned>(today.month)},
                             date::day{static_cast<unsigned>(today.day)}};
    if (window == Window::Feed) {
      // One month before today (the month's last day when it is shorter); sixteen lunar
      // months from the one holding it reach past thirteen months after today.
      day = day - date::months{1};
      if (!day.ok()) day = day.year() / day.month() / date::last;
      inputs.MonthCount = 16;
    }
    inputs.StartDay = static_cast<int16>(static_cast<unsigned>(day.day()));
    inputs.StartMonth = static_cast<int16>(static_cast<unsigned>(day.month()));
    inputs.StartYear = static_cast<int16>(static_cast<int>(day.year()));
  }
  FillContext(run, nowUnixSeconds);
  const DayExportContext& context = run.context;
  run.key = context.edition + "\x1e" + DateOption(inputs.StartDay, inputs.StartMonth, inputs.StartYear) +
            "\x1e" + std::to_string(inputs.MonthCount);
  for (const std::string& argument : arguments) run.key += "\x1f" + argument;
  const std::int64_t local = nowUnixSeconds + offsetSeconds;
  run.validUntilUnixSeconds = nowUnixSeconds + 86400 - (((local % 86400) + 86400) % 86400);
  return run;
}

std::optional<std::string> ComputeDayRun(const ServiceData& data, const DayRun& run,
                                         std::string& bytes) {
  const BatchArguments& parsed = run.parsed;
  RunSetup setup;
  setup.kind = RunKind::Days;
  setup.ephemeris = parsed.ephemeris;
  RunPlan plan(*run.edition->edition, setup, DataSearch{});
  plan.UseNames(*run.edition->names);
  if (run.zoneName) plan.UseZone(ParseZoneFile(data.zones.at(*run.zoneName), *run.zoneName));
  DayExportContext context = run.context;
  context.names = &plan.Names();
  const ExportFormat format = parsed.format;
  const WeekStart weekStart = parsed.weekStart;
  RunRequest request;
  request.kind = RunKind::Days;
  request.inputs = run.inputs;
  request.days.place = run.place;
  request.days.sunrise = parsed.sunrise;
  request.days.fasts = parsed.fasts;
  // The renderers of the batch mode's formats, the bytes kept here instead of written.
  request.days.render = [&](const LunarCalendar& lunar, const DayCalendar& days) {
    switch (format) {
      case ExportFormat::Text: break;
      case ExportFormat::Utf8: bytes = ReportToUtf8(RenderDayText(lunar, days, context), context.codePage); return bytes;
      case ExportFormat::Csv: bytes = RenderDayCsv(lunar, days, context); return bytes;
      case ExportFormat::Json: bytes = RenderDayJson(lunar, days, context); return bytes;
      case ExportFormat::Ics: bytes = RenderDayIcs(lunar, days, context); return bytes;
      case ExportFormat::Html: bytes = RenderDayHtml(lunar, days, context, weekStart); return bytes;
    }
    bytes = RenderDayText(lunar, days, context);
    return bytes;
  };
  request.dayDivisions = format == ExportFormat::Csv || format == ExportFormat::Json;
  // The calculation writes to a stream in memory; the bytes are those the renderer kept.
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* sink = open_memstream(&buffer, &size);
  if (sink == nullptr) return std::string("no memory for the answer");
  request.out = sink;
  const RunPlan::Months& months =
      parsed.ephemeris == EphemerisKind::Precise ? data.preciseMonths : data.classicalMonths;
  if (months.fault) {
    std::fclose(sink);
    std::free(buffer);
    return RunFaultText(*months.fault);
  }
  const RunOutcome outcome = plan.Run(request, months);
  std::fclose(sink);
  std::free(buffer);
  if (outcome.fault) return RunFaultText(*outcome.fault);
  return std::nullopt;
}

}  // namespace tithi::server
