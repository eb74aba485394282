// The batch mode's options: the command line split into named values, and the checks that
// turn a set of named values into a calculation's inputs or refusals. The checks know
// nothing of argv, so any other source of the same names (a query's parameters) is read
// with the same rules and refused with the same words.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/calculation_inputs.h"
#include "app/export_options.h"
#include "days/fast_rules.h"
#include "days/observance_rules.h"
#include "ephemeris/sunrise.h"
#include "events/ephemeris_method.h"
#include "report/day_exports.h"

namespace tithi {

// The value options, by name without "--": given to the checks as they are named here.
using OptionValues = std::map<std::string, std::string>;

// The command line split into options, before any value is checked.
struct OptionSet {
  OptionValues values;                    // each value option given, the last of a repeated one
  bool help = false;                      // --help (or -h)
  bool version = false;                   // --version (or -V)
  bool days = false;                      // --days
  std::optional<std::string> usageError;  // set when the arguments cannot be understood
  std::vector<std::string> observanceFiles;  // each --observances FILE, in the order given
  bool noBuiltinObservances = false;         // --no-builtin-observances
  bool listObservances = false;              // --list-observances
};

// The options read and checked, before any file is touched.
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
  FastOptions fasts;                                         // --vedha, --parana-end, --harivasara,
                                                             // --naksatra-mahadvadasi
  WeekStart weekStart = WeekStart::Sunday;                   // --week-start
  // The observances: the files read after the installed table and the data-file search's,
  // whether the installed table is left out, --list-observances, and the readings
  // (--observance-rule, --janmastami-vrddhi, --caturmasya).
  std::vector<std::string> observanceFiles;
  bool noBuiltinObservances = false;
  bool listObservances = false;
  ObservanceOptions observances;
  bool dateGiven = false;
  bool zoneGiven = false;
  bool ephemerisGiven = false;
};

// Splits argv[1..argc-1] into options with CLI11: each value option takes the next argument
// (which may begin with "-", as a time zone does) or the text after "=" ("--tz=" is the
// empty value), the last of a repeated option wins, "--" ends the options. The first
// unknown option or stray argument is the usage error; every fault is worded here.
OptionSet SplitOptions(int argc, const char* const* argv);

// Checks the named `values` with the form's rules (the numbers of tz and months plain
// decimals, the date with nothing after its year), `days` telling whether the day calendar
// is asked for: the inputs, formats and day options they give, every refusal in the order
// of the options' checks ("--OPTION: message"), and the warnings. Touches no file.
BatchArguments CheckOptions(const OptionValues& values, bool days);

// SplitOptions, then CheckOptions of what it split. Touches no file and writes nothing.
BatchArguments ReadBatchArguments(int argc, const char* const* argv);

// What a refused zone name is told it could be, after the refusal.
inline constexpr std::string_view ZoneChoicesText =
    " (choices: a zone of the system's time-zone database, such as Asia/Kolkata, or hours "
    "-12..12)";

// The option value names of --sunrise: "upper-limb", "centre".
std::string_view SunriseDefinitionName(SunriseDefinition definition);

// The method of an interactive start: the arguments (argc > 1) are one --ephemeris option
// naming a method and nothing else. nullopt for any other arguments, an unknown method
// included (the batch mode then refuses it).
std::optional<EphemerisKind> InteractiveEphemeris(int argc, const char* const* argv);

// The refusal of --ephemeris `name`: the value and the methods there are.
std::string UnknownEphemerisText(const std::string& name);

}  // namespace tithi
