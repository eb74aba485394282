// Pieces of a period's search: the stable sort and the finders' period limits (the table's
// writer and texts are tested in tests/report/test_rows.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calendar/local_time.h"
#include "calendar/time_scales.h"
#include "data/tables.h"
#include "ephemeris/ephemeris.h"
#include "events/search.h"
#include "support/engine_fixtures.h"

namespace tithi {
namespace {

using testing::EventsAt;


TEST(SortEventsByTime, OrdersByInstantAndKeepsStoredOrderOfTies) {
  // Stored order: tithi events, then naksatra, rasi, sankranti; ties between kinds.
  std::vector<Event> events = EventsAt({5.0, 2.0, 9.0, 2.0, 5.0, 1.0, 2.0});
  SortEventsByTime(events);
  const int16 expected[] = {5, 1, 3, 6, 0, 4, 2};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(events[static_cast<std::size_t>(i)].index, expected[i]) << i;
}

TEST(SortEventsByTime, EmptyAndSingleEventPeriods) {
  std::vector<Event> events;
  SortEventsByTime(events);  // nothing to order
  EXPECT_TRUE(events.empty());
  events = EventsAt({3});
  SortEventsByTime(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].instantEt, 3);
}

// A search context over a period given by its instants, for the finder limits.
struct PeriodFixture {
  NameTables names = testing::NumberedNames();
  PeriodState period;
  std::vector<Event> events;
  Period out;
  SearchContext context{period,  names, 0.0, WeekdayNamesEnglish, ClassicalEphemeris(),
                        nullptr, events};
  // The period's events, searched again.
  const std::vector<Event>& Search() {
    EXPECT_EQ(SearchPeriodEvents(context, out), std::nullopt);
    return out.events;
  }
};

TEST(Finders, InstantAtThePeriodEndIsNotStored) {
  PeriodFixture f;
  // A whole month around March 1997; then the same search ending exactly at the last
  // naksatra instant found.
  const float k = *OpeningLunation(JulianDay(1997, 3, 1));
  f.period.PeriodStartJd = NewMoon(k);
  f.period.PeriodEndJd = NewMoon(k + 1.0f);
  f.period.PeriodMidJd = NewMoon(k + 0.5f);
  double lastInstant = 0;
  int naksatras = 0;
  for (const Event& e : f.Search()) {
    if (e.kind != EventKind::Naksatra) continue;
    ++naksatras;
    lastInstant = std::max(lastInstant, e.instantEt);
  }
  ASSERT_GT(naksatras, 0);
  f.period.PeriodEndJd = lastInstant;
  int naksatrasCut = 0;
  for (const Event& e : f.Search()) {
    if (e.kind == EventKind::Naksatra) ++naksatrasCut;
    if (e.kind != EventKind::Tithi) {
      EXPECT_LT(e.instantEt, lastInstant);
    }
  }
  EXPECT_EQ(naksatrasCut, naksatras - 1);
}

TEST(Finders, EachFortnightHasFifteenEventsWhateverThePeriodEnd) {
  PeriodFixture f;
  const float k = *OpeningLunation(JulianDay(2010, 6, 1));
  f.period.PeriodStartJd = NewMoon(k);
  f.period.PeriodMidJd = NewMoon(k + 0.5f);
  f.period.PeriodEndJd = f.period.PeriodStartJd + 1;  // a short period
  for (const PeriodKind kind : {PeriodKind::WholeMonth, PeriodKind::FirstPiece,
                                PeriodKind::IntercalaryMonth, PeriodKind::LastPiece}) {
    f.period.kind = kind;
    f.events.clear();
    ASSERT_EQ(FindTithiChanges(f.context), std::nullopt);
    const bool two = kind == PeriodKind::WholeMonth || kind == PeriodKind::IntercalaryMonth;
    EXPECT_EQ(f.events.size(), two ? 30u : 15u) << static_cast<int>(kind);
  }
  // A whole month opens with the full moon itself, then the new moon, unrefined.
  f.period.kind = PeriodKind::WholeMonth;
  f.events.clear();
  ASSERT_EQ(FindTithiChanges(f.context), std::nullopt);
  EXPECT_EQ(f.events[0].instantEt, f.period.PeriodStartJd);
  EXPECT_EQ(f.events[15].instantEt, f.period.PeriodMidJd);
  EXPECT_EQ(f.events[0].paksa, 'K');
  EXPECT_EQ(f.events[15].paksa, 'G');
  // Consecutive tithis 12 degrees apart in elongation: the refined instant has it.
  for (std::size_t i = 1; i < 15; ++i) {
    const double t = f.events[i].instantEt;
    EXPECT_EQ(f.events[i].index, static_cast<int16>(i + 1));
    double elongation = MoonLongitude(t).longitude - SunLongitude(t).value();
    if (elongation < 0) elongation += 360;
    const double expected = static_cast<double>((i * 12 + 180) % 360);
    EXPECT_NEAR(elongation, expected, 0.001) << i;
  }
}

TEST(Finders, EventsCarryUniversalTimeAndTheLocalFieldsOfTheZone) {
  PeriodFixture f;
  const float k = *OpeningLunation(JulianDay(1997, 3, 1));
  f.period.PeriodStartJd = NewMoon(k);
  f.period.PeriodEndJd = NewMoon(k + 1.0f);
  f.period.PeriodMidJd = NewMoon(k + 0.5f);
  f.context.utcOffsetHours = 5.5;
  for (const Event& e : f.Search()) {
    EXPECT_EQ(e.instantUt, e.instantEt - DeltaT(e.instantEt) / 24);
    EXPECT_EQ(e.utcOffsetHours, 5.5);
    char text[19];
    WriteLocalFields(e.local, text);
    EXPECT_EQ(std::string(text, 19), LocalTimeText(e.instantEt, 5.5, WeekdayNamesEnglish));
    if (e.kind == EventKind::Naksatra) {
      EXPECT_EQ(e.rasi, e.index == 1 ? 1 : e.index == 10 ? 5 : e.index == 19 ? 9 : 0);
    }
  }
}

TEST(Finders, AFunctionThatNeverConvergesEndsTheSearchWithNotConverged) {
  // Newton steps that never settle: every residual stays where it was whatever the step.
  testing::StillEphemeris restless;
  PeriodFixture f;
  SearchContext context{f.period, f.names, 0.0, WeekdayNamesEnglish, restless, nullptr, f.events};
  const float k = *OpeningLunation(JulianDay(1997, 3, 1));
  f.period.PeriodStartJd = NewMoon(k);
  f.period.PeriodEndJd = NewMoon(k + 1.0f);
  f.period.PeriodMidJd = NewMoon(k + 0.5f);
  EXPECT_EQ(AddFortnight(context, 1, f.period.PeriodStartJd), Fault::NotConverged);
  EXPECT_EQ(SearchPeriodEvents(context, f.out), Fault::NotConverged);

  testing::StillEphemeris noSun(true);  // a Sun whose Kepler step gives no longitude
  SearchContext sunless{f.period, f.names, 0.0, WeekdayNamesEnglish, noSun, nullptr, f.events};
  EXPECT_EQ(SearchPeriodEvents(sunless, f.out), Fault::NotConverged);
  EXPECT_EQ(FindSankrantis(sunless), Fault::NotConverged);

  // A whole calculation ends with the fault.
  CalculationEnvironment env{f.names, WeekdayNamesEnglish, testing::BuiltTable()};
  env.ephemeris = &restless;
  const CalculationResult result = ComputeCalendar(testing::Inputs(1, 3, 1997, 2), env);
  EXPECT_EQ(result.fault, Fault::NotConverged);
  EXPECT_EQ(FaultText(*result.fault), "Calculation did not converge");
}

// The classical method whose phases never converge (the precise solver's way to fail).
class PhaselessEphemeris : public ClassicalEphemerisMethod {
 public:
  std::optional<double> NewMoon(double) override { return std::nullopt; }
};

TEST(Finders, APhaseThatDoesNotConvergeEndsTheCalculationWithNotConverged) {
  PhaselessEphemeris phaseless;
  EXPECT_EQ(OpeningLunation(JulianDay(1997, 3, 1), phaseless), std::nullopt);
  PeriodFixture f;
  CalculationEnvironment env{f.names, WeekdayNamesEnglish, testing::BuiltTable()};
  env.ephemeris = &phaseless;
  EXPECT_EQ(ComputeCalendar(testing::Inputs(1, 3, 1997, 2), env).fault, Fault::NotConverged);
}

TEST(Finders, APeriodHoldingMoreBoundariesThanAnyLunationEndsWithNotConverged) {
  // 2000 days from March 1997: about 2000 naksatras, 900 Moon signs and 66 sankrantis,
  // each far past what a period of one lunation holds.
  PeriodFixture f;
  const float k = *OpeningLunation(JulianDay(1997, 3, 1));
  f.period.PeriodStartJd = NewMoon(k);
  f.period.PeriodEndJd = f.period.PeriodStartJd + 2000;
  f.period.PeriodMidJd = NewMoon(k + 0.5f);
  EXPECT_EQ(SearchPeriodEvents(f.context, f.out), Fault::NotConverged);  // sets the starts
  for (const auto finder : {FindNaksatraChanges, FindRasiChanges, FindSankrantis}) {
    f.events.clear();
    EXPECT_EQ(finder(f.context), Fault::NotConverged);
    EXPECT_LE(f.events.size(), static_cast<std::size_t>(CrossingBoundaryCap));
  }
}

}  // namespace
}  // namespace tithi
