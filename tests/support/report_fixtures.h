// Shared fixtures of the report tests: the engine's fixtures, the report split into its
// blocks, its tithi rows, and the report of a calculation in memory.
#pragma once

#include <string>
#include <vector>

#include "data/tables.h"
#include "report/text_report.h"
#include "support/engine_fixtures.h"

namespace tithi::testing {

// One block of the report: its lines without CR LF.
struct Block {
  std::vector<std::string> lines;
  // Event rows: the lines between the middle border and the bottom border.
  std::vector<std::string> Events() const {
    return lines.size() < 6 ? std::vector<std::string>{}
                            : std::vector<std::string>(lines.begin() + 5, lines.end() - 1);
  }
};

// Splits a report into blocks; every block ends with two empty lines. Lines must end in CR
// LF; `error` receives the first fault of the layout, if any.
inline std::vector<Block> SplitBlocks(const std::string& report, std::string& error) {
  std::vector<Block> blocks;
  Block current;
  int empties = 0;
  std::size_t pos = 0;
  while (pos < report.size()) {
    const std::size_t end = report.find("\r\n", pos);
    if (end == std::string::npos) {
      error = "text after the last CR LF";
      break;
    }
    const std::string line = report.substr(pos, end - pos);
    pos = end + 2;
    if (line.empty()) {
      if (++empties == 2) {
        blocks.push_back(current);
        current = Block{};
        empties = 0;
      }
      continue;
    }
    if (empties != 0) error = "a single empty line inside the report";
    current.lines.push_back(line);
  }
  if (!current.lines.empty() || empties != 0)
    error = "the report does not end with two empty lines";
  return blocks;
}

// Tithi rows of a block: rows whose tithi column is not blank.
inline std::vector<std::string> TithiRows(const Block& block) {
  std::vector<std::string> rows;
  for (const std::string& row : block.Events())
    if (row.substr(21, 12) != std::string(12, ' ')) rows.push_back(row);
  return rows;
}

// The report of a calculation in memory with the numbered names and the built table.
inline std::string Report(const CalendarRequest& in,
                          const WeekdayTable& weekdays = WeekdayNamesEnglish) {
  static const NameTables names = NumberedNames();
  CalculationEnvironment env{names, weekdays, BuiltTable()};
  return RenderTextReport(ComputeCalendar(in, env).calendar);
}

}  // namespace tithi::testing
