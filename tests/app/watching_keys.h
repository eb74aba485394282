// A key source for tests that keeps a copy of the screen as it was at each key read.
#pragma once

#include <vector>

#include "ui/keys.h"
#include "ui/screen.h"

namespace tithi::app_testing {

class WatchingKeys : public KeySource {
 public:
  WatchingKeys(const Screen& screen, ScriptedKeys& keys) : screen_(screen), keys_(keys) {}
  // Copies the screen, then answers the scripted key.
  int ReadKey() override {
    seen.push_back(screen_);
    return keys_.ReadKey();
  }
  std::vector<Screen> seen;

 private:
  const Screen& screen_;
  ScriptedKeys& keys_;
};

}  // namespace tithi::app_testing
