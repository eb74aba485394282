// The batch mode: one calculation from command-line arguments, written without the screen.
#include "app/batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/day_request.h"
#include "app/observance_setup.h"
#include "app/run_plan.h"
#include "app/version.h"
#include "files/data_paths.h"
#include "report/render_choice.h"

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
         "The observances (festivals, appearance days, vows) on the days of the calendar:\n"
         "  read from the installed table (observances.toml), then every other\n"
         "  observances.toml of the data folders below (the farthest first, the current\n"
         "  folder last), then each --observances FILE; a later row of an id replaces the\n"
         "  earlier one (see the manual for the keys and a complete example)\n"
         "  --observances FILE\n"
         "                  a table of observances read after the others (repeatable)\n"
         "  --no-builtin-observances\n"
         "                  leave the installed table (and its sankrantis) out\n"
         "  --observance-rule R\n"
         "                  vaishnava (default: the tithi at sunrise, never pierced) or\n"
         "                  smarta (the tithi at each observance's own time of day)\n"
         "  --janmastami-vrddhi V\n"
         "                  earlier (default) or later: Astami at two sunrises\n"
         "  --caturmasya C  purnima (default), ekadasi or off: where its months begin\n"
         "  --list-observances\n"
         "                  print the table in use (tab-separated) and exit\n"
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

// The program a batch run speaks for: its edition, its name in messages and the data
// search of its environment.
struct BatchProgram {
  const Edition& edition;
  std::string name;  // "tithi" or "tithi-ru"
  DataEnvironment environment;

  // Writes "NAME: LINE" on standard error.
  void Say(const std::string& line) const {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
  }
  // Writes "NAME: warning: LINE" on standard error.
  void Warn(const std::string& line) const { Say("warning: " + line); }
};

// The answer to arguments that ask for no calculation: the help, the version or the usage
// error, with the exit status (0, 1 when standard output fails, 2 for a usage error);
// nullopt when a calculation is asked for.
std::optional<int> AnswerWithoutRun(const BatchArguments& options, const BatchProgram& program) {
  if (options.help) {
    const std::string search =
        DataSearchHelpText(program.environment, program.edition.nameFileFolder);
    std::fputs(UsageText(program.name, search).c_str(), stdout);
    return FinishStandardOutput(program.name);
  }
  if (options.version) {
    std::printf("%s %s\n%s\n", program.name.c_str(), TITHI_VERSION, CopyrightText);
    return FinishStandardOutput(program.name);
  }
  if (options.usageError) {
    std::fprintf(stderr, "%s: %s\nTry \"%s --help\".\n", program.name.c_str(),
                 options.usageError->c_str(), program.name.c_str());
    return 2;
  }
  return std::nullopt;
}

// --list-observances: the table of the run of `options` on standard output (the
// edition's names), exit status 0; a file fault is reported, exit status 1.
int ListObservances(const BatchArguments& options, const BatchProgram& program) {
  const ObservanceTable table = ObservanceTableFor(options, program.environment);
  if (table.fault) {
    program.Say(ObservanceFaultMessage(*table.fault));
    return 1;
  }
  const bool russian = program.edition.codePage == CodePage::Cp866;
  std::fputs(ObservanceListText(table, russian).c_str(), stdout);
  return FinishStandardOutput(program.name);
}

// What stays the same over the run of `options` with the zone `zoneName`.
RunSetup SetupFor(const BatchArguments& options, const std::optional<std::string>& zoneName) {
  RunSetup setup;
  setup.ephemeris = options.ephemeris;
  setup.namesFile = options.namesFile;
  setup.tableFile = options.tableFile;
  setup.zoneName = zoneName;
  if (options.days) setup.kind = RunKind::Days;
  return setup;
}

// The intercalary months of a prepared plan, or the exit status that ends the run.
struct PreparedPlan {
  std::optional<RunPlan::Months> months;
  int exitStatus = 0;  // without months: 1 a file fault, 2 a refusal
};

// Reports what kept `made` from being a plan, and the plan's calculation ready: the zone
// looked up (once: the calculation asks it about every event), every refusal of the options
// reported (exit status 2), the warnings of the options written, the names read (1), the
// intercalary months read (1: a table the user named must be read; one searched for and
// missing is read as zero records, as the program has always read it, with a warning; the
// precise method computes the months itself and reads no table).
PreparedPlan PreparePlan(std::variant<RunPlan, RunFault>& made, const BatchArguments& options,
                         const BatchProgram& program) {
  const RunFault* unmade = std::get_if<RunFault>(&made);
  std::vector<std::string> refusals = options.refusals;
  if (unmade != nullptr && unmade->kind == RunFaultKind::Zone)
    refusals.push_back("--tz: " + RunFaultText(*unmade) + std::string(ZoneChoicesText));
  for (const std::string& line : refusals) program.Say(line);
  if (!refusals.empty()) return {std::nullopt, 2};
  for (const std::string& line : options.warnings) program.Warn(line);
  if (unmade != nullptr) {
    program.Say(RunFaultText(*unmade));
    return {std::nullopt, 1};
  }
  RunPlan::Months months = std::get<RunPlan>(made).ReadMonths();
  if (months.fault) {
    program.Say(RunFaultText(*months.fault));
    return {std::nullopt, 1};
  }
  return {std::move(months), 0};
}

// The context of the exports of a run of `edition` made at `stampUnixSeconds`.
ExportContext ExportContextFor(const Edition& edition, std::int64_t stampUnixSeconds) {
  ExportContext context;
  context.codePage = edition.codePage;
  context.edition = std::string(edition.programName);
  context.version = TITHI_VERSION;
  context.stampUnixSeconds = stampUnixSeconds;
  return context;
}

// The calculation `options` ask `plan` for, made at `stampUnixSeconds`: the transitions in
// the chosen format or, with `place`, the civil days there (from today on the place's
// clock when no --date was given).
RunRequest RequestFor(const BatchArguments& options, const std::optional<DayPlace>& place,
                      const RunPlan& plan, const BatchProgram& program,
                      std::int64_t stampUnixSeconds, const ObservanceTable& observances) {
  RunRequest request;
  request.inputs = options.inputs;
  request.render =
      TransitionRendererFor(options.format, ExportContextFor(program.edition, stampUnixSeconds));
  request.out = options.toStandardOutput ? stdout : nullptr;
  // The CSV and JSON exports hold the yogas and karanas too; the report and iCalendar not.
  request.dayDivisions =
      options.format == ExportFormat::Csv || options.format == ExportFormat::Json;
  if (!options.days || !place) return request;
  const LocalClock clock{plan.Zone(), CalendarRequestOf(options.inputs).utcOffsetHours};
  if (!options.dateGiven) {
    const LocalDate today = TodayAt(clock, stampUnixSeconds);
    request.inputs.StartDay = static_cast<int16>(today.day);
    request.inputs.StartMonth = static_cast<int16>(today.month);
    request.inputs.StartYear = static_cast<int16>(today.year);
  }
  DayExportContext context =
      DayContextFor(options, *place, program.edition, plan.Names(), clock, stampUnixSeconds);
  if (!observances.rules.empty()) AddObservanceRules(options.observances, context);
  request.kind = RunKind::Days;
  request.days =
      DayRequestFor(options, *place, DayRendererFor(options.format, context, options.weekStart));
  ObservanceRun run = ObservanceRunFor(observances, options.observances);
  for (const std::string& line : run.warnings) program.Warn(line);
  request.days.observances = std::move(run.setup);
  return request;
}

// Runs `request` with `months` on `plan`, showing the percentage on a terminal, and reports
// the outcome: the missing table's warning first, then the fault (exit status 1) or the
// other warnings (0).
int RunAndReport(RunPlan& plan, RunRequest request, const RunPlan::Months& months,
                 const BatchProgram& program) {
  TerminalProgress terminal;
  const bool showProgress = isatty(STDERR_FILENO) != 0;
  ProgressState progress;
  progress.Begin();
  ProgressBar bar(progress, showProgress ? &terminal : nullptr);
  request.progress = &bar;
  const RunOutcome outcome = plan.Run(request, months);
  if (showProgress) terminal.Clear();
  for (const RunWarning& warning : outcome.warnings)
    if (warning.kind == RunWarningKind::MissingTable) program.Warn(RunWarningText(warning));
  if (outcome.fault) {
    program.Say(RunFaultText(*outcome.fault));
    return 1;
  }
  for (const RunWarning& warning : outcome.warnings)
    if (warning.kind != RunWarningKind::MissingTable) program.Warn(RunWarningText(warning));
  return 0;
}

}  // namespace

int RunBatch(int argc, char** argv, const Edition& edition) {
  const BatchProgram program{edition, std::string(edition.programName), ProcessDataEnvironment()};
  const BatchArguments options = ReadBatchArguments(argc, argv);
  if (const std::optional<int> status = AnswerWithoutRun(options, program)) return *status;
  if (options.listObservances) return ListObservances(options, program);
  // The day calendar's place, and the zone it brings when --tz is not given. Without
  // --place the refusal recorded for --days is reported with the others.
  std::optional<DayPlace> place;
  DayZone zone{options.zoneName, std::nullopt, std::nullopt};
  if (options.days && options.place) {
    DayPlaceLookup lookup =
        ResolveDayPlace(*options.place, options.placesFile, program.environment);
    if (lookup.refusal) {
      program.Say("--place: " + lookup.refusal->message);
      return lookup.refusal->exitStatus;
    }
    place = std::move(lookup.place);
    zone = ResolveDayZone(options, *place);
    if (zone.warning) program.Warn(*zone.warning);
  }
  std::variant<RunPlan, RunFault> made =
      RunPlan::Prepare(edition, SetupFor(options, zone.zoneName),
                       DataSearchFor(edition, program.environment), nullptr,
                       std::move(zone.systemZone));
  const PreparedPlan prepared = PreparePlan(made, options, program);
  if (!prepared.months) return prepared.exitStatus;
  RunPlan& plan = std::get<RunPlan>(made);
  ObservanceTable observances;
  if (options.days) {
    observances = ObservanceTableFor(options, program.environment);
    if (observances.fault) {
      program.Say(ObservanceFaultMessage(*observances.fault));
      return 1;
    }
  }
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  return RunAndReport(plan, RequestFor(options, place, plan, program, now, observances),
                      *prepared.months, program);
}

}  // namespace tithi
