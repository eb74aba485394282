// The day calendar's cost: twelve lunar months of days at one place (the lunar calendar with
// its yogas and karanas, the sunrises and sunsets, what each sunrise names), with and
// without the moonrises and moonsets, with and without the fast decisions, and every day of 1800-2099 at one place; the sunrises of a year
// on the lunar months' evaluator and on one of their own; and the program itself as a whole
// process (start-up, data files, intercalary months, output): a year of days, every day of
// 1800-2099, and the classical report.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calendar/precise_intercalary.h"
#include "data/tables.h"
#include "days/day_calendar.h"
#include "days/day_fasts.h"
#include "days/observance_days.h"
#include "events/calculation.h"
#include "events/ephemeris_method.h"
#include "files/observance_file.h"

namespace tithi {
namespace {

const NameTables& BenchNames() {
  static const NameTables names = [] {
    NameTables n;
    for (int i = 1; i <= 30; ++i) n.TithiNames[i] = FitSlot("T", TithiNameWidth);
    for (int i = 1; i <= 27; ++i) n.NaksatraNames[i] = FitSlot("N", NaksatraNameWidth);
    for (int i = 1; i <= 13; ++i) n.MonthNames[i] = FitSlot("M", MonthNameWidth);
    for (int i = 1; i <= 12; ++i) n.RasiNames[i] = FitSlot("R", RasiNameWidth);
    return n;
  }();
  return names;
}

const IntercalaryTable& ComputedTable() {
  static const IntercalaryTable table = PreciseIntercalaryTable().value();
  return table;
}

// `months` lunar months of days from the given date at Kolkata, precise method; the number of
// days computed.
// What the day calendar costs beyond the lunar months it is built on: Days with each day's
// moonrise and moonset, DaysWithoutMoon without them.
// DaysAndFastsWithoutMoon and DaysFastsObservances are the pair the observances are held to:
// the same year without and with the observance table and the moonrises it reads.
enum class DayWork { LunarOnly, DaysWithoutMoon, Days, DaysAndFasts, DaysAndFastsWithoutMoon, DaysFastsObservances };

// The repository's observance table (as installed).
const std::vector<ObservanceRule>& BenchObservances() {
  static const std::vector<ObservanceRule> rules =
      LoadObservanceTable({TITHI_SOURCE_DIR "/share/observances.toml"}).rules;
  return rules;
}

std::size_t DaysAtKolkata(int day, int month, int year, int months, DayWork work) {
  auto method = MakeEphemerisMethod(EphemerisKind::Precise);
  CalendarRequest request;
  request.startDay = static_cast<int16>(day);
  request.startMonth = static_cast<int16>(month);
  request.startYear = static_cast<int16>(year);
  request.utcOffsetHours = 5.5;
  request.monthCount = static_cast<int16>(months);
  CalculationEnvironment environment{BenchNames(), WeekdayNamesEnglish, ComputedTable()};
  environment.ephemeris = method.get();
  environment.dayDivisions = true;
  const CalculationResult lunar = ComputeCalendar(request, environment);
  if (work == DayWork::LunarOnly) return lunar.calendar.months.size();
  DayCalendarSettings settings;
  settings.place = {22.5726, 88.3639};
  settings.clock.utcOffsetHours = 5.5;
  settings.moonInstants = work != DayWork::DaysWithoutMoon && work != DayWork::DaysAndFastsWithoutMoon;
  DayCalendarResult days = ComputeDayCalendar(lunar.calendar, *method, settings);
  if (work == DayWork::DaysAndFasts || work == DayWork::DaysAndFastsWithoutMoon ||
      work == DayWork::DaysFastsObservances)
    AttachFasts(lunar.calendar, days.calendar, FastOptions{}, settings.clock);
  if (work == DayWork::DaysFastsObservances)
    AttachObservances(lunar.calendar, days.calendar, *method, settings, BenchObservances(), {});
  return days.calendar.days.size();
}

void BM_TwelveLunarMonthsWithDivisions(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DaysAtKolkata(1, 1, 2025, 12, DayWork::LunarOnly));
}
BENCHMARK(BM_TwelveLunarMonthsWithDivisions)->Unit(benchmark::kMillisecond);

void BM_DaysTwelveMonths(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DaysAtKolkata(1, 1, 2025, 12, DayWork::Days));
}
BENCHMARK(BM_DaysTwelveMonths)->Unit(benchmark::kMillisecond);

// The same days without their moonrises and moonsets: the moon instants' share is the
// difference (meant to stay within half of this figure).
void BM_DaysTwelveMonthsWithoutMoon(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DaysAtKolkata(1, 1, 2025, 12, DayWork::DaysWithoutMoon));
}
BENCHMARK(BM_DaysTwelveMonthsWithoutMoon)->Unit(benchmark::kMillisecond);

void BM_DaysTwelveMonthsWithFasts(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DaysAtKolkata(1, 1, 2025, 12, DayWork::DaysAndFasts));
}
BENCHMARK(BM_DaysTwelveMonthsWithFasts)->Unit(benchmark::kMillisecond);

// A year of days with their fasts, without the moonrises and the observances, and with both
// (the table of the installation, its Puri rows on a second day calendar at Puri): the
// second is meant to stay within 1.5 times the first.
void BM_DaysTwelveMonthsWithFastsWithoutMoon(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(DaysAtKolkata(1, 1, 2025, 12, DayWork::DaysAndFastsWithoutMoon));
}
BENCHMARK(BM_DaysTwelveMonthsWithFastsWithoutMoon)->Unit(benchmark::kMillisecond);
void BM_DaysTwelveMonthsWithObservances(benchmark::State& state) {
  if (BenchObservances().empty()) state.SkipWithError("the observance table cannot be read");
  for (auto _ : state)
    benchmark::DoNotOptimize(DaysAtKolkata(1, 1, 2025, 12, DayWork::DaysFastsObservances));
}
BENCHMARK(BM_DaysTwelveMonthsWithObservances)->Unit(benchmark::kMillisecond);

// 1800-2099 in runs of 99 months (the longest a run takes), each starting where the one
// before ended (8 years of 99 lunar months apart).
void BM_DaysWholeRange(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t days = 0;
    for (int year = 1800; year < 2100; year += 8)
      days += DaysAtKolkata(1, 1, year, 99, DayWork::DaysAndFasts);
    state.counters["days"] = static_cast<double>(days);
  }
}
BENCHMARK(BM_DaysWholeRange)->Unit(benchmark::kSecond)->Iterations(1);

// The same runs' lunar months alone (with their yogas and karanas): the rest of the whole
// range's time is the sunrises, what they name, and the fasts.
void BM_DaysWholeRangeLunarMonthsOnly(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t months = 0;
    for (int year = 1800; year < 2100; year += 8)
      months += DaysAtKolkata(1, 1, year, 99, DayWork::LunarOnly);
    state.counters["months"] = static_cast<double>(months);
  }
}
BENCHMARK(BM_DaysWholeRangeLunarMonthsOnly)->Unit(benchmark::kSecond)->Iterations(1);

// The sunrises and sunsets of the days of twelve lunar months from 1 January 2025 at
// Kolkata, after the lunar months (not timed): on a horizon of its own (0) or on the lunar
// months' precise evaluator (1, HorizonFor), whose Sun and Moon windows are then fitted once.
void BM_SunrisesAfterLunarMonths(benchmark::State& state) {
  const bool shared = state.range(0) == 1;
  std::int64_t sunFits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto method = MakeEphemerisMethod(EphemerisKind::Precise);
    CalendarRequest request;
    request.startDay = 1;
    request.startMonth = 1;
    request.startYear = 2025;
    request.utcOffsetHours = 5.5;
    request.monthCount = 13;
    CalculationEnvironment environment{BenchNames(), WeekdayNamesEnglish, ComputedTable()};
    environment.ephemeris = method.get();
    environment.dayDivisions = true;
    const CalculationResult lunar = ComputeCalendar(request, environment);
    const std::int64_t before = method->SharedPrecise()->Calls().epv00;
    state.ResumeTiming();
    constexpr GeoPlace kolkata{22.5726, 88.3639};
    SunHorizon horizon = shared ? HorizonFor(*method, SunEphemerisKind::Precise, kolkata,
                                             SunriseDefinition::UpperLimb)
                                : SunHorizon(SunEphemerisKind::Precise, kolkata,
                                             SunriseDefinition::UpperLimb);
    const double first = lunar.calendar.months.front().periods.front().startEt - 1;
    std::optional<double> rise, set;
    for (int day = 0; day < 400; ++day) {
      const double from = first + day;
      const HorizonCrossing r = horizon.Find(HorizonDirection::Rising, from, from + 1, 69.2, 0.5,
                                             rise ? std::optional(*rise + 1) : std::nullopt);
      const HorizonCrossing s = horizon.Find(HorizonDirection::Setting, r.utJd, r.utJd + 1, 69.2,
                                             0.5, set ? std::optional(*set + 1) : std::nullopt);
      rise = r.utJd;
      set = s.utJd;
      benchmark::DoNotOptimize(s.utJd);
    }
    sunFits = method->SharedPrecise()->Calls().epv00 - before;
  }
  state.counters["epv00_calls_of_the_lunar_evaluator"] = static_cast<double>(sunFits);
}
BENCHMARK(BM_SunrisesAfterLunarMonths)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The built program `arguments` run as a whole process in the English run folder of the
// build, its streams to /dev/null; false when it cannot start or does not exit with 0.
bool RunProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = TITHI_BINARY_DIR "/tithi";
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || chdir(TITHI_BINARY_DIR "/run-en") != 0) _exit(126);
    // The repository's share folder stands for the installed data folder (its observance
    // table); --no-builtin-observances leaves it out.
    setenv("TITHI_INSTALLED_DATA_DIR", TITHI_SOURCE_DIR "/share", 1);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string BenchOutput(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// A year of days at one place as a whole process: twelve lunar months from 1 January 2025 at
// Mayapur in the precise method, written as CSV; Arg 0 without the observances
// (--no-builtin-observances), 1 with the installed table.
void BM_ProcessYearOfDays(benchmark::State& state) {
  std::vector<std::string> arguments = {
      "--days", "--place", "23.42N,88.39E", "--tz", "Asia/Kolkata", "--ephemeris", "precise",
      "--date", "01.01.2025", "--months", "12", "--format", "csv", "--output",
      BenchOutput("bench_year_of_days")};
  if (state.range(0) == 0) arguments.push_back("--no-builtin-observances");
  for (auto _ : state)
    if (!RunProgram(arguments)) state.SkipWithError("the program failed");
}
BENCHMARK(BM_ProcessYearOfDays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every day of 1800-2099 at one place as whole processes: 38 runs of 99 lunar months (the
// longest a run takes), 8 years apart, precise method, CSV.
void BM_ProcessDaysWholeRange(benchmark::State& state) {
  for (auto _ : state) {
    for (int year = 1800; year < 2100; year += 8) {
      const std::vector<std::string> arguments = {
          "--days", "--place", "23.42N,88.39E", "--tz", "Asia/Kolkata", "--ephemeris",
          "precise", "--date", "01.01." + std::to_string(year), "--months", "99", "--format",
          "csv", "--output", BenchOutput("bench_days_range")};
      if (!RunProgram(arguments)) state.SkipWithError("the program failed");
    }
  }
}
BENCHMARK(BM_ProcessDaysWholeRange)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The classical report as a whole process: 99 months from 1 March 1997 (and 12 months from
// 1 January 2025), the default text format.
void BM_ProcessClassicalReport(benchmark::State& state) {
  const bool long99 = state.range(0) == 99;
  const std::vector<std::string> arguments = {
      "--date", long99 ? "01.03.1997" : "01.01.2025", "--months", long99 ? "99" : "12",
      "--output", BenchOutput("bench_classical")};
  for (auto _ : state)
    if (!RunProgram(arguments)) state.SkipWithError("the program failed");
}
BENCHMARK(BM_ProcessClassicalReport)->Arg(12)->Arg(99)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tithi
