// The batch mode: one calculation from command-line arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_options.h"  // ReadBatchArguments, InteractiveEphemeris
#include "app/day_request.h"
#include "app/edition.h"
#include "app/observance_setup.h"
#include "app/run_plan.h"
#include "files/data_paths.h"

namespace tithi {

// Runs the program of `edition` with arguments (argc > 1): computes one calendar and
// returns the exit status (0 success, 1 file fault, 2 bad input or usage).
int RunBatch(int argc, char** argv, const Edition& edition);

// What a checked run may take already loaded instead of reading it (a service loads it once
// at start); each null or empty member is read by the run as the batch mode reads it.
struct BatchRunData {
  PlaceSearch* search = nullptr;                 // the places; required
  const NameTables* names = nullptr;             // the edition's name file
  const ObservanceTable* observances = nullptr;  // the merged observance table
  const RunPlan::Months* classicalMonths = nullptr;  // the intercalary months of TITHI.PUR
  const RunPlan::Months* preciseMonths = nullptr;    // those the precise method computed
  // The zones are those of `search` (PlaceSearch::Zones): loaded zones read no file.
};

// A line a run says on standard error, without the program's name.
struct BatchMessage {
  bool warning = false;  // said after "warning: "
  std::string text;
};

// The outcome of a checked run.
struct BatchRunResult {
  int exitStatus = 0;                 // 0 done, 1 a file fault or a failed calculation, 2 refused
  std::string bytes;                  // the output, when the run was asked to keep it
  std::vector<BatchMessage> messages;  // in the order said: warnings, the refusal or the fault
};

// The run of checked `options` (CheckOptionSet, the configuration file applied, --tz taken
// as a place's zone) on one place or none, as `tithi` runs them after its option checks:
// the place and its zone resolved, every refusal said (exit status 2), the zone guard
// (refusal 2, or a warning with --zone-mismatch), the plan prepared with the names and
// months of `data` when given, the observances, then the calculation rendered at
// `nowUnixSeconds` (Unix seconds, UT). With `keep` the output for standard output
// (toStandardOutput) is returned in `bytes` instead of written; nothing goes to standard
// error: the lines are in `messages`. `edition` and `environment` are those of the program.
BatchRunResult RunCheckedBatch(const BatchArguments& options, const Edition& edition,
                               const DataEnvironment& environment, const BatchRunData& data,
                               std::int64_t nowUnixSeconds, bool keep);

}  // namespace tithi
