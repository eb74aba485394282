// Whole calculations: 99 months written to a file (both methods), and the supported range in
// 99-month runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "app/run_calculation.h"
#include "bench_inputs.h"
#include "calendar/precise_intercalary.h"
#include "data/tables.h"
#include "ephemeris/ephemeris.h"

namespace tithi {
namespace {

NameTables BenchNames() {
  NameTables names;
  for (int i = 1; i <= 30; ++i) names.TithiNames[i] = FitSlot("Tithi", TithiNameWidth);
  for (int i = 1; i <= 27; ++i) names.NaksatraNames[i] = FitSlot("Naksatra", NaksatraNameWidth);
  for (int i = 1; i <= 13; ++i) names.MonthNames[i] = FitSlot("Month", MonthNameWidth);
  for (int i = 1; i <= 12; ++i) names.RasiNames[i] = FitSlot("Rasi", RasiNameWidth);
  return names;
}

const std::string& ReportPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / "tithi-bench-report.txt").string();
  return path;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One calculation of 99 months from 1 March 1997, time zone -5.5, into a report file.
void BM_Calculation99Months(benchmark::State& state) {
  const NameTables names = BenchNames();
  const CalculationEnvironment env{names, WeekdayNamesEnglish, BenchTable()};
  const CalculationInputs in = Inputs99Months("tithi-bench-report.txt");
  for (auto _ : state) {
    const std::optional<Fault> fault = RunCalculation(in, env);
    if (fault) state.SkipWithError(std::string(FaultText(*fault)).c_str());
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_Calculation99Months)->Unit(benchmark::kMillisecond);

// The same calculation with the precise method, as one batch run makes it: a new evaluator
// (empty caches, the intercalary months computed live), the events, the report file.
void BM_Precise99Months(benchmark::State& state) {
  const NameTables names = BenchNames();
  const CalculationInputs in = Inputs99Months("tithi-bench-report.txt");
  for (auto _ : state) {
    PreciseEphemerisMethod method;
    const IntercalaryTable computed = PreciseIntercalaryTable().value();
    CalculationEnvironment env{names, WeekdayNamesEnglish, computed};
    env.ephemeris = &method;
    const std::optional<Fault> fault = RunCalculation(in, env);
    if (fault) state.SkipWithError(std::string(FaultText(*fault)).c_str());
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_Precise99Months)->Unit(benchmark::kMillisecond);

// 1 January 1800 to the end of 2099 in runs of 99 months, each into the report file.
void BM_WholeRange(benchmark::State& state) {
  const NameTables names = BenchNames();
  const CalculationEnvironment env{names, WeekdayNamesEnglish, BenchTable()};
  LunarCalendar calendar;
  for (auto _ : state) {
    int runs = 0;
    for (double jd = JulianDay(1800, 1, 1); jd < JulianDay(2100, 1, 1); ++runs) {
      const CivilDate date = CalendarDate(jd);
      CalculationInputs in;
      in.StartDay = date.day;
      in.StartMonth = date.month;
      in.StartYear = date.year;
      in.MonthCount = 99;
      in.OutputFileName = ReportPath();
      const std::optional<Fault> fault = RunCalculation(in, env, PosixFileOps(), &calendar);
      if (fault) state.SkipWithError(std::string(FaultText(*fault)).c_str());
      // The next run starts the day after the last full moon reached.
      jd = NewMoon(calendar.endLunation) + 1;
    }
    state.counters["runs"] = runs;
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_WholeRange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tithi
