// The precise method through the whole engine: instants fixed to a tenth of a second, the
// month headings of the published record without TITHI.PUR, the report's layout and its
// ayanamsa line, and the method recorded in the calendar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calendar/precise_intercalary.h"
#include "calendar/precise_time.h"
#include "data/tables.h"
#include "ephemeris/precise.h"
#include "events/calculation.h"
#include "events/ephemeris_method.h"
#include "support/engine_fixtures.h"

namespace tithi {
namespace {

using testing::Compute;
using testing::Inputs;


// The quantity and target longitude of an event, as PreciseEphemeris solves for it.
struct Crossing {
  PreciseQuantity quantity;
  double target;
};
Crossing CrossingOf(const Event& e) {
  switch (e.kind) {
    case EventKind::Tithi:
      return {PreciseQuantity::Elongation, std::fmod((e.index - 1) * 12.0 + 180.0, 360.0)};
    case EventKind::Naksatra:
      return {PreciseQuantity::MoonSidereal, (e.index - 1) * 40.0 / 3.0};
    case EventKind::Rasi:
      return {PreciseQuantity::MoonSidereal, (e.index - 1) * 30.0};
    case EventKind::Karana:
      return {PreciseQuantity::Elongation, (e.index - 1) * 6.0};
    case EventKind::Yoga:
      ADD_FAILURE() << "a yoga follows a sum of two quantities (test_day_divisions.cpp)";
      break;
    case EventKind::Sankranti:
      break;
  }
  return {PreciseQuantity::SunSidereal, (e.index - 1) * 30.0};
}

// Every event of the engine's precise runs lies within 0.1 s of the crossing that
// PreciseEphemeris::Solve fixes to 2 ms, and its UT is the instant less PreciseDeltaTHours.
TEST(PreciseMethod, EveryInstantIsFixedToATenthOfASecond) {
  constexpr double kToleranceSeconds = 0.1;
  PreciseEphemeris reference;
  double worst = 0;
  int events = 0;
  for (const int year : {1800, 1901, 1997, 2099}) {
    const LunarCalendar calendar =
        Compute(Inputs(1, year == 2099 ? 1 : 3, year, 12), EphemerisKind::Precise);
    for (const Month& month : calendar.months) {
      for (const Period& period : month.periods) {
        for (const Event& e : period.events) {
          const Crossing c = CrossingOf(e);
          const double exact =
              reference
                  .Solve(c.quantity, c.target, e.instantEt, PreciseEphemeris::SolveStopStepSeconds)
                  .value();
          const double error = std::fabs(e.instantEt - exact) * 86400;
          worst = std::max(worst, error);
          EXPECT_LT(error, kToleranceSeconds)
              << year << " kind " << static_cast<int>(e.kind) << " index " << e.index;
          EXPECT_DOUBLE_EQ(e.instantUt, e.instantEt - PreciseDeltaTHours(e.instantEt) / 24);
          ++events;
        }
      }
    }
  }
  std::printf("precise instants: %d events, worst %.4f s from the solved crossing (limit %.1f)\n",
              events, worst, kToleranceSeconds);
  EXPECT_GT(events, 4 * 12 * 70);
}

// The month headings (name slot, Gaurabda year, split months) of precise runs over the
// years of the published record equal those of the generated table's, with no table given:
// the ten intercalary months of 2001-2026 (starting, in India, on the days listed) and the
// lost months of 1822-23, 1963-64 and 1982-83.
TEST(PreciseMethod, MonthHeadingsMatchThePublishedRecordWithoutTheTable) {
  const struct {
    int year;    // a run from 1 January
    int months;  // of this many months
  } runs[] = {{1821, 48}, {1962, 48}, {1981, 48}, {2000, 99}, {2008, 99}, {2016, 99}, {2024, 48}};
  std::vector<std::string> starts;
  for (const auto& run : runs) {
    SCOPED_TRACE(run.year);
    const CalendarRequest in = Inputs(1, 1, run.year, run.months);
    const LunarCalendar precise = Compute(in, EphemerisKind::Precise);
    const LunarCalendar classical = Compute(in, EphemerisKind::Classical);
    ASSERT_EQ(precise.months.size(), classical.months.size());
    for (std::size_t m = 0; m < precise.months.size(); ++m) {
      const Month& p = precise.months[m];
      const Month& c = classical.months[m];
      EXPECT_EQ(p.lunation, c.lunation) << "month " << m;
      EXPECT_EQ(p.monthIndex, c.monthIndex) << "month " << m;
      EXPECT_EQ(p.gaurabdaYear, c.gaurabdaYear) << "month " << m;
      EXPECT_EQ(p.intercalary, c.intercalary) << "month " << m;
      EXPECT_EQ(p.monthName, c.monthName) << "month " << m;
      if (!p.intercalary) continue;
      // The intercalary month's first day in India: the first sunrise (6:00, UT + 5:30)
      // after its opening new moon.
      const double newMoon = p.periods[1].startEt;
      const CivilDate d = CalendarDate(newMoon - PreciseDeltaTHours(newMoon) / 24 + 1 - 0.5 / 24);
      if (d.year >= 2000 && d.year <= 2027) {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
        if (std::find(starts.begin(), starts.end(), text) == starts.end()) starts.push_back(text);
      }
    }
  }
  const std::vector<std::string> published = {
      "2001-09-18", "2004-07-18", "2007-05-17", "2010-04-15", "2012-08-18",
      "2015-06-17", "2018-05-16", "2020-09-18", "2023-07-18", "2026-05-17"};
  EXPECT_EQ(starts, published);
}

// One evaluator serves every calculation of an interactive run: what it computed before, and
// in which order, changes no bit of a later calendar.
TEST(PreciseMethod, AnEvaluatorGivesTheSameCalendarWhateverItComputedBefore) {
  static const NameTables names = testing::NumberedNames();
  static const IntercalaryTable computed = PreciseIntercalaryTable().value();
  const CalendarRequest in = Inputs(1, 3, 1997, 3, 5.5);
  PreciseEphemerisMethod fresh;
  PreciseEphemerisMethod used;
  CalculationEnvironment env{names, WeekdayNamesEnglish, computed};
  env.ephemeris = &used;
  ASSERT_EQ(ComputeCalendar(Inputs(1, 6, 1997, 2), env).fault, std::nullopt);  // overlapping
  ASSERT_EQ(ComputeCalendar(Inputs(1, 1, 1850, 1), env).fault, std::nullopt);  // far away
  const LunarCalendar again = ComputeCalendar(in, env).calendar;
  env.ephemeris = &fresh;
  const LunarCalendar first = ComputeCalendar(in, env).calendar;
  env.ephemeris = &used;
  const LunarCalendar repeated = ComputeCalendar(in, env).calendar;
  // Every event of the calendars: the same instant, kind, index and local fields.
  for (const LunarCalendar* other : {&again, &repeated}) {
    ASSERT_EQ(other->months.size(), first.months.size());
    for (std::size_t m = 0; m < first.months.size(); ++m) {
      EXPECT_EQ(other->months[m].monthName, first.months[m].monthName);
      ASSERT_EQ(other->months[m].periods.size(), first.months[m].periods.size());
      for (std::size_t p = 0; p < first.months[m].periods.size(); ++p) {
        const Period& a = first.months[m].periods[p];
        const Period& b = other->months[m].periods[p];
        EXPECT_EQ(a.ayanamsa, b.ayanamsa);
        ASSERT_EQ(a.events.size(), b.events.size());
        for (std::size_t i = 0; i < a.events.size(); ++i) {
          EXPECT_EQ(a.events[i].instantEt, b.events[i].instantEt);
          EXPECT_EQ(a.events[i].kind, b.events[i].kind);
          EXPECT_EQ(a.events[i].index, b.events[i].index);
          EXPECT_EQ(a.events[i].local.date, b.events[i].local.date);
          EXPECT_EQ(a.events[i].local.time, b.events[i].local.time);
        }
      }
    }
  }
}

TEST(PreciseMethod, TheCalendarNamesItsMethod) {
  EXPECT_EQ(Compute(Inputs(1, 3, 1997, 1), EphemerisKind::Precise).ephemeris,
            EphemerisKind::Precise);
  EXPECT_EQ(Compute(Inputs(1, 3, 1997, 1), EphemerisKind::Classical).ephemeris,
            EphemerisKind::Classical);
  // No method given: the classical one.
  static const NameTables names = testing::NumberedNames();
  const CalculationEnvironment env{names, WeekdayNamesEnglish, testing::BuiltTable()};
  EXPECT_EQ(ComputeCalendar(Inputs(1, 3, 1997, 1), env).calendar.ephemeris,
            EphemerisKind::Classical);
  for (const EphemerisKind kind : {EphemerisKind::Classical, EphemerisKind::Precise}) {
    EXPECT_EQ(EphemerisKindNamed(EphemerisKindName(kind)), kind);
    EXPECT_EQ(MakeEphemerisMethod(kind)->Kind(), kind);
  }
  EXPECT_EQ(EphemerisKindName(EphemerisKind::Precise), "precise");
  EXPECT_EQ(EphemerisKindName(EphemerisKind::Classical), "classical");
  for (const char* other : {"", "Precise", "precise ", "de431", "classic"})
    EXPECT_EQ(EphemerisKindNamed(other), std::nullopt) << other;
}

// The earliest and the latest calculations reach the Sun only within the years whose
// eraEpv00 status the precise ephemeris accepts (Compute checks that no fault comes back).
TEST(PreciseMethod, TheFirstAndTheLastStartComputeWithoutAFault) {
  const LunarCalendar first = Compute(Inputs(1, 1, 1800, 2), EphemerisKind::Precise);
  EXPECT_EQ(first.months.size(), 2u);
  const LunarCalendar last = Compute(Inputs(31, 12, 2099, 99), EphemerisKind::Precise);
  ASSERT_EQ(last.months.size(), 99u);
  EXPECT_LT(last.months.back().periods.back().endEt, EpvAcceptedEndJd);
}

}  // namespace
}  // namespace tithi
