// The day calendar of one request, as the batch mode computes it: the option list read by
// the batch mode's own reader, the place and zone looked up among the data loaded at start,
// and the output rendered into memory. Shared by the service's endpoints and its page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/batch.h"
#include "app/export_options.h"
#include "report/day_exports.h"
#include "server/query.h"
#include "server/service.h"

namespace tithi::server {

// A request's day calendar, checked and ready to compute.
struct DayRun {
  BatchArguments parsed;
  CalculationInputs inputs;      // the start date resolved (today at the place when not given)
  DayExportContext context;      // all but the names, which the computation's plan holds
  GeoPlace place{};
  std::optional<std::string> zoneName;  // a zone of ServiceData::zones
  const EditionData* edition = nullptr;
  std::string key;               // the options as computed, for the cache and the ETag
  std::int64_t validUntilUnixSeconds = 0;  // the next local midnight: "today" changes then
};

// How the window of a run is chosen.
enum class Window {
  AsGiven,  // --date and --months as the options say (today when no --date)
  Feed,     // the feed's: from one month before today at the place, 16 lunar months
};

// Checks `arguments` (batch options without the program's name) for `edition` as the batch
// mode checks them, at `nowUnixSeconds`: the run, or the refusal in the batch mode's words
// (one line per refusal, without the program's name).
std::variant<DayRun, std::string> PrepareDayRun(const ServiceData& data, const EditionData& edition,
                                                const std::vector<std::string>& arguments,
                                                std::int64_t nowUnixSeconds, Window window,
                                                int maxMonths);

// Computes `run` into the bytes of its --format: nullopt with `bytes` set, or the fault's
// words (a search that did not converge).
std::optional<std::string> ComputeDayRun(const ServiceData& data, const DayRun& run,
                                         std::string& bytes);

}  // namespace tithi::server
