// The day calendar of a request as shown: computed over one lunar month more than it shows,
// then cut, so that the last shown paksa has its fast and the last month ends where the
// next one begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "calendar/precise_intercalary.h"
#include "data/tables.h"
#include "days/day_fasts.h"
#include "events/calculation.h"

namespace tithi {
namespace {

// `months` lunar months from 1 January 2025 at Kolkata (+5.5 h), with the day divisions.
LunarCalendar Months(EphemerisMethod& method, int months) {
  static const IntercalaryTable table = PreciseIntercalaryTable().value();
  static const NameTables names = [] {
    NameTables n;
    for (int i = 1; i <= 30; ++i) n.TithiNames[i] = FitSlot("T" + std::to_string(i), TithiNameWidth);
    for (int i = 1; i <= 27; ++i) n.NaksatraNames[i] = FitSlot("N" + std::to_string(i), NaksatraNameWidth);
    for (int i = 1; i <= 13; ++i) n.MonthNames[i] = FitSlot("M" + std::to_string(i), MonthNameWidth);
    for (int i = 1; i <= 12; ++i) n.RasiNames[i] = FitSlot("R" + std::to_string(i), RasiNameWidth);
    return n;
  }();
  CalendarRequest request;
  request.startDay = 1;
  request.startMonth = 1;
  request.startYear = 2025;
  request.utcOffsetHours = -5.5;
  request.monthCount = static_cast<int16>(months);
  CalculationEnvironment environment{names, WeekdayNamesEnglish, table};
  environment.ephemeris = &method;
  environment.dayDivisions = true;
  CalculationResult result = ComputeCalendar(request, environment);
  EXPECT_FALSE(result.fault);
  return std::move(result.calendar);
}

DayCalendarSettings Kolkata() {
  DayCalendarSettings settings;
  settings.place = {22.5726, 88.3639};
  settings.clock.utcOffsetHours = 5.5;
  return settings;
}

// The fasts of the last paksa of `shown`: its days from the last new moon on.
std::size_t FastsAfterLastNewMoon(const ShownDays& shown) {
  double newMoon = 0;
  for (const Event& e : shown.lunar.months.back().periods.back().events)
    if (e.kind == EventKind::Tithi && e.index == 16) newMoon = e.instantUt;
  return static_cast<std::size_t>(std::count_if(shown.days.days.begin(), shown.days.days.end(), [&](const DayRecord& d) {
    return d.fast && d.sunrise && d.sunrise->utJd > newMoon;
  }));
}

TEST(ShownDays, TheExtraMonthDecidesTheLastPaksaAndIsCutOff) {
  const std::unique_ptr<EphemerisMethod> method = MakeEphemerisMethod(EphemerisKind::Precise);
  constexpr int shown = 2;
  const LunarCalendar computed = Months(*method, shown + DayCalendarExtraMonths);
  ASSERT_EQ(computed.months.size(), static_cast<std::size_t>(shown + DayCalendarExtraMonths));
  const ShownDays days = ComputeShownDays(computed, shown, *method, Kolkata(), FastOptions{});
  ASSERT_FALSE(days.fault);
  ASSERT_EQ(days.lunar.months.size(), static_cast<std::size_t>(shown));
  EXPECT_EQ(days.lunar.monthCount, shown);
  EXPECT_EQ(days.lunar.endLunation, computed.months[shown].lunation);
  // The first event of each kind in the month cut off ends the last shown month's.
  const Month& next = computed.months[shown];
  for (const Event& f : days.lunar.following) {
    const auto first = std::find_if(next.periods.front().events.begin(), next.periods.front().events.end(),
                                    [&f](const Event& e) { return e.kind == f.kind; });
    ASSERT_NE(first, next.periods.front().events.end());
    EXPECT_EQ(first->instantUt, f.instantUt) << static_cast<int>(f.kind);
  }
  for (EventKind kind : {EventKind::Tithi, EventKind::Naksatra, EventKind::Yoga, EventKind::Karana})
    EXPECT_EQ(std::count_if(days.lunar.following.begin(), days.lunar.following.end(),
                            [kind](const Event& e) { return e.kind == kind; }),
              1);
  // Only the shown months' days, and no sunrise at or after the closing full moon.
  ASSERT_FALSE(days.days.days.empty());
  for (const DayRecord& d : days.days.days) EXPECT_LT(d.month, static_cast<std::size_t>(shown));
  // The bright paksa at the end has its fast, which the same request computed without the
  // extra month cannot decide (its parana day lies beyond the calendar).
  EXPECT_EQ(FastsAfterLastNewMoon(days), 1u);
  const LunarCalendar bare = Months(*method, shown);
  const ShownDays cut = ComputeShownDays(bare, shown, *method, Kolkata(), FastOptions{});
  ASSERT_FALSE(cut.fault);
  EXPECT_EQ(FastsAfterLastNewMoon(cut), 0u);
}

TEST(ShownDays, NoMonthsShowNoDays) {
  const std::unique_ptr<EphemerisMethod> method = MakeEphemerisMethod(EphemerisKind::Precise);
  const ShownDays days = ComputeShownDays(Months(*method, DayCalendarExtraMonths), 0, *method, Kolkata(), {});
  ASSERT_FALSE(days.fault);
  EXPECT_TRUE(days.lunar.months.empty());
  EXPECT_TRUE(days.days.days.empty());
  EXPECT_FALSE(days.lunar.following.empty());
}


// A range cuts the days to its dates and drops the months before the first shown day, the
// days keeping their months; every sankranti within the days is marked on the day whose span
// from its sunrise to the next holds it, and on no other.
TEST(ShownDays, ARangeKeepsItsDatesAndMarksTheSankrantis) {
  const std::unique_ptr<EphemerisMethod> method = MakeEphemerisMethod(EphemerisKind::Precise);
  const LunarCalendar computed = Months(*method, 4);
  const DateRange range{LocalDateOf(date::sys_days{date::year{2025} / 2 / 20}),
                        LocalDateOf(date::sys_days{date::year{2025} / 3 / 25})};
  const ShownDays shown = ComputeShownDays(computed, 0, *method, Kolkata(), FastOptions{}, range);
  ASSERT_FALSE(shown.fault);
  ASSERT_FALSE(shown.days.days.empty());
  EXPECT_EQ(shown.days.days.front().date, range.first);
  EXPECT_EQ(shown.days.days.back().date, range.last);
  EXPECT_EQ(shown.days.days.front().month, 0u);
  EXPECT_LT(shown.lunar.months.size(), computed.months.size());
  for (const DayRecord& d : shown.days.days) {
    ASSERT_LT(d.month, shown.lunar.months.size());
    EXPECT_EQ(d.monthSlot, MonthSlotOf(shown.lunar.months[d.month], shown.lunar.months[d.month].periods[d.period]));
  }
  int marked = 0;
  for (const Month& m : computed.months)
    for (const Period& p : m.periods)
      for (const Event& e : p.events) {
        if (e.kind != EventKind::Sankranti) continue;
        for (const DayRecord& d : shown.days.days) {
          const bool holds = d.sunrise && d.nextSunrise && d.sunrise->utJd <= e.instantUt &&
                             e.instantUt < d.nextSunrise->utJd;
          EXPECT_EQ(holds, d.sankranti && d.sankranti->at.utJd == e.instantUt && d.sankranti->rasi == e.index);
          marked += holds;
        }
      }
  // Kumbha (about 12 February) lies before the range, Mina (about 14 March) within it.
  EXPECT_EQ(marked, 1);
}

}  // namespace
}  // namespace tithi
