// One run of the program, as both modes prepare it: the data files chosen, the names read,
// the zone looked up, the method made, the source of the intercalary months decided; then
// each calculation of the run, with its warnings and its fault as values. The batch mode
// and the form only present what the plan returns, with the same words.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/calculation_inputs.h"
#include "app/edition.h"
#include "app/run_calculation.h"
#include "calendar/gaurabda.h"
#include "days/day_calendar.h"
#include "days/day_fasts.h"
#include "days/fast_rules.h"
#include "days/observance_days.h"
#include "data/fault.h"
#include "events/calculation.h"
#include "events/ephemeris_method.h"
#include "events/names.h"
#include "files/data_paths.h"
#include "files/report_file.h"
#include "files/time_zone.h"

namespace tithi {

// What a run computes.
enum class RunKind {
  Transitions,  // the transitions of a span of lunar months (the classical report, exports)
  Days,         // the civil days of that span at a place, with their fasts
};

// Where the intercalary months of a calculation come from.
enum class IntercalarySource {
  TableFile,         // TITHI.PUR, read and checked before each calculation
  MissingTableFile,  // TITHI.PUR was searched for and found nowhere: 112 zero records, with
                     // the MissingTable warning (the program has always run so)
  Computed,          // the precise method's PreciseIntercalaryTable(), computed once a run
};

// What stays the same over the calculations of a run.
struct RunSetup {
  RunKind kind = RunKind::Transitions;
  EphemerisKind ephemeris = EphemerisKind::Classical;
  std::optional<std::string> namesFile;  // named by the user (--names): read as given
  std::optional<std::string> tableFile;  // named by the user (--table): read as given
  std::optional<std::string> zoneName;   // a zone of the system database (--tz NAME)
  ZoneSource zones;                      // where zoneName is looked up
};

// Where the data files are searched for when the user names none: the folders of DataFolders
// for the name file (with the edition's subfolder) and for the table, and $HOME for the
// fault texts. Empty lists: each file is read as its bare name in the current folder.
struct DataSearch {
  std::vector<std::string> nameFolders;
  std::vector<std::string> tableFolders;
  std::string home;
};

// The search of `edition` in `environment`.
DataSearch DataSearchFor(const Edition& edition, const DataEnvironment& environment);

// What a day calendar needs besides the lunar months.
struct DayRequest {
  GeoPlace place{};
  SunriseDefinition sunrise = SunriseDefinition::UpperLimb;
  FastOptions fasts;
  // The zone of the place's clocks where it is not the plan's (a run over several places,
  // each with its own zone); null: the plan's zone, or else the inputs' fixed hours.
  const ZoneRule* zone = nullptr;
  std::optional<DateRange> range;  // the dates shown (--year, --month, --from/--to), else
                                   // the days of the months computed but the extra ones
  ObservanceSetup observances;  // an empty table: no observances
  // The bytes of the computed days (the text, an export or the month grid).
  std::function<std::string(const LunarCalendar&, const DayCalendar&)> render;
};

// One calculation of a run.
struct RunRequest {
  RunKind kind = RunKind::Transitions;
  CalculationInputs inputs;                 // the form's inputs (or the options that replace them)
  CalendarRenderer render;                  // null: the classical text report
  std::FILE* out = nullptr;                 // written here instead of inputs.OutputFileName
  FileOps* fileOps = nullptr;               // null: the real file system
  CalculationProgress* progress = nullptr;  // may be null
  // Whether the calendar holds the yogas and karanas too (the CSV and JSON exports, and
  // the day calendar).
  bool dayDivisions = false;
  DayRequest days;  // kind Days: the place, the sunrise, the fast rules and the renderer
};

// What went wrong in a run.
enum class RunFaultKind {
  NameFile,      // the name file could not be read
  TableFile,     // the table file could not be read, or its records cannot be trusted
  Zone,          // the zone name is not in the system database
  Report,        // the report could not be written (a file, or standard output)
  NotConverged,  // a search of the calculation did not converge
  FastRules,     // the fast rules refused the day calendar's timeline (TimelineOutOfOrder)
};

struct RunFault {
  RunFaultKind kind = RunFaultKind::Report;
  Fault fault = Fault::FileNotFound;  // the file fault, NotConverged, a record fault
  std::string path;                   // the file; the zone name for Zone
  // For a file searched for and found nowhere: the folders tried (empty when it was read as
  // given, named by the user or with no search).
  std::vector<std::string> foldersTried;
  std::string home;    // shown as "~" in foldersTried
  int record = 0;      // TableFile with a record fault: the first bad record, 1..112
  float value = 0;     // and its value

  // Data file `path` (kind NameFile or TableFile) unreadable with `fault`; `folders` the
  // folders searched when it was found nowhere (none when it was named or read as given),
  // `home` shown as "~" in them.
  static RunFault File(RunFaultKind kind, Fault fault, std::string path,
                       std::vector<std::string> folders = {}, std::string home = {});
  // Record `record` (1..112) of table file `path`, holding `value`, refused with `fault`.
  static RunFault TableRecord(Fault fault, std::string path, int record, float value);
  // The zone `name` not found (UnknownTimeZone) or not readable.
  static RunFault Zone(Fault fault, std::string name);
  // The report `path` (or "standard output") not written.
  static RunFault Report(Fault fault, std::string path);
  // A fault of the calculation itself: NotConverged, or the fast rules' TimelineOutOfOrder.
  static RunFault Calculation(Fault fault);

  // Whether the fault is the calculation's own (NotConverged, FastRules): another
  // calculation of the run would meet it again.
  bool OfCalculation() const {
    return kind == RunFaultKind::NotConverged || kind == RunFaultKind::FastRules;
  }

 private:
  // The fault of `kind`, `fault` and `path` alone.
  static RunFault Of(RunFaultKind kind, Fault fault, std::string path);
};

// The words of `fault`, the same in both modes (without the program's name): "PATH: FAULT",
// "TITHI.NAM: File not found (looked in: ...)", "TITHI.PUR: record 7 (nan): not a finite
// number", "Unknown time zone: NAME", "Calculation did not converge".
std::string RunFaultText(const RunFault& fault);

// What a calculation that succeeded has to say.
enum class RunWarningKind {
  MissingTable,  // the table was found nowhere and read as zero records
  TableEnds,     // a month opens after the table's last record
};

struct RunWarning {
  RunWarningKind kind = RunWarningKind::MissingTable;
  std::string table;           // the table's path, or ComputedTableName
  IntercalaryTable records{};  // TableEnds: the table the months were named with
};

// The words of `warning`, the same in both modes (without "warning:" or "Warning."):
// "TITHI.PUR: File not found; month names will be wrong", "TITHI.PUR ends in 2102: no
// intercalary months checked after it".
std::string RunWarningText(const RunWarning& warning);

// A calculation's outcome.
struct RunOutcome {
  LunarCalendar calendar;  // the computed calendar (not to be shown after a fault)
  DayCalendar days;   // kind Days: its civil days
  IntercalarySource source = IntercalarySource::TableFile;
  std::optional<RunFault> fault;
  std::vector<RunWarning> warnings;
};

// The plan of one run: built once, then asked for as many calculations as the run makes.
// It holds the names, the zone, the evaluator and the computed intercalary table (computed
// on the first calculation that needs it, then kept for the run). Made only by Prepare, so
// that no calculation runs before the names are read and the zone is looked up.
class RunPlan {
 public:
  // The plan of `edition` for `setup`, searching as `search` says, with its zone looked up
  // and its names read: `zone` (already looked up, such as the system's own zone) when
  // given, else setup.zoneName's from the system database. `method` (kept by the caller)
  // replaces the evaluator of setup.ephemeris when given. The Zone fault (looked up first)
  // or the NameFile fault when the plan cannot run. Name file: the one named, else the
  // first found in the search, else the bare name (which a folder or FIFO in the current
  // folder may stand under); `names` (read before, such as by a service at its start) when
  // given, in place of the file.
  static std::variant<RunPlan, RunFault> Prepare(const Edition& edition, RunSetup setup,
                                                 DataSearch search,
                                                 EphemerisMethod* method = nullptr,
                                                 std::optional<ZoneLookup> zone = std::nullopt,
                                                 const NameTables* names = nullptr);

  // Where the intercalary months come from for the method of the run: Computed for the
  // precise method, else TableFile (MissingTableFile is only known at a calculation).
  IntercalarySource PlannedSource() const;

  // The intercalary months for the next calculation, as PlannedSource() says: the computed
  // table (computed on the first call, then kept), or the table file chosen and read now
  // (a table the user named must be read; one searched for and missing is used as zero
  // records, with the MissingTable warning). `fault` set: no calculation may use them.
  struct Months {
    IntercalarySource source = IntercalarySource::TableFile;
    std::string path;  // the file read, or ComputedTableName
    IntercalaryTable table{};
    std::optional<RunFault> fault;
  };
  Months ReadMonths();

  // One calculation of `request` with `months` (from ReadMonths, without a fault): the
  // engine run through RunCalculation or RunCalculationTo, with the MissingTable and
  // TableEnds warnings.
  RunOutcome Run(const RunRequest& request, const Months& months);
  // ReadMonths, then Run with them (or the outcome of their fault).
  RunOutcome Run(const RunRequest& request);

  // The lunar months a day calendar of `request` (kind Days) is built on: its months and
  // the DayCalendarExtraMonths after them, with their day divisions, by the run's method
  // with `months` (from ReadMonths, without a fault), into the outcome's calendar, with the
  // MissingTable and TableEnds warnings or the NotConverged fault. They depend on the
  // start date and the month count, not on the place or its clocks: one calculation
  // serves every place of a run that shares them. Nothing is written.
  RunOutcome ComputeDayMonths(const RunRequest& request, const Months& months);
  // The days of `request` (kind Days) at its place from `lunar` (ComputeDayMonths of a
  // request of the same start date and month count), rendered and written as Run writes
  // them: the outcome's days, or the fault (FastRules, NotConverged of a sunrise, Report).
  RunOutcome RunDaysFrom(const LunarCalendar& lunar, const RunRequest& request);

  // The evaluator of the run's method.
  EphemerisMethod& Method() { return *method_; }
  // The names read by Prepare.
  const NameTables& Names() const { return names_; }
  // The run's named zone, if any.
  const ZoneRule* Zone() const { return zone_.zone.get(); }

 private:
  RunPlan(const Edition& edition, RunSetup setup, DataSearch search, EphemerisMethod* method);
  // Looks up the zone of setup.zoneName (nothing without one); the Zone fault, or nullopt.
  std::optional<RunFault> ResolveZone();
  // Reads the name file; the NameFile fault, or nullopt.
  std::optional<RunFault> LoadNames();
  // The days of `request` from the lunar months `lunar` (shown months and the extra ones)
  // into `days`, rendered into `bytes`: nullopt, or the fault of a sunrise search or of
  // the fast rules.
  std::optional<Fault> ShowDays(const LunarCalendar& lunar, const RunRequest& request,
                                std::string& bytes, DayCalendar& days);
  // The environment of a calculation of `request` with `months`.
  CalculationEnvironment EnvironmentFor(const RunRequest& request, const Months& months);

  const Edition& edition_;
  RunSetup setup_;
  DataSearch search_;
  std::unique_ptr<EphemerisMethod> ownMethod_;
  EphemerisMethod* method_;
  NameTables names_;
  ZoneLookup zone_;
  std::optional<IntercalaryTable> computedTable_;
};

}  // namespace tithi
