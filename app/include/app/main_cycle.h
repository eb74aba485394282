// The main cycle of the interactive program: the name file, the screen set-up, then the
// form and a calculation with the progress window, again and again until Esc.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/calculation_inputs.h"
#include "app/edition.h"
#include "app/run_plan.h"
#include "app/state.h"
#include "data/fault.h"
#include "data/tables.h"
#include "events/ephemeris_method.h"
#include "files/report_file.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/terminal.h"

namespace tithi {

// What the main cycle needs of the process around it; the terminal in the program, a
// plain stand-in in tests.
class CycleHost {
 public:
  virtual ~CycleHost() = default;
  // Takes over the display, once the name file has been read; nullopt, or the reason it
  // cannot.
  virtual std::optional<TerminalFault> Open() { return std::nullopt; }
  // Around a calculation: signals that end the program are held back until it is over,
  // so that the report file is either complete or untouched.
  virtual void HoldSignals() {}
  virtual void ReleaseSignals() {}
  // Number of a signal that asked the program to end (0 when none).
  virtual int PendingSignal() const { return 0; }
};

// The edition and data files of a run, from which the cycle builds its RunPlan (which then
// lives for the cycle and keeps what it computed once, such as the precise method's table).
struct CycleSettings {
  const Edition* edition = &EnglishEdition;
  RunSetup setup;                        // the method (the form names no data file and no zone)
  DataSearch search;                     // empty: the files of the current folder, read as given
  FileOps* fileOps = nullptr;            // null: the real file system
  EphemerisMethod* ephemeris = nullptr;  // null: an evaluator of setup.ephemeris
};

// What ended the cycle other than Esc or a signal: a fault of the run (the name file, a
// calculation that did not converge) or a display that could not be taken over.
using CycleFault = std::variant<RunFault, TerminalFault>;

// The words of `fault` (RunFaultText or TerminalFaultText), without the program's name.
std::string CycleFaultText(const CycleFault& fault);

// How the main cycle ended.
struct CycleOutcome {
  int exitStatus = 0;         // 0 after Esc, 1 after a fault of the name file, the display
                              // or the calculation, 128 + n after signal n
  std::optional<CycleFault> fault;  // what ended the cycle, when it was a fault
  std::optional<Fault> kind;        // the file or calculation fault that ended the cycle, if any
};

// The status-line text of a report file that could not be written: the file's name (in
// code page 437) and the fault's name.
std::string ReportFaultText(const std::string& outputFileName, Fault fault);

// The status-line text after a calculation: how many months were written to which file.
std::string ReportWrittenText(const CalculationInputs& inputs);

// Runs the main cycle on `state` with the screen model, keys, presenter and host given:
// returns after Esc, a fault of the name file, the display or the calculation, or a signal; the
// host is left open (the caller restores the terminal and then reports the fault). After each
// calculation the form opens again with the inputs kept: after a report written, with the
// notice of ReportWrittenText; after a report file that could not be written, with the fault
// of ReportFaultText standing and the focus on the file name.
CycleOutcome RunMainCycle(ProgramState& state, Screen& screen, KeySource& keys,
                          Presenter& presenter, CycleHost& host, const CycleSettings& settings);

}  // namespace tithi
