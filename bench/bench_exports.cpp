// The exports: 99 months computed and rendered as each format, in memory, against the text
// report; and the same calculation in a named zone against the fixed offset.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "bench_inputs.h"
#include "data/tables.h"
#include "files/name_file.h"
#include "files/time_zone.h"
#include "report/exports.h"
#include "report/text_report.h"

namespace tithi {
namespace {

// The English name file, read once.
const NameTables& RealNames() {
  static const NameTables names = [] {
    NameTables loaded;
    if (LoadNameFile(TITHI_SOURCE_DIR "/share/TITHI.NAM", loaded)) loaded = NameTables{};
    return loaded;
  }();
  return names;
}

// The bytes of `calendar` in format `format` (0 text, 1 utf8, 2 csv, 3 json, 4 ics).
std::string Render(int format, const LunarCalendar& calendar, const ExportContext& context) {
  switch (format) {
    case 1:
      return RenderUtf8(RenderTextReport(calendar), context.codePage);
    case 2:
      return RenderCsv(calendar, context);
    case 3:
      return RenderJson(calendar, context);
    case 4:
      return RenderIcs(calendar, context);
    default:
      return RenderTextReport(calendar);
  }
}

constexpr std::array<const char*, 5> kFormatNames = {"text", "utf8", "csv", "json", "ics"};

// 99 months from 1 March 1997 at -5.5 hours, computed and rendered as format state.range(0).
// Compare each format's time with that of text (the budget is 1.3 times).
void BM_Export99Months(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  state.SetLabel(kFormatNames[static_cast<std::size_t>(format)]);
  CalculationEnvironment env{RealNames(), WeekdayNamesEnglish, BenchTable()};
  env.dayDivisions = format == 2 || format == 3;  // CSV and JSON hold yogas and karanas
  const CalculationInputs in = Inputs99Months("unused");
  ExportContext context;
  context.version = "bench";
  std::size_t bytes = 0;
  for (auto _ : state) {
    const CalculationResult result = ComputeCalendar(CalendarRequestOf(in), env);
    if (result.fault) state.SkipWithError("the calculation failed");
    const std::string out = Render(format, result.calendar, context);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_Export99Months)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The rendering alone, without the calculation, for the same 99 months.
void BM_Render99Months(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  state.SetLabel(kFormatNames[static_cast<std::size_t>(format)]);
  CalculationEnvironment env{RealNames(), WeekdayNamesEnglish, BenchTable()};
  env.dayDivisions = format == 2 || format == 3;  // as the program asks
  const CalculationResult result = ComputeCalendar(CalendarRequestOf(Inputs99Months("unused")), env);
  const ExportContext context;
  for (auto _ : state) {
    const std::string out = Render(format, result.calendar, context);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Render99Months)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The text report of the 99 months with a named zone looked up once before the run (0: the
// fixed offset -5.5; 1: Asia/Kolkata, no changes; 2: America/New_York, two changes a year).
// Budget: at most 10% over the fixed offset.
void BM_NamedZone99Months(benchmark::State& state) {
  static constexpr std::array<const char*, 3> kZones = {"", "Asia/Kolkata", "America/New_York"};
  const char* name = kZones[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(*name ? name : "-5.5");
  ZoneLookup lookup;
  CalculationEnvironment env{RealNames(), WeekdayNamesEnglish, BenchTable()};
  if (*name) {
    lookup = FindSystemTimeZone(name);
    if (!lookup.zone) state.SkipWithError(std::string(FaultText(*lookup.fault)).c_str());
    env.zone = lookup.zone.get();
  }
  const CalculationInputs in = Inputs99Months("unused");
  for (auto _ : state) {
    const CalculationResult result = ComputeCalendar(CalendarRequestOf(in), env);
    const std::string out = RenderTextReport(result.calendar);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_NamedZone99Months)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The look-up of a zone by name; the first of the process also reads the database's list
// of zones, and is reported as first_ms.
void BM_ZoneLookup(benchmark::State& state) {
  static const double firstMs = [] {
    const auto start = std::chrono::steady_clock::now();
    const ZoneLookup lookup = FindSystemTimeZone("Europe/Moscow");
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return lookup.zone ? took.count() : -1.0;
  }();
  for (auto _ : state) {
    const ZoneLookup lookup = FindSystemTimeZone("America/New_York");
    benchmark::DoNotOptimize(lookup.zone.get());
  }
  state.counters["first_ms"] = firstMs;
}
BENCHMARK(BM_ZoneLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tithi
