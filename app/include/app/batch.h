// The batch mode: one calculation from command-line arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/calculation_inputs.h"
#include "app/edition.h"
#include "app/export_options.h"
#include "days/fast_rules.h"
#include "ephemeris/sunrise.h"
#include "report/day_exports.h"
#include "events/calculation.h"

namespace tithi {

// The command line read and checked, before any file is touched.
struct BatchArguments {
  bool help = false;                      // --help (or -h) given
  bool version = false;                   // --version (or -V) given
  std::optional<std::string> usageError;  // the first argument that cannot be understood
  std::vector<std::string> refusals;      // "--OPTION: message" of each value refused
  std::vector<std::string> warnings;      // "--OPTION: message" of each value taken with a warning
  CalculationInputs inputs;               // the form's initial inputs, replaced by the values given
  std::optional<std::string> namesFile;   // --names
  std::optional<std::string> tableFile;   // --table
  EphemerisKind ephemeris = EphemerisKind::Classical;  // --ephemeris
  std::optional<std::string> zoneName;       // --tz given as a zone name, not yet looked up
  ExportFormat format = ExportFormat::Text;  // --format
  bool toStandardOutput = false;             // --output -
  // The day calendar (--days) and its options; the defaults of --date, --tz and
  // --ephemeris differ for it, so whether each was given is kept.
  bool days = false;
  std::optional<std::string> place;       // --place LAT,LON or NAME, not yet looked up
  std::optional<std::string> placesFile;  // --places
  SunriseDefinition sunrise = SunriseDefinition::UpperLimb;  // --sunrise
  FastOptions fasts;                      // --vedha, --parana-end, --harivasara,
                                          // --naksatra-mahadvadasi
  WeekStart weekStart = WeekStart::Sunday;  // --week-start
  bool dateGiven = false;
  bool zoneGiven = false;
  bool ephemerisGiven = false;
};

// The option value names of --sunrise: "upper-limb", "centre".
std::string_view SunriseDefinitionName(SunriseDefinition definition);

// Reads argv[1..argc-1] with CLI11: each value option takes the next argument or the text
// after "=", the last of a repeated option wins, "--" ends the options; each value is checked
// with the form's rule (the numbers of --tz and --months must be plain decimals, the date
// holds nothing after its year). Touches no file and writes nothing.
BatchArguments ReadBatchArguments(int argc, const char* const* argv);

// Runs the program of `edition` with arguments (argc > 1): computes one calendar and
// returns the exit status (0 success, 1 file fault, 2 bad input or usage).
int RunBatch(int argc, char** argv, const Edition& edition);

// The method of an interactive start: the arguments (argc > 1) are one --ephemeris option
// naming a method and nothing else. nullopt for any other arguments, an unknown method
// included (the batch mode then refuses it).
std::optional<EphemerisKind> InteractiveEphemeris(int argc, const char* const* argv);

// The refusal of --ephemeris `name`: the value and the methods there are.
std::string UnknownEphemerisText(const std::string& name);

}  // namespace tithi
