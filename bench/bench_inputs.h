// The calculation the benchmarks time: 99 months from 1 March 1997 at time zone -5.5.
#pragma once

#include <filesystem>
#include <string>

#include "app/calculation_inputs.h"
#include "files/intercalary_table.h"

namespace tithi {

// The inputs of that calculation, its report written to `fileName` in the temporary folder.
inline CalculationInputs Inputs99Months(const std::string& fileName) {
  CalculationInputs in;
  in.StartDay = 1;
  in.StartMonth = 3;
  in.StartYear = 1997;
  in.TimeZone = -5.5;
  in.MonthCount = 99;
  in.OutputFileName = (std::filesystem::temp_directory_path() / fileName).string();
  return in;
}

// The built intercalary table, read once.
inline const IntercalaryTable& BenchTable() {
  static const IntercalaryTable table = ReadIntercalaryTable(TITHI_BINARY_DIR "/TITHI.PUR").table;
  return table;
}

}  // namespace tithi
