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
#include "days/day_fasts.h"
#include "days/fast_rules.h"
#include "days/observance_rules.h"
#include "ephemeris/sunrise.h"
#include "events/ephemeris_method.h"
#include "files/time_zone.h"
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
  bool today = false;                     // --today
  bool zoneMismatch = false;              // --zone-mismatch
  bool noConfig = false;                  // --no-config
  std::optional<std::string> usageError;  // set when the arguments cannot be understood
  std::vector<std::string> places;        // every --place value, in the order given
  std::vector<std::string> observanceFiles;  // each --observances FILE, in the order given
  bool noBuiltinObservances = false;         // --no-builtin-observances
  bool listObservances = false;              // --list-observances
};

// The one-line answers of the day calendar, printed on standard output.
enum class DayAnswer {
  None,   // the day calendar or the classical report, written to its file
  Next,   // --next [N]: the next N Ekadasi fasts and their paranas
  Today,  // --today: today's civil day at the place
};

// The most fasts --next lists.
inline constexpr int MaxNextFasts = 48;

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
  std::string givenZoneText;                 // --tz as given (for the zone guard's message)
  ExportFormat format = ExportFormat::Text;  // --format
  bool toStandardOutput = false;             // --output -
  // The day calendar (--days) and its options; the defaults of --date, --tz and
  // --ephemeris differ for it, so whether each was given is kept.
  bool days = false;
  std::optional<std::string> place;       // --place LAT,LON or NAME, not yet looked up
  std::optional<std::string> placesFile;  // --places
  // A run over several places: every --place value in order (more than one), or the
  // places file of --places-run, whose every place is computed; each place's calendar goes
  // to a file of its own in `outputFolder` ("" for the current folder, else ending in "/").
  std::vector<std::string> places;
  std::optional<std::string> placesRun;  // --places-run
  std::string outputFolder;              // --output FOLDER/ of a run over several places
  SunriseDefinition sunrise = SunriseDefinition::UpperLimb;  // --sunrise
  FastOptions fasts;                                         // --vedha, --parana-end, --harivasara,
                                                             // --naksatra-mahadvadasi
  WeekStart weekStart = WeekStart::Sunday;                   // --week-start
  std::optional<DateRange> range;  // --year, --month or --from/--to: the dates shown
  std::optional<int> alarmMinutes;  // --alarm HH:MM: minutes after local midnight, 0..1439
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
  bool formatGiven = false;
  bool zoneMismatch = false;               // --zone-mismatch: a zone the guard refuses is kept
  DayAnswer answer = DayAnswer::None;      // --next or --today
  int nextCount = 1;                       // --next N: 1..MaxNextFasts
  std::optional<std::string> listPlaces;   // --list-places TEXT
};

// Splits argv[1..argc-1] into options with CLI11: each value option takes the next argument
// (which may begin with "-", as a time zone does) or the text after "=" ("--tz=" is the
// empty value), the last of a repeated option wins, "--" ends the options. The first
// unknown option or stray argument is the usage error; every fault is worded here.
OptionSet SplitOptions(int argc, const char* const* argv);

// Checks the named `values` with the form's rules (the numbers of tz and months plain
// decimals, the date with nothing after its year), `days` telling whether the day calendar
// is asked for and `places` every --place value given (values["place"] is the last): the
// inputs, formats and day options they give, every refusal in the order of the options'
// checks ("--OPTION: message"), and the warnings. Touches no file, but for the zone names of
// `zones` (the system's database by default) that a refused --tz value is offered.
BatchArguments CheckOptions(const OptionValues& values, bool days,
                            const std::vector<std::string>& places = {},
                            const ZoneSource& zones = {});

// Whether `options` ask for a run over several places (--place given more than once, or
// --places-run).
inline bool RunsOverPlaces(const BatchArguments& options) {
  return options.places.size() > 1 || options.placesRun.has_value();
}

// CheckOptions of the values of `split`, with its flags (--days, --today, --zone-mismatch)
// and the checks of the answers: --next, --today and --list-places exclude each other and
// --days, and take no --output, --format or --months. Touches no file (as CheckOptions).
BatchArguments CheckOptionSet(const OptionSet& split, const ZoneSource& zones = {});

// SplitOptions, then CheckOptionSet of what it split. Touches no file (as CheckOptions) and
// writes nothing.
BatchArguments ReadBatchArguments(int argc, const char* const* argv, const ZoneSource& zones = {});

// The options a configuration file may name (as keys without "--"): the place, the zone and
// the rules of the day calendar.
inline constexpr const char* ConfigKeys[] = {"place",      "places",     "tz",
                                             "sunrise",    "vedha",      "parana-end",
                                             "harivasara", "naksatra-mahadvadasi",
                                             "week-start", "ephemeris"};

// A configuration file read: its values, or why it is refused ("FILE:LINE: message").
struct ConfigRead {
  OptionValues values;
  std::vector<std::string> refusals;  // each bad key or value, with the file and line
  bool fileFault = false;             // the file could not be read (refusals says why)
};

// Reads the configuration file `path` ("key = value" lines, "#" comments, as CLI11 reads
// them) with CLI11: each key one of ConfigKeys, each value checked as the same option of
// the day calendar is (CheckOptions); a refusal names the file and the key's line. A file
// that does not exist is no values when `mayBeMissing` (the default file), else a fault.
ConfigRead ReadConfigFile(const std::string& path, bool mayBeMissing);

// The default configuration file: $XDG_CONFIG_HOME/tithi/config, else $HOME/.config/tithi/
// config; "" when neither variable is set.
std::string DefaultConfigPath();

// `commandLine` over `config`: the command line wins; a --place or --tz on the command line
// drops both of the file's (its zone belongs with its place).
OptionValues WithConfig(const OptionValues& commandLine, const OptionValues& config);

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
