// The yogas and karanas of the engine: asked for only, two karanas in every tithi (the first
// at the tithi's own instant), instants fixed as closely as the method's other finders fix
// theirs, the classical events and the progress unchanged by them, each period's opening
// state, and the events after the calendar that a chained run begins with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "calendar/julian_day.h"
#include "data/day_names.h"
#include "data/tables.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/precise.h"
#include "events/calculation.h"
#include "events/ephemeris_method.h"
#include "events/search.h"
#include "support/engine_fixtures.h"

namespace tithi {
namespace {

using testing::Inputs;

// Counts the events the engine reports to the progress.
struct CountingProgress : CalculationProgress {
  void MonthBegins(int16, int16) override {}
  void EventFound() override { ++found; }
  int found = 0;
};

// A calculation with the numbered names, with or without the day divisions.
struct Computed {
  LunarCalendar calendar;
  int progressEvents = 0;
};
Computed Compute(const CalendarRequest& in, EphemerisKind kind, bool divisions) {
  static const NameTables names = testing::NumberedNames();
  static const IntercalaryTable none{};
  const std::unique_ptr<EphemerisMethod> method = MakeEphemerisMethod(kind);
  CountingProgress progress;
  CalculationEnvironment env{names, WeekdayNamesEnglish,
                             kind == EphemerisKind::Precise ? none : testing::BuiltTable(),
                             &progress};
  env.ephemeris = method.get();
  env.dayDivisions = divisions;
  CalculationResult result = ComputeCalendar(in, env);
  EXPECT_EQ(result.fault, std::nullopt);
  return {std::move(result.calendar), progress.found};
}

bool IsDivision(const Event& e) {
  return e.kind == EventKind::Yoga || e.kind == EventKind::Karana;
}

// The runs of the checks: a year of ordinary months and a run holding an intercalary month
// (2023), in both methods.
const struct {
  CalendarRequest in;
  EphemerisKind kind;
} kRuns[] = {
    {Inputs(1, 3, 1997, 12, 5.5), EphemerisKind::Classical},
    {Inputs(1, 6, 2023, 3, 5.5), EphemerisKind::Classical},
    {Inputs(1, 3, 1997, 12, 5.5), EphemerisKind::Precise},
    {Inputs(1, 6, 2023, 3, 5.5), EphemerisKind::Precise},
};

TEST(DayDivisions, AskedForOnlyAndLeaveTheClassicalEventsAndTheProgressAsTheyWere) {
  for (const auto& run : kRuns) {
    SCOPED_TRACE(std::string(EphemerisKindName(run.kind)) + " " + std::to_string(run.in.startYear));
    const Computed plain = Compute(run.in, run.kind, false);
    const Computed divided = Compute(run.in, run.kind, true);
    EXPECT_FALSE(plain.calendar.dayDivisions);
    EXPECT_TRUE(divided.calendar.dayDivisions);
    EXPECT_EQ(plain.progressEvents, divided.progressEvents);
    ASSERT_EQ(plain.calendar.months.size(), divided.calendar.months.size());
    std::size_t divisions = 0;
    for (std::size_t m = 0; m < plain.calendar.months.size(); ++m) {
      const auto& a = plain.calendar.months[m].periods;
      const auto& b = divided.calendar.months[m].periods;
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_TRUE(std::none_of(a[k].events.begin(), a[k].events.end(), IsDivision));
        std::vector<Event> classical;
        for (const Event& e : b[k].events) {
          if (IsDivision(e)) {
            ++divisions;
          } else {
            classical.push_back(e);
          }
        }
        ASSERT_EQ(classical.size(), a[k].events.size());
        for (std::size_t i = 0; i < classical.size(); ++i) {
          EXPECT_EQ(classical[i].kind, a[k].events[i].kind);
          EXPECT_EQ(classical[i].index, a[k].events[i].index);
          EXPECT_EQ(classical[i].instantEt, a[k].events[i].instantEt);
        }
        // In time order; on equal instants the classical kinds first.
        for (std::size_t i = 1; i < b[k].events.size(); ++i) {
          const Event& before = b[k].events[i - 1];
          const Event& after = b[k].events[i];
          EXPECT_LE(before.instantEt, after.instantEt);
          if (before.instantEt == after.instantEt && !IsDivision(after)) {
            EXPECT_FALSE(IsDivision(before)) << "a division before a classical event";
          }
        }
      }
    }
    EXPECT_GT(divisions, plain.calendar.months.size() * (27 + 59));
  }
}

TEST(DayDivisions, TwoKaranasInEachTithiAndTheYogasInTurn) {
  for (const auto& run : kRuns) {
    SCOPED_TRACE(std::string(EphemerisKindName(run.kind)) + " " + std::to_string(run.in.startYear));
    const LunarCalendar calendar = Compute(run.in, run.kind, true).calendar;
    for (const Month& month : calendar.months) {
      for (const Period& period : month.periods) {
        std::vector<const Event*> tithis, karanas, yogas;
        for (const Event& e : period.events) {
          if (e.kind == EventKind::Tithi) tithis.push_back(&e);
          if (e.kind == EventKind::Karana) karanas.push_back(&e);
          if (e.kind == EventKind::Yoga) yogas.push_back(&e);
        }
        ASSERT_EQ(karanas.size(), 2 * tithis.size());
        for (std::size_t i = 0; i < tithis.size(); ++i) {
          // The first karana of a tithi carries its instant exactly (at the phases too);
          // the second lies between it and the next tithi.
          const Event& first = *karanas[2 * i];
          const Event& second = *karanas[2 * i + 1];
          EXPECT_EQ(first.instantEt, tithis[i]->instantEt);
          EXPECT_EQ(first.index, ((tithis[i]->index - 1) * 2 + 30) % 60 + 1);
          EXPECT_EQ(second.index, first.index + 1);
          const double next = i + 1 < tithis.size() ? tithis[i + 1]->instantEt : period.endEt;
          EXPECT_GT(second.instantEt, first.instantEt + 0.2);
          EXPECT_LT(second.instantEt, next - 0.2);
        }
        // The period opens at a phase with karana 31 (full moon) or 1 (new moon).
        ASSERT_FALSE(karanas.empty());
        EXPECT_EQ(karanas.front()->instantEt, period.startEt);
        EXPECT_EQ(karanas.front()->index, period.opening.karana);
        EXPECT_EQ(period.events.front().kind, EventKind::Tithi);
        EXPECT_EQ(period.events.front().index, period.opening.tithi);
        // The yogas in turn from the one present at the opening, 11..14 hours to a day and
        // a quarter apart, named from the built-in table.
        ASSERT_FALSE(yogas.empty());
        EXPECT_EQ(yogas.front()->index, period.opening.yoga % 27 + 1);
        for (std::size_t i = 1; i < yogas.size(); ++i) {
          EXPECT_EQ(yogas[i]->index, yogas[i - 1]->index % 27 + 1);
          const double days = yogas[i]->instantEt - yogas[i - 1]->instantEt;
          EXPECT_GT(days, 0.75);
          EXPECT_LT(days, 1.15);
        }
        const std::string name(yogas.front()->name.data(), yogas.front()->name.size());
        EXPECT_EQ(name.substr(0, name.find_last_not_of(' ') + 1),
                  YogaNames[static_cast<std::size_t>(yogas.front()->index)]);
        // The opening naksatra is the one before the first entered.
        for (const Event& e : period.events) {
          if (e.kind != EventKind::Naksatra) continue;
          EXPECT_EQ(e.index, period.opening.naksatra % 27 + 1);
          break;
        }
        for (const Event& e : period.events) {
          if (e.kind != EventKind::Sankranti) continue;
          EXPECT_EQ(e.index, period.opening.sunRasi % 12 + 1);
          break;
        }
        EXPECT_GE(period.opening.moonRasi, 1);
        EXPECT_LE(period.opening.moonRasi, 12);
      }
    }
  }
}

// Newton steps that never settle (a Sun and a Moon that stand still) and a Sun without a
// longitude end both finders with NotConverged.
TEST(DayDivisions, FindersThatNeverConvergeEndWithNotConverged) {
  const NameTables names = testing::NumberedNames();
  for (const bool sunless : {false, true}) {
    SCOPED_TRACE(sunless ? "sunless" : "still");
    testing::StillEphemeris still(sunless);
    PeriodState period;
    period.PeriodStartJd = NewMoon(1200.5);
    period.PeriodEndJd = NewMoon(1201.5);
    period.PeriodMidJd = NewMoon(1201);
    period.SunStartLongitude = 10;
    period.MoonStartLongitude = 95;
    std::vector<Event> events;
    SearchContext context{period, names, 0.0, WeekdayNamesEnglish, still, nullptr, events};
    context.dayDivisions = true;
    EXPECT_EQ(FindYogaChanges(context), Fault::NotConverged);
    events.assign(1, Event{});  // tithi 1 at the full moon
    events[0].instantEt = period.PeriodStartJd;
    events[0].index = 1;
    EXPECT_EQ(FindKaranaChanges(context), Fault::NotConverged);
    // The karana of the tithi's start is stored before the second half fails.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, EventKind::Karana);
    EXPECT_EQ(events[1].index, 31);
  }
}

TEST(DayDivisions, KaranaNamesFollowTheirCycle) {
  const struct {
    int karana;
    const char* name;
  } cases[] = {{1, "Kimstughna"}, {2, "Bava"},  {8, "Visti"},      {9, "Bava"},
               {31, "Balava"},    {57, "Visti"}, {58, "Sakuni"},   {59, "Catuspada"},
               {60, "Naga"},      {0, ""},       {61, ""}};
  for (const auto& c : cases) EXPECT_EQ(KaranaName(c.karana), c.name) << c.karana;
}

// The sum of the Sun's and the Moon's Lahiri longitudes, degrees 0..360.
double YogaSum(PreciseEphemeris& reference, double jd) {
  const double sum = reference.Evaluate(PreciseQuantity::SunSidereal, jd).longitude +
                     reference.Evaluate(PreciseQuantity::MoonSidereal, jd).longitude;
  return std::fmod(sum, 360.0);
}

// The precise yogas and karanas lie within 0.05 s of the crossings solved apart: karanas by
// PreciseEphemeris::Solve on the elongation, yogas by secant steps on the sum to 1e-8 day.
TEST(DayDivisions, PreciseInstantsWithinFiveHundredthsOfASecond) {
  constexpr double kToleranceSeconds = 0.05;
  PreciseEphemeris reference;
  double worstYoga = 0, worstKarana = 0;
  for (const auto& run : kRuns) {
    if (run.kind != EphemerisKind::Precise) continue;
    const LunarCalendar calendar = Compute(run.in, run.kind, true).calendar;
    for (const Month& month : calendar.months) {
      for (const Period& period : month.periods) {
        for (const Event& e : period.events) {
          double exact = 0;
          if (e.kind == EventKind::Karana) {
            exact = reference.Solve(PreciseQuantity::Elongation, (e.index - 1) * 6.0, e.instantEt,
                                    PreciseEphemeris::SolveStopStepSeconds).value();
          } else if (e.kind == EventKind::Yoga) {
            const double target = (e.index - 1) * 40.0 / 3.0;
            double a = e.instantEt - 0.01, b = e.instantEt + 0.01;
            double fa = std::remainder(YogaSum(reference, a) - target, 360.0);
            double fb = std::remainder(YogaSum(reference, b) - target, 360.0);
            for (int step = 0; step < 20 && std::fabs(b - a) > 1e-8; ++step) {
              const double c = b - fb * (b - a) / (fb - fa);
              a = b;
              fa = fb;
              b = c;
              fb = std::remainder(YogaSum(reference, b) - target, 360.0);
            }
            exact = b;
          } else {
            continue;
          }
          const double error = std::fabs(e.instantEt - exact) * 86400;
          (e.kind == EventKind::Yoga ? worstYoga : worstKarana) =
              std::max(error, e.kind == EventKind::Yoga ? worstYoga : worstKarana);
          EXPECT_LT(error, kToleranceSeconds) << "kind " << static_cast<int>(e.kind) << " index "
                                              << e.index << " at " << e.instantEt;
        }
      }
    }
  }
  std::printf("precise divisions: worst yoga %.4f s, worst karana %.4f s (limit %.2f)\n",
              worstYoga, worstKarana, kToleranceSeconds);
}

// The classical yogas and karanas stop on the tithi finder's residual (0.001 degree of the
// sum or of the elongation), evaluated here with the classical series again; karanas 1 and
// 31 take the phase instants, as tithis 16 and 1 do.
TEST(DayDivisions, ClassicalResidualsWithinTheTithiFindersTolerance) {
  EphemerisMethod& eph = ClassicalEphemeris();
  const double tolerance = eph.Tolerances().tithi;
  double worstYoga = 0, worstKarana = 0;
  for (const auto& run : kRuns) {
    if (run.kind != EphemerisKind::Classical) continue;
    const LunarCalendar calendar = Compute(run.in, run.kind, true).calendar;
    for (const Month& month : calendar.months) {
      for (const Period& period : month.periods) {
        for (const Event& e : period.events) {
          const double t = e.instantEt;
          const double sun = eph.SunLongitude(t).value();
          const double moon = eph.MoonLongitude(t).longitude;
          double residual = 0;
          if (e.kind == EventKind::Yoga) {
            residual = std::remainder(sun + moon - 2 * period.ayanamsa - (e.index - 1) * 40.0 / 3.0,
                                      360.0);
            worstYoga = std::max(worstYoga, std::fabs(residual));
          } else if (e.kind == EventKind::Karana && e.index != 1 && e.index != 31) {
            // (Karanas 1 and 31 begin at the phases, whose instants come from the phase
            // series, as the tithis' do.)
            residual = std::remainder(moon - sun - (e.index - 1) * 6.0, 360.0);
            worstKarana = std::max(worstKarana, std::fabs(residual));
          }
          EXPECT_LE(std::fabs(residual), tolerance + 1e-9)
              << "kind " << static_cast<int>(e.kind) << " index " << e.index;
        }
      }
    }
  }
  std::printf("classical divisions: worst residual yoga %.6f, karana %.6f degree (limit %.4f)\n",
              worstYoga, worstKarana, tolerance);
}

// The events after a calendar are the first ones of a run that opens at its closing full
// moon, so that chained runs lose no naksatra (or yoga) at their join.
TEST(DayDivisions, TheFollowingEventsAreTheFirstOnesOfTheNextRun) {
  for (const EphemerisKind kind : {EphemerisKind::Classical, EphemerisKind::Precise}) {
    for (const bool divisions : {false, true}) {
      SCOPED_TRACE(std::string(EphemerisKindName(kind)) + (divisions ? " divisions" : ""));
      const LunarCalendar first = Compute(Inputs(1, 3, 1997, 2, 5.5), kind, divisions).calendar;
      const double end = first.months.back().periods.back().endEt;
      ASSERT_EQ(first.following.size(), divisions ? 4u : 2u);
      // The next run from the day after the closing full moon opens at that full moon.
      const CivilDate next = CalendarDate(end + 1);
      const LunarCalendar second =
          Compute(Inputs(next.day, next.month, next.year, 1, 5.5), kind, divisions).calendar;
      const Period& opening = second.months.front().periods.front();
      ASSERT_EQ(opening.startEt, end);
      const auto firstOf = [&opening](EventKind k) {
        for (const Event& e : opening.events)
          if (e.kind == k) return e;
        return Event{};
      };
      for (const Event& f : first.following) {
        const Event e = firstOf(f.kind);
        EXPECT_EQ(f.index, e.index) << static_cast<int>(f.kind);
        EXPECT_EQ(f.instantEt, e.instantEt) << static_cast<int>(f.kind);
        EXPECT_EQ(f.local.time, e.local.time) << static_cast<int>(f.kind);
        EXPECT_GE(f.instantEt, end);
      }
      EXPECT_EQ(first.following[0].kind, EventKind::Tithi);
      EXPECT_EQ(first.following[0].instantEt, end);
      EXPECT_EQ(first.following[1].kind, EventKind::Naksatra);
    }
  }
  // No months, no following events.
  EXPECT_TRUE(Compute(Inputs(1, 3, 1997, 0), EphemerisKind::Classical, true).calendar.following.empty());
}

}  // namespace
}  // namespace tithi
