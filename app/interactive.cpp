// The main cycle and the interactive program around it.
#include "app/interactive.h"

#include <cstdio>
#include <memory>

#include "app/form.h"
#include "app/main_cycle.h"
#include "app/palette.h"
#include "app/progress_window.h"
#include "app/run_plan.h"
#include "files/data_paths.h"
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

std::string CycleFaultText(const CycleFault& fault) {
  if (const RunFault* run = std::get_if<RunFault>(&fault)) return RunFaultText(*run);
  return TerminalFaultText(std::get<TerminalFault>(fault));
}

CycleOutcome RunMainCycle(ProgramState& state, Screen& screen, KeySource& keys,
                          Presenter& presenter, CycleHost& host, const CycleSettings& settings) {
  // The names are read before anything appears on the terminal.
  std::variant<RunPlan, RunFault> prepared =
      RunPlan::Prepare(*settings.edition, settings.setup, settings.search, settings.ephemeris);
  if (const RunFault* fault = std::get_if<RunFault>(&prepared))
    return {1, CycleFault(*fault), fault->fault};
  RunPlan& plan = std::get<RunPlan>(prepared);
  if (std::optional<TerminalFault> reason = host.Open())
    return {1, CycleFault(*reason), std::nullopt};
  SetUpScreen(screen, ProgramScreenSetUp(plan.Method().Kind()));
  FormContext form{screen, keys, state.flags, state.positions, state.texts};
  ProgressWindow window(screen, &presenter);
  CalculationInputs& inputs = state.inputs;
  int16 firstField = DateField;
  for (;;) {
    if (!InputForm(form, inputs, firstField)) {
      const int signal = host.PendingSignal();
      return {signal != 0 ? 128 + signal : 0, std::nullopt, std::nullopt};
    }
    // The table is read and checked before each calculation. One that cannot be trusted is
    // refused on the status line and the form stays open; a missing one is used as zero
    // records, as it always was, with a warning once the report is written. The precise
    // method's computed months need no file.
    const RunPlan::Months months = plan.ReadMonths();
    if (months.fault) {
      ShowStatusMessage(screen, state.flags, " Error. " + Utf8ToCp437(RunFaultText(*months.fault)),
                        StatusKind::Fault);
      firstField = DateField;
      continue;
    }
    screen.SetColours(0, 0);
    StatusLine(screen, " ");
    state.progress.Begin();
    window.Open();
    ProgressBar bar(state.progress, &window);
    RunRequest request;
    request.inputs = inputs;
    request.fileOps = settings.fileOps;
    request.progress = &bar;
    // A signal during the calculation waits until the report is complete (or untouched).
    host.HoldSignals();
    const RunOutcome outcome = plan.Run(request, months);
    host.ReleaseSignals();
    if (const int signal = host.PendingSignal(); signal != 0)
      return {128 + signal, std::nullopt, std::nullopt};
    if (outcome.fault && outcome.fault->OfCalculation())
      return {1, CycleFault(*outcome.fault), outcome.fault->fault};
    if (outcome.fault) {
      // The report file could not be written: the form stays with its inputs, on the file
      // name, and the fault stands on the status line.
      window.Close();
      ShowStatusMessage(screen, state.flags,
                        ReportFaultText(inputs.OutputFileName, outcome.fault->fault),
                        StatusKind::Fault);
      firstField = FileNameField;
      continue;
    }
    window.FinishAndClose(state.progress);
    // A warning about the table stands in place of the written notice, until the user next
    // leaves a field.
    if (!outcome.warnings.empty()) {
      ShowStatusMessage(screen, state.flags,
                        " Warning. " + Utf8ToCp437(RunWarningText(outcome.warnings.front())),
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
  std::optional<TerminalFault> Open() override { return terminal_.Open(); }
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
  CycleSettings settings;
  settings.edition = &edition;
  settings.setup.ephemeris = method;
  settings.search = DataSearchFor(edition, ProcessDataEnvironment());
  auto state = std::make_unique<ProgramState>();
  Screen screen;
  Terminal terminal(screen);
  TerminalHost host(terminal);
  const CycleOutcome outcome = RunMainCycle(*state, screen, terminal, terminal, host, settings);
  // The terminal is given back before any message, so that the message stays readable; the
  // message names the program, as the batch mode's do.
  terminal.Close();
  if (outcome.fault)
    std::fprintf(stderr, "%s: %s\n", std::string(edition.programName).c_str(),
                 CycleFaultText(*outcome.fault).c_str());
  return outcome.exitStatus;
}

}  // namespace tithi
