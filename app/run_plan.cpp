// One run of the program: its data files, names, zone, method and intercalary months, and
// each calculation with its warnings and fault as values.
#include "app/run_plan.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "app/data_checks.h"
#include "calendar/precise_intercalary.h"
#include "days/day_fasts.h"
#include "files/intercalary_table.h"
#include "files/name_file.h"
#include "report/text_report.h"

namespace tithi {

namespace {

// The file `name` of a run: `given` when the user named one, else the first found in
// `folders`, else the bare name in the current folder.
std::string ChooseDataFile(const std::string& name, const std::optional<std::string>& given,
                           const std::vector<std::string>& folders) {
  // A path the user named is returned without a search or an existence test, so a later fault
  // speaks of that very path.
  if (given) return *given;
  return FindDataFile(name, folders).value_or(name);
}

}  // namespace

// The two folder lists differ: only the one for the name file takes the edition's own folder into
// account.
DataSearch DataSearchFor(const Edition& edition, const DataEnvironment& environment) {
  return {DataFolders(environment, edition.nameFileFolder), DataFolders(environment),
          environment.home};
}

RunFault RunFault::Of(RunFaultKind kind, Fault fault, std::string path) {
  RunFault out;
  out.kind = kind;
  out.fault = fault;
  out.path = std::move(path);
  return out;
}

// The folders and home are kept only for a file that was not found. RunFaultText relies on this: a
// non-empty foldersTried selects the message that lists the places searched.
RunFault RunFault::File(RunFaultKind kind, Fault fault, std::string path,
                        std::vector<std::string> folders, std::string home) {
  RunFault out = Of(kind, fault, std::move(path));
  if (fault == Fault::FileNotFound) {
    out.foldersTried = std::move(folders);
    out.home = std::move(home);
  }
  return out;
}

RunFault RunFault::TableRecord(Fault fault, std::string path, int record, float value) {
  RunFault out = Of(RunFaultKind::TableFile, fault, std::move(path));
  out.record = record;
  out.value = value;
  return out;
}

// The path member carries the zone's name here, and RunFaultText prints it after the fault's text.
RunFault RunFault::Zone(Fault fault, std::string name) {
  return Of(RunFaultKind::Zone, fault, std::move(name));
}

RunFault RunFault::Report(Fault fault, std::string path) {
  return Of(RunFaultKind::Report, fault, std::move(path));
}

// Each fault other than TimelineOutOfOrder gets the kind NotConverged, but the fault itself is
// kept and supplies the text.
RunFault RunFault::Calculation(Fault fault) {
  return Of(fault == Fault::TimelineOutOfOrder ? RunFaultKind::FastRules : RunFaultKind::NotConverged,
            fault, "");
}

std::string RunFaultText(const RunFault& fault) {
  switch (fault.kind) {
    case RunFaultKind::NameFile:
    case RunFaultKind::TableFile:
      // An empty foldersTried means there is no search to describe, as for a file the user named;
      // the fault is then worded from the path alone.
      if (fault.fault == Fault::FileNotFound && !fault.foldersTried.empty())
        return DataFileNotFoundText(fault.path, fault.foldersTried, fault.home);
      if (fault.kind == RunFaultKind::TableFile) {
        // Only the members that describe the fault are filled in again; the table that was read is
        // not kept in a RunFault.
        IntercalaryTableRead read;
        read.fault = fault.fault;
        read.record = fault.record;
        read.value = fault.value;
        return TableFaultMessage(fault.path, read);
      }
      break;
    case RunFaultKind::Zone:
      return std::string(FaultText(fault.fault)) + ": " + fault.path;
    case RunFaultKind::NotConverged:
    case RunFaultKind::FastRules:
      return std::string(FaultText(fault.fault));
    case RunFaultKind::Report:
      return ReportFileFaultText(fault.path, fault.fault);
  }
  // Reached by a name file the user named, or by one that was found but could not be loaded.
  return fault.path + ": " + std::string(FaultText(fault.fault));
}

std::string RunWarningText(const RunWarning& warning) {
  if (warning.kind == RunWarningKind::MissingTable)
    return MissingTableWarning(warning.table + ": " + std::string(FaultText(Fault::FileNotFound)));
  return TableEndText(warning.table, warning.records);
}

// Builds a plan that is ready to calculate, or returns the first fault met. The zone is settled
// before the names, so when both are wrong the zone is reported. A caller that already holds a
// zone or the names passes them in, which saves the lookup or the reading of the name file.
std::variant<RunPlan, RunFault> RunPlan::Prepare(const Edition& edition, RunSetup setup,
                                                 DataSearch search, EphemerisMethod* method,
                                                 std::optional<ZoneLookup> zone,
                                                 const NameTables* names) {
  RunPlan plan(edition, std::move(setup), std::move(search), method);
  if (zone) plan.zone_ = std::move(*zone);
  if (std::optional<RunFault> fault = plan.ResolveZone()) return std::move(*fault);
  if (names != nullptr) {
    plan.names_ = *names;
    return plan;
  }
  if (std::optional<RunFault> fault = plan.LoadNames()) return std::move(*fault);
  return plan;
}

RunPlan::RunPlan(const Edition& edition, RunSetup setup, DataSearch search, EphemerisMethod* method)
    : edition_(edition), setup_(std::move(setup)), search_(std::move(search)), method_(method) {
  // A method passed in is borrowed and must outlive the plan; otherwise the plan owns the one it
  // makes. The kind is read from setup_, since the parameter has been moved from by now.
  if (method_ == nullptr) {
    ownMethod_ = MakeEphemerisMethod(setup_.ephemeris);
    method_ = ownMethod_.get();
  }
}

std::optional<RunFault> RunPlan::ResolveZone() {
  // Nothing to do when no zone was asked for, or when Prepare was handed one already found.
  if (!setup_.zoneName || zone_.zone) return std::nullopt;
  zone_ = setup_.zones.Find(*setup_.zoneName);
  if (zone_.zone) return std::nullopt;
  return RunFault::Zone(zone_.fault.value_or(Fault::UnknownTimeZone), *setup_.zoneName);
}

std::optional<RunFault> RunPlan::LoadNames() {
  const std::string path = ChooseDataFile("TITHI.NAM", setup_.namesFile, search_.nameFolders);
  const std::optional<Fault> fault = LoadNameFile(path, names_);
  if (!fault) return std::nullopt;
  // When the user named the file no folders were searched, so an empty list is passed and the
  // message does not claim a search.
  return RunFault::File(RunFaultKind::NameFile, *fault, path,
                        setup_.namesFile ? std::vector<std::string>{} : search_.nameFolders,
                        search_.home);
}

// The method in use is asked, not setup_.ephemeris, because a method passed in by the caller may
// be of another kind.
IntercalarySource RunPlan::PlannedSource() const {
  return method_->Kind() == EphemerisKind::Precise ? IntercalarySource::Computed
                                                   : IntercalarySource::TableFile;
}

RunPlan::Months RunPlan::ReadMonths() {
  Months months;
  months.source = PlannedSource();
  if (months.source == IntercalarySource::Computed) {
    // The computed table is made once and reused by the plan's later calculations. A failed
    // attempt leaves it empty, so the next call tries again.
    if (!computedTable_) computedTable_ = PreciseIntercalaryTable();
    months.path = ComputedTableName;
    if (!computedTable_) {
      // A precise new moon of the table did not converge: no calculation may run.
      months.fault = RunFault::Calculation(Fault::NotConverged);
      return months;
    }
    months.table = *computedTable_;
    return months;
  }
  // Chosen and read before each calculation, so that a table put in place during an
  // interactive run is used by its next calculation.
  months.path = ChooseDataFile("TITHI.PUR", setup_.tableFile, search_.tableFolders);
  const IntercalaryTableRead read = ReadIntercalaryTable(months.path);
  months.table = read.table;
  // Only a table that was merely searched for may be missing. One the user named must exist, so
  // its absence goes on to the fault below.
  if (read.fault == Fault::FileNotFound && !setup_.tableFile) {
    months.source = IntercalarySource::MissingTableFile;  // the zero records of a missing file
  } else if (read.fault) {
    months.fault = RunFault::TableRecord(*read.fault, months.path, read.record, read.value);
  }
  return months;
}

// Reads the months and runs in one step. A caller that must act on a table fault before starting,
// as the interactive cycle does, calls ReadMonths itself and passes the result to the other Run.
RunOutcome RunPlan::Run(const RunRequest& request) {
  const Months months = ReadMonths();
  if (months.fault) {
    RunOutcome outcome;
    outcome.source = months.source;
    outcome.fault = months.fault;
    return outcome;
  }
  return Run(request, months);
}

CalculationEnvironment RunPlan::EnvironmentFor(const RunRequest& request, const Months& months) {
  CalculationEnvironment environment{names_, *edition_.weekdays, months.table};
  environment.progress = request.progress;
  environment.ephemeris = method_;
  environment.zone = zone_.zone.get();
  // A day calendar needs the day divisions whether or not the request asks for them.
  environment.dayDivisions = request.dayDivisions || request.kind == RunKind::Days;
  return environment;
}

// Turns computed lunar months into the days shown and their bytes. It serves both as the renderer
// inside Run and directly in RunDaysFrom. For a day calendar request.days.render must be set, as
// there is no default for it.
std::optional<Fault> RunPlan::ShowDays(const LunarCalendar& lunar, const RunRequest& request,
                                       std::string& bytes, DayCalendar& days) {
  DayCalendarSettings settings;
  settings.place = request.days.place;
  settings.sunrise = request.days.sunrise;
  settings.sun = method_->Kind() == EphemerisKind::Precise ? SunEphemerisKind::Precise
                                                           : SunEphemerisKind::Classical;
  // The request's own zone goes before the plan's. With neither the pointer is null, and the clock
  // has just the fixed offset taken from the inputs.
  settings.clock.zone = request.days.zone != nullptr ? request.days.zone : zone_.zone.get();
  settings.clock.utcOffsetHours = CalendarRequestOf(request.inputs).utcOffsetHours;
  // An empty observance table becomes null, which also spares the moonrise search below unless day
  // divisions are wanted.
  const ObservanceSetup* observances =
      request.days.observances.table.empty() ? nullptr : &request.days.observances;
  // Moonrise and moonset cost about as much as the sunrises: searched only where an output
  // shows them (CSV, JSON) or an observance's fast or reading may need them.
  settings.moonInstants = request.dayDivisions || observances != nullptr;
  // MonthCount is the number of months to show, while lunar must already hold
  // DayCalendarExtraMonths more.
  ShownDays shown = ComputeShownDays(lunar, request.inputs.MonthCount, *method_, settings,
                                     request.days.fasts, request.days.range, observances);
  if (shown.fault) return shown.fault;
  bytes = request.days.render(shown.lunar, shown.days);
  days = std::move(shown.days);
  return std::nullopt;
}

// Computes the lunar months of a day calendar, extra ones included, without rendering or writing.
// Its calendar can then be given to RunDaysFrom, so that the lunar calculation need not be
// repeated for each output.
RunOutcome RunPlan::ComputeDayMonths(const RunRequest& request, const Months& months) {
  RunOutcome outcome;
  outcome.source = months.source;
  if (months.source == IntercalarySource::MissingTableFile)
    outcome.warnings.push_back({RunWarningKind::MissingTable, months.path, {}});
  CalendarRequest lunar = CalendarRequestOf(request.inputs);
  lunar.monthCount = static_cast<int16>(lunar.monthCount + DayCalendarExtraMonths);
  CalculationResult result = ComputeCalendar(lunar, EnvironmentFor(request, months));
  outcome.calendar = std::move(result.calendar);
  if (result.fault) {
    outcome.fault = RunFault::Calculation(*result.fault);
    return outcome;
  }
  // The table's end is looked at only when a table was there, so a run warns either that it is
  // missing or that it ends too early, not both.
  if (months.source != IntercalarySource::MissingTableFile &&
      RunsPastTable(months.table, outcome.calendar))
    outcome.warnings.push_back({RunWarningKind::TableEnds, months.path, months.table});
  return outcome;
}

// Shows and writes days from a calendar that already has the extra months, such as the one from
// ComputeDayMonths. The source and the table warnings stay with that earlier outcome and are not
// repeated in this one.
RunOutcome RunPlan::RunDaysFrom(const LunarCalendar& lunar, const RunRequest& request) {
  RunOutcome outcome;
  std::string bytes;
  if (const std::optional<Fault> fault = ShowDays(lunar, request, bytes, outcome.days)) {
    outcome.fault = RunFault::Calculation(*fault);
    return outcome;
  }
  std::optional<Fault> fault;
  if (request.out != nullptr) {
    // Cleared so that an old error code is not taken for this write's; if the failure sets none,
    // EIO stands in. The flush matters because buffered bytes may fail only then.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), request.out) != bytes.size() ||
        std::fflush(request.out) != 0)
      fault = FileFault(errno != 0 ? errno : EIO, Fault::WriteFailed);
  } else {
    // The file is opened only now that the bytes are complete, so a failed calculation does not
    // touch it. Commit is tried only after a successful Open.
    AtomicReportFile file(request.fileOps != nullptr ? *request.fileOps : PosixFileOps());
    fault = file.Open(request.inputs.OutputFileName);
    if (!fault) fault = file.Commit(bytes);
  }
  if (fault)
    outcome.fault = RunFault::Report(
        *fault, request.out != nullptr ? "standard output" : request.inputs.OutputFileName);
  return outcome;
}

// Runs one calculation with months already read, which must carry no fault, since that is not
// checked here. Both kinds of run take the same path through compute, render and write; they
// differ in the renderer and the number of months.
RunOutcome RunPlan::Run(const RunRequest& request, const Months& months) {
  RunOutcome outcome;
  outcome.source = months.source;
  if (months.source == IntercalarySource::MissingTableFile)
    outcome.warnings.push_back({RunWarningKind::MissingTable, months.path, {}});
  const CalculationEnvironment environment = EnvironmentFor(request, months);
  FallibleRenderer render;
  if (request.kind == RunKind::Days) {
    // The days of the computed months at the place, their fasts, then their bytes.
    render = [&](const LunarCalendar& lunar, std::string& bytes) -> std::optional<Fault> {
      // The lambda holds references to locals of this call, which is sound because it is used only
      // before Run returns. The days reach the outcome as a side effect of rendering.
      return ShowDays(lunar, request, bytes, outcome.days);
    };
  } else {
    render = AsFallible(request.render ? request.render : CalendarRenderer(RenderTextReport));
  }
  // A day calendar computes lunar months beyond those it shows, for the fasts of its last
  // paksa (their parana, and the sunrises after the closing full moon).
  CalculationInputs inputs = request.inputs;
  // Only the copy is enlarged. ShowDays still reads the count to show from request.inputs, so the
  // extra months are computed but not asked for as output.
  if (request.kind == RunKind::Days)
    inputs.MonthCount = static_cast<int16>(inputs.MonthCount + DayCalendarExtraMonths);
  const std::optional<Fault> fault =
      request.out != nullptr
          ? RunCalculationTo(request.out, inputs, environment, render, &outcome.calendar)
          : RunCalculation(inputs, environment, render,
                           request.fileOps != nullptr ? *request.fileOps : PosixFileOps(),
                           &outcome.calendar);
  // These two faults come from the calculation or from ShowDays; whatever else comes back is
  // blamed on the output below. The interactive cycle depends on the split: it ends on a
  // calculation fault but keeps the form open on a report fault.
  if (fault == Fault::NotConverged || fault == Fault::TimelineOutOfOrder) {
    outcome.fault = RunFault::Calculation(*fault);
    return outcome;
  }
  if (fault) {
    outcome.fault =
        RunFault::Report(*fault, request.out != nullptr ? "standard output" : request.inputs.OutputFileName);
    return outcome;
  }
  // Tested last because it needs the finished calendar, so this warning accompanies only output
  // that was written.
  if (months.source != IntercalarySource::MissingTableFile &&
      RunsPastTable(months.table, outcome.calendar))
    outcome.warnings.push_back({RunWarningKind::TableEnds, months.path, months.table});
  return outcome;
}

}  // namespace tithi
