// The service's endpoints: the health check, the day calendar's outputs, the feed, the place
// search and the page; the data loaded at start and at each reload.
#include "server/service.h"

#include <date/date.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/version.h"
#include "files/data_paths.h"
#include "files/regular_file.h"
#include "files/time_zone.h"
#include "server/day_run.h"
#include "server/page.h"

namespace tithi::server {

namespace {

// The largest data file read at start, in bytes.
constexpr std::size_t DataFileMaxBytes = 4u << 20;

// FNV-1a, 64 bits, of `bytes` continuing from `hash`. Reference: Fowler, Noll, Vo,
// draft-eastlake-fnv.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
  // The order of the bytes matters, since each step multiplies what came before. An empty text
  // gives `hash` back unchanged, and the result of one call can be passed as the start of the next
  // to fingerprint several texts in turn.
  for (const char c : bytes) {
    // The cast keeps a byte above 127 from being sign-extended, which would flip the upper bits of
    // the 64-bit hash where `char` is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Reads the names of `edition` (the file named in `namesFile`, else the batch mode's search).
EditionData LoadEdition(const Edition& edition, const std::optional<std::string>& namesFile,
                        const DataEnvironment& environment) {
  EditionData out;
  // Only a pointer is kept, so `edition` must outlive the result; the callers here pass the
  // constants EnglishEdition and RussianEdition.
  out.edition = &edition;
  RunSetup setup;
  setup.namesFile = namesFile;
  const std::variant<RunPlan, RunFault> made =
      RunPlan::Prepare(edition, setup, DataSearchFor(edition, environment));
  if (const RunFault* fault = std::get_if<RunFault>(&made)) {
    // The fault is kept as text beside empty names instead of being returned as a failure.
    // LoadServiceData decides whether it stops the load, which depends on the edition.
    out.fault = RunFaultText(*fault);
  } else {
    out.names = std::get<RunPlan>(made).Names();
  }
  return out;
}

// The fingerprint of the names of an edition.
std::uint64_t NamesHash(const EditionData& edition, std::uint64_t hash) {
  // Without names the fault's text is hashed in their place, so a reload that finds the missing
  // file changes the fingerprint.
  if (!edition.names) return Fnv1a(edition.fault, hash);
  for (const std::string& n : edition.names->TithiNames) hash = Fnv1a(n, hash);
  for (const std::string& n : edition.names->NaksatraNames) hash = Fnv1a(n, hash);
  for (const std::string& n : edition.names->MonthNames) hash = Fnv1a(n, hash);
  for (const std::string& n : edition.names->RasiNames) hash = Fnv1a(n, hash);
  return hash;
}

// The fingerprint of an intercalary table.
std::uint64_t TableHash(const RunPlan::Months& months, std::uint64_t hash) {
  // The bytes of the floats are hashed as they lie in memory, so equality means the same bit
  // patterns: 0.0 and -0.0 give different fingerprints.
  return Fnv1a(std::string_view(reinterpret_cast<const char*>(months.table.data()),
                                months.table.size() * sizeof(float)),
               hash);
}

// A plain-text answer of `status` that no cache keeps; the text ends with a line end.
ServiceResponse Plain(int status, std::string text) {
  ServiceResponse response;
  response.status = status;
  // "ok" goes out as "ok" and a line end, a text that already has one is left alone, and an empty
  // text stays empty.
  if (!text.empty() && text.back() != '\n') text += '\n';
  response.body = std::make_shared<const std::string>(std::move(text));
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

// The content type of each /days.FORMAT, and the --format it is.
struct DaysFormat {
  std::string_view extension;
  std::string_view format;
  std::string_view contentType;
};
// Respond matches `extension` against the path and hands `format` to QueryToOptions. The two
// differ only for txt, whose format is utf8.
constexpr DaysFormat DaysFormats[] = {
    {"ics", "ics", "text/calendar; charset=utf-8"},
    {"csv", "csv", "text/csv; charset=utf-8"},
    {"json", "json", "application/json"},
    {"html", "html", "text/html; charset=utf-8"},
    {"txt", "utf8", "text/plain; charset=utf-8"},
};

// The feed's calendar properties put after the day calendar's CALSCALE line: the one-day
// refresh its subscribers are asked to keep (RFC 7986, 5.7); the calendar keeps the name
// the day calendar gives it (X-WR-CALNAME, the place in it).
std::string WithFeedProperties(const std::string& ics) {
  const std::string properties = "REFRESH-INTERVAL;VALUE=DURATION:P1D\r\nX-PUBLISHED-TTL:P1D\r\n";
  const std::size_t at = ics.find("CALSCALE:GREGORIAN\r\n");
  // The properties need a known spot among the calendar's own header lines, before its first
  // component. A calendar without the CALSCALE line is returned unchanged.
  if (at == std::string::npos) return ics;
  const std::size_t after = at + std::string_view("CALSCALE:GREGORIAN\r\n").size();
  return ics.substr(0, after) + properties + ics.substr(after);
}

// The year (UT) of `unixSeconds`.
int YearOf(std::int64_t unixSeconds) {
  // Rounding down, not toward zero, keeps times before 1970 in their own day: -1 second falls on
  // 1969-12-31 and gives 1969, where truncation would give 1970.
  const date::sys_days day = date::floor<date::days>(date::sys_seconds{std::chrono::seconds{unixSeconds}});
  return static_cast<int>(date::year_month_day{day}.year());
}

}  // namespace

// The list is built once, at the first call, and the reference stays valid for the rest of the
// run. The policy starts from 'none', so a page that needs a script, a font or an outside image
// will not get it until a directive is added here.
const std::vector<std::pair<std::string, std::string>>& SecurityHeaders() {
  static const std::vector<std::pair<std::string, std::string>> headers = {
      {"Content-Security-Policy",
       "default-src 'none'; style-src 'unsafe-inline'; img-src data:; form-action 'self'; "
       "base-uri 'none'; frame-ancestors 'none'"},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"X-Frame-Options", "DENY"},
  };
  return headers;
}

// Builds a new ServiceData from nothing and sets `load.data` only at the last step; each earlier
// return carries a fault text and no data. The order matters: the month tables are prepared with
// the names, the place search is built on the zones, and the city hashes need the search loaded.
// The fingerprint is gathered along the way and stored near the end.
DataLoad LoadServiceData(const Edition& edition, const DataOptions& options) {
  DataLoad load;
  auto data = std::make_shared<ServiceData>();
  const DataEnvironment environment = ProcessDataEnvironment();
  // A names file given in the options belongs to the edition being served; the other edition gets
  // nullopt and finds its names by the usual search.
  const bool russian = edition.codePage == RussianEdition.codePage;
  data->english = LoadEdition(EnglishEdition, russian ? std::nullopt : options.namesFile, environment);
  data->russian = LoadEdition(RussianEdition, russian ? options.namesFile : std::nullopt, environment);
  const EditionData& own = russian ? data->russian : data->english;
  // Only the served edition must have its names. If the other one lacks them, its fault stays in
  // its EditionData and the load goes on.
  if (!own.names) {
    load.fault = own.fault;
    return load;
  }
  for (const EphemerisKind kind : {EphemerisKind::Classical, EphemerisKind::Precise}) {
    RunSetup setup;
    setup.ephemeris = kind;
    setup.tableFile = options.tableFile;
    std::variant<RunPlan, RunFault> made =
        RunPlan::Prepare(edition, setup, DataSearchFor(edition, environment), nullptr,
                         std::nullopt, &*own.names);
    if (const RunFault* fault = std::get_if<RunFault>(&made)) {
      load.fault = RunFaultText(*fault);
      return load;
    }
    RunPlan::Months months = std::get<RunPlan>(made).ReadMonths();
    // A plan can be prepared and the reading of its months still fail, so this fault is checked
    // apart from the one above.
    if (months.fault) {
      load.fault = RunFaultText(*months.fault);
      return load;
    }
    (kind == EphemerisKind::Classical ? data->classicalMonths : data->preciseMonths) = std::move(months);
  }
  // EtagOf starts from this fingerprint, so a change in the data hashed here gives every answer a
  // new ETag after a reload. Data that can change an answer has to be mixed in; otherwise a client
  // holding the old answer could be told 304. The order of the steps is part of the value too.
  std::uint64_t hash = Fnv1a(TITHI_VERSION);
  hash = NamesHash(data->english, hash);
  hash = NamesHash(data->russian, hash);
  hash = TableHash(data->classicalMonths, hash);
  hash = TableHash(data->preciseMonths, hash);
  std::optional<std::string> placesPath = options.placesFile;
  // The search may find nothing; the service then runs without a places file, and `data->places`
  // is left unset.
  if (!placesPath) placesPath = FindDataFile(PlacesFileName, DataFolders(environment));
  if (placesPath) {
    std::string bytes;
    // A named or found places file that cannot be read stops the load instead of being passed
    // over. The size limit is 4u << 20, that is 4194304 bytes.
    if (const std::optional<Fault> fault = ReadRegularFile(*placesPath, DataFileMaxBytes, bytes)) {
      load.fault = *placesPath + ": " + std::string(FaultText(*fault));
      return load;
    }
    PlacesFileRead read = ParsePlacesFile(bytes, *placesPath);
    // A `badLine` of 0 means that the whole file was understood; any other value is the line put
    // in the message.
    if (read.badLine != 0) {
      load.fault = *placesPath + ": line " + std::to_string(read.badLine) + ": " + read.problem;
      return load;
    }
    data->places = std::move(read.places);
    // The raw bytes are hashed, not the parsed places, so any edit of the file changes the
    // fingerprint.
    hash = Fnv1a(bytes, hash);
  }
  data->zones = LoadSystemZones();
  // The inner call runs first, so each zone's name goes into the hash before the zone itself.
  for (const auto& [name, zone] : data->zones.files) hash = Fnv1a(zone, Fnv1a(name, hash));
  const DefaultZoneFile& system = data->zones.systemZone;
  hash = Fnv1a(system.name + ":" + system.bytes.value_or(""), hash);
  data->environment = environment;
  // The search takes its zones from `data->zones`, so these must be loaded before this line.
  data->search = std::make_unique<tithi::PlaceSearch>(options.placesFile, environment,
                                                      ZoneSource(data->zones));
  // The places files, the gazetteer, the zone table and its links read now: the requests
  // only read them.
  if (const std::optional<std::string> fault = data->search->LoadAll()) {
    load.fault = *fault;
    return load;
  }
  // The zone table is asked for only after LoadAll has succeeded. Its cities and links are hashed
  // because they settle which place and zone a name leads to.
  const ZoneTableRead& zoneTable = data->search->LoadedZoneTable();
  for (const NamedPlace& city : zoneTable.cities)
    hash = Fnv1a(city.zoneName, Fnv1a(city.name, hash));
  for (const auto& [link, target] : zoneTable.links) hash = Fnv1a(target, Fnv1a(link, hash));
  BatchArguments defaults;
  // Default arguments stand for a run in which no option was given, so this is the table such a
  // run would use.
  data->observances = ObservanceTableFor(defaults, environment);
  if (data->observances.fault) {
    load.fault = ObservanceFaultMessage(*data->observances.fault);
    return load;
  }
  data->fingerprint = hash;
  data->description = "names " + std::string(own.names ? "read" : "missing") + ", table " +
                      data->classicalMonths.path + ", places " + placesPath.value_or("none") +
                      ", " + std::to_string(zoneTable.cities.size()) + " cities, " +
                      std::to_string(data->zones.files.size()) + " zones from " + ZoneDatabaseFolder();
  load.data = std::move(data);
  return load;
}

Service::Service(std::shared_ptr<const ServiceData> data, ServiceLimits limits)
    : data_(std::move(data)), limits_(limits), cache_(limits.cacheBytes) {}

// The data of the requests arriving now.
std::shared_ptr<const ServiceData> Service::Data() const {
  // The pointer is copied under the lock and used outside it. A request that holds its copy keeps
  // that data alive even when Replace puts in another set meanwhile.
  std::lock_guard lock(dataMutex_);
  return data_;
}

// The new data goes in first, then the remembered keys and answers are dropped. Clearing them
// before the swap would let requests arriving in between fill both again from the old data. The
// two locks are taken one after the other, not nested, so they set no lock order.
void Service::Replace(std::shared_ptr<const ServiceData> data) {
  {
    std::lock_guard lock(dataMutex_);
    data_ = std::move(data);
  }
  {
    std::lock_guard lock(keysMutex_);
    keys_.clear();
  }
  cache_.Clear();
}

// Requests remembered with their cache key; past it the table starts again.
constexpr std::size_t MaxKnownKeys = 20000;

std::optional<std::string> Service::KnownKeyOf(const std::string& signature, std::int64_t now) {
  std::lock_guard lock(keysMutex_);
  const auto it = keys_.find(signature);
  // The end of validity is exclusive: with a limit of 1000 the key is given at 999 and refused at
  // 1000. An expired entry stays in the table until RememberKey overwrites it or the table is
  // cleared.
  if (it == keys_.end() || now >= it->second.validUntilUnixSeconds) return std::nullopt;
  // The key is returned as a copy made under the lock, since another thread may clear the table as
  // soon as the lock is released.
  return it->second.key;
}

void Service::RememberKey(const std::string& signature, KnownKey known) {
  std::lock_guard lock(keysMutex_);
  // Emptying the table loses no answers, for those are in `cache_`. A forgotten request only goes
  // through QueryToOptions and PrepareDayRun again and arrives at its key.
  if (keys_.size() >= MaxKnownKeys) keys_.clear();
  keys_[signature] = std::move(known);
}

namespace {

// The ETag of an answer: the request as computed, the program's version and the data.
std::string EtagOf(const std::string& key, std::uint64_t fingerprint) {
  // Two quotes, 16 hexadecimal digits and the closing zero take 19 of the 24 bytes. The zero
  // padding keeps the length fixed, and the quotes are part of an ETag's syntax.
  char text[24];
  std::snprintf(text, sizeof text, "\"%016llx\"",
                static_cast<unsigned long long>(Fnv1a(key, fingerprint)));
  return text;
}

// Whether an If-None-Match header names `etag` (or is "*").
bool Matches(std::string_view header, std::string_view etag) {
  // Both tests are needed: a header that is empty or all spaces also has nothing but " *" in it,
  // so a star must really be present.
  if (header.find('*') != std::string_view::npos && header.find_first_not_of(" *") == std::string_view::npos)
    return true;
  // The header may list several tags, so the tag is searched for inside it. The quotes belong to
  // `etag`, so a longer tag does not match by its middle, while a weak form such as W/"..." does
  // match.
  return !header.empty() && header.find(etag) != std::string_view::npos;
}

// The answer of `answer` to a request, or 304 when the client holds it.
ServiceResponse Deliver(const Answer& answer, const std::string& etag, const ServiceRequest& request) {
  ServiceResponse response;
  response.status = answer.status;
  response.contentType = answer.contentType;
  response.body = answer.body;
  // Refusals and failures leave here without an ETag and with no-store, so a client asks afresh
  // instead of revalidating an error.
  if (answer.status != 200) {
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
  }
  response.headers.emplace_back("ETag", etag);
  response.headers.emplace_back("Cache-Control", answer.cacheControl);
  if (Matches(request.ifNoneMatch, etag)) {
    response.status = 304;
    // A 304 has no body, yet it keeps the ETag and Cache-Control set above, which renew the copy
    // the client already holds.
    response.body = std::make_shared<const std::string>();
  }
  return response;
}

// A feed's answer fresh until its window rolls at the place's next local midnight
// (`validUntil`, UT seconds), a day at most; other answers as they are.
ServiceResponse FeedFresh(ServiceResponse response, bool feed, std::int64_t validUntil, std::int64_t now) {
  if (!feed || (response.status != 200 && response.status != 304)) return response;
  // With 3600 seconds left the feed gets max-age=3600, with 100000 left it gets 86400. A limit
  // already passed, or the 0 that KnownUntil returns for a forgotten request, gives 1.
  const std::int64_t seconds = std::clamp<std::int64_t>(validUntil - now, 1, 86400);
  // The value set by Deliver is replaced in place; adding a second Cache-Control header would
  // leave two that disagree.
  for (auto& [name, value] : response.headers)
    if (name == "Cache-Control") value = "public, max-age=" + std::to_string(seconds);
  return response;
}

}  // namespace

// The fixed paths are settled first. A day calendar or the feed then tries the remembered key, and
// failing that reads the query, prepares the run and takes its answer from the cache or computes
// it. The quick way and the full way both leave through Deliver and FeedFresh, so their headers
// are made alike.
ServiceResponse Service::Respond(const ServiceRequest& request) {
  if (request.method != "GET" && request.method != "HEAD") {
    ServiceResponse response = Plain(405, "Only GET and HEAD are answered here.");
    response.headers.emplace_back("Allow", "GET, HEAD");
    return response;
  }
  // The data is fetched once and used to the end of the request, so a reload halfway cannot mix
  // two sets in one answer or pair an ETag with the wrong one.
  const std::shared_ptr<const ServiceData> data = Data();
  if (request.path == "/health") return Plain(200, "ok");
  if (request.path == "/places") return PlaceSearch(*data, request, limits_);
  if (request.path == "/next") return NextFasts(*data, request);
  std::optional<DaysFormat> days;
  for (const DaysFormat& format : DaysFormats)
    if (request.path == "/days." + std::string(format.extension)) days = format;
  const bool feed = request.path == "/calendar.ics";
  if (request.path == "/") {
    const auto page = [&] { return RenderPage(*data, request, limits_); };
    // The host is part of the key, so a page rendered for one host name is not served under
    // another. The "page" prefix keeps these keys apart from those of the calendars, which begin
    // with a slash.
    const std::string key = "page\x1e" + request.host + "\x1e" + PageKey(*data, request, limits_);
    return Deliver(*cache_.Get(key, page), EtagOf(key, data->fingerprint), request);
  }
  if (!days && !feed) return Plain(404, "Not found. The service answers /, /calendar.ics, /days.ics, "
                                        "/days.csv, /days.json, /days.html, /days.txt, /next, /places and /health.");
  // A request met before, whose answer is still kept: no reading, no look-up.
  std::string signature = request.path;
  for (const auto& [name, value] : request.query) signature += "\x1f" + name + "\x1e" + value;
  if (const std::optional<std::string> known = KnownKeyOf(signature, request.nowUnixSeconds))
    if (const std::shared_ptr<const Answer> kept = cache_.Find(*known))
      return FeedFresh(Deliver(*kept, EtagOf(*known, data->fingerprint), request), feed,
                       KnownUntil(signature), request.nowUnixSeconds);
  // One of `feed` and `days` is set past the 404 above, so `days` is read only when it holds a
  // format. The same holds for its content type below.
  const auto options = QueryToOptions(request.query, feed ? "ics" : days->format, limits_);
  if (const auto* refusal = std::get_if<std::string>(&options)) return Plain(400, *refusal);
  const QueryOptions& query = std::get<QueryOptions>(options);
  const EditionData& edition = query.russian ? data->russian : data->english;
  bool placeGiven = false;
  for (const auto& [name, value] : request.query) placeGiven = placeGiven || name == "place";
  if (!placeGiven) return Plain(400, "--days: needs --place LAT,LON (degrees, north and east positive) or --place NAME");
  const auto prepared = PrepareDayRun(*data, edition, query.arguments, request.nowUnixSeconds,
                                      feed ? Window::Feed : Window::AsGiven, limits_.maxMonths);
  if (const auto* refusal = std::get_if<std::string>(&prepared)) return Plain(400, *refusal);
  const DayRun& run = std::get<DayRun>(prepared);
  // The feed and /days.ics both use the ics format, but only the feed gets the extra properties;
  // the path in the key keeps their answers apart.
  const std::string key = request.path + "\x1e" + run.key;
  // The key is remembered before the answer exists. That is enough, because the quick way above
  // also needs `cache_` to hold the answer and otherwise falls through to here.
  RememberKey(signature, {key, run.validUntilUnixSeconds});
  // The lambda refers to locals of this call, `run` among them, so the cache must be done with it
  // before Respond returns.
  const auto compute = [&]() {
    Answer answer;
    DayRunResult computed = ComputeDayRun(*data, run, request.nowUnixSeconds);
    if (computed.exitStatus != 0) {
      // A refusal of the batch mode (an unknown place, the zone guard) is the client's.
      answer.status = computed.exitStatus == 2 ? 400 : 500;
      answer.contentType = "text/plain; charset=utf-8";
      answer.body = std::make_shared<const std::string>(computed.message + "\n");
      return answer;
    }
    std::string bytes = std::move(computed.bytes);
    if (feed) bytes = WithFeedProperties(bytes);
    answer.contentType = std::string(feed ? "text/calendar; charset=utf-8" : days->contentType);
    answer.body = std::make_shared<const std::string>(std::move(bytes));
    if (feed) {
      answer.cacheControl = "public, max-age=86400";  // set at each delivery by FeedFresh
    } else if (query.year && *query.year < YearOf(request.nowUnixSeconds)) {
      // 31536000 seconds are 365 days. Asked in 2025, year 2024 gets this long life, while 2025 or
      // a query without a year gets one day.
      answer.cacheControl = "public, max-age=31536000, immutable";
    } else {
      answer.cacheControl = "public, max-age=86400";
    }
    return answer;
  };
  return FeedFresh(Deliver(*cache_.Get(key, compute), EtagOf(key, data->fingerprint), request), feed,
                   run.validUntilUnixSeconds, request.nowUnixSeconds);
}

namespace {

// The first `count` fasts on or after `today` (YYYY-MM-DD) of the batch mode's days JSON
// `days`, each with the parana of the day after it: a JSON list of {name, fast_date,
// parana_start, parana_end, place, zone} (the parana's bounds null when it has none).
std::string NextFastsJson(const std::string& days, const std::string& today, int count) {
  // The last argument turns exceptions off: text that is not JSON gives a discarded value, and the
  // answer is then an empty list.
  const nlohmann::json document = nlohmann::json::parse(days, nullptr, false);
  nlohmann::json list = nlohmann::json::array();
  if (document.is_discarded()) return list.dump();
  const nlohmann::json& inputs = document["inputs"];
  const nlohmann::json place = inputs["place"].value("name", nlohmann::json());
  const nlohmann::json zone = inputs["zone"].value("name", nlohmann::json());
  // The dates sort as text in calendar order because YYYY-MM-DD has a fixed width. `emplace` keeps
  // the first copy of a day that occurs in more than one period.
  std::map<std::string, nlohmann::json> byDate;  // every day once, in date order
  for (const nlohmann::json& month : document["months"])
    for (const nlohmann::json& period : month["periods"])
      for (const nlohmann::json& day : period["days"]) byDate.emplace(day.value("date", ""), day);
  for (auto it = byDate.begin(); it != byDate.end() && static_cast<int>(list.size()) < count; ++it) {
    const nlohmann::json& fast = it->second["fast"];
    if (it->first < today || !fast.is_object()) continue;
    nlohmann::json item = {{"name", fast.value("name", nlohmann::json())},
                           {"fast_date", it->first},
                           {"parana_start", nullptr},
                           {"parana_end", nullptr},
                           {"place", place},
                           {"zone", zone}};
    // The parana is read from the next entry: a fast on 2024-05-10 takes it from 2024-05-11. This
    // relies on the days having no gaps and on the window reaching past the last fast wanted; a
    // fast on the very last day keeps null bounds.
    const auto after = std::next(it);
    if (after != byDate.end() && after->second["parana"].is_object() &&
        !after->second["parana"].value("empty", false)) {
      item["parana_start"] = after->second["parana"]["start"];
      item["parana_end"] = after->second["parana"]["end"];
    }
    list.push_back(item);
  }
  return list.dump(2) + "\n";
}

}  // namespace

// Takes `n` and `format` out of the query and reads the rest as /days would. JSON comes from the
// day run's own JSON, cut down by NextFastsJson; text is the run's output as it stands. Unlike
// Respond it remembers no signature, so each request goes through PrepareDayRun.
ServiceResponse Service::NextFasts(const ServiceData& data, const ServiceRequest& request) {
  std::vector<std::pair<std::string, std::string>> rest;
  std::optional<std::string> n;
  std::optional<std::string> format;
  for (const auto& [name, value] : request.query) {
    if (name != "n" && name != "format") {
      rest.emplace_back(name, value);
      continue;
    }
    std::optional<std::string>& slot = name == "n" ? n : format;
    if (slot) return Plain(400, "query parameter \"" + name + "\" given more than once");
    slot = value;
  }
  if (format && *format != "json" && *format != "text")
    return Plain(400, "query parameter \"format\": text or json");
  int count = 1;
  if (n) {
    // At most two digits reach `stoi`, so it can neither throw nor overflow. "05" gives 5, while
    // "0", "49", "007" and an empty value are refused.
    const bool digits = !n->empty() && n->size() <= 2 &&
                        std::all_of(n->begin(), n->end(), [](char c) { return c >= '0' && c <= '9'; });
    count = digits ? std::stoi(*n) : 0;
    if (count < 1 || count > 48) return Plain(400, "query parameter \"n\": a count of fasts 1..48");
  }
  // An explicit format wins over the Accept header, which is consulted only when the query names
  // none.
  const bool json = format ? *format == "json"
                           : request.accept.find("application/json") != std::string::npos;
  bool placeGiven = false;
  for (const auto& [name, value] : rest) placeGiven = placeGiven || name == "place";
  if (!placeGiven) return Plain(400, "--next: needs --place LAT,LON (degrees, north and east positive) or --place NAME");
  const auto options = QueryToOptions(rest, "json", limits_);
  if (const auto* refusal = std::get_if<std::string>(&options)) return Plain(400, *refusal);
  const QueryOptions& query = std::get<QueryOptions>(options);
  const EditionData& edition = query.russian ? data.russian : data.english;
  // Text: the batch mode's --next N; JSON: its days from today, the fasts read from them.
  std::vector<std::string> arguments = query.arguments;
  if (!json) {
    // QueryToOptions must put exactly these five arguments first. If their number or order changes
    // there, this erase has to change too, or it would cut into the place and the other options.
    arguments.erase(arguments.begin(), arguments.begin() + 5);  // --days --format F --output -
    arguments.insert(arguments.begin(), {"--next", std::to_string(count)});
  }
  const auto prepared = PrepareDayRun(data, edition, arguments, request.nowUnixSeconds,
                                      json ? Window::Next : Window::AsGiven, limits_.maxMonths, count);
  if (const auto* refusal = std::get_if<std::string>(&prepared)) return Plain(400, *refusal);
  const DayRun& run = std::get<DayRun>(prepared);
  // The count is not added here, so `run.key` must differ between counts: the stored JSON is
  // already cut to `count` fasts.
  const std::string key = std::string("/next") + (json ? ".json" : ".txt") + "\x1e" + run.key;
  const auto compute = [&]() {
    Answer answer;
    DayRunResult computed = ComputeDayRun(data, run, request.nowUnixSeconds);
    answer.contentType = "text/plain; charset=utf-8";
    if (computed.exitStatus != 0) {
      answer.status = computed.exitStatus == 2 ? 400 : 500;
      answer.body = std::make_shared<const std::string>(computed.message + "\n");
      return answer;
    }
    if (json) {
      answer.contentType = "application/json";
      answer.body = std::make_shared<const std::string>(NextFastsJson(computed.bytes, run.today, count));
    } else {
      answer.body = std::make_shared<const std::string>(std::move(computed.bytes));
    }
    answer.cacheControl = "public, max-age=86400";  // set at each delivery by FeedFresh
    return answer;
  };
  // Both formats pass as a feed, because the next fast can change at the place's midnight just as
  // the feed's window does.
  return FeedFresh(Deliver(*cache_.Get(key, compute), EtagOf(key, data.fingerprint), request), true,
                   run.validUntilUnixSeconds, request.nowUnixSeconds);
}

// The entry may have been cleared since KnownKeyOf found it. The 0 returned then makes FeedFresh
// give a feed the shortest life, one second.
std::int64_t Service::KnownUntil(const std::string& signature) {
  std::lock_guard lock(keysMutex_);
  const auto it = keys_.find(signature);
  return it == keys_.end() ? 0 : it->second.validUntilUnixSeconds;
}

ServiceResponse PlaceSearch(const ServiceData& data, const ServiceRequest& request,
                            const ServiceLimits& limits) {
  std::optional<std::string> q;
  for (const auto& [name, value] : request.query) {
    if (name != "q") return Plain(400, "unknown query parameter (the place search takes q)");
    if (q) return Plain(400, "query parameter \"q\" given more than once");
    q = value;
  }
  if (!q || q->empty()) return Plain(400, "query parameter \"q\": the beginning or a part of a place's name");
  if (q->size() > limits.maxValueBytes)
    return Plain(400, "query parameter \"q\": longer than " + std::to_string(limits.maxValueBytes) + " bytes");
  const std::string wanted = LowerAscii(*q);
  // Names that begin with the text first, then those that hold it; the places file first.
  std::vector<const NamedPlace*> all;
  if (data.places)
    for (const NamedPlace& p : *data.places) all.push_back(&p);
  for (const NamedPlace& p : data.search->LoadedZoneTable().cities) all.push_back(&p);
  std::vector<const NamedPlace*> found;
  // The first pass takes names with the text at position 0, the second those with it further on,
  // so no entry is taken twice. For "del", Delhi comes in the first pass and New Delhi, found at
  // 4, in the second.
  for (const bool prefix : {true, false})
    for (const NamedPlace* p : all) {
      // This leaves only the inner loop; the second pass then stops at its first entry, so ten
      // remains the limit.
      if (found.size() >= 10) break;
      const std::string name = LowerAscii(p->name);
      const std::size_t at = name.find(wanted);
      if (at == std::string::npos || (at == 0) != prefix) continue;
      found.push_back(p);
    }
  nlohmann::json out = nlohmann::json::array();
  for (const NamedPlace* p : found)
    out.push_back({{"name", p->name},
                   {"latitude", p->place.latitudeDegrees},
                   {"longitude", p->place.longitudeDegrees},
                   {"zone", p->zoneName},
                   {"source", p->source == PlaceSource::ZoneTable ? "tz table" : "places file"}});
  ServiceResponse response;
  response.contentType = "application/json";
  // The `replace` handler puts a substitute character for bytes that are not valid UTF-8; the
  // default handler would throw on such a name.
  response.body = std::make_shared<const std::string>(
      out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  response.headers.emplace_back("Cache-Control", "public, max-age=86400");
  return response;
}

// Only A to Z change, whatever the locale. Bytes of multi-byte UTF-8 letters pass through
// untouched, so such letters match only in the same case.
std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace tithi::server
