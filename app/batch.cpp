// The batch mode: one calculation from command-line arguments, written without the screen.
#include "app/batch.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/export_options.h"
#include "app/input_rules.h"
#include "app/option_values.h"
#include "app/run_plan.h"
#include "app/version.h"
#include "files/data_paths.h"
#include "files/places.h"
#include "files/time_zone.h"
#include "report/day_exports.h"
#include "report/encoding.h"
#include "report/exports.h"
#include "report/text_report.h"

namespace tithi {

namespace {

// The line after the version.
constexpr const char* CopyrightText = "Copyright (C) 2026 the tithi developers. License: MIT.";

// Usage text for --help; `program` is the edition's name, `dataSearch` the lines that tell
// where the data files are looked for.
std::string UsageText(const std::string& program, const std::string& dataSearch) {
  return "Usage: " + program +
         " [OPTION]...\n"
         "Without options, starts the interactive calendar form.\n"
         "With options, computes one calendar into a report file and exits.\n"
         "\n"
         "  --date DATE     a date in the first month, DD.MM.YYYY, 1800..2099 (default\n"
         "                  01.01.1990); the numbers may be separated by any characters but\n"
         "                  digits, \"+\" and \"-\" (01.03.1997, 01/03/1997, \"1 3 1997\"), and\n"
         "                  nothing may follow the year\n"
         "  --tz HOURS|ZONE time zone in hours, negative East of Greenwich, -12..12 (default 0),\n"
         "                  or a zone of the system's time-zone database (Asia/Kolkata,\n"
         "                  America/New_York), whose daylight saving each event follows\n"
         "  --months N      number of lunar months, 0..99 (default 1)\n"
         "  --format FORMAT text (the report, default), utf8 (the report as UTF-8 text),\n"
         "                  csv, json or ics (iCalendar)\n"
         "  --output NAME   report file; the name is upper-cased, cut at its first \".\" and\n"
         "                  given \".TXT\" (\".txt\", \".csv\", \".json\", \".ics\" for the other\n"
         "                  formats); a folder before the last \"/\" is kept as given\n"
         "                  (default T.TXT); \"-\" writes to standard output\n"
         "  --names FILE    name file (default TITHI.NAM, looked for as below)\n"
         "  --table FILE    intercalary-month table (default TITHI.PUR, looked for as below)\n"
         "  --ephemeris METHOD\n"
         "                  how the instants are computed: classical (the default) or precise\n"
         "                  (to the second; computes the intercalary months itself and reads\n"
         "                  no TITHI.PUR); alone, starts the interactive form in that method\n"
         "\n"
         "The day calendar (the civil days at a place, with the Ekadasi fasts):\n"
         "  --days          every civil day of the same lunar months at the place: sunrise,\n"
         "                  sunset, the tithi, naksatra, yoga and karana at sunrise, the fasts\n"
         "                  and parana windows; --date defaults to today, --tz to the system's\n"
         "                  zone (or the named place's), --ephemeris to precise; formats text,\n"
         "                  utf8, csv, json, ics (the fasts) and html (a printable month grid)\n"
         "  --place LAT,LON|NAME\n"
         "                  the place: decimal degrees, NORTH and EAST POSITIVE (27.58,77.70 or\n"
         "                  27.58N,77.70E; the opposite of the --tz hours), or a name of the\n"
         "                  places file (places.txt) or a city of the tz database (Kolkata)\n"
         "  --places FILE   the places file (name;latitude;longitude;zone lines)\n"
         "  --sunrise DEF   upper-limb (default: the visible sunrise) or centre\n"
         "  --vedha WHEN    arunodaya (default) or sunrise: when Dasami pierces the Ekadasi\n"
         "  --parana-end P  third (default) or fifth of the daytime ends the parana\n"
         "  --harivasara X  off (default) or on: the parana waits for a quarter of Dvadasi\n"
         "  --naksatra-mahadvadasi M\n"
         "                  hemadri (default), nirnayasindhu or off\n"
         "  --week-start D  sunday (default) or monday: the first column of the html grid\n"
         "\n"
         "  -h, --help      show this help and exit\n"
         "  -V, --version   show the version and exit\n"
         "  --              end of the options\n"
         "\n" +
         dataSearch +
         "The report is written to the current folder, or to the folder given with --output.\n"
         "\n"
         "Exit status: 0 success, 1 file fault, 2 bad input or usage.\n"
         "\n"
         "Full documentation: man " +
         program +
         "\n"
         "Report problems as the README describes (installed as share/doc/tithi/README.md).\n";
}

// The options as given: name (without "--") to value. Flags have an empty value.
struct ParsedArguments {
  std::map<std::string, std::string> values;
  bool help = false;
  bool version = false;
  bool days = false;  // --days
  std::optional<std::string> usageError;  // set when the arguments cannot be understood
};

// The value options, by name without "--".
constexpr const char* ValueOptions[] = {
    "date",   "tz",      "months",     "output", "names", "table",
    "ephemeris", "format", "place", "places", "sunrise", "vedha",
    "parana-end", "harivasara", "naksatra-mahadvadasi", "week-start"};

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
// options with CLI11. Each value option takes the next argument (which may begin with "-",
// as a time zone does) or the text after "="; the last of a repeated option wins; "--" ends
// the options. Every fault is worded here, not by CLI11.
ParsedArguments ParseArgumentList(const std::vector<std::string>& arguments) {
  ParsedArguments parsed;
  CLI::App app;
  app.allow_extras();
  app.set_help_flag();
  std::map<std::string, std::string> values;
  std::map<std::string, CLI::Option*> options;
  for (const char* option : ValueOptions)
    options[option] = app.add_option("--" + std::string(option), values[option])
                          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_flag("-h,--help", parsed.help);
  app.add_flag("-V,--version", parsed.version);
  app.add_flag("--days", parsed.days);
  // CLI11 takes its arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ArgumentMismatch&) {
    // Only the last argument can miss its value (an option takes the next one, whatever
    // it is); an earlier fault comes first.
    std::vector<std::string> before(arguments.begin(), arguments.end() - 1);
    parsed = ParseArgumentList(before);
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

// ParseArgumentList of argv[1..argc-1]. "--name=" with nothing after the "=" is the option
// with an empty value, as the next argument "" would be (CLI11 would take it for a missing
// value).
ParsedArguments ParseArguments(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    bool split = false;
    for (const char* option : ValueOptions)
      if (!split && argument == "--" + std::string(option) + "=") {
        arguments.emplace_back(argument.substr(0, argument.size() - 1));
        arguments.emplace_back();
        split = true;
      }
    if (!split) arguments.emplace_back(argument);
  }
  return ParseArgumentList(arguments);
}

// What a refused --tz zone is told it could be.
constexpr std::string_view ZoneChoicesText =
    " (choices: a zone of the system's time-zone database, such as Asia/Kolkata, or hours "
    "-12..12)";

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

// Flushes standard output after --help or --version: 0, or 1 with a message on standard
// error when it could not be written (a full disk, a closed descriptor).
int FinishStandardOutput(const std::string& program) {
  errno = 0;
  const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  if (!failed) return 0;
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "%s: standard output: %s\n", program.c_str(),
               std::string(FaultText(FileFault(error, Fault::WriteFailed))).c_str());
  return 1;
}

// Shows the percentage on standard error, overwriting one line (used on a terminal only).
class TerminalProgress : public ProgressDisplay {
 public:
  // Draws nothing for the cells; the percentage says it all.
  void FillCell(int16) override {}
  // Rewrites the line with `percent` (0..100) when it changes.
  void ShowPercent(int16 percent) override {
    if (percent == shown_) return;
    shown_ = percent;
    std::fprintf(stderr, "\r%3d%%", static_cast<int>(percent));
    std::fflush(stderr);
  }
  // Wipes the line once the calculation is over.
  void Clear() {
    if (shown_ >= 0) std::fprintf(stderr, "\r    \r");
    std::fflush(stderr);
  }

 private:
  int shown_ = -1;
};

}  // namespace

std::string_view SunriseDefinitionName(SunriseDefinition definition) {
  return NameOf(SunriseDefinitionNames, definition);
}

std::string UnknownEphemerisText(const std::string& name) {
  return "unknown method \"" + name + "\"; the methods are \"" +
         std::string(EphemerisKindName(EphemerisKind::Classical)) + "\" and \"" +
         std::string(EphemerisKindName(EphemerisKind::Precise)) + "\"";
}

std::optional<EphemerisKind> InteractiveEphemeris(int argc, const char* const* argv) {
  const ParsedArguments parsed = ParseArguments(argc, argv);
  if (parsed.help || parsed.version || parsed.days || parsed.usageError ||
      parsed.values.size() != 1)
    return std::nullopt;
  const auto it = parsed.values.find("ephemeris");
  if (it == parsed.values.end()) return std::nullopt;
  return EphemerisKindNamed(it->second);
}

BatchArguments ReadBatchArguments(int argc, const char* const* argv) {
  BatchArguments read;
  const ParsedArguments parsed = ParseArguments(argc, argv);
  read.help = parsed.help;
  read.version = parsed.version;
  read.usageError = parsed.usageError;
  // The value given for option `name`, or nullopt when it was not given.
  auto option = [&](const char* name) -> std::optional<std::string> {
    const auto it = parsed.values.find(name);
    if (it == parsed.values.end()) return std::nullopt;
    return it->second;
  };
  read.namesFile = option("names");
  read.tableFile = option("table");

  // The form's initial inputs stand for options not given; each given one is checked with
  // the form's rule, and every refusal is reported.
  CalculationInputs& inputs = read.inputs;
  // Records the refusal of option `name` with the form's `message`.
  auto refuse = [&](const char* name, const std::string& message) {
    read.refusals.push_back("--" + std::string(name) + ": " + message);
  };
  read.days = parsed.days;
  read.dateGiven = option("date").has_value();
  read.zoneGiven = option("tz").has_value();
  read.ephemerisGiven = option("ephemeris").has_value();
  if (const auto date = option("date")) {
    const DateCheck check = CheckDate(ParseNumbers(*date));
    if (check.error) {
      refuse("date", PlainMessage(RefusalMessage(*check.error)));
    } else if (TextAfterYear(*date)) {
      refuse("date", PlainMessage(RefusalMessage(InputRefusal::DateOutOfRange)));
    } else {
      inputs.StartDay = check.day;
      inputs.StartMonth = check.month;
      inputs.StartYear = check.year;
      if (const std::optional<std::string> warning =
              DateTakenAsWarning(inputs.StartDay, inputs.StartMonth, inputs.StartYear))
        read.warnings.push_back("--date: " + *warning);
    }
  }
  if (const auto zone = option("tz")) {
    const ZoneValue value = ClassifyZoneValue(*zone);
    if (value.kind == ZoneValueKind::ZoneName) {
      read.zoneName = *zone;  // looked up by RunBatch, in the system's zone database
    } else if (value.kind == ZoneValueKind::NotAZoneName) {
      refuse("tz", "\"" + *zone + "\" is not a zone name" + std::string(ZoneChoicesText));
    } else if (value.kind == ZoneValueKind::NotANumber) {
      refuse("tz", NotANumber(*zone));
    } else {
      inputs.TimeZone = value.hours;
      if (const auto error = CheckTimeZone(inputs.TimeZone))
        refuse("tz", PlainMessage(RefusalMessage(*error)));
    }
  }
  if (const auto months = option("months"); months && !PlainDecimalValue(*months)) {
    refuse("months", NotANumber(*months));
  } else if (months) {
    // Rounded as the form rounds its field (halves to even).
    inputs.MonthCount = MonthCountFor(*months);
    if (const auto error = CheckMonthCount(inputs.MonthCount))
      refuse("months", PlainMessage(RefusalMessage(*error)));
  }
  if (const auto name = option("format")) {
    if (const std::optional<ExportFormat> named = ExportFormatNamed(*name)) {
      read.format = *named;
    } else {
      refuse("format", "Unknown format: " + *name + " (choices: " + ExportFormatChoices() + ")");
    }
  }
  // An iCalendar object needs one component at least (RFC 5545, 3.6): no months, no file.
  if (read.format == ExportFormat::Ics && inputs.MonthCount == 0)
    refuse("months", "0 months give no event, and an iCalendar file must hold one");
  // The day calendar's options, each checked against its choices; they belong to --days.
  read.place = option("place");
  read.placesFile = option("places");
  const auto choose = [&](const char* name, auto parse, auto& into, const char* choices) {
    const auto value = option(name);
    if (!value) return;
    if (!read.days) {
      refuse(name, "belongs to the day calendar: give --days too");
      return;
    }
    if (const auto parsedValue = parse(*value)) {
      into = *parsedValue;
    } else {
      refuse(name, "unknown value \"" + *value + "\" (choices: " + choices + ")");
    }
  };
  choose("sunrise", [](std::string_view t) { return ValueNamed(SunriseDefinitionNames, t); },
         read.sunrise, "upper-limb, centre");
  choose("vedha", ParseVedha, read.fasts.vedha, "arunodaya, sunrise");
  choose("parana-end", ParseParanaEnd, read.fasts.paranaEnd, "third, fifth");
  choose("harivasara", ParseHarivasara, read.fasts.harivasara, "off, on");
  choose("naksatra-mahadvadasi", ParseNaksatraMahadvadasi, read.fasts.naksatraMahadvadasi,
         "hemadri, nirnayasindhu, off");
  choose("week-start", [](std::string_view t) { return ValueNamed(WeekStartNames, t); },
         read.weekStart, "sunday, monday");
  for (const char* name : {"place", "places"})
    if (option(name) && !read.days) refuse(name, "belongs to the day calendar: give --days too");
  if (read.days && !read.place)
    refuse("days", "needs --place LAT,LON (degrees, north and east positive) or --place NAME");
  if (read.format == ExportFormat::Html && !read.days)
    refuse("format", "html is the day calendar's month grid: give --days too");
  const std::string output = option("output").value_or(read.days ? "DAYS" : "T");
  read.toStandardOutput = IsStandardOutput(output);
  if (!read.toStandardOutput) {
    if (const std::optional<std::string> path = ExportPathFor(output, read.format)) {
      inputs.OutputFileName = *path;
    } else {
      refuse("output", PlainMessage(RefusalMessage(InputRefusal::FileNameBlank)));
    }
  }
  if (read.days && !read.ephemerisGiven) read.ephemeris = EphemerisKind::Precise;
  if (const auto name = option("ephemeris")) {
    if (const std::optional<EphemerisKind> named = EphemerisKindNamed(*name)) {
      read.ephemeris = *named;
    } else {
      refuse("ephemeris", UnknownEphemerisText(*name));
    }
  }
  return read;
}

int RunBatch(int argc, char** argv, const Edition& edition) {
  const std::string program(edition.programName);
  const std::string nameSubfolder(edition.nameFileFolder);
  const DataEnvironment dataEnvironment = ProcessDataEnvironment();
  const BatchArguments parsed = ReadBatchArguments(argc, argv);
  if (parsed.help) {
    std::fputs(UsageText(program, DataSearchHelpText(dataEnvironment, nameSubfolder)).c_str(),
               stdout);
    return FinishStandardOutput(program);
  }
  if (parsed.version) {
    std::printf("%s %s\n%s\n", program.c_str(), TITHI_VERSION, CopyrightText);
    return FinishStandardOutput(program);
  }
  if (parsed.usageError) {
    std::fprintf(stderr, "%s: %s\nTry \"%s --help\".\n", program.c_str(),
                 parsed.usageError->c_str(), program.c_str());
    return 2;
  }
  // The day calendar's place, and the zone and date it brings when they are not given.
  CalculationInputs inputs = parsed.inputs;
  DayExportContext dayContext;
  GeoPlace dayPlace{};
  std::optional<std::string> zoneName = parsed.zoneName;
  std::optional<ZoneLookup> systemZone;
  // Without --place the refusal recorded for --days is reported below, with the others.
  if (parsed.days && parsed.place) {
    const std::string& text = *parsed.place;
    if (LooksLikeCoordinates(text)) {
      const CoordinateReading reading = ReadCoordinates(text);
      if (reading.fault) {
        std::fprintf(stderr, "%s: --place: \"%s\": %s\n", program.c_str(), text.c_str(),
                     std::string(CoordinateFaultText(*reading.fault)).c_str());
        return 2;
      }
      dayPlace = reading.place;
      dayContext.placeName = text;
      dayContext.placeSource = "coordinates";
    } else {
      std::optional<std::string> placesPath = parsed.placesFile;
      if (!placesPath)
        placesPath = FindDataFile(PlacesFileName, DataFolders(dataEnvironment));
      const PlaceLookup found = FindPlace(text, placesPath, SystemZoneTablePath());
      if (!found.place) {
        const bool fileFault = found.fault != PlaceFault::UnknownPlace &&
                               found.fault != PlaceFault::AmbiguousPlace;
        std::fprintf(stderr, "%s: --place: %s\n", program.c_str(),
                     PlaceLookupMessage(found, text).c_str());
        return fileFault ? 1 : 2;
      }
      dayPlace = found.place->place;
      dayContext.placeName = found.place->name;
      if (found.place->source == PlaceSource::ZoneTable) {
        dayContext.placeSource = "tz table";
        dayContext.placeNote =
            "principal city of " + found.place->zoneName + " in the tz database";
      } else {
        dayContext.placeSource = "places file";
      }
      if (!parsed.zoneGiven) zoneName = found.place->zoneName;
    }
    // Without --tz or a named place's zone: the system's zone, as date and cal take it.
    if (!parsed.zoneGiven && !zoneName) {
      ZoneLookup lookup = SystemDefaultZone();
      if (!lookup.zone) {
        std::fprintf(stderr, "%s: warning: the system's time zone cannot be read (%s); UTC used\n",
                     program.c_str(), std::string(FaultText(lookup.fault.value_or(Fault::UnknownTimeZone))).c_str());
      } else {
        systemZone = std::move(lookup);
      }
    }
  }
  RunSetup setup;
  setup.ephemeris = parsed.ephemeris;
  setup.namesFile = parsed.namesFile;
  setup.tableFile = parsed.tableFile;
  setup.zoneName = zoneName;
  if (parsed.days) setup.kind = RunKind::Days;
  // A zone name is looked up once, here; the calculation asks it about every event.
  std::variant<RunPlan, RunFault> prepared = RunPlan::Prepare(
      edition, setup, DataSearchFor(edition, dataEnvironment), nullptr, std::move(systemZone));
  const RunFault* unprepared = std::get_if<RunFault>(&prepared);
  std::vector<std::string> refusals = parsed.refusals;
  if (unprepared != nullptr && unprepared->kind == RunFaultKind::Zone)
    refusals.push_back("--tz: " + RunFaultText(*unprepared) + std::string(ZoneChoicesText));
  if (!refusals.empty()) {
    for (const std::string& line : refusals)
      std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str());
    return 2;
  }
  for (const std::string& line : parsed.warnings)
    std::fprintf(stderr, "%s: warning: %s\n", program.c_str(), line.c_str());
  if (unprepared != nullptr) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), RunFaultText(*unprepared).c_str());
    return 1;
  }
  RunPlan& plan = std::get<RunPlan>(prepared);
  // A table the user named must be read; one searched for and missing is read as zero
  // records, as the program has always read it, with a warning. The precise method computes
  // the months itself and reads no table.
  const RunPlan::Months months = plan.ReadMonths();
  if (months.fault) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), RunFaultText(*months.fault).c_str());
    return 1;
  }

  TerminalProgress terminal;
  const bool showProgress = isatty(STDERR_FILENO) != 0;
  ProgressState progress;
  progress.Begin();
  ProgressBar bar(progress, showProgress ? &terminal : nullptr);
  ExportContext context;
  context.codePage = edition.codePage;
  context.edition = program;
  context.version = TITHI_VERSION;
  context.stampUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
  const ExportFormat format = parsed.format;
  const CalendarRenderer render = [format, &context](const LunarCalendar& computed) {
    switch (format) {
      case ExportFormat::Text:
        break;
      case ExportFormat::Utf8:
        return RenderUtf8(RenderTextReport(computed), context.codePage);
      case ExportFormat::Csv:
        return RenderCsv(computed, context);
      case ExportFormat::Json:
        return RenderJson(computed, context);
      case ExportFormat::Ics:
        return RenderIcs(computed, context);
      case ExportFormat::Html:  // refused without --days
        break;
    }
    return RenderTextReport(computed);
  };
  RunRequest request;
  if (parsed.days) {
    // Today's local date on the run's clock, when no --date was given.
    if (!parsed.dateGiven) {
      const std::int64_t now = context.stampUnixSeconds;
      const std::int64_t offset =
          plan.Zone() != nullptr
              ? plan.Zone()->OffsetSecondsAt(now)
              : static_cast<std::int64_t>(CalendarRequestOf(inputs).utcOffsetHours * 3600.0);
      const LocalDate today =
          LocalDateOf({UnixEpochJd + static_cast<double>(now) / 86400.0, static_cast<std::int32_t>(offset)});
      inputs.StartDay = static_cast<int16>(today.day);
      inputs.StartMonth = static_cast<int16>(today.month);
      inputs.StartYear = static_cast<int16>(today.year);
    }
    dayContext.codePage = edition.codePage;
    dayContext.weekdays = edition.weekdays;
    dayContext.names = &plan.Names();
    dayContext.edition = program;
    dayContext.version = TITHI_VERSION;
    dayContext.stampUnixSeconds = context.stampUnixSeconds;
    dayContext.latitudeDegrees = dayPlace.latitudeDegrees;
    dayContext.longitudeDegrees = dayPlace.longitudeDegrees;
    if (plan.Zone() != nullptr) {
      dayContext.zoneName = plan.Zone()->Name();
    } else {
      dayContext.utcOffsetHours = CalendarRequestOf(inputs).utcOffsetHours;
    }
    dayContext.ephemeris = std::string(EphemerisKindName(parsed.ephemeris));
    dayContext.sunrise = std::string(SunriseDefinitionName(parsed.sunrise));
    dayContext.rules = {{"vedha", std::string(OptionName(parsed.fasts.vedha))},
                        {"parana-end", std::string(OptionName(parsed.fasts.paranaEnd))},
                        {"harivasara", std::string(OptionName(parsed.fasts.harivasara))},
                        {"naksatra-mahadvadasi",
                         std::string(OptionName(parsed.fasts.naksatraMahadvadasi))}};
    request.kind = RunKind::Days;
    request.days.place = dayPlace;
    request.days.sunrise = parsed.sunrise;
    request.days.fasts = parsed.fasts;
    const WeekStart weekStart = parsed.weekStart;
    request.days.render = [format, weekStart, &dayContext](const LunarCalendar& lunar,
                                                          const DayCalendar& days) {
      switch (format) {
        case ExportFormat::Text:
          break;
        case ExportFormat::Utf8:
          return ReportToUtf8(RenderDayText(lunar, days, dayContext), dayContext.codePage);
        case ExportFormat::Csv:
          return RenderDayCsv(lunar, days, dayContext);
        case ExportFormat::Json:
          return RenderDayJson(lunar, days, dayContext);
        case ExportFormat::Ics:
          return RenderDayIcs(lunar, days, dayContext);
        case ExportFormat::Html:
          return RenderDayHtml(lunar, days, dayContext, weekStart);
      }
      return RenderDayText(lunar, days, dayContext);
    };
  }
  request.inputs = inputs;
  request.render = render;
  request.out = parsed.toStandardOutput ? stdout : nullptr;
  request.progress = &bar;
  // The CSV and JSON exports hold the yogas and karanas too; the report and iCalendar not.
  request.dayDivisions =
      parsed.format == ExportFormat::Csv || parsed.format == ExportFormat::Json;
  const RunOutcome outcome = plan.Run(request, months);
  if (showProgress) terminal.Clear();
  for (const RunWarning& warning : outcome.warnings)
    if (warning.kind == RunWarningKind::MissingTable)
      std::fprintf(stderr, "%s: warning: %s\n", program.c_str(), RunWarningText(warning).c_str());
  if (outcome.fault) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), RunFaultText(*outcome.fault).c_str());
    return 1;
  }
  for (const RunWarning& warning : outcome.warnings)
    if (warning.kind != RunWarningKind::MissingTable)
      std::fprintf(stderr, "%s: warning: %s\n", program.c_str(), RunWarningText(warning).c_str());
  return 0;
}

}  // namespace tithi
