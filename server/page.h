// The service's page and place search, and the small text helpers they share.
#pragma once

#include <string>
#include <string_view>

#include "server/answer_cache.h"
#include "server/service.h"

namespace tithi::server {

// The page of GET /: the place search form with the year and the rule options (their
// defaults chosen), then, when a place is given, the year's month grid with the links to
// the feed (webcal://) and the downloads. Every value of the request shown is escaped; a
// refused value is a 400 page with the batch mode's message. No script, nothing fetched
// from elsewhere.
Answer RenderPage(const ServiceData& data, const ServiceRequest& request, const ServiceLimits& limits);

// What the page of `request` depends on besides the data, for the cache.
std::string PageKey(const ServiceData& data, const ServiceRequest& request, const ServiceLimits& limits);

// GET /places?q=TEXT: up to 10 places of the places file and the zone table whose names
// begin with TEXT (any case), then those that hold it, as a JSON array.
ServiceResponse PlaceSearch(const ServiceData& data, const ServiceRequest& request,
                            const ServiceLimits& limits);

// `text` with its ASCII capitals in lower case.
std::string LowerAscii(std::string_view text);

}  // namespace tithi::server
