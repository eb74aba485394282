// The real terminal: shows the screen model through ncursesw and reads the keyboard. This
// header keeps curses out of sight; only terminal.cpp includes it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/keys.h"
#include "ui/screen.h"

namespace tithi {

// A terminal colour for one of the 16 text colours: the terminal's colour number and
// whether the bold attribute brightens it (terminals with only 8 colours).
struct TerminalColour {
  int index = 0;
  bool bold = false;
  bool operator==(const TerminalColour&) const = default;
};

// The terminal colour showing text colour `pc` (0..15) on a terminal of `colours` colours
// (8, 16, 256, ...), with `palette5` the 6-bit palette value of colour 5. As a foreground,
// 8..15 are the bright colours (or bold on 8 colours); as a background only 0..7 occur.
// Colour 5 with the dull-red value 28 is entry 131 (#AF5F5F) where there are 256 colours,
// else plain red.
TerminalColour MapTextColour(int pc, int colours, int palette5, bool foreground);

// The one-line request shown while the terminal is smaller than MinTerminalCols x
// MinTerminalRows (`rows` x `cols` is its current size).
std::string EnlargeRequest(int rows, int cols);

// Why the program cannot run its form on the terminal `terminalName` (the TERM value): it
// has no cursor addressing.
std::string NoCursorAddressing(const std::string& terminalName);

// Why the terminal cannot be taken over.
enum class TerminalRefusal {
  NotATerminal,        // standard input or output is not a terminal
  UnknownType,         // curses knows no terminal of that TERM
  NoCursorAddressing,  // the terminal type cannot place the cursor
};
struct TerminalFault {
  TerminalRefusal reason = TerminalRefusal::NotATerminal;
  std::string terminalName;  // the TERM value (empty for NotATerminal)
};

// The words of `fault`: "Not a terminal", "Unknown terminal type \"NAME\"", or
// NoCursorAddressing(NAME).
std::string TerminalFaultText(const TerminalFault& fault);

// The terminal: presenter of `screen` and key source. Open() takes over the terminal; Close() (also
// run by the destructor) gives it back as it was found. While open, the terminal's flow control
// is off (Ctrl-S and Ctrl-Q are plain keys), a lone Esc is the Esc key while Esc with more codes
// in one burst (Alt with a key) is dropped, a 24-row terminal leaves out SpareRow, and a locale
// that is not UTF-8 gets the terminal's line drawing and ASCII. While open, SIGINT, SIGTERM and
// SIGHUP only note that the program is to end: a key wait then answers KeyInterrupted, and
// PendingSignal() names the signal. Every other signal whose default action ends the program
// (SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, SIGSEGV, SIGABRT, ... and the real-time signals), where
// that default is in place, first gives the terminal back (its modes as found; attributes
// reset, cursor shown, alternate screen left) and then ends the program as it would have.
class Terminal : public Presenter, public KeySource {
 public:
  explicit Terminal(const Screen& screen);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes over the terminal; nullopt, or the reason it cannot (TerminalFaultText words it).
  std::optional<TerminalFault> Open();
  // Restores the terminal and the signal handlers; does nothing when not open.
  void Close();

  void Present() override;
  int ReadKey() override;
  // Around a calculation: the ending signals are held back until it is over.
  void HoldSignals();
  void ReleaseSignals();
  // Number of a signal that asked the program to end (0 when none).
  int PendingSignal() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tithi
