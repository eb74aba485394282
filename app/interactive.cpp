// The main cycle and the interactive program around it.
#include "app/interactive.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "app/data_checks.h"
#include "app/form.h"
#include "app/main_cycle.h"
#include "app/palette.h"
#include "app/progress_window.h"
#include "app/run_calculation.h"
#include "files/data_paths.h"
#include "files/intercalary_table.h"
#include "files/name_file.h"
#include "ui/cp437.h"
#include "ui/screen_kit.h"
#include "ui/terminal.h"

namespace tithi {

std::string ReportFaultText(const std::string& outputFileName, Fault fault) {
  return " Error. " + Utf8ToCp437(outputFileName) + ": " + std::string(FaultText(fault));
}

std::string ReportWrittenText(const CalculationInputs& inputs) {
  return " Calendar of " + std::to_string(inputs.MonthCount) +
         (inputs.MonthCount == 1 ? " month" : " months") + " written to " +
         Utf8ToCp437(inputs.OutputFileName);
}

CycleOutcome RunMainCycle(ProgramState& state, Screen& screen, KeySource& keys,
                          Presenter& presenter, CycleHost& host, const CycleSettings& settings) {
  // The names are read before anything appears on the terminal.
  if (const std::optional<Fault> fault = LoadNameFile(settings.nameFilePath, state.names))
    return {1, settings.nameFilePath + ": " + std::string(FaultText(*fault)), fault};
  if (std::optional<std::string> reason = host.Open()) return {1, *reason, std::nullopt};
  EphemerisMethod& method =
      settings.ephemeris != nullptr ? *settings.ephemeris : ClassicalEphemeris();
  SetUpScreen(screen, ProgramScreenSetUp(method.Kind()));
  FormContext form{screen, keys, state.flags, state.positions, state.texts};
  ProgressWindow window(screen, &presenter);
  CalculationInputs& inputs = state.inputs;
  int16 firstField = DateField;
  for (;;) {
    if (!InputForm(form, inputs, firstField)) {
      const int signal = host.PendingSignal();
      return {signal != 0 ? 128 + signal : 0, "", std::nullopt};
    }
    // The table is read and checked before each calculation. One that cannot be trusted is
    // refused on the status line and the form stays open; a missing one is used as zero
    // records, as it always was, with a warning once the report is written. A method with
    // intercalary months of its own neither reads the table nor warns of it.
    const bool readsTable = method.OwnIntercalaryTable() == nullptr;
    const std::string tablePath = FindDataFile(settings.intercalaryTablePath, settings.tableFolders)
                                      .value_or(settings.intercalaryTablePath);
    const IntercalaryTableRead tableRead =
        readsTable ? ReadIntercalaryTable(tablePath) : IntercalaryTableRead{};
    if (tableRead.fault && tableRead.fault != Fault::FileNotFound) {
      ShowStatusMessage(screen, state.flags,
                        " Error. " + Utf8ToCp437(TableFaultMessage(tablePath, tableRead)),
                        StatusKind::Fault);
      firstField = DateField;
      continue;
    }
    screen.SetColours(0, 0);
    StatusLine(screen, " ");
    state.progress.Begin();
    window.Open();
    ProgressBar bar(state.progress, &window);
    const CalculationEnvironment environment{state.names, *settings.weekdays, tableRead.table, &bar,
                                             &method};
    // A signal during the calculation waits until the report is complete (or untouched).
    host.HoldSignals();
    Calendar calendar;
    const std::optional<Fault> fault =
        RunCalculation(inputs, environment,
                       settings.fileOps != nullptr ? *settings.fileOps : PosixFileOps(), &calendar);
    host.ReleaseSignals();
    if (const int signal = host.PendingSignal(); signal != 0)
      return {128 + signal, "", std::nullopt};
    if (fault == Fault::NotConverged) return {1, std::string(FaultText(*fault)), fault};
    if (fault) {
      // The report file could not be written: the form stays with its inputs, on the file
      // name, and the fault stands on the status line.
      window.Close();
      ShowStatusMessage(screen, state.flags, ReportFaultText(inputs.OutputFileName, *fault),
                        StatusKind::Fault);
      firstField = FileNameField;
      continue;
    }
    window.FinishAndClose(state.progress);
    // A warning about the table stands in place of the written notice, until the user next
    // leaves a field.
    const std::optional<std::string> warning =
        !readsTable ? TableEndWarning(ComputedTableName, *method.OwnIntercalaryTable(), calendar)
        : tableRead.fault
            ? MissingTableWarning(tablePath + ": " + std::string(FaultText(Fault::FileNotFound)))
            : TableEndWarning(tablePath, tableRead.table, calendar);
    if (warning) {
      ShowStatusMessage(screen, state.flags, " Warning. " + Utf8ToCp437(*warning),
                        StatusKind::Fault);
    } else {
      ShowStatusMessage(screen, state.flags, ReportWrittenText(inputs), StatusKind::Notice);
    }
    firstField = DateField;
  }
}

namespace {

// Joins the terminal to the main cycle as its host.
class TerminalHost : public CycleHost {
 public:
  explicit TerminalHost(Terminal& terminal) : terminal_(terminal) {}
  std::optional<std::string> Open() override { return terminal_.Open(); }
  void HoldSignals() override { terminal_.HoldSignals(); }
  void ReleaseSignals() override { terminal_.ReleaseSignals(); }
  int PendingSignal() const override { return terminal_.PendingSignal(); }

 private:
  Terminal& terminal_;
};

}  // namespace

int RunInteractive(const Edition& edition, EphemerisKind method) {
  // The data files are looked for as in the batch mode; a missing name file ends the
  // program before the terminal is touched.
  const DataEnvironment dataEnvironment = ProcessDataEnvironment();
  const std::vector<std::string> nameFolders = DataFolders(dataEnvironment, edition.nameFileFolder);
  CycleSettings settings;
  struct stat status {};
  if (const auto found = FindDataFile(settings.nameFilePath, nameFolders)) {
    settings.nameFilePath = *found;
  } else if (::stat(settings.nameFilePath.c_str(), &status) == 0) {
    // Something that is not a regular file (a folder, a FIFO) stands in the current folder
    // under the name: the reader says so, naming it.
  } else {
    std::fprintf(
        stderr, "%s: %s\n", std::string(edition.programName).c_str(),
        DataFileNotFoundText(settings.nameFilePath, nameFolders, dataEnvironment.home).c_str());
    return 1;
  }
  settings.tableFolders = DataFolders(dataEnvironment);
  auto state = std::make_unique<ProgramState>();
  Screen screen;
  Terminal terminal(screen);
  TerminalHost host(terminal);
  settings.weekdays = edition.weekdays;
  const std::unique_ptr<EphemerisMethod> ephemeris = MakeEphemerisMethod(method);
  settings.ephemeris = ephemeris.get();
  const CycleOutcome outcome = RunMainCycle(*state, screen, terminal, terminal, host, settings);
  // The terminal is given back before any message, so that the message stays readable.
  terminal.Close();
  if (!outcome.fault.empty()) std::fprintf(stderr, "%s\n", outcome.fault.c_str());
  return outcome.exitStatus;
}

}  // namespace tithi
