// The day calendar's cost: twelve lunar months of days at one place (the lunar calendar with
// its yogas and karanas, the sunrises and sunsets, what each sunrise names), with and
// without the fast decisions, and every day of 1800-2099 at one place.
#include <benchmark/benchmark.h>

#include "calendar/precise_intercalary.h"
#include "data/tables.h"
#include "days/day_calendar.h"
#include "days/day_fasts.h"
#include "events/calculation.h"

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
// What the day calendar costs beyond the lunar months it is built on.
enum class DayWork { LunarOnly, Days, DaysAndFasts };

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
  DayCalendarResult days = ComputeDayCalendar(lunar.calendar, *method, settings);
  if (work == DayWork::DaysAndFasts)
    AttachFasts(lunar.calendar, days.calendar, FastOptions{}, settings.clock);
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

void BM_DaysTwelveMonthsWithFasts(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DaysAtKolkata(1, 1, 2025, 12, DayWork::DaysAndFasts));
}
BENCHMARK(BM_DaysTwelveMonthsWithFasts)->Unit(benchmark::kMillisecond);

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

}  // namespace
}  // namespace tithi
