// The observance table of a run: the files read in order (the installed table, the others
// the data-file search finds, the --observances files), merged, and the list
// --list-observances prints.
#pragma once

#include <string>
#include <vector>

#include "app/batch_options.h"
#include "days/observance_days.h"
#include "files/data_paths.h"
#include "files/observance_file.h"
#include "files/time_zone.h"

namespace tithi {

// The observance files of a run in reading order: the installed table
// (environment.installedFolder/observances.toml, unless `noBuiltin`), then every other
// observances.toml of the data folders, the farthest first ($XDG_DATA_DIRS last to first,
// $XDG_DATA_HOME/tithi, the current folder), then each of `given` in order. Only files that
// exist are listed from the search; the given ones are listed whatever they are (their
// reading reports them).
std::vector<std::string> ObservanceFilePaths(const DataEnvironment& environment, bool noBuiltin,
                                             const std::vector<std::string>& given);

// The merged table of the run of `options`, or the first file fault.
ObservanceTable ObservanceTableFor(const BatchArguments& options, const DataEnvironment& environment);

// The observances of a day calendar run: `table`'s rows with `options`, and the clock of
// each place a row names with a zone (Puri: Asia/Kolkata), its zone looked up in `zones`; a
// zone that cannot be found is told in `warnings` and the place keeps the fixed clock of
// ClockOfPlace.
struct ObservanceRun {
  ObservanceSetup setup;
  std::vector<std::string> warnings;
};
ObservanceRun ObservanceRunFor(const ObservanceTable& table, const ObservanceOptions& options,
                               const ZoneSource& zones);

// The lines of --list-observances for `table`: a header line, then one line per row, the
// fields separated by tabs: id, name (name_ru where given when `russian`), month (its ASCII
// name, "every", or "-"), the tithi or the anchor ("sankranti 10", "ekadasi Moksada",
// "after gaura-purnima +1", with "..26" for until_tithi or "+21 days" for a duration),
// fast, source, the file it came from.
std::string ObservanceListText(const ObservanceTable& table, bool russian);

}  // namespace tithi
