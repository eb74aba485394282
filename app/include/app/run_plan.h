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
#include <vector>

#include "app/calculation_inputs.h"
#include "app/edition.h"
#include "app/run_calculation.h"
#include "calendar/gaurabda.h"
#include "days/day_calendar.h"
#include "days/fast_rules.h"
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
  std::string detail;  // a further word on the fault, shown by no mode now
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
// on the first calculation that needs it, then kept for the run).
class RunPlan {
 public:
  // The plan of `edition` for `setup`, searching as `search` says; `method` (kept by the
  // caller) replaces the evaluator of setup.ephemeris when given.
  RunPlan(const Edition& edition, RunSetup setup, DataSearch search,
          EphemerisMethod* method = nullptr);

  // Looks up the zone of setup.zoneName (nothing without one); the Zone fault, or nullopt.
  std::optional<RunFault> ResolveZone();
  // Takes `zone` (already looked up, such as the system's own zone) as the run's zone.
  void UseZone(ZoneLookup zone) { zone_ = std::move(zone); }
  // Reads the name file: the one named, else the first found in the search, else the bare
  // name (which a folder or FIFO in the current folder may stand under). The NameFile
  // fault, or nullopt.
  std::optional<RunFault> LoadNames();
  // Takes `names` (read before, such as by a service at its start) as the run's names, in
  // place of LoadNames.
  void UseNames(const NameTables& names) { names_ = names; }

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

  // One calculation of `request` with `months` (from ReadMonths, without a fault), after
  // LoadNames (and ResolveZone when a zone is named): the engine run through RunCalculation
  // or RunCalculationTo, with the MissingTable and TableEnds warnings.
  RunOutcome Run(const RunRequest& request, const Months& months);
  // ReadMonths, then Run with them (or the outcome of their fault).
  RunOutcome Run(const RunRequest& request);

  // The evaluator of the run's method.
  EphemerisMethod& Method() { return *method_; }
  // The names read by LoadNames.
  const NameTables& Names() const { return names_; }
  // The run's named zone, if any (after ResolveZone or UseZone).
  const ZoneRule* Zone() const { return zone_.zone.get(); }

 private:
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
