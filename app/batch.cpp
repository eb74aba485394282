// The batch mode: one calculation from command-line arguments, written without the screen.
#include "app/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/batch_options.h"
#include "app/day_request.h"
#include "app/observance_setup.h"
#include "app/option_values.h"
#include "app/places_run.h"
#include "app/run_plan.h"
#include "app/version.h"
#include "calendar/utc_offset.h"
#include "files/data_paths.h"
#include "files/places.h"
#include "files/text_fold.h"
#include "report/day_answer.h"
#include "report/encoding.h"
#include "report/render_choice.h"

namespace tithi {

namespace {

// The line after the version.
// The source is MIT; the program links libgeonames (GPL-3), so the binary is under the GPL-3.
constexpr const char* CopyrightText =
    "Copyright (C) 2026 the tithi developers. License: MIT (the source); this program links\n"
    "libgeonames and is distributed under the GNU GPL version 3. Place data: GeoNames, CC-BY 4.0.";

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
         "                  or as ISO 8601 writes it, positive East (UTC+5:30, UTC-05:00),\n"
         "                  or a zone of the system's time-zone database (Asia/Kolkata,\n"
         "                  America/New_York), whose daylight saving each event follows, or\n"
         "                  a city --place knows (--tz Toronto)\n"
         "  --months N      number of lunar months, 0..99 (default 1); a fraction is rounded to\n"
         "                  the nearest whole number, a half to the even one (2.5 gives 2, 3.5\n"
         "                  gives 4); --days takes whole numbers only\n"
         "  --format FORMAT text (the report, default), utf8 (the report as UTF-8 text),\n"
         "                  csv, json or ics (iCalendar)\n"
         "  --output NAME   report file; the name is upper-cased, cut at its first \".\" and\n"
         "                  given \".TXT\" (\".txt\", \".csv\", \".json\", \".ics\" for the other\n"
         "                  formats); a folder before the last \"/\" is kept as given\n"
         "                  (default T.TXT, and DAYS.TXT for --days: DAYS.csv, DAYS.html ...);\n"
         "                  \"-\" writes to standard output (as utf8 to a terminal when no\n"
         "                  --format is given)\n"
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
         "                  places files (yours, then the built-in places.txt), a city of over\n"
         "                  15,000 people (GeoNames: Montreal, \"Toronto, ON\") or of the tz\n"
         "                  database (Kolkata); coordinates without --tz take the zone of the\n"
         "                  nearest city within 300 km, and the header names that city\n"
         "                  Given several times, each place's days go to a file of its own,\n"
         "                  as with --places-run\n"
         "  --places FILE   the places file (name;latitude;longitude;zone lines)\n"
         "  --places-run FILE\n"
         "                  every place of places file FILE, each to a file of its own: its\n"
         "                  name in upper-case ASCII letters, digits and \"_\" (Sao Paulo:\n"
         "                  SAO_PAULO.TXT; a repeated name gets -2, -3), in the folder --output\n"
         "                  names when it ends in \"/\" (--output calendars/), else the current\n"
         "                  folder; the lunar months are computed once for all places\n"
         "  --sunrise DEF   upper-limb (default: the visible sunrise) or centre\n"
         "  --vedha WHEN    arunodaya (default) or sunrise: when Dasami pierces the Ekadasi\n"
         "  --parana-end P  third (default) or fifth of the daytime ends the parana\n"
         "  --harivasara X  off (default) or on: the parana waits for a quarter of Dvadasi\n"
         "  --naksatra-mahadvadasi M\n"
         "                  hemadri (default), nirnayasindhu or off\n"
         "  --week-start D  sunday (default) or monday: the first column of the html grid\n"
         "  --year YYYY     the days of that year (1 Jan to 31 Dec) instead of --date/--months\n"
         "  --month YYYY-MM the days of that month (--month 2027-01; lunar months: --months)\n"
         "  --from YYYY-MM-DD --to YYYY-MM-DD\n"
         "                  the days from one date to the other, both shown\n"
         "  --alarm HH:MM   with --format ics: a reminder at that local time the evening\n"
         "                  before each fast (--alarm 19:00)\n"
         "  --zone-mismatch keep a zone far from the place's sun (over 4 h from its mean solar\n"
         "                  time) or, for a named place, a --tz other than its own zone; the\n"
         "                  day calendar refuses them otherwise (--tz -5 for UTC-5 is +5)\n"
         "\n"
         "The answers, on standard output (the place as for --days):\n"
         "  --next [N]      the next N Ekadasi fasts (default 1, at most 48) with the times to\n"
         "                  break them: tithi --next 3 --place Toronto\n"
         "  --today         today's sunrise, sunset, tithi, naksatra, month and any fast or\n"
         "                  parana: tithi --today --place Mayapur\n"
         "  --list-places TEXT\n"
         "                  up to 20 places whose name begins with TEXT (name, region, country,\n"
         "                  coordinates, zone, source; tab-separated): tithi --list-places Toro\n"
         "\n"
         "The configuration file names a default place, zone and rules for --days, --next and\n"
         "--today, as \"key = value\" lines (place, places, tz, sunrise, vedha, parana-end,\n"
         "harivasara, naksatra-mahadvadasi, week-start, ephemeris): place = \"Toronto\".\n"
         "The command line wins; a --place or --tz given drops the file's place and zone.\n"
         "  --config FILE   the configuration file (default $XDG_CONFIG_HOME/tithi/config,\n"
         "                  else ~/.config/tithi/config)\n"
         "  --no-config     read no configuration file\n"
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
  std::vector<BatchMessage>* said = nullptr;  // where the lines go; null: standard error
  std::FILE* out = stdout;                    // the run's standard output
  bool progress = true;                       // the percentage on a terminal's standard error
  ZoneSource zones;                           // where zone names are looked up

  // Writes "NAME: LINE" on standard error (or keeps LINE in `said`).
  void Say(const std::string& line) const {
    if (said != nullptr) said->push_back({false, line});
    else std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
  }
  // Writes "NAME: warning: LINE" on standard error (or keeps LINE in `said`).
  void Warn(const std::string& line) const {
    if (said != nullptr) said->push_back({true, line});
    else Say("warning: " + line);
  }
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

// What stays the same over the run of `options` with the zone `zoneName` of `zones`.
RunSetup SetupFor(const BatchArguments& options, const std::optional<std::string>& zoneName,
                  const ZoneSource& zones) {
  RunSetup setup;
  setup.zones = zones;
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
// precise method computes the months itself and reads no table); `loaded`, when given, are
// the months read before in place of reading them.
PreparedPlan PreparePlan(std::variant<RunPlan, RunFault>& made, const BatchArguments& options,
                         const BatchProgram& program, const RunPlan::Months* loaded = nullptr) {
  const RunFault* unmade = std::get_if<RunFault>(&made);
  std::vector<std::string> refusals = options.refusals;
  if (unmade != nullptr && unmade->kind == RunFaultKind::Zone)
    refusals.push_back("--tz: " + (unmade->fault == Fault::UnknownTimeZone
                                       ? UnknownZoneText(unmade->path, program.zones.Names())
                                       : RunFaultText(*unmade) + std::string(ZoneChoicesText)));
  for (const std::string& line : refusals) program.Say(line);
  if (!refusals.empty()) return {std::nullopt, 2};
  for (const std::string& line : options.warnings) program.Warn(line);
  if (unmade != nullptr) {
    program.Say(RunFaultText(*unmade));
    return {std::nullopt, 1};
  }
  RunPlan::Months months = loaded != nullptr ? *loaded : std::get<RunPlan>(made).ReadMonths();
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

// The clock of the day calendar of `options` on `plan`: its zone, or the fixed hours.
LocalClock ClockOf(const BatchArguments& options, const RunPlan& plan) {
  return LocalClock{plan.Zone(), CalendarRequestOf(options.inputs).utcOffsetHours};
}

// The first day of a day calendar: --date, else today on `clock` at `nowUnixSeconds`.
LocalDate FirstDayOf(const BatchArguments& options, const LocalClock& clock,
                     std::int64_t nowUnixSeconds) {
  if (!options.dateGiven) return TodayAt(clock, nowUnixSeconds);
  const CalculationInputs& inputs = options.inputs;
  return LocalDateOf(date::sys_days{date::year{inputs.StartYear} /
                                    date::month{static_cast<unsigned>(inputs.StartMonth)} /
                                    date::day{static_cast<unsigned>(inputs.StartDay)}});
}

// Reads the configuration file into `split` for a run of the day calendar (--days, --next,
// --today): --config FILE, else the default file unless --no-config; the command line
// wins (WithConfig). The exit status when the file is refused (1: it cannot be read, 2: a
// bad key or value, each said with the file and line), else nullopt.
std::optional<int> ApplyConfig(OptionSet& split, const BatchProgram& program) {
  const auto given = split.values.find("config");
  const bool dayRun = split.days || split.today || split.values.contains("next");
  if (given != split.values.end() && (split.noConfig || given->second.empty())) {
    program.Say(given->second.empty() ? "--config: the file name is empty"
                                      : "--config: --no-config reads no file: give one of them");
    return 2;
  }
  if (given != split.values.end() && !dayRun) {
    program.Say("--config: the configuration file is read by --days, --next and --today");
    return 2;
  }
  if (split.noConfig || !dayRun) return std::nullopt;
  const bool named = given != split.values.end();
  const std::string path = named ? given->second : DefaultConfigPath();
  if (path.empty()) return std::nullopt;
  const ConfigRead read = ReadConfigFile(path, !named);
  for (const std::string& refusal : read.refusals) program.Say(refusal);
  if (!read.refusals.empty()) return read.fileFault ? 1 : 2;
  split.values = WithConfig(split.values, read.values);
  return std::nullopt;
}

// --list-places TEXT: a header line and up to 20 matching places, tab-separated, on
// standard output (0, with a note on standard error when none matches), the places files
// first (one that cannot be read is left out: --place reports it).
int ListPlacesRun(const std::string& text, PlaceSearch& search, const BatchProgram& program) {
  const PlaceSources& sources = search.Sources();
  const std::vector<PlaceListing> listed = ListPlaces(text, sources);
  std::fputs("name\tregion\tcountry\tcoordinates\tzone\tsource\n", stdout);
  for (const PlaceListing& listing : listed)
    std::fputs((PlaceListingLine(listing) + "\n").c_str(), stdout);
  if (listed.empty()) program.Say("no place's name begins with \"" + VisibleText(text) + "\"");
  return FinishStandardOutput(program.name);
}

// The answer's place and clock as its lines name them: "Toronto" and "America/Toronto", a
// fixed offset as "UTC-05:00".
AnswerPlace AnswerPlaceOf(const DayPlace& place, const DayExportContext& context) {
  AnswerPlace out;
  out.name = place.named.source == PlaceSource::Coordinates ? place.name : place.named.name;
  if (!place.nearCity.empty())
    out.name += " " + CodePageToUtf8(context.words->header.near, context.codePage) + place.nearCity;
  out.zone = !context.zoneName.empty() ? context.zoneName
                                       : IsoOffsetText(context.firstDayOffsetSeconds.value_or(0));
  return out;
}

// The months an answer computes from its first day: --next N needs about N / 2 lunar months
// (two Ekadasis each, an intercalary month among them), with one more for the rest of the
// first month and its last fast's parana; --today two, from two days before today, so that
// the fast broken today is decided too.
int16 AnswerMonths(const BatchArguments& options) {
  if (options.answer == DayAnswer::Today) return 2;
  return static_cast<int16>(options.nextCount / 2 + 2);
}

// The renderer of the answer `options` ask for, from `firstDay` on.
DayRenderer AnswerRenderer(const BatchArguments& options, const DayExportContext& context,
                           const LocalDate& firstDay, const AnswerPlace& place) {
  if (options.answer == DayAnswer::Today)
    return [context, firstDay, place](const LunarCalendar& lunar, const DayCalendar& days) {
      return TodayAnswer(lunar, days, context, firstDay, place);
    };
  return [context, firstDay, place, count = options.nextCount](const LunarCalendar&,
                                                               const DayCalendar& days) {
    return NextFastsAnswer(days, context, firstDay, count, place);
  };
}

// The calculation `options` ask `plan` for, made at `stampUnixSeconds`: the transitions in
// the chosen format or, with `place`, the civil days there from `firstDay` (the first day,
// today on the place's clock when no --date was given), written as the format or the
// answer asks; `zoneNote` says how the zone was chosen, `mismatch` that --zone-mismatch
// kept a zone the guard refused; on the clocks of `placeZone` when given (a place of a run
// over several places), else of the plan's zone or the fixed hours.
RunRequest RequestFor(const BatchArguments& options, const std::optional<DayPlace>& place,
                      const RunPlan& plan, const BatchProgram& program,
                      std::int64_t stampUnixSeconds, const LocalDate& firstDay,
                      const std::string& zoneNote, bool mismatch,
                      const ObservanceTable& observances, const ZoneRule* placeZone = nullptr) {
  RunRequest request;
  request.inputs = options.inputs;
  request.render =
      TransitionRendererFor(options.format, ExportContextFor(program.edition, stampUnixSeconds));
  request.out = options.toStandardOutput ? program.out : nullptr;
  // The CSV and JSON exports hold the yogas and karanas too; the report and iCalendar not.
  request.dayDivisions =
      options.format == ExportFormat::Csv || options.format == ExportFormat::Json;
  if (!options.days || !place) return request;
  const LocalClock clock = placeZone != nullptr
                               ? LocalClock{placeZone, CalendarRequestOf(options.inputs).utcOffsetHours}
                               : ClockOf(options, plan);
  LocalDate start = firstDay;
  if (options.answer == DayAnswer::Today)
    start = LocalDateOf(SysDaysOf(firstDay) - date::days{2});
  request.inputs.StartDay = static_cast<int16>(start.day);
  request.inputs.StartMonth = static_cast<int16>(start.month);
  request.inputs.StartYear = static_cast<int16>(start.year);
  DayExportContext context =
      DayContextFor(options, *place, program.edition, plan.Names(), clock, stampUnixSeconds);
  AddZoneFacts(context, clock, firstDay, place->place, zoneNote, mismatch);
  if (!observances.rules.empty()) AddObservanceRules(options.observances, context);
  request.kind = RunKind::Days;
  if (options.answer != DayAnswer::None) {
    request.out = program.out;
    request.inputs.MonthCount = AnswerMonths(options);
    request.days = DayRequestFor(options, *place,
                                 AnswerRenderer(options, context, firstDay,
                                                AnswerPlaceOf(*place, context)));
  } else {
    request.days =
        DayRequestFor(options, *place, DayRendererFor(options.format, context, options.weekStart));
  }
  request.days.zone = placeZone;
  ObservanceRun run = ObservanceRunFor(observances, options.observances, program.zones);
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
  const bool showProgress = program.progress && isatty(STDERR_FILENO) != 0;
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

// The zones of the places of a run over several places, as ResolveDayZone chooses them (a
// named place's own, for coordinates the nearest city's, else the system's, with its
// warning said once), each zone looked up once. Empty when --tz gives the zone of every
// place (the plan's).
class PlaceZones {
 public:
  // The zone of `place` for `options`, and in `note` how it was chosen (ZoneNoteFor); null
  // for the plan's zone or the fixed hours (--tz given, or a system zone that cannot be
  // read: UTC), or when the place's zone cannot be read (`fault` then says why).
  const ZoneRule* For(const BatchArguments& options, const DayPlace& place,
                      const BatchProgram& program, PlaceSearch& search,
                      std::optional<RunFault>& fault, std::string& note) {
    if (options.zoneGiven) return nullptr;
    DayZone zone = ResolveDayZone(options, place, search);
    note = ZoneNoteFor(zone, program.edition);
    // By the zone chosen, not the place's: places at coordinates each have their own.
    const std::string key = zone.zoneName.value_or("");
    if (const auto known = zones_.find(key); known != zones_.end()) return known->second.zone.get();
    if (zone.warning) program.Warn(*zone.warning);
    ZoneLookup lookup;
    if (zone.systemZone) lookup = std::move(*zone.systemZone);
    else if (zone.zoneName) lookup = FindSystemTimeZone(*zone.zoneName);
    if (lookup.fault && zone.zoneName) {
      fault = RunFault::Zone(*lookup.fault, *zone.zoneName);
      return nullptr;
    }
    return zones_.emplace(key, std::move(lookup)).first->second.zone.get();
  }

 private:
  std::map<std::string, ZoneLookup> zones_;  // by the zone's name; "" the system's
};

// The lunar months of the places' requests, computed once for each start date (one,
// unless "today" differs between the places' clocks), with the progress on a terminal and
// their warnings said once: the calendar of `request`'s date, or null after a fault (said).
class SharedMonths {
 public:
  SharedMonths(RunPlan& plan, const RunPlan::Months& months, const BatchProgram& program)
      : plan_(plan), months_(months), program_(program) {}

  // The lunar months of `request`'s start date and month count (ComputeDayMonths), computed
  // on the first request of that date; null when their calculation failed (said then).
  const LunarCalendar* For(RunRequest request) {
    const CalculationInputs& in = request.inputs;
    const int key = (in.StartYear * 100 + in.StartMonth) * 100 + in.StartDay;
    if (const auto known = computed_.find(key); known != computed_.end()) return known->second.get();
    TerminalProgress terminal;
    const bool showProgress = isatty(STDERR_FILENO) != 0;
    ProgressState progress;
    progress.Begin();
    ProgressBar bar(progress, showProgress ? &terminal : nullptr);
    request.progress = &bar;
    RunOutcome outcome = plan_.ComputeDayMonths(request, months_);
    if (showProgress) terminal.Clear();
    std::unique_ptr<LunarCalendar>& slot = computed_[key];
    for (const RunWarning& warning : outcome.warnings)
      if (said_.insert(RunWarningText(warning)).second) program_.Warn(RunWarningText(warning));
    if (outcome.fault) {
      program_.Say(RunFaultText(*outcome.fault));
      return nullptr;
    }
    slot = std::make_unique<LunarCalendar>(std::move(outcome.calendar));
    return slot.get();
  }

 private:
  RunPlan& plan_;
  const RunPlan::Months& months_;
  const BatchProgram& program_;
  std::map<int, std::unique_ptr<LunarCalendar>> computed_;  // by YYYYMMDD; null: a fault
  std::set<std::string> said_;                               // the warnings said
};

// The run over several places of `options` (RunsOverPlaces): every place resolved, every
// option checked and every place's zone put to the zone guard (DayZoneCheck; a zone it
// refuses is kept with --zone-mismatch, and said) before anything is computed (a refusal:
// exit status 2, a file fault 1, nothing written, the place named), the lunar months
// computed once, then each place's days computed and written to its own file. A place
// whose calculation or file fails is said and the others still written: exit status 1
// then, else 0.
int RunOverPlaces(const BatchArguments& options, const BatchProgram& program) {
  RunPlaces run;
  PlaceSearch search(options.placesFile, program.environment);
  if (options.refusals.empty()) {
    run = ResolveRunPlaces(options, search);
    if (run.refusal) {
      program.Say(run.refusal->message);
      return run.refusal->exitStatus;
    }
  }
  std::variant<RunPlan, RunFault> made =
      RunPlan::Prepare(program.edition, SetupFor(options, options.zoneName, program.zones),
                       DataSearchFor(program.edition, program.environment));
  const PreparedPlan prepared = PreparePlan(made, options, program);
  if (!prepared.months) return prepared.exitStatus;
  RunPlan& plan = std::get<RunPlan>(made);
  // The folder must be there before anything is computed.
  struct stat folder {};
  if (!options.outputFolder.empty() && ::stat(options.outputFolder.c_str(), &folder) != 0) {
    const int error = errno;
    program.Say(options.outputFolder + ": " +
                std::string(FaultText(FileFault(error, Fault::PathNotFound))));
    return 1;
  }
  ObservanceTable observances = ObservanceTableFor(options, program.environment);
  if (observances.fault) {
    program.Say(ObservanceFaultMessage(*observances.fault));
    return 1;
  }
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  PlaceZones zones;
  std::vector<RunRequest> requests;
  for (const RunPlace& place : run.places) {
    std::optional<RunFault> fault;
    std::string zoneNote;
    const ZoneRule* zone = zones.For(options, place.place, program, search, fault, zoneNote);
    if (fault) {
      program.Say(RunFaultText(*fault));
      return 1;
    }
    const LocalClock clock{zone != nullptr ? zone : plan.Zone(),
                           CalendarRequestOf(options.inputs).utcOffsetHours};
    const LocalDate firstDay = FirstDayOf(options, clock, now);
    bool mismatch = false;
    if (const std::optional<std::string> refusal =
            DayZoneCheck(options, place.place, clock, firstDay, search)) {
      const std::string said = RunPlaceText(options, place) + ": " + *refusal;
      if (!options.zoneMismatch) {
        program.Say(said);
        return 2;
      }
      program.Warn(said);
      mismatch = true;
    }
    requests.push_back(
        RequestFor(options, place.place, plan, program, now, firstDay, zoneNote, mismatch,
                   observances, zone));
    requests.back().inputs.OutputFileName = place.outputPath;
  }
  SharedMonths shared(plan, *prepared.months, program);
  int status = 0;
  for (const RunRequest& request : requests) {
    const LunarCalendar* lunar = shared.For(request);
    if (lunar == nullptr) return 1;  // said; every place of that date would meet it again
    const RunOutcome outcome = plan.RunDaysFrom(*lunar, request);
    if (outcome.fault) {
      program.Say(RunFaultText(*outcome.fault));
      status = 1;
    }
  }
  return status;
}

// The run of one place (or none) of checked `options` for `program` with `data`, made at
// `now` (Unix seconds): RunCheckedBatch's steps, said through `program`; the exit status.
int RunOnePlace(const BatchArguments& options, const BatchProgram& program,
                const BatchRunData& data, std::int64_t now) {
  const Edition& edition = program.edition;
  PlaceSearch& search = *data.search;
  // The day calendar's place, and the zone it brings when --tz is not given. Without
  // --place the refusal recorded for --days is reported with the others.
  std::optional<DayPlace> place;
  DayZone zone;
  zone.zoneName = options.zoneName;
  if (options.days && options.place && options.refusals.empty()) {
    DayPlaceLookup lookup = ResolveDayPlace(*options.place, search, !options.zoneGiven);
    if (lookup.refusal) {
      program.Say("--place: " + lookup.refusal->message);
      return lookup.refusal->exitStatus;
    }
    place = std::move(lookup.place);
    zone = ResolveDayZone(options, *place, search);
    if (zone.warning) program.Warn(*zone.warning);
  }
  std::variant<RunPlan, RunFault> made =
      RunPlan::Prepare(edition, SetupFor(options, zone.zoneName, program.zones),
                       DataSearchFor(edition, program.environment), nullptr,
                       std::move(zone.systemZone), data.names);
  const RunPlan::Months* loaded =
      options.ephemeris == EphemerisKind::Precise ? data.preciseMonths : data.classicalMonths;
  const PreparedPlan prepared = PreparePlan(made, options, program, loaded);
  if (!prepared.months) return prepared.exitStatus;
  RunPlan& plan = std::get<RunPlan>(made);
  ObservanceTable read;
  const ObservanceTable* observancesGiven = data.observances;
  if (options.days && observancesGiven == nullptr) {
    read = ObservanceTableFor(options, program.environment);
    if (read.fault) {
      program.Say(ObservanceFaultMessage(*read.fault));
      return 1;
    }
  }
  const ObservanceTable& observances = observancesGiven != nullptr ? *observancesGiven : read;
  const LocalDate firstDay = FirstDayOf(options, ClockOf(options, plan), now);
  bool mismatch = false;
  if (place) {
    if (const std::optional<std::string> refusal =
            DayZoneCheck(options, *place, ClockOf(options, plan), firstDay, search)) {
      if (!options.zoneMismatch) {
        program.Say(*refusal);
        return 2;
      }
      program.Warn(*refusal);
      mismatch = true;
    }
  }
  return RunAndReport(
      plan, RequestFor(options, place, plan, program, now, firstDay, ZoneNoteFor(zone, edition),
                       mismatch, observances),
      *prepared.months, program);
}

}  // namespace

int RunBatch(int argc, char** argv, const Edition& edition) {
  const BatchProgram program{edition, std::string(edition.programName), ProcessDataEnvironment(),
                             nullptr, stdout, true, ZoneSource{}};
  OptionSet split = SplitOptions(argc, argv);
  if (const std::optional<int> status = AnswerWithoutRun(CheckOptionSet(split), program))
    return *status;
  if (const std::optional<int> status = ApplyConfig(split, program)) return *status;
  BatchArguments options = CheckOptionSet(split);
  if (options.listObservances && options.refusals.empty()) return ListObservances(options, program);
  PlaceSearch search(options.placesFile, program.environment);
  if (options.listPlaces && options.refusals.empty())
    return ListPlacesRun(*options.listPlaces, search, program);
  // A --tz that names a place ("--tz Toronto") takes the place's zone.
  if (options.zoneName) options.zoneName = ZoneNameOrPlaceZone(*options.zoneName, search);
  if (RunsOverPlaces(options)) return RunOverPlaces(options, program);
  // A report to a terminal is read there: UTF-8 unless a format was asked for.
  if (options.toStandardOutput && !options.formatGiven && options.format == ExportFormat::Text &&
      isatty(STDOUT_FILENO) != 0)
    options.format = ExportFormat::Utf8;
  BatchRunData data;
  data.search = &search;
  const BatchRunResult result = RunCheckedBatch(options, edition, program.environment, data,
                                                static_cast<std::int64_t>(std::time(nullptr)),
                                                false);
  const int status = result.exitStatus;
  if (status == 0 && !options.toStandardOutput && options.answer == DayAnswer::None &&
      isatty(STDERR_FILENO) != 0)
    program.Say("wrote " + options.inputs.OutputFileName);
  return status;
}

BatchRunResult RunCheckedBatch(const BatchArguments& options, const Edition& edition,
                               const DataEnvironment& environment, const BatchRunData& data,
                               std::int64_t nowUnixSeconds, bool keep) {
  BatchRunResult result;
  if (data.search == nullptr) {
    result.exitStatus = 1;
    result.messages.push_back({false, "no place search for the run"});
    return result;
  }
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* sink = keep ? open_memstream(&buffer, &size) : stdout;
  if (sink == nullptr) {
    result.exitStatus = 1;
    result.messages.push_back({false, "no memory for the output"});
    return result;
  }
  const BatchProgram program{edition,         std::string(edition.programName), environment,
                             keep ? &result.messages : nullptr, sink, !keep,
                             data.search->Zones()};
  result.exitStatus = RunOnePlace(options, program, data, nowUnixSeconds);
  if (keep) {
    std::fclose(sink);
    result.bytes.assign(buffer, size);
    std::free(buffer);
  }
  return result;
}

}  // namespace tithi
