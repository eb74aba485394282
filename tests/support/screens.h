// Screen helpers of the tests: cell checks, a snapshot presenter and a watching key source.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/keys.h"
#include "ui/screen.h"

namespace tithi::testing {

// Expects cells (row, col .. col + text size - 1) of the drawing page to hold `text` in
// fg on bg.
inline void ExpectCells(const Screen& screen, int row, int col, const std::string& text, int fg,
                        int bg) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const ScreenCell& cell = screen.CellAt(row, col + static_cast<int>(i));
    SCOPED_TRACE("row " + std::to_string(row) + " col " + std::to_string(col + i));
    EXPECT_EQ(cell.ch, static_cast<unsigned char>(text[i]));
    EXPECT_EQ(cell.fg, fg);
    EXPECT_EQ(cell.bg, bg);
  }
}

// `count` copies of the code page 437 byte `ch`.
inline std::string Repeat(unsigned char ch, int count) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(ch));
}

// A presenter that keeps a copy of the screen whenever it changed since the last call, and
// counts the calls.
class SnapshotPresenter : public Presenter {
 public:
  explicit SnapshotPresenter(const Screen& screen) : screen_(screen) {}
  // Counts the call; copies the screen when its revision moved.
  void Present() override {
    ++calls;
    if (screen_.Revision() == last_) return;
    last_ = screen_.Revision();
    snapshots.push_back(screen_);
  }
  std::vector<Screen> snapshots;
  int calls = 0;

 private:
  const Screen& screen_;
  std::uint64_t last_ = ~std::uint64_t{0};
};

// A key source that keeps a copy of the screen as it was at each key read, then answers the
// scripted key.
class WatchingKeys : public KeySource {
 public:
  WatchingKeys(const Screen& screen, ScriptedKeys& keys) : screen_(screen), keys_(keys) {}
  int ReadKey() override {
    seen.push_back(screen_);
    return keys_.ReadKey();
  }
  std::vector<Screen> seen;

 private:
  const Screen& screen_;
  ScriptedKeys& keys_;
};

}  // namespace tithi::testing
