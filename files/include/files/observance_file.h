// The observance files: tables of observances in TOML, one [[observance]] table per row, read
// into ObservanceRule values and merged in reading order (a later row of an id replaces the
// earlier one). Every fault names the file, the line and column, and the key.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/fault.h"
#include "days/observance_table.h"

namespace tithi {

// The name of the observance files the data-file search finds (and of the installed table).
inline constexpr std::string_view ObservanceFileName = "observances.toml";
// The most of an observance file read: 4 MiB (the installed table holds under 16 KiB).
inline constexpr std::size_t ObservanceFileMaxBytes = 4 * 1024 * 1024;

// The keys of an [[observance]] table, in the order the manual lists them.
inline constexpr std::string_view ObservanceKeys[] = {
    "id",        "name",          "name_ru",     "source",       "month",
    "tithi",     "sankranti",     "ekadasi",     "after",        "offset_days",
    "until_tithi", "duration_days", "fast",      "smarta_at",    "smarta_prefer",
    "place",     "zone",          "intercalary", "with_naksatra", "with_naksatra_name"};

// A fault of an observance file.
struct ObservanceFileFault {
  Fault fault = Fault::ObservanceSyntax;
  std::string file;
  int line = 0;      // 1-based; 0 for a fault of the whole file (it cannot be read)
  int column = 0;    // 1-based; 0 with line 0
  std::string key;   // the key at fault (it may be the empty quoted key); "" for malformed
                     // TOML and unreadable files
  std::string detail;  // the value found, the range or choices, the closest name, the parser's
                       // own description of malformed TOML
};

// The message of `fault`: "FILE:LINE:COLUMN: key \"KEY\": TEXT (DETAIL)", e.g.
// "my.toml:7:1: key \"tihti\": unknown key (closest: tithi)"; the parts a fault lacks are
// left out ("my.toml: File not found").
std::string ObservanceFaultMessage(const ObservanceFileFault& fault);

// The rows of one file, or its first fault (then no rows).
struct ObservanceFileRead {
  std::vector<ObservanceRule> rules;  // in file order; position.file is the file's path
  std::optional<ObservanceFileFault> fault;
};

// Reads the bytes of an observance file named `path` (for the positions and messages).
// Checks: TOML syntax; the top level holds only `observance`, an array of tables; every key
// known (ObservanceKeys) and of its type; month names (the calendar's ASCII names or
// "every"), ranges (tithi 1..30, sankranti 1..12, naksatra 1..27, duration 1..366 days,
// offset -366..366 days), the choices of fast, smarta_at, smarta_prefer, intercalary and the
// Ekadasi names; exactly one anchor of the day; ids of lower case letters, digits and "-",
// unique in the file. Method: TOML v1.0.0 as toml++ reads it.
ObservanceFileRead ParseObservanceFile(std::string_view bytes, const std::string& path);

// Reads the observance file at `path` (a regular file, at most ObservanceFileMaxBytes);
// a file that cannot be read is a fault of line 0 (FileNotFound, PermissionDenied, ...,
// ObservanceFileTooLarge).
ObservanceFileRead LoadObservanceFile(const std::string& path);

// The merged table of several files, or the first fault.
struct ObservanceTable {
  std::vector<ObservanceRule> rules;  // in the order ids first appear
  std::optional<ObservanceFileFault> fault;
};

// Merges the rows of `files` (each a file's rows, in reading order): a later row with an id
// replaces the earlier one in its place. Then every `after` must name a row of the merged
// table (ObservanceUnknownAfter, with the closest id) and no chain of `after` may come back
// to its row (ObservanceAfterCycle, the chain in the detail); the fault is at the `after` key
// of the first such row in table order.
ObservanceTable MergeObservanceFiles(const std::vector<std::vector<ObservanceRule>>& files);

// Loads each of `paths` in order and merges them; the first file fault ends the reading.
ObservanceTable LoadObservanceTable(const std::vector<std::string>& paths);

}  // namespace tithi
