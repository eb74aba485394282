// Pieces of a period table: the stable sort, the writer, the ayanamsa and time-zone texts,
// the finders' period limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ephemeris/ephemeris.h"
#include "events/search.h"
#include "fixtures.h"

namespace tithi {
namespace {

// Events at the given instants, their index telling the order stored.
std::vector<Event> EventsAt(const std::vector<double>& times) {
  std::vector<Event> events;
  for (std::size_t i = 0; i < times.size(); ++i) {
    Event e;
    e.index = static_cast<int16>(i);
    e.instantEt = times[i];
    events.push_back(e);
  }
  return events;
}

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

TEST(AppendPeriodTable, WritesTheHeaderBlockTheRowsAndTwoEmptyLines) {
  Month month;
  month.gaurabdaYear = 510;
  month.monthName.fill(' ');
  month.monthName[0] = 'M';
  Period period;
  period.zoneHours = -5.5;
  period.ayanamsa = 23.5;
  period.events = EventsAt({1, 2});
  for (Event& e : period.events) {
    e.kind = EventKind::Sankranti;
    e.local = LocalFieldsAt(2450000.5, 0, WeekdayNamesEnglish);
    e.name.fill(' ');
    e.name[0] = static_cast<char>('a' + e.index);
  }
  std::string out;
  AppendPeriodTable(month, period, out);
  std::string error;
  const auto blocks = testing::SplitBlocks(out, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].lines.size(), 8u);  // five header lines, two rows, the bottom border
  EXPECT_EQ(blocks[0].lines[0], std::string(View(ToDayRow(HeadingText("M", 510)))));
  EXPECT_EQ(blocks[0].lines[1].substr(0, 22), "     Time Zone = -5.5 ");
  EXPECT_EQ(blocks[0].lines[5].substr(1, 19), "10.10.1995 Tu  0:00");
  EXPECT_EQ(blocks[0].lines[5].substr(72, 6), "a     ");
  EXPECT_EQ(blocks[0].lines[6].substr(72, 6), "b     ");
  EXPECT_EQ(blocks[0].lines[7], std::string(View(StandardReportLines().BottomBorder)));
  EXPECT_EQ(out.size(), 8u * 81 + 4);
}

TEST(AyanamsaText, RoundsToWholeSecondsAndCarries) {
  const struct {
    double degrees;
    const char* text;
  } cases[] = {
      {23.5,
       "23\xF8"
       "30'00\""},
      {23.99999,
       "24\xF8"
       "00'00\""},
      {23.0 + 59.0 / 60 + 59.4 / 3600,
       "23\xF8"
       "59'59\""},
      {23.0 + 59.0 / 60 + 59.6 / 3600,
       "24\xF8"
       "00'00\""},
      {22.465277778,
       "22\xF8"
       "27'55\""},
      {5.25,
       " 5\xF8"
       "15'00\""},
      {0,
       " 0\xF8"
       "00'00\""},
  };
  for (const auto& c : cases) EXPECT_EQ(AyanamsaText(c.degrees), c.text) << c.degrees;
}

// The second line of a one-month report for time zone `zone`.
std::string ZoneLine(double zone) {
  std::string error;
  const auto blocks =
      testing::SplitBlocks(testing::Report(testing::Inputs(1, 1, 1990, 1, zone)), error);
  return blocks.at(0).lines.at(1);
}

TEST(ReportZoneLine, NumberTextThenBlanksToColumnSixty) {
  const struct {
    double zone;
    const char* start;
  } cases[] = {{-3, "     Time Zone = -3 "},    {0, "     Time Zone =  0 "},
               {5.5, "     Time Zone =  5.5 "}, {0.5, "     Time Zone =  .5 "},
               {-12, "     Time Zone = -12 "},  {-0.25, "     Time Zone = -.25 "}};
  for (const auto& c : cases) {
    const std::string line = ZoneLine(c.zone);
    const std::string start = c.start;
    EXPECT_EQ(line.substr(0, start.size()), start);
    EXPECT_EQ(line.substr(start.size(), 60 - start.size()), std::string(60 - start.size(), ' '));
    EXPECT_EQ(line.substr(60, 10), "Ayanamsa: ");
  }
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
    double elongation = MoonLongitude(t).longitude - SunLongitude(t);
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
  f.context.TimeZone = -5.5;
  for (const Event& e : f.Search()) {
    EXPECT_EQ(e.instantUt, e.instantEt - DeltaT(e.instantEt) / 24);
    EXPECT_EQ(e.utcOffsetHours, 5.5);
    char text[19];
    WriteLocalFields(e.local, text);
    EXPECT_EQ(std::string(text, 19), LocalTimeText(e.instantEt, -5.5, WeekdayNamesEnglish));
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

}  // namespace
}  // namespace tithi
