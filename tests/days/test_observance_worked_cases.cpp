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
#include "days/day_fasts.h"
#include "days/observance_days.h"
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

// The observance timeline of a computed calendar, by the day calendar's own adapter.
ObservanceTimeline TimelineOf(Computed& c) { return ObservanceTimelineOf(c.lunar, c.days, *c.method); }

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

// The decisions written onto the days: a Puri row decided on Puri's own days and shown on
// that civil date at Budapest, judged by Puri's tithi at its sunrises; a noon fast on the
// parana day of an Ekadasi kept by that fast, judged by the days' own fast and parana.
TEST(ObservanceDays, PuriRowsAndEkadasiFasts) {
  Computed budapest = Compute(1, 6, 2025, 3, Budapest, 1.0);
  Computed puri = Compute(1, 6, 2025, 3, GeoPlace{19.80, 85.82}, 5.5);
  ObservanceRule ratha = Row("ratha-yatra", 4, 17, DayTime::Sunrise, SmartaPrefer::First);
  ratha.place = PuriPlace();
  DayCalendarSettings settings;
  settings.place = Budapest;
  settings.clock.utcOffsetHours = 1.0;
  ASSERT_FALSE(AttachObservances(budapest.lunar, budapest.days, *budapest.method, settings, {ratha}, {}));
  std::vector<LocalDate> shown;
  for (const DayRecord& d : budapest.days.days)
    for (const DayObservance& o : d.observances) {
      EXPECT_TRUE(o.decidedAtPlace);
      EXPECT_EQ(o.spanFirst, d.date);
      shown.push_back(d.date);
    }
  ASSERT_EQ(shown.size(), 1u);
  bool judged = false;
  for (std::size_t i = 1; i < puri.days.days.size(); ++i) {
    const LocalDate& x = puri.days.days[i].date;
    if (x.year != shown[0].year || x.month != shown[0].month || x.day != shown[0].day) continue;
    EXPECT_EQ(puri.days.days[i].tithi->index, 17);
    EXPECT_NE(puri.days.days[i - 1].tithi->index, 17);
    judged = true;
  }
  EXPECT_TRUE(judged) << "the shown date is not a day at Puri";

  // Madhava 27 (Varaha Dvadasi) with a noon fast, 2025 at New Delhi, on the Ekadasi fasts
  // the fast rules wrote.
  Computed delhi = Compute(1, 1, 2025, 3, NewDelhi, 5.5);
  ASSERT_FALSE(AttachFasts(delhi.lunar, delhi.days, {}, LocalClock{nullptr, 5.5}));
  ObservanceRule varaha = Row("varaha-dvadasi", 11, 27, DayTime::Sunrise, SmartaPrefer::First);
  varaha.fast = ObservanceFast::Noon;
  settings.place = NewDelhi;
  settings.clock.utcOffsetHours = 5.5;
  ASSERT_FALSE(AttachObservances(delhi.lunar, delhi.days, *delhi.method, settings, {varaha}, {}));
  int seen = 0;
  for (std::size_t i = 1; i < delhi.days.days.size(); ++i)
    for (const DayObservance& o : delhi.days.days[i].observances) {
      ++seen;
      const DayRecord& day = delhi.days.days[i];
      // Kept by the Ekadasi fast exactly when the day breaks the fast of the day before.
      const bool paranaDay = day.parana.has_value() && delhi.days.days[i - 1].fast.has_value();
      EXPECT_EQ(o.keeping == FastKeeping::KeptByEkadasiFast, paranaDay);
      if (paranaDay) {
        EXPECT_EQ(o.ekadasi, "Bhaimi");
        EXPECT_FALSE(o.fastUntil);
      } else {
        ASSERT_TRUE(o.fastUntil);
        EXPECT_NEAR(o.fastUntil->utJd, (day.sunrise->utJd + day.sunset->utJd) / 2, 1e-9);
      }
    }
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace tithi
