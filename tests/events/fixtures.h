// Shared fixtures of the engine tests: recognisable name tables, report parsing helpers.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "events/calculation.h"
#include "events/ephemeris_method.h"
#include "files/intercalary_table.h"
#include "report/text_report.h"

namespace tithi::testing {

// Names that show their own slot: "T1".."T30", "N1".."N27" with "c" + number in the last
// four characters, "M1".."M13", "R1".."R12", each padded to its slot width.
inline NameTables NumberedNames() {
  NameTables names;
  for (int i = 1; i <= 30; ++i)
    names.TithiNames[i] = FitSlot("T" + std::to_string(i), TithiNameWidth);
  for (int i = 1; i <= 27; ++i) {
    names.NaksatraNames[i] =
        FitSlot(FitSlot("N" + std::to_string(i), 16) + "c" + std::to_string(i), NaksatraNameWidth);
  }
  for (int i = 1; i <= 13; ++i)
    names.MonthNames[i] = FitSlot("M" + std::to_string(i), MonthNameWidth);
  for (int i = 1; i <= 12; ++i)
    names.RasiNames[i] = FitSlot("R" + std::to_string(i), RasiNameWidth);
  return names;
}

// The classical method with a Sun and a Moon that stand still (Sun at 10 degrees, Moon at
// 95 degrees moving 13 degrees a day), so that no Newton step settles; with `sunless`, a
// Sun that gives no longitude at all.
class StillEphemeris : public ClassicalEphemerisMethod {
 public:
  explicit StillEphemeris(bool sunless = false) : sunless_(sunless) {}
  std::optional<double> SunLongitude(double) override {
    if (sunless_) return std::nullopt;
    return 10;
  }
  MoonPosition MoonLongitude(double) override { return {95, 13}; }

 private:
  bool sunless_;
};

// The intercalary table built beside the programs.
inline std::string BuiltTablePath() {
  return std::string(TITHI_BINARY_DIR) + "/TITHI.PUR";
}

// The built table, read once.
inline const IntercalaryTable& BuiltTable() {
  static const IntercalaryTable table = ReadIntercalaryTable(BuiltTablePath()).table;
  return table;
}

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

// Inputs of a calculation with the given start and month count, time zone 0.
inline CalculationInputs Inputs(int day, int month, int year, int months, double zone = 0) {
  CalculationInputs in;
  in.StartDay = static_cast<int16>(day);
  in.StartMonth = static_cast<int16>(month);
  in.StartYear = static_cast<int16>(year);
  in.MonthCount = static_cast<int16>(months);
  in.TimeZone = zone;
  return in;
}

// The report of a calculation in memory with the numbered names and the built table.
inline std::string Report(const CalculationInputs& in,
                          const WeekdayTable& weekdays = WeekdayNamesEnglish) {
  static const NameTables names = NumberedNames();
  CalculationEnvironment env{names, weekdays, BuiltTable()};
  return RenderTextReport(ComputeCalendar(in, env).calendar);
}

}  // namespace tithi::testing
