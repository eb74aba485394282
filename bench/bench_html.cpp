// The month grid's cost: a year of HTML pages (twelve lunar months at Kolkata from 1 January
// 2025, thirteen Gregorian months, precise method, with the fasts) rendered from a day
// calendar computed once beforehand; rendering only. Target: under 20 ms a year.
#include <benchmark/benchmark.h>

#include <memory>

#include "calendar/precise_intercalary.h"
#include "data/tables.h"
#include "days/day_calendar.h"
#include "days/day_fasts.h"
#include "events/calculation.h"
#include "files/name_file.h"
#include "report/day_exports.h"

namespace tithi {
namespace {

// The lunar calendar, its days with the fasts, and the context the pages are rendered with.
struct Year {
  NameTables names;
  LunarCalendar lunar;
  DayCalendar days;
  DayExportContext context;
};

// The year at Kolkata (22.5726N 88.3639E, UTC+5:30), computed once; the English name file.
const Year& KolkataYear() {
  static const std::unique_ptr<Year> year = [] {
    auto y = std::make_unique<Year>();
    if (LoadNameFile(TITHI_SOURCE_DIR "/share/TITHI.NAM", y->names)) y->names = NameTables{};
    static const IntercalaryTable table = PreciseIntercalaryTable().value();
    const auto method = MakeEphemerisMethod(EphemerisKind::Precise);
    CalendarRequest request;
    request.startDay = 1;
    request.startMonth = 1;
    request.startYear = 2025;
    request.utcOffsetHours = 5.5;
    request.monthCount = 12;
    CalculationEnvironment environment{y->names, WeekdayNamesEnglish, table};
    environment.ephemeris = method.get();
    environment.dayDivisions = true;
    y->lunar = ComputeCalendar(request, environment).calendar;
    DayCalendarSettings settings;
    settings.place = {22.5726, 88.3639};
    settings.clock.utcOffsetHours = 5.5;
    y->days = ComputeDayCalendar(y->lunar, *method, settings).calendar;
    AttachFasts(y->lunar, y->days, FastOptions{}, settings.clock);
    y->context.names = &y->names;
    y->context.placeName = "Kolkata";
    y->context.latitudeDegrees = 22.5726;
    y->context.longitudeDegrees = 88.3639;
    y->context.zoneName = "Asia/Kolkata";
    y->context.ephemeris = "precise";
    y->context.sunrise = "upper-limb";
    y->context.rules = {{"vedha", "arunodaya"}, {"parana-end", "third"}};
    return y;
  }();
  return *year;
}

void BM_HtmlYear(benchmark::State& state) {
  const Year& year = KolkataYear();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string html = RenderDayHtml(year.lunar, year.days, year.context, WeekStart::Sunday);
    bytes = html.size();
    benchmark::DoNotOptimize(html.data());
  }
  state.counters["days"] = static_cast<double>(year.days.days.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HtmlYear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tithi
