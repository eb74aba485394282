// The signals that ask the program to end (SIGINT, SIGTERM, SIGHUP), and holding them back
// over a stretch of work that must not be cut short: the form's calculation, the instant a
// named temporary report file exists.
#pragma once

#include <signal.h>

#include <array>

namespace tithi {

// The end signals: interrupt (Ctrl-C), termination, hang-up.
inline constexpr std::array<int, 3> EndSignals = {SIGINT, SIGTERM, SIGHUP};

// The set of EndSignals.
sigset_t EndSignalSet();

// Holds the end signals back while it is held: a signal that arrives meanwhile stays pending
// and is delivered when the hold ends (Release, or the destructor). Hold and Release are
// idempotent; the mask that Hold replaced is the one Release restores. For the calling
// thread (the program has one).
class EndSignalHold {
 public:
  EndSignalHold() = default;
  ~EndSignalHold() { Release(); }
  EndSignalHold(const EndSignalHold&) = delete;
  EndSignalHold& operator=(const EndSignalHold&) = delete;

  // Blocks the end signals, keeping the mask they replace.
  void Hold();
  // Restores the mask Hold replaced; a signal held meanwhile is delivered here.
  void Release();
  bool Held() const { return held_; }
  // Whether an end signal arrived while held. A signal that was already blocked when Hold
  // was called belongs to whoever blocked it and does not count.
  bool Pending() const;

 private:
  bool held_ = false;
  sigset_t savedMask_{};
};

}  // namespace tithi
