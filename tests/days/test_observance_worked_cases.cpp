// The observance decision on the program's own day calendar (the precise method): the worked
// cases of the observance rules, each date judged by the tithi the day calendar names at the
// deciding sunrise, and the intercalary Sravana of 2023.
// Sources of the dates: festivals.md's worked cases, as Gaudiya Vaishnava temple calendars
// publish them (Gaura Purnima 2025 on 14 Mar in India; Janmastami 2023 on 7 Sep in India and
// 6 Sep by the Smarta midnight reading; Gaura Purnima 2024 on 24 Mar at Budapest and 25 Mar in
// India; Balarama Purnima 2023 on 31 Aug, after the intercalary Sravana of 18 Jul..16 Aug).
#include <gtest/gtest.h>

#include <date/date.h>

#include <memory>
#include <string>
#include <vector>

#include "calendar/precise_intercalary.h"
#include "data/tables.h"
#include "days/day_calendar.h"
#include "days/observance_rules.h"
#include "events/calculation.h"

namespace tithi {
namespace {

// A day calendar with the lunar calendar it was computed from.
struct Computed {
  std::unique_ptr<EphemerisMethod> method;
  LunarCalendar lunar;
  DayCalendar days;
};

// `months` months from day.month.year at `place` on a fixed clock, by the precise method.
Computed Compute(int day, int month, int year, int months, GeoPlace place, double utcOffsetHours) {
  static const IntercalaryTable table = PreciseIntercalaryTable().value();
  NameTables names;
  for (int i = 1; i <= 30; ++i) names.TithiNames[i] = FitSlot("T", TithiNameWidth);
  for (int i = 1; i <= 27; ++i) names.NaksatraNames[i] = FitSlot("N", NaksatraNameWidth);
  for (int i = 1; i <= 13; ++i) names.MonthNames[i] = FitSlot("M", MonthNameWidth);
  for (int i = 1; i <= 12; ++i) names.RasiNames[i] = FitSlot("R", RasiNameWidth);
  Computed out;
  out.method = MakeEphemerisMethod(EphemerisKind::Precise);
  CalendarRequest request;
  request.startDay = static_cast<int16>(day);
  request.startMonth = static_cast<int16>(month);
  request.startYear = static_cast<int16>(year);
  request.utcOffsetHours = utcOffsetHours;
  request.monthCount = static_cast<int16>(months);
  CalculationEnvironment environment{names, WeekdayNamesEnglish, table};
  environment.ephemeris = out.method.get();
  environment.dayDivisions = true;
  CalculationResult lunar = ComputeCalendar(request, environment);
  EXPECT_FALSE(lunar.fault);
  out.lunar = std::move(lunar.calendar);
  DayCalendarSettings settings;
  settings.place = place;
  settings.clock.utcOffsetHours = utcOffsetHours;
  DayCalendarResult days = ComputeDayCalendar(out.lunar, *out.method, settings);
  EXPECT_FALSE(days.fault);
  out.days = std::move(days.calendar);
  return out;
}

// The observance timeline of a computed calendar: its days, and its tithis, naksatras and sign
// entries with the month slot of the period that holds each tithi's start.
ObservanceTimeline TimelineOf(Computed& c) {
  ObservanceTimeline t;
  for (const DayRecord& r : c.days.days) {
    ObservanceDay day;
    day.civilDate = static_cast<std::int32_t>(
        date::sys_days{date::year{r.date.year} / r.date.month / r.date.day}.time_since_epoch().count());
    if (r.sunrise) day.sunriseUtJd = r.sunrise->utJd;
    if (r.sunset) day.sunsetUtJd = r.sunset->utJd;
    if (r.nextSunrise) day.nextSunriseUtJd = r.nextSunrise->utJd;
    t.days.push_back(day);
  }
  struct Start {
    int index;
    int slot;
    double utJd;
  };
  std::vector<Start> tithis, naksatras;
  const auto toUt = [&](double et) { return et - c.method->DeltaTHours(et) / 24.0; };
  for (const Month& month : c.lunar.months)
    for (const Period& period : month.periods) {
      const int slot = period.kind == PeriodKind::IntercalaryMonth ? IntercalaryMonthSlot : month.monthIndex;
      const double start = toUt(period.startEt) - 1e-6, end = toUt(period.endEt) - 1e-6;
      for (const Event& e : period.events) {
        if (e.kind == EventKind::Sankranti) t.sankrantis.push_back({e.index, e.instantUt});
        if (e.kind == EventKind::Naksatra) naksatras.push_back({e.index, 0, e.instantUt});
        if (e.kind == EventKind::Tithi)
          tithis.push_back({e.index, e.instantUt >= start && e.instantUt < end ? slot : 0, e.instantUt});
      }
    }
  for (const Event& e : c.lunar.following) {
    if (e.kind == EventKind::Tithi) tithis.push_back({e.index, 0, e.instantUt});
    if (e.kind == EventKind::Naksatra) naksatras.push_back({e.index, 0, e.instantUt});
  }
  for (std::size_t i = 0; i + 1 < tithis.size(); ++i) {
    EXPECT_EQ(tithis[i + 1].index, tithis[i].index % 30 + 1) << "tithis out of sequence";
    t.tithis.push_back({tithis[i].index, tithis[i].slot, tithis[i].utJd, tithis[i + 1].utJd});
  }
  for (std::size_t i = 0; i + 1 < naksatras.size(); ++i)
    t.naksatras.push_back({naksatras[i].index, naksatras[i].utJd, naksatras[i + 1].utJd});
  return t;
}

ObservanceRule Row(std::string id, int month, int tithi, DayTime at, SmartaPrefer prefer) {
  ObservanceRule r;
  r.id = std::move(id);
  r.name = r.id;
  r.month = month;
  r.tithi = tithi;
  r.smartaAt = at;
  r.smartaPrefer = prefer;
  return r;
}

const GeoPlace NewDelhi{28.6139, 77.2090};
const GeoPlace Budapest{47.4979, 19.0402};

struct WorkedCase {
  const char* name;
  int startDay, startMonth, startYear;
  GeoPlace place;
  double utcOffsetHours;
  ObservanceRule row;
  ObservanceRuleSet rule;
  LocalDate expected;  // weekday not compared
};

TEST(ObservanceWorkedCases, PublishedDates) {
  const ObservanceRule gaura = Row("gaura-purnima", 12, 30, DayTime::Sunrise, SmartaPrefer::First);
  const ObservanceRule janma = Row("janmastami", 6, 8, DayTime::Nisitha, SmartaPrefer::Later);
  const WorkedCase cases[] = {
      {"Gaura Purnima 2025, India", 1, 2, 2025, NewDelhi, 5.5, gaura, ObservanceRuleSet::Vaishnava,
       {2025, 3, 14, 0}},
      {"Janmastami 2023, India", 1, 8, 2023, NewDelhi, 5.5, janma, ObservanceRuleSet::Vaishnava,
       {2023, 9, 7, 0}},
      {"Janmastami 2023, India, smarta", 1, 8, 2023, NewDelhi, 5.5, janma, ObservanceRuleSet::Smarta,
       {2023, 9, 6, 0}},
      {"Gaura Purnima 2024, Budapest", 1, 2, 2024, Budapest, 1.0, gaura,
       ObservanceRuleSet::Vaishnava, {2024, 3, 24, 0}},
      {"Gaura Purnima 2024, India", 1, 2, 2024, NewDelhi, 5.5, gaura, ObservanceRuleSet::Vaishnava,
       {2024, 3, 25, 0}},
  };
  for (const WorkedCase& w : cases) {
    SCOPED_TRACE(w.name);
    Computed c = Compute(w.startDay, w.startMonth, w.startYear, 3, w.place, w.utcOffsetHours);
    const ObservanceTimeline t = TimelineOf(c);
    ObservanceOptions options;
    options.rule = w.rule;
    const ObservanceDecisions d = DecideObservances(t, {}, {w.row}, options);
    ASSERT_FALSE(d.fault);
    ASSERT_EQ(d.observances.size(), 1u);
    const ObservanceDecision& o = d.observances[0];
    const DayRecord& day = c.days.days[o.day];
    EXPECT_EQ(day.date.year, w.expected.year);
    EXPECT_EQ(day.date.month, w.expected.month);
    EXPECT_EQ(day.date.day, w.expected.day);
    // Judged by the day calendar's own tithi: the Vaishnava day has the tithi at its sunrise
    // and the day before does not.
    if (w.rule == ObservanceRuleSet::Vaishnava) {
      ASSERT_TRUE(day.tithi);
      EXPECT_EQ(day.tithi->index, w.row.tithi);
      ASSERT_GT(o.day, 0u);
      EXPECT_NE(c.days.days[o.day - 1].tithi->index, w.row.tithi);
    }
    std::printf("%s: %04d-%02d-%02d, %s, margin %.0f min\n", w.name, day.date.year, day.date.month,
                day.date.day, std::string(DayChoiceName(o.choice)).c_str(), o.margin.minutes);
  }
}

// 2023 at New Delhi: the intercalary month splits Sridhara. Balarama Purnima (Sridhara 30)
// falls after it, a dark-half tithi of Sridhara before it, and no observance of a month falls
// inside it; its first and last days are marked.
TEST(ObservanceWorkedCases, IntercalarySravana2023) {
  Computed c = Compute(1, 6, 2023, 5, NewDelhi, 5.5);
  const ObservanceTimeline t = TimelineOf(c);
  std::vector<ObservanceRule> rows;
  for (int tithi = 1; tithi <= 30; ++tithi)
    rows.push_back(Row("sridhara-" + std::to_string(tithi), 5, tithi, DayTime::Sunrise, SmartaPrefer::First));
  const ObservanceDecisions d = DecideObservances(t, {}, rows);
  ASSERT_FALSE(d.fault);
  ASSERT_EQ(d.intercalaryDays.size(), 2u);
  const auto dateOf = [&](std::size_t day) {
    const LocalDate& x = c.days.days[day].date;
    return x.year * 10000 + x.month * 100 + x.day;
  };
  const int first = dateOf(d.intercalaryDays[0].day), last = dateOf(d.intercalaryDays[1].day);
  EXPECT_EQ(first, 20230718);  // the new moon of 17 Jul 23:38 IST opens it
  EXPECT_EQ(last, 20230816);   // the new moon of 16 Aug 14:08 IST closes it
  for (const ObservanceDecision& o : d.observances) {
    const int date = dateOf(o.day);
    EXPECT_FALSE(o.inIntercalaryMonth) << rows[o.rule].id;
    EXPECT_TRUE(date < first || date > last) << rows[o.rule].id << " on " << date;
    if (rows[o.rule].tithi == 30) {
      EXPECT_EQ(date, 20230831);
    }
    if (rows[o.rule].tithi == 8) {
      EXPECT_LT(date, first);
    }
  }
}

}  // namespace
}  // namespace tithi
