// Accuracy of the classical and the precise method over 1800-2099: the table of the README's
// "Accuracy" section.
//
// The events are those of the real engine, in both methods (ComputeCalendar with the
// classical method and TITHI.PUR, then with the precise method and its own intercalary
// months; time zone -5.5, runs of 99 months from 2 January 1800 to the end of 2099): every
// tithi start, naksatra start, Moon-sign entry and sankranti, and the new and full moons that
// open the fortnights. For each event the tool finds the same crossing (the same target
// longitude next to the engine's instant) in the reference: the Swiss Ephemeris (DE431 files
// of swe-basic-data), apparent positions, its Lahiri mode SE_SIDM_LAHIRI for sidereal
// longitudes and its own Delta T.
// The errors are the engine's Universal Time instants against the reference's, in seconds
// before the report truncates them to the minute; "date" counts the events whose printed
// local date (UT + 5.5 h, to the second as LocalTimeText rounds) differs from the date the
// reference's instant would print. Moon-sign entries into Mesa, Simha and Dhanus share a row
// and an instant with the entry into naksatra 1, 10 and 19 and are counted there (as the
// report prints them).
//
// A second table compares both methods' new and full moons with the published table
// (tests/data/moon_phases.csv, Espenak, UT to the minute); it needs nothing installed.
//
// The Swiss Ephemeris is AGPL: it is linked into this tool only, never into the programs.
// Without it (libswe-dev not found at build time) the tool prints the second table and says
// that the first was skipped.
//
// Usage: tithi_accuracy [--from YEAR] [--to YEAR] [--output FILE] [--list-dates]
// --list-dates lists on standard error every event whose printed date differs, with both
// instants and the error in UT and in TT.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/julian_day.h"
#include "calendar/local_time.h"
#include "calendar/precise_intercalary.h"
#include "calendar/precise_time.h"
#include "calendar/time_scales.h"
#include "data/angles.h"
#include "data/tables.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/precise.h"
#include "events/calculation.h"
#include "events/ephemeris_method.h"
#include "files/intercalary_table.h"

#if TITHI_HAVE_SWE
#include <swephexp.h>
#endif

namespace tithi {
namespace {

constexpr double ZoneHours = 5.5;  // local = UT + 5.5 h (time zone -5.5)

enum Kind { kTithi, kNaksatra, kRasi, kSankranti, kPhase, kKinds };
const char* const KindNames[kKinds] = {"tithi", "naksatra", "Moon sign", "sankranti",
                                       "new/full moon"};

struct EngineEvent {
  Kind kind;
  double target;  // degrees
  PreciseQuantity quantity;
  double et;  // classical instant, ephemeris time
  double ut;  // classical instant, UT
};

// Statistics of one (method, kind, century) cell.
struct Cell {
  std::vector<double> errors;  // |seconds|
  int dates = 0;
};

// " median | 95% | max | dates |" of a cell.
std::string Format(const Cell& c) {
  if (c.errors.empty()) return " - | - | - | - |";
  std::vector<double> e = c.errors;
  std::sort(e.begin(), e.end());
  const auto at = [&](double q) {
    return e[std::min(e.size() - 1, static_cast<std::size_t>(q * static_cast<double>(e.size())))];
  };
  char text[160];
  std::snprintf(text, sizeof text, " %.1f | %.1f | %.1f | %d |", at(0.5), at(0.95), e.back(),
                c.dates);
  return text;
}

// One table row: kind, century, count (both methods' when they differ), then both methods'
// cells.
std::string Row(const char* kind, const char* century, const Cell& classical, const Cell& precise) {
  std::string count = std::to_string(classical.errors.size());
  if (precise.errors.size() != classical.errors.size())
    count += " / " + std::to_string(precise.errors.size());
  return std::string("| ") + kind + " | " + century + " | " + count + " |" + Format(classical) +
         Format(precise) + "\n";
}

const char* const Centuries[3] = {"1800s", "1900s", "2000s"};

// The local civil date (day number) printed for UT instant `ut`.
long LocalDay(double ut) {
  const CivilDate d = CalendarDate(ut + ZoneHours / 24.0);
  return static_cast<long>(JulianDay(d.year, d.month, d.day));
}

NameTables PlainNames() {
  NameTables names;
  for (int i = 1; i <= 30; ++i) names.TithiNames[i] = FitSlot("Tithi", 11);
  for (int i = 1; i <= 27; ++i) names.NaksatraNames[i] = FitSlot("Naksatra", 20);
  for (int i = 1; i <= 13; ++i) names.MonthNames[i] = FitSlot("Month", 23);
  for (int i = 1; i <= 12; ++i) names.RasiNames[i] = FitSlot("Rasi", 6);
  return names;
}

// Every event of the engine in method `kind` from `fromYear` to the end of `toYear`; `table`
// is TITHI.PUR's for the classical method (the precise method takes its computed table).
std::vector<EngineEvent> EngineEvents(int fromYear, int toYear, const IntercalaryTable& table,
                                      EphemerisKind kind) {
  const NameTables names = PlainNames();
  const std::unique_ptr<EphemerisMethod> method = MakeEphemerisMethod(kind);
  const IntercalaryTable computed =
      kind == EphemerisKind::Precise ? PreciseIntercalaryTable().value() : IntercalaryTable{};
  CalculationEnvironment env{names, WeekdayNamesEnglish,
                             kind == EphemerisKind::Precise ? computed : table};
  env.ephemeris = method.get();
  std::vector<EngineEvent> out;
  const double first = JulianDay(static_cast<int16>(fromYear), 1, fromYear == 1800 ? 2 : 1);
  const double last = JulianDay(static_cast<int16>(toYear + 1), 1, 1);
  double covered = first;  // events before this instant are already collected
  double start = first;
  while (start < last) {  // each run ends more than 7 years later
    const CivilDate d = CalendarDate(start);
    CalendarRequest in;
    in.startDay = d.day;
    in.startMonth = d.month;
    in.startYear = d.year;
    in.utcOffsetHours = ZoneHours;
    in.monthCount = 99;
    const CalculationResult result = ComputeCalendar(in, env);
    if (result.fault) {
      std::fprintf(stderr, "tithi_accuracy: the %s engine stopped at %d-%d-%d\n",
                   std::string(EphemerisKindName(kind)).c_str(), d.year, d.month, d.day);
      break;
    }
    double end = start;
    for (const Month& month : result.calendar.months) {
      for (const Period& period : month.periods) {
        end = std::max(end, period.endEt);
        for (const Event& e : period.events) {
          if (e.instantEt < covered || e.instantUt >= last) continue;
          EngineEvent x{kTithi, 0, PreciseQuantity::Elongation, e.instantEt, e.instantUt};
          switch (e.kind) {
            case EventKind::Tithi:
              x.target = std::fmod((e.index - 1) * 12.0 + 180.0, 360.0);
              x.kind = (e.index == 1 || e.index == 16) ? kPhase : kTithi;
              break;
            case EventKind::Naksatra:
              x.kind = kNaksatra;
              x.target = (e.index - 1) * 40.0 / 3.0;
              x.quantity = PreciseQuantity::MoonSidereal;
              break;
            case EventKind::Rasi:
              x.kind = kRasi;
              x.target = (e.index - 1) * 30.0;
              x.quantity = PreciseQuantity::MoonSidereal;
              break;
            case EventKind::Sankranti:
              x.kind = kSankranti;
              x.target = (e.index - 1) * 30.0;
              x.quantity = PreciseQuantity::SunSidereal;
              break;
            case EventKind::Yoga:
            case EventKind::Karana:
              break;  // no target of their own here: they go out with the defaults above
          }
          out.push_back(x);
        }
      }
    }
    covered = end;
    start = end + 1.0;  // the next run opens at the full moon that closed this one
  }
  return out;
}

#if TITHI_HAVE_SWE
// The reference: Swiss Ephemeris, apparent positions, Lahiri sidereal mode, its Delta T.
struct Reference {
  Reference() {
    swe_set_ephe_path(const_cast<char*>(TITHI_SWE_EPHE_PATH));
    swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  }
  ~Reference() { swe_close(); }

  // Value (degrees) and rate (degrees per day) of quantity q at et.
  void Evaluate(PreciseQuantity q, double et, double& value, double& rate) {
    double x[6], y[6];
    char error[256];
    const int flags = SEFLG_SWIEPH | SEFLG_SPEED;
    switch (q) {
      case PreciseQuantity::SunSidereal:
        Check(swe_calc(et, SE_SUN, flags | SEFLG_SIDEREAL, x, error), error);
        value = x[0];
        rate = x[3];
        return;
      case PreciseQuantity::MoonSidereal:
        Check(swe_calc(et, SE_MOON, flags | SEFLG_SIDEREAL, x, error), error);
        value = x[0];
        rate = x[3];
        return;
      default:
        Check(swe_calc(et, SE_SUN, flags, x, error), error);
        Check(swe_calc(et, SE_MOON, flags, y, error), error);
        value = y[0] - x[0];
        rate = y[3] - x[3];
        return;
    }
  }

  static void Check(int flags, const char* error) {
    if (flags < 0 || (flags & SEFLG_SWIEPH) == 0) {
      std::fprintf(stderr, "tithi_accuracy: Swiss Ephemeris: %s\n", error);
      std::exit(1);
    }
  }

  // The instant (TT) near `et` at which `q` equals `target` degrees by the reference:
  // Newton's method stopped at a step under `stopStepSeconds`; nullopt after 30 steps.
  std::optional<double> Solve(PreciseQuantity q, double target, double et, double stopStepSeconds) {
    for (int i = 0; i < 30; ++i) {
      double value, rate;
      Evaluate(q, et, value, rate);
      const double step = MinusToPlus180(target - value) / rate;
      et += step;
      if (std::fabs(step) * 86400.0 < stopStepSeconds) return et;
    }
    return std::nullopt;
  }

  // UT of ephemeris-time instant et with the reference's Delta T.
  static double Ut(double et) {
    char error[256];
    double ut = et;
    for (int i = 0; i < 3; ++i) ut = et - swe_deltat_ex(ut, SEFLG_SWIEPH, error);
    return ut;
  }
};
#endif

// Century index (0: 1800-1899, 1: 1900-1999, 2: 2000-2099) of UT instant `ut`.
int Century(double ut) {
  return std::clamp(static_cast<int>(CalendarDate(ut).year / 100) - 18, 0, 2);
}

void Write(std::FILE* out, const std::string& text) {
  std::fputs(text.c_str(), out);
}

// Header of a table whose last column of each method is `last`.
std::string TableHeader(const char* first, const char* last) {
  return std::string("| ") + first + " | century | count | classical median s | 95% | max | " +
         last + " | precise median s | 95% | max | " + last +
         " |\n|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n";
}

// Both methods' new and full moons against the published table.
std::string PublishedPhases(int fromYear, int toYear) {
  std::ifstream in(TITHI_TEST_DATA "/moon_phases.csv");
  if (!in.good()) return "(tests/data/moon_phases.csv not found)\n";
  std::string line;
  std::getline(in, line);
  Cell cells[2][3];
  PreciseEphemeris precise;
  while (std::getline(in, line)) {
    int y, mo, d, h, mi;
    char kind[16] = {};
    if (std::sscanf(line.c_str(), "%d-%d-%dT%d:%dZ,%15[a-z_]", &y, &mo, &d, &h, &mi, kind) != 6)
      continue;
    if (y < fromYear || y > toYear) continue;
    const bool full = std::strcmp(kind, "full_moon") == 0;
    const double ut =
        JulianDay(static_cast<int16>(y), static_cast<int16>(mo), d) + (h + mi / 60.0) / 24.0;
    const double k =
        std::round((ut - 2415020.75933) / 29.53058868 - (full ? 0.5 : 0.0)) + (full ? 0.5 : 0.0);
    const double classical = NewMoon(k);
    const std::optional<double> exactPhase = precise.NewMoon(k);
    if (!exactPhase) {
      std::fprintf(stderr, "tithi_accuracy: the precise phase %g did not converge\n", k);
      std::exit(1);
    }
    const double exact = *exactPhase;
    const double times[2] = {classical - DeltaT(classical) / 24.0,
                             exact - PreciseDeltaTHours(exact) / 24.0};
    for (int m = 0; m < 2; ++m) {
      // The published minute is the instant rounded to the minute.
      const double rounded = std::round(times[m] * 1440.0) / 1440.0;
      Cell& c = cells[m][std::clamp(y / 100 - 18, 0, 2)];
      c.errors.push_back(std::fabs(times[m] - ut) * 86400.0);
      if (std::fabs(rounded - ut) * 1440.0 > 0.5) ++c.dates;  // a different minute
    }
  }
  std::string text = TableHeader("published", "other minute");
  for (int c = 0; c < 3; ++c)
    if (!cells[0][c].errors.empty())
      text += Row("new/full moon", Centuries[c], cells[0][c], cells[1][c]);
  return text;
}

}  // namespace
}  // namespace tithi

int main(int argc, char** argv) {
  using namespace tithi;
  int fromYear = 1800, toYear = 2099;
  std::string output;
  bool listDates = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--from" && i + 1 < argc) {
      fromYear = std::atoi(argv[++i]);
    } else if (a == "--to" && i + 1 < argc) {
      toYear = std::atoi(argv[++i]);
    } else if (a == "--output" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--list-dates") {
      listDates = true;
    } else {
      std::fprintf(
          stderr,
          "usage: tithi_accuracy [--from YEAR] [--to YEAR] [--output FILE] [--list-dates]\n");
      return 2;
    }
  }
  fromYear = std::max(fromYear, 1800);
  toYear = std::min(toYear, 2099);
  std::string text;
  char line[256];
  std::snprintf(line, sizeof line, "Events %d-%d, time zone -5.5 h; errors in seconds of UT.\n\n",
                fromYear, toYear);
  text += line;
#if TITHI_HAVE_SWE
  const IntercalaryTable table = ReadIntercalaryTable(TITHI_BINARY_DIR "/TITHI.PUR").table;
  const EphemerisKind methods[2] = {EphemerisKind::Classical, EphemerisKind::Precise};
  Reference reference;
  Cell cells[2][kKinds][3];
  int dates[2] = {0, 0};
  std::size_t counts[2] = {0, 0};
  for (int m = 0; m < 2; ++m) {
    const std::vector<EngineEvent> events = EngineEvents(fromYear, toYear, table, methods[m]);
    counts[m] = events.size();
    for (const EngineEvent& e : events) {
      const std::optional<double> solved =
          reference.Solve(e.quantity, e.target, e.et, 8.64e-5);  // 1e-9 day
      if (!solved) {
        std::fprintf(stderr, "tithi_accuracy: the reference solve at %.6f did not converge\n",
                     e.et);
        std::exit(1);
      }
      const double refEt = *solved;
      const double refUt = Reference::Ut(refEt);
      Cell& c = cells[m][e.kind][Century(refUt)];
      c.errors.push_back(std::fabs(e.ut - refUt) * 86400.0);
      if (LocalDay(e.ut) != LocalDay(refUt)) {
        if (listDates) {
          const CivilDate a = CalendarDate(e.ut + ZoneHours / 24.0);
          const CivilDate b = CalendarDate(refUt + ZoneHours / 24.0);
          std::fprintf(stderr,
                       "%s %s target %.4f: engine %d-%02d-%02d %02d:%02d:%02d ref %d-%02d-%02d "
                       "%02d:%02d:%02d err %.2f s (TT %.2f s)\n",
                       std::string(EphemerisKindName(methods[m])).c_str(), KindNames[e.kind],
                       e.target, a.year, a.month, a.day, a.hour, a.minute, a.second, b.year,
                       b.month, b.day, b.hour, b.minute, b.second, (e.ut - refUt) * 86400,
                       (e.et - refEt) * 86400);
        }
        ++c.dates;
        ++dates[m];
      }
    }
  }
  std::snprintf(line, sizeof line,
                "Against the Swiss Ephemeris (DE431, SE_SIDM_LAHIRI, its Delta T), %zu classical "
                "and %zu precise events; printed date differs: classical %d, precise %d.\n\n",
                counts[0], counts[1], dates[0], dates[1]);
  text += line;
  text += TableHeader("event", "date");
  for (int k = 0; k < kKinds; ++k)
    for (int c = 0; c < 3; ++c)
      if (!cells[0][k][c].errors.empty())
        text += Row(KindNames[k], Centuries[c], cells[0][k][c], cells[1][k][c]);
#else
  text +=
      "The Swiss Ephemeris (libswe-dev, swe-basic-data) was not found when this tool was built: "
      "the comparison with the DE-based reference is skipped.\n";
#endif
  text +=
      "\nAgainst the published new and full moons (tests/data/moon_phases.csv, UT to the "
      "minute); \"other minute\" counts instants that round to another minute.\n\n";
  text += PublishedPhases(fromYear, toYear);
  Write(stdout, text);
  if (!output.empty()) {
    std::FILE* f = std::fopen(output.c_str(), "w");
    if (f == nullptr) {
      std::fprintf(stderr, "tithi_accuracy: cannot write %s\n", output.c_str());
      return 1;
    }
    Write(f, text);
    std::fclose(f);
  }
  return 0;
}
