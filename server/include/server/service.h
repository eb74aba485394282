// The subscription service's requests and answers, without the network: the data files,
// places and zones loaded once at start, each request turned into the batch mode's option
// list and checked by the batch mode's own reader, the answers kept in a cache bounded in
// bytes. The HTTP side (serve.h) only carries requests here and answers back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/day_request.h"
#include "app/edition.h"
#include "app/observance_setup.h"
#include "app/run_plan.h"
#include "events/names.h"
#include "files/places.h"
#include "server/answer_cache.h"

namespace tithi::server {

// Where the data files come from: a file named here, else the batch mode's search.
struct DataOptions {
  std::optional<std::string> namesFile;   // the edition's name file
  std::optional<std::string> tableFile;   // TITHI.PUR
  std::optional<std::string> placesFile;  // places.txt
};

// One edition's words: its name file read at start, or why it could not be.
struct EditionData {
  const Edition* edition = nullptr;
  std::optional<NameTables> names;
  std::string fault;  // the batch mode's words for a name file that cannot be read
};

// Everything a request may use, read once (at start and at each reload), never changed after.
struct ServiceData {
  EditionData english;
  EditionData russian;
  RunPlan::Months classicalMonths;  // TITHI.PUR (or its zero records)
  RunPlan::Months preciseMonths;    // computed from the precise ephemeris
  std::optional<std::vector<NamedPlace>> places;  // the places file, when one is found
  LoadedZones zones;  // every zone of the database, and the system's own (coordinates without tz)
  DataEnvironment environment;           // the data folders searched at start
  std::unique_ptr<tithi::PlaceSearch> search;  // the places files and the gazetteer, loaded
  ObservanceTable observances;           // the merged observance table
  std::uint64_t fingerprint = 0;  // of every byte loaded, for the ETag
  std::string description;        // the files read, for the log
};

// Reads the data of `edition` (the program started) and of the Russian edition, as `options`
// say: the data, or the reason (a name file, the table or the places file that cannot be
// read) in the batch mode's words.
struct DataLoad {
  std::shared_ptr<const ServiceData> data;
  std::string fault;
};
DataLoad LoadServiceData(const Edition& edition, const DataOptions& options);

// What a request may ask.
struct ServiceLimits {
  int maxMonths = 25;                       // lunar months of days a request may ask (~2 years)
  std::size_t cacheBytes = 64u << 20;       // bytes of answers kept
  std::size_t maxValueBytes = 256;          // of one query value
  std::size_t maxParameters = 24;           // query parameters of one request
};

// A request as the HTTP side read it (the path and the query decoded by the library).
struct ServiceRequest {
  std::string method;  // "GET", "HEAD", ...
  std::string path;    // "/days.ics"
  std::vector<std::pair<std::string, std::string>> query;  // in their order, repeats kept
  std::string host;         // the Host header, for the page's feed link
  std::string ifNoneMatch;  // the If-None-Match header
  std::string accept;       // the Accept header
  std::int64_t nowUnixSeconds = 0;
};

// An answer: status, type, body (shared with the cache) and further headers.
struct ServiceResponse {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::shared_ptr<const std::string> body;
  std::vector<std::pair<std::string, std::string>> headers;  // ETag, Cache-Control, Allow
};

// The headers every answer carries: the content security policy (no script, nothing from
// elsewhere), nosniff, the referrer policy and the frame refusal.
const std::vector<std::pair<std::string, std::string>>& SecurityHeaders();

class Service {
 public:
  Service(std::shared_ptr<const ServiceData> data, ServiceLimits limits);

  // The answer to `request`: never throws for anything a client sends; a fault of the
  // calculation is a 500 with its words (logged by the caller), never the client's fault.
  ServiceResponse Respond(const ServiceRequest& request);

  // Takes `data` for the requests that arrive from now on (a reload).
  void Replace(std::shared_ptr<const ServiceData> data);

  // The bytes the cache holds now, of at most limits.cacheBytes.
  std::size_t CachedBytes() const { return cache_.Bytes(); }

 private:
  std::shared_ptr<const ServiceData> Data() const;
  // GET /next: the next fasts at the place as the batch mode's --next answers them (text),
  // or as a JSON list of {name, fast_date, parana_start, parana_end, place, zone}.
  ServiceResponse NextFasts(const ServiceData& data, const ServiceRequest& request);

  // The cache key a request's path and query were last prepared into, until when it holds;
  // a request met again finds its answer without being read and looked up anew.
  struct KnownKey {
    std::string key;
    std::int64_t validUntilUnixSeconds = 0;
  };
  std::optional<std::string> KnownKeyOf(const std::string& signature, std::int64_t now);
  void RememberKey(const std::string& signature, KnownKey known);
  // Until when the key remembered for `signature` holds (0: none).
  std::int64_t KnownUntil(const std::string& signature);

  mutable std::mutex dataMutex_;
  std::mutex keysMutex_;
  std::unordered_map<std::string, KnownKey> keys_;  // at most MaxKnownKeys
  std::shared_ptr<const ServiceData> data_;
  ServiceLimits limits_;
  AnswerCache cache_;
};

}  // namespace tithi::server
