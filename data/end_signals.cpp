// The end signals and their holding.
#include "data/end_signals.h"

#include <pthread.h>

namespace tithi {

// Blocks the end signals in the thread's mask and later puts the old mask back, with held_ telling
// whether savedMask_ holds a mask to restore.
sigset_t EndSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : EndSignals) sigaddset(&set, s);
  return set;
}

void EndSignalHold::Hold() {
  if (held_) return;
  const sigset_t set = EndSignalSet();
  // If blocking fails, held_ stays false, so Release never installs a mask that was not saved.
  held_ = pthread_sigmask(SIG_BLOCK, &set, &savedMask_) == 0;
}

void EndSignalHold::Release() {
  if (!held_) return;
  held_ = false;
  pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}

bool EndSignalHold::Pending() const {
  if (!held_) return false;
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) return false;
  for (const int s : EndSignals) {
    if (sigismember(&pending, s) == 1 && sigismember(&savedMask_, s) != 1) return true;
  }
  return false;
}

}  // namespace tithi
