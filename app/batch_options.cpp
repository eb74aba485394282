// The batch mode's options: the command line split with CLI11, then each value checked with
// the form's rules.
#include "app/batch_options.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <utility>

#include "app/input_rules.h"
#include "app/option_values.h"
#include "data/name_table.h"
#include "days/fast_rules.h"
#include "report/day_exports.h"

namespace tithi {

namespace {

// The value options, by name without "--".
constexpr const char* ValueOptions[] = {
    "date",      "tz",        "months",     "output",     "names",
    "table",     "ephemeris", "format",     "place",      "places",
    "sunrise",   "vedha",     "parana-end", "harivasara", "naksatra-mahadvadasi",
    "week-start", "observance-rule", "janmastami-vrddhi", "caturmasya"};

// The choices of the observance readings, as the options name them.
constexpr const char* ObservanceRuleChoices = "vaishnava, smarta";
constexpr const char* JanmastamiVrddhiChoices = "earlier, later";
constexpr const char* CaturmasyaChoices = "purnima, ekadasi, off";

// The parser of the names of `table` (a table of static storage): ValueNamed in it.
template <typename Value, std::size_t Size>
auto ValueNamedIn(const NameTable<Value, Size>& table) {
  return [&table](std::string_view text) { return ValueNamed(table, text); };
}

// The names of `table` joined by ", ": "upper-limb, centre".
template <typename Value, std::size_t Size>
std::string ChoicesOf(const NameTable<Value, Size>& table) {
  std::string choices;
  for (const NamedValue<Value>& entry : table)
    choices += (choices.empty() ? "" : ", ") + std::string(entry.name);
  return choices;
}

// The usage error of the arguments CLI11 left over, `extras` in their order: the first
// unknown option (a text beginning with "--", named without its "=" value) or argument (any
// other, and everything after "--" ends the options); nullopt when there are none.
std::optional<std::string> ExtraArgumentError(const std::vector<std::string>& extras) {
  bool optionsEnded = false;
  for (const std::string& extra : extras) {
    if (!optionsEnded && extra == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && extra.starts_with("--"))
      return "unknown option \"" + extra.substr(0, extra.find('=')) + "\"";
    return "unexpected argument \"" + extra + "\"";
  }
  return std::nullopt;
}

// Splits `arguments` (the program's, without its name, "--name=" already split) into
// options with CLI11, as SplitOptions describes.
OptionSet SplitArgumentList(const std::vector<std::string>& arguments) {
  OptionSet parsed;
  CLI::App app;
  app.allow_extras();
  app.set_help_flag();
  OptionValues values;
  std::map<std::string, CLI::Option*> options;
  for (const char* option : ValueOptions)
    options[option] = app.add_option("--" + std::string(option), values[option])
                          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_flag("-h,--help", parsed.help);
  app.add_flag("-V,--version", parsed.version);
  app.add_flag("--days", parsed.days);
  app.add_option("--observances", parsed.observanceFiles)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_flag("--no-builtin-observances", parsed.noBuiltinObservances);
  app.add_flag("--list-observances", parsed.listObservances);
  // CLI11 takes its arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ArgumentMismatch&) {
    // Only the last argument can miss its value (an option takes the next one, whatever
    // it is); an earlier fault comes first.
    std::vector<std::string> before(arguments.begin(), arguments.end() - 1);
    parsed = SplitArgumentList(before);
    if (!parsed.usageError) parsed.usageError = "option \"" + arguments.back() + "\" needs a value";
    return parsed;
  } catch (const CLI::ParseError&) {
    // A flag given a value ("--help=x"): not an option the program has.
    for (const std::string& argument : arguments)
      if (argument.starts_with("--help=") || argument.starts_with("--version=") ||
          argument.starts_with("--days="))
        parsed.usageError = "unknown option \"" + argument.substr(0, argument.find('=')) + "\"";
    if (!parsed.usageError) parsed.usageError = "the arguments cannot be read";
    return parsed;
  }
  parsed.usageError = ExtraArgumentError(app.remaining());
  for (const auto& [name, option] : options)
    if (option->count() > 0) parsed.values[name] = values[name];
  return parsed;
}

// The refusal of a --tz or --months value that is not a plain decimal.
std::string NotANumber(const std::string& value) {
  return "\"" + value + "\" is not a number";
}

// Whether `text` holds anything but blanks after its third number (the year): "01.03.1997x"
// and "1.3.1997.5" do. Numbers are runs of digits, as ParseNumbers reads them.
bool TextAfterYear(std::string_view text) {
  int numbers = 0;
  bool inNumber = false;
  std::size_t end = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (inNumber && !digit && ++numbers == 3) {
      end = i;
      break;
    }
    inNumber = digit;
  }
  return text.find_first_not_of(' ', end) != std::string_view::npos;
}

// The warning for a date the form accepts but the calendar does not have (31.02.1997): the
// calculation takes it as the day that many days after the month's first, as the form
// does; nullopt for a date of the calendar.
std::optional<std::string> DateTakenAsWarning(int16 day, int16 month, int16 year) {
  const CivilDate taken = CalendarDate(JulianDay(year, month, static_cast<double>(day)));
  if (taken.day == day && taken.month == month && taken.year == year) return std::nullopt;
  char text[96];
  std::snprintf(text, sizeof text,
                "%02d.%02d.%04d is not a date of the calendar; taken as %02d.%02d.%04d", day, month,
                year, taken.day, taken.month, taken.year);
  return std::string(text);
}

// The checks of one set of values, each writing what it takes, refuses or warns of into
// the arguments being read; run in the order CheckOptions lists them, which is the order
// of the refusals.
class OptionChecks {
 public:
  OptionChecks(const OptionValues& values, BatchArguments& read) : values_(values), read_(read) {}

  // The value given for option `name`, or nullopt when it was not given.
  std::optional<std::string> Given(const char* name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

  // --date: the first month's date, with a warning for a day the month does not have.
  void Date() {
    const auto date = Given("date");
    if (!date) return;
    const DateCheck check = CheckDate(ParseNumbers(*date));
    if (check.error) return Refuse("date", PlainMessage(RefusalMessage(*check.error)));
    if (TextAfterYear(*date))
      return Refuse("date", PlainMessage(RefusalMessage(InputRefusal::DateOutOfRange)));
    CalculationInputs& inputs = read_.inputs;
    inputs.StartDay = check.day;
    inputs.StartMonth = check.month;
    inputs.StartYear = check.year;
    if (const std::optional<std::string> warning =
            DateTakenAsWarning(inputs.StartDay, inputs.StartMonth, inputs.StartYear))
      read_.warnings.push_back("--date: " + *warning);
  }

  // --tz: hours checked with the form's rule, or a zone name kept for the look-up.
  void Zone() {
    const auto zone = Given("tz");
    if (!zone) return;
    const ZoneValue value = ClassifyZoneValue(*zone);
    switch (value.kind) {
      case ZoneValueKind::ZoneName:
        read_.zoneName = *zone;  // looked up with the run, in the system's zone database
        return;
      case ZoneValueKind::NotAZoneName:
        return Refuse("tz", "\"" + *zone + "\" is not a zone name" + std::string(ZoneChoicesText));
      case ZoneValueKind::NotANumber:
        return Refuse("tz", NotANumber(*zone));
      case ZoneValueKind::Hours:
        break;
    }
    read_.inputs.TimeZone = value.hours;
    if (const auto error = CheckTimeZone(read_.inputs.TimeZone))
      Refuse("tz", PlainMessage(RefusalMessage(*error)));
  }

  // --months, rounded as the form rounds its field (halves to even).
  void Months() {
    const auto months = Given("months");
    if (!months) return;
    if (!PlainDecimalValue(*months)) return Refuse("months", NotANumber(*months));
    read_.inputs.MonthCount = MonthCountFor(*months);
    if (const auto error = CheckMonthCount(read_.inputs.MonthCount))
      Refuse("months", PlainMessage(RefusalMessage(*error)));
  }

  // --format, then what the format asks of the other options.
  void Format() {
    if (const auto name = Given("format")) {
      if (const std::optional<ExportFormat> named = ExportFormatNamed(*name)) {
        read_.format = *named;
      } else {
        Refuse("format", "Unknown format: " + *name + " (choices: " + ExportFormatChoices() + ")");
      }
    }
    // An iCalendar object needs one component at least (RFC 5545, 3.6): no months, no file.
    if (read_.format == ExportFormat::Ics && read_.inputs.MonthCount == 0)
      Refuse("months", "0 months give no event, and an iCalendar file must hold one");
  }

  // The day calendar's options, each checked against its choices; they belong to --days.
  void DayOptions() {
    read_.place = Given("place");
    read_.placesFile = Given("places");
    Choose("sunrise", ValueNamedIn(SunriseDefinitionNames), read_.sunrise,
           ChoicesOf(SunriseDefinitionNames));
    Choose("vedha", ValueNamedIn(VedhaNames), read_.fasts.vedha, ChoicesOf(VedhaNames));
    Choose("parana-end", ValueNamedIn(ParanaEndNames), read_.fasts.paranaEnd,
           ChoicesOf(ParanaEndNames));
    Choose("harivasara", ValueNamedIn(HarivasaraNames), read_.fasts.harivasara,
           ChoicesOf(HarivasaraNames));
    Choose("naksatra-mahadvadasi", ValueNamedIn(NaksatraMahadvadasiNames),
           read_.fasts.naksatraMahadvadasi, ChoicesOf(NaksatraMahadvadasiNames));
    Choose("week-start", ValueNamedIn(WeekStartNames), read_.weekStart, ChoicesOf(WeekStartNames));
    Choose("observance-rule", ParseObservanceRuleSet, read_.observances.rule, ObservanceRuleChoices);
    Choose("janmastami-vrddhi", ParseJanmastamiVrddhi, read_.observances.janmastamiVrddhi,
           JanmastamiVrddhiChoices);
    Choose("caturmasya", ParseCaturmasyaStart, read_.observances.caturmasya, CaturmasyaChoices);
    for (const char* name : {"place", "places"})
      if (Given(name) && !read_.days) Refuse(name, "belongs to the day calendar: give --days too");
    if (read_.days && !read_.place)
      Refuse("days", "needs --place LAT,LON (degrees, north and east positive) or --place NAME");
    if (read_.format == ExportFormat::Html && !read_.days)
      Refuse("format", "html is the day calendar's month grid: give --days too");
  }

  // --output: the report file for the format (DAYS or T by default), or standard output.
  void Output() {
    const std::string output = Given("output").value_or(read_.days ? "DAYS" : "T");
    read_.toStandardOutput = IsStandardOutput(output);
    if (read_.toStandardOutput) return;
    if (const std::optional<std::string> path = ExportPathFor(output, read_.format)) {
      read_.inputs.OutputFileName = *path;
    } else {
      Refuse("output", PlainMessage(RefusalMessage(InputRefusal::FileNameBlank)));
    }
  }

  // --ephemeris; the day calendar's default is the precise method.
  void Ephemeris() {
    if (read_.days && !read_.ephemerisGiven) read_.ephemeris = EphemerisKind::Precise;
    const auto name = Given("ephemeris");
    if (!name) return;
    if (const std::optional<EphemerisKind> named = EphemerisKindNamed(*name)) {
      read_.ephemeris = *named;
    } else {
      Refuse("ephemeris", UnknownEphemerisText(*name));
    }
  }

 private:
  // Records the refusal of option `name` with `message`.
  void Refuse(const char* name, const std::string& message) {
    read_.refusals.push_back("--" + std::string(name) + ": " + message);
  }

  // A day-calendar option `name` read with `parse` into `into`; refused without --days or
  // for a value that is none of `choices`.
  template <typename Parse, typename Value>
  void Choose(const char* name, Parse parse, Value& into, const std::string& choices) {
    const auto value = Given(name);
    if (!value) return;
    if (!read_.days) return Refuse(name, "belongs to the day calendar: give --days too");
    if (const auto parsed = parse(*value)) {
      into = *parsed;
    } else {
      Refuse(name, "unknown value \"" + *value + "\" (choices: " + choices + ")");
    }
  }

  const OptionValues& values_;
  BatchArguments& read_;
};

}  // namespace

OptionSet SplitOptions(int argc, const char* const* argv) {
  // "--name=" with nothing after the "=" is the option with an empty value, as the next
  // argument "" would be (CLI11 would take it for a missing value).
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    bool split = false;
    for (const char* option : ValueOptions)
      if (!split && (argument == "--" + std::string(option) + "=" || argument == "--observances=")) {
        arguments.emplace_back(argument.substr(0, argument.size() - 1));
        arguments.emplace_back();
        split = true;
      }
    if (!split) arguments.emplace_back(argument);
  }
  return SplitArgumentList(arguments);
}

BatchArguments CheckOptions(const OptionValues& values, bool days) {
  BatchArguments read;
  OptionChecks checks(values, read);
  read.namesFile = checks.Given("names");
  read.tableFile = checks.Given("table");
  read.days = days;
  read.dateGiven = checks.Given("date").has_value();
  read.zoneGiven = checks.Given("tz").has_value();
  read.ephemerisGiven = checks.Given("ephemeris").has_value();
  // The form's initial inputs stand for options not given; each given one is checked with
  // the form's rule, and every refusal is kept.
  checks.Date();
  checks.Zone();
  checks.Months();
  checks.Format();
  checks.DayOptions();
  checks.Output();
  checks.Ephemeris();
  return read;
}

BatchArguments ReadBatchArguments(int argc, const char* const* argv) {
  const OptionSet split = SplitOptions(argc, argv);
  BatchArguments read = CheckOptions(split.values, split.days);
  read.help = split.help;
  read.version = split.version;
  read.usageError = split.usageError;
  read.observanceFiles = split.observanceFiles;
  read.noBuiltinObservances = split.noBuiltinObservances;
  read.listObservances = split.listObservances;
  // The observance files belong to the day calendar and to its table's list.
  if (!read.days && !read.listObservances) {
    if (!read.observanceFiles.empty())
      read.refusals.push_back("--observances: belongs to the day calendar: give --days too");
    if (read.noBuiltinObservances)
      read.refusals.push_back("--no-builtin-observances: belongs to the day calendar: give --days too");
  }
  return read;
}

std::string_view SunriseDefinitionName(SunriseDefinition definition) {
  return NameOf(SunriseDefinitionNames, definition);
}

std::string UnknownEphemerisText(const std::string& name) {
  return "unknown method \"" + name + "\"; the methods are \"" +
         std::string(EphemerisKindName(EphemerisKind::Classical)) + "\" and \"" +
         std::string(EphemerisKindName(EphemerisKind::Precise)) + "\"";
}

std::optional<EphemerisKind> InteractiveEphemeris(int argc, const char* const* argv) {
  const OptionSet split = SplitOptions(argc, argv);
  if (split.help || split.version || split.days || split.usageError || split.values.size() != 1)
    return std::nullopt;
  const auto it = split.values.find("ephemeris");
  if (it == split.values.end()) return std::nullopt;
  return EphemerisKindNamed(it->second);
}

}  // namespace tithi
