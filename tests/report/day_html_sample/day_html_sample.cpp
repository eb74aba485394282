// A year of day-calendar pages for the browser checks and the benchmark's reader: twelve
// lunar months from 1 January 2025 at Kolkata (22.5726N 88.3639E, UTC+5:30), precise
// method, default fast rules, written as both editions' HTML and as the JSON of the same
// days. Usage: day_html_sample SOURCE_DIR OUTPUT_DIR; writes tithi.html (Sunday first),
// tithi-ru.html (Monday first) and tithi.json into OUTPUT_DIR. Exit status 0, or 1 with a
// message on standard error.
#include <cstdio>
#include <fstream>
#include <string>

#include "calendar/precise_intercalary.h"
#include "days/day_calendar.h"
#include "days/day_fasts.h"
#include "events/calculation.h"
#include "files/name_file.h"
#include "report/day_exports.h"

namespace {

// Writes `bytes` to `path`; false when the file cannot be written.
bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tithi;
  if (argc != 3) {
    std::fprintf(stderr, "usage: day_html_sample SOURCE_DIR OUTPUT_DIR\n");
    return 1;
  }
  const std::string source = argv[1];
  const std::string output = argv[2];
  NameTables english, russian;
  if (LoadNameFile(source + "/share/TITHI.NAM", english) ||
      LoadNameFile(source + "/share/ru/TITHI.NAM", russian)) {
    std::fprintf(stderr, "day_html_sample: the name files cannot be read\n");
    return 1;
  }
  const auto table = PreciseIntercalaryTable();
  if (!table) {
    std::fprintf(stderr, "day_html_sample: the intercalary table cannot be computed\n");
    return 1;
  }
  struct Edition {
    const NameTables* names;
    const WeekdayTable* weekdays;
    CodePage codePage;
    const char* name;
    WeekStart weekStart;
  } const editions[] = {
      {&english, &WeekdayNamesEnglish, CodePage::Cp437, "tithi", WeekStart::Sunday},
      {&russian, &WeekdayNamesRussian, CodePage::Cp866, "tithi-ru", WeekStart::Monday},
  };
  for (const Edition& e : editions) {
    const auto method = MakeEphemerisMethod(EphemerisKind::Precise);
    CalculationInputs inputs;
    inputs.StartDay = 1;
    inputs.StartMonth = 1;
    inputs.StartYear = 2025;
    inputs.TimeZone = -5.5;
    inputs.MonthCount = 12;
    CalculationEnvironment environment{*e.names, *e.weekdays, *table};
    environment.ephemeris = method.get();
    environment.dayDivisions = true;
    const CalculationResult lunar = ComputeCalendar(inputs, environment);
    if (lunar.fault) {
      std::fprintf(stderr, "day_html_sample: the lunar calendar failed\n");
      return 1;
    }
    DayCalendarSettings settings;
    settings.place = {22.5726, 88.3639};
    settings.clock.utcOffsetHours = 5.5;
    DayCalendarResult days = ComputeDayCalendar(lunar.calendar, *method, settings);
    if (days.fault || AttachFasts(lunar.calendar, days.calendar, FastOptions{}, settings.clock)) {
      std::fprintf(stderr, "day_html_sample: the day calendar failed\n");
      return 1;
    }
    DayExportContext context;
    context.codePage = e.codePage;
    context.weekdays = e.weekdays;
    context.names = e.names;
    context.edition = e.name;
    context.placeName = "Kolkata";
    context.placeNote = "principal city of Asia/Kolkata in the tz database";
    context.placeSource = "tz table";
    context.latitudeDegrees = 22.5726;
    context.longitudeDegrees = 88.3639;
    context.zoneHours = -5.5;
    context.ephemeris = "precise";
    context.sunrise = "upper-limb";
    const FastOptions options;
    context.rules = {{"vedha", std::string(OptionName(options.vedha))},
                     {"parana-end", std::string(OptionName(options.paranaEnd))},
                     {"harivasara", std::string(OptionName(options.harivasara))},
                     {"naksatra-mahadvadasi", std::string(OptionName(options.naksatraMahadvadasi))}};
    const std::string base = output + "/" + e.name;
    if (!WriteFile(base + ".html", RenderDayHtml(lunar.calendar, days.calendar, context, e.weekStart)) ||
        (e.codePage == CodePage::Cp437 &&
         !WriteFile(base + ".json", RenderDayJson(lunar.calendar, days.calendar, context)))) {
      std::fprintf(stderr, "day_html_sample: cannot write into %s\n", output.c_str());
      return 1;
    }
  }
  return 0;
}
