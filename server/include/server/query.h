// A request's query turned into the batch mode's options, and the escaping of what the page
// shows: the one place where client text enters the program's options or its markup.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "server/service.h"

namespace tithi::server {

// The query's parameters checked (known names, each once, values of at most `maxValueBytes`
// bytes of valid UTF-8 without control characters) and turned into batch options for
// `format` ("ics", "csv", ... as --format takes them), `year` and `month` mapped to --date
// and --months; the Russian edition chosen with edition=ru. The options, or the refusal.
struct QueryOptions {
  std::vector<std::string> arguments;
  bool russian = false;
  std::optional<int> year;  // year=YYYY
  std::string canonical;    // the parameters in name order, for the cache key
};
std::variant<QueryOptions, std::string> QueryToOptions(
    const std::vector<std::pair<std::string, std::string>>& query, std::string_view format,
    const ServiceLimits& limits);

// `text` with &, <, >, " and ' as HTML character references.
std::string HtmlEscape(std::string_view text);

// `text` percent-encoded for a URL's query (unreserved characters kept).
std::string UrlEncode(std::string_view text);

}  // namespace tithi::server
