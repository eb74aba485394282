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
  BatchArguments parsed;               // the batch options, checked
  std::vector<std::string> arguments;  // as given to the batch mode's reader
  const EditionData* edition = nullptr;
  std::string today;                   // today at the place, YYYY-MM-DD
  std::string key;                     // the options as computed, for the cache and the ETag
  std::int64_t validUntilUnixSeconds = 0;  // the next local midnight: "today" changes then
};

// How the window of a run is chosen.
enum class Window {
  AsGiven,  // the dates the options give (today when none)
  Feed,     // the feed's: --from one month before today at the place, --to 13 months after
  Next,     // the next fasts': --from today at the place, --to far enough for `nextCount`
};

// Checks `arguments` (batch options without the program's name) for `edition` as the batch
// mode checks them, at `nowUnixSeconds`: the run, or the refusal in the batch mode's words
// (one line per refusal, without the program's name). The place and zone refusals and the
// zone guard are the computation's (ComputeDayRun).
std::variant<DayRun, std::string> PrepareDayRun(const ServiceData& data, const EditionData& edition,
                                                const std::vector<std::string>& arguments,
                                                std::int64_t nowUnixSeconds, Window window,
                                                int maxMonths, int nextCount = 1);

// The outcome of a computed run: the bytes of its --format, or the batch mode's exit status
// (2 a refusal, such as an unknown place or the zone guard; 1 a fault) with its words.
struct DayRunResult {
  std::string bytes;
  int exitStatus = 0;
  std::string message;
};

// Computes `run` at `nowUnixSeconds` through the batch mode's own run (RunCheckedBatch)
// with the data loaded at start.
DayRunResult ComputeDayRun(const ServiceData& data, const DayRun& run, std::int64_t nowUnixSeconds);

}  // namespace tithi::server
