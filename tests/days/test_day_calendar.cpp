// The day calendar held against the ephemeris itself: what each day names at its sunrise is
// what the Sun and the Moon give at that instant, for both methods; the days cover the
// calendar's span once each; polar days have no sunrise and nothing loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "calendar/precise_intercalary.h"
#include "data/ekadasi_names.h"
#include "data/tables.h"
#include "days/day_calendar.h"
#include "days/day_fasts.h"
#include "events/calculation.h"

namespace tithi {
namespace {

// Name tables whose entries show their slot ("T1".."T30", ...), padded to their widths.
NameTables SlotNames() {
  NameTables names;
  for (int i = 1; i <= 30; ++i) names.TithiNames[i] = FitSlot("T" + std::to_string(i), TithiNameWidth);
  for (int i = 1; i <= 27; ++i) names.NaksatraNames[i] = FitSlot("N" + std::to_string(i), NaksatraNameWidth);
  for (int i = 1; i <= 13; ++i) names.MonthNames[i] = FitSlot("M" + std::to_string(i), MonthNameWidth);
  for (int i = 1; i <= 12; ++i) names.RasiNames[i] = FitSlot("R" + std::to_string(i), RasiNameWidth);
  return names;
}

// A lunar calendar with its day divisions and the day calendar of `place` on a fixed clock.
struct Computed {
  std::unique_ptr<EphemerisMethod> method;
  LunarCalendar lunar;
  DayCalendar days;
};

Computed Compute(EphemerisKind kind, int day, int month, int year, int months, GeoPlace place,
                 double utcOffsetHours, bool moonInstants = true) {
  static const NameTables names = SlotNames();
  static const IntercalaryTable table = PreciseIntercalaryTable().value();
  Computed out;
  out.method = MakeEphemerisMethod(kind);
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
  settings.sun = kind == EphemerisKind::Precise ? SunEphemerisKind::Precise : SunEphemerisKind::Classical;
  settings.clock.utcOffsetHours = utcOffsetHours;
  settings.moonInstants = moonInstants;
  DayCalendarResult days = ComputeDayCalendar(out.lunar, *out.method, settings);
  EXPECT_FALSE(days.fault);
  out.days = std::move(days.calendar);
  return out;
}

double Reduced(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  return degrees < 0 ? degrees + 360.0 : degrees;
}

// For both methods, a year at New Delhi: the tithi, naksatra, yoga and karana named at each
// sunrise are those of the elongation and sidereal longitudes computed at that instant. Days
// within 0.002 degree of a boundary (twice the classical finders' residual) are not judged; the test
// prints how many it judged and the closest margin it met.
TEST(DayCalendar, NamesAtSunriseAreThoseOfTheEphemerisAtThatInstant) {
  for (const EphemerisKind kind : {EphemerisKind::Classical, EphemerisKind::Precise}) {
    Computed c = Compute(kind, 1, 1, 2024, 13, {28.6139, 77.2090}, 5.5);
    ASSERT_GT(c.days.days.size(), 370u);
    EphemerisMethod& eph = *c.method;
    int judged = 0;
    double closest = 360;
    for (const DayRecord& day : c.days.days) {
      ASSERT_TRUE(day.sunrise);
      const double ut = day.sunrise->utJd;
      const double et = ut + eph.DeltaTHours(ut) / 24.0;
      const Period& period = c.lunar.months[day.month].periods[day.period];
      const double sun = *eph.SunLongitude(et);
      const double moon = eph.MoonLongitude(et).longitude;
      const double ayanamsa = eph.CrossingAyanamsa(et, period.ayanamsa);
      const double elongation = Reduced(moon - sun);
      const double sum = Reduced(moon - ayanamsa + sun - ayanamsa);
      const double moonSidereal = Reduced(moon - ayanamsa);
      struct Check {
        const char* what;
        double value, width;
        int index;
      } checks[] = {{"tithi", elongation, 12.0, day.tithi->index},
                    {"naksatra", moonSidereal, 40.0 / 3.0, day.naksatra->index},
                    {"yoga", sum, 40.0 / 3.0, day.yoga->index},
                    {"karana", elongation, 6.0, day.karana->index}};
      for (const Check& check : checks) {
        const double parts = check.value / check.width;
        const double margin = std::fabs(parts - std::nearbyint(parts)) * check.width;
        if (margin < 2e-3) continue;
        closest = std::min(closest, margin);
        ++judged;
        // Tithis are numbered from the full moon (tithi 1 at elongation 180), the other
        // divisions from their zero.
        const int part = static_cast<int>(std::floor(parts));
        const int expected = check.width == 12.0 ? (part + 15) % 30 + 1 : part + 1;
        EXPECT_EQ(check.index, expected)
            << EphemerisKindName(kind) << " " << check.what << " on " << day.date.day << "."
            << day.date.month << "." << day.date.year;
      }
    }
    std::printf("%s: %d divisions judged at sunrise; closest to a boundary %.6f degree\n",
                std::string(EphemerisKindName(kind)).c_str(), judged, closest);
  }
}

// The days cover the span once each: consecutive dates, every sunrise from the opening full
// moon to the closing one, each day's divisions ending after its sunrise, and a lost tithi
// lying wholly between two sunrises with the next day naming the tithi after it.
TEST(DayCalendar, CoversTheSpanDayByDayAndListsLostDivisions) {
  Computed c = Compute(EphemerisKind::Precise, 1, 1, 2024, 13, {22.5726, 88.3639}, 5.5);
  const auto& days = c.days.days;
  ASSERT_FALSE(days.empty());
  const double opening = c.lunar.months.front().periods.front().events.front().instantUt;
  EXPECT_GE(days.front().sunrise->utJd, opening);
  EXPECT_LT(days.front().sunrise->utJd - 1.0, opening);  // the first sunrise after the opening
  int lostTithis = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const DayRecord& d = days[i];
    EXPECT_GT(d.tithi->end->utJd, d.sunrise->utJd);
    EXPECT_GT(d.naksatra->end->utJd, d.sunrise->utJd);
    ASSERT_TRUE(d.sunset);
    EXPECT_GT(d.sunset->utJd, d.sunrise->utJd);
    ASSERT_TRUE(d.arunodaya);
    EXPECT_NEAR((d.sunrise->utJd - d.arunodaya->utJd) * 1440.0, 96.0, 1.5);
    if (i > 0) {
      EXPECT_NEAR(d.sunrise->utJd - days[i - 1].sunrise->utJd, 1.0, 0.01);
      EXPECT_NE(d.date, days[i - 1].date);
    }
    for (const Division& l : d.lost) {
      EXPECT_GT(l.start->utJd, d.sunrise->utJd);
      ASSERT_TRUE(d.nextSunrise);
      EXPECT_LE(l.end->utJd, d.nextSunrise->utJd);
      if (l.kind != EventKind::Tithi || i + 1 >= days.size()) continue;
      ++lostTithis;
      EXPECT_EQ(days[i + 1].tithi->index, l.index % 30 + 1);
    }
  }
  // Thirty tithis to 29.5 sunrises: about one tithi a month is lost between two sunrises.
  EXPECT_GE(lostTithis, 9);
  EXPECT_LE(lostTithis, 22);
}

// Inside the polar circle: Tromso's polar night has days without sunrise, reported as such,
// and the days on both sides of it have their sunrises.
TEST(DayCalendar, PolarNightDaysHaveNoSunrise) {
  Computed c = Compute(EphemerisKind::Precise, 15, 11, 2022, 3, {69.6492, 18.9553}, 1.0);
  int without = 0, with = 0;
  for (const DayRecord& d : c.days.days) {
    if (d.sunrise) {
      ++with;
      EXPECT_TRUE(d.tithi);
    } else {
      ++without;
      EXPECT_FALSE(d.tithi);
      EXPECT_TRUE(d.date.month == 11 || d.date.month == 12 || d.date.month == 1) << d.date.month;
    }
  }
  EXPECT_GT(without, 40);
  EXPECT_GT(with, 10);
}

// The moonrise and moonset of each day lie in its span (sunrise to the next sunrise, or the
// local date without one), a span without one is rare except at the polar place, the Moon's
// searches leave the sunrises bit for bit as they are without them (they share the lunar
// months' evaluator), and the fast rules' days carry them. The agreement of the instants with
// PyEphem is the check_moon_days.py test's.
TEST(DayCalendar, MoonInstantsLieInTheirDaysAndLeaveTheSunAlone) {
  struct Case {
    const char* title;
    EphemerisKind kind;
    GeoPlace place;
    double utcOffsetHours;
    int months;
    int withoutRiseAtLeast, withoutRiseAtMost;  // days without moonrise
  } const cases[] = {
      {"Mayapur, precise", EphemerisKind::Precise, {23.42, 88.39}, 5.5, 12, 10, 14},
      {"Mayapur, classical", EphemerisKind::Classical, {23.42, 88.39}, 5.5, 12, 10, 14},
      {"Tromso, polar night and day", EphemerisKind::Precise, {69.6492, 18.9553}, 1.0, 12, 60, 250},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    const Computed with = Compute(k.kind, 1, 1, 2025, k.months, k.place, k.utcOffsetHours);
    const Computed without = Compute(k.kind, 1, 1, 2025, k.months, k.place, k.utcOffsetHours, false);
    ASSERT_EQ(with.days.days.size(), without.days.days.size());
    int withoutRise = 0, withoutSet = 0;
    for (std::size_t i = 0; i < with.days.days.size(); ++i) {
      const DayRecord& d = with.days.days[i];
      const DayRecord& plain = without.days.days[i];
      ASSERT_EQ(d.date, plain.date) << i;
      ASSERT_EQ(d.sunrise.has_value(), plain.sunrise.has_value()) << i;
      if (d.sunrise) {
        EXPECT_EQ(d.sunrise->utJd, plain.sunrise->utJd) << i;
      }
      ASSERT_EQ(d.sunset.has_value(), plain.sunset.has_value()) << i;
      if (d.sunset) {
        EXPECT_EQ(d.sunset->utJd, plain.sunset->utJd) << i;
      }
      EXPECT_FALSE(plain.moonrise || plain.moonset) << i;
      // The span: from sunrise (or the date's local midnight) to the next sunrise (or the
      // midnight ending the date).
      const double dateStart = UnixEpochJd +
                               static_cast<double>(SysDaysOf(d.date).time_since_epoch().count()) -
                               k.utcOffsetHours / 24;
      const double from = d.sunrise ? d.sunrise->utJd : dateStart;
      const double to = d.nextSunrise ? d.nextSunrise->utJd : dateStart + 1;
      for (const auto& moon : {d.moonrise, d.moonset}) {
        if (!moon) continue;
        EXPECT_GE(moon->utJd, from) << i;
        EXPECT_LT(moon->utJd, to) << i;
        EXPECT_EQ(moon->offsetSeconds, static_cast<int>(k.utcOffsetHours * 3600)) << i;
      }
      withoutRise += !d.moonrise;
      withoutSet += !d.moonset;
    }
    EXPECT_GE(withoutRise, k.withoutRiseAtLeast);
    EXPECT_LE(withoutRise, k.withoutRiseAtMost);
    EXPECT_GE(withoutSet, k.withoutRiseAtLeast);
    EXPECT_LE(withoutSet, k.withoutRiseAtMost);
    const DayTimeline timeline = FastTimelineOf(with.days.divisions, with.days);
    ASSERT_EQ(timeline.days.size(), with.days.days.size());
    for (std::size_t i = 0; i < timeline.days.size(); ++i) {
      const DayRecord& d = with.days.days[i];
      EXPECT_EQ(MoonriseOf(timeline.days[i]), d.moonrise ? std::optional(d.moonrise->utJd) : std::nullopt);
      EXPECT_EQ(MoonsetOf(timeline.days[i]), d.moonset ? std::optional(d.moonset->utJd) : std::nullopt);
    }
  }
}

}  // namespace
}  // namespace tithi

namespace tithi {
namespace {

// UT Julian day of `hours` on a civil date (Gregorian).
double UtJd(int year, int month, int day, double hours) {
  const date::sys_days d = date::year{year} / month / day;
  return 2440587.5 + static_cast<double>(d.time_since_epoch().count()) + hours / 24.0;
}

// The local date of day `d` shifted by `days`.
LocalDate Plus(const LocalDate& d, int days) {
  return LocalDateOf(SysDaysOf(d) + date::days{days});
}

// A place where the day calendar once went wrong, on a fixed clock, and a sunrise the days
// must hold (UT, to the minute) with the local date it is shown on.
struct SunriseRunCase {
  const char* title;
  GeoPlace place;
  double utcOffsetHours;
  int day, month, year, months;
  double sunriseUtJd;  // 0: none asked for
  LocalDate shownOn;
};

// The days follow the run of real sunrises: sunrises strictly in order, more than half a day
// apart; a day's next sunrise is the following day's when within 26 hours, else the day ends
// with its date and every date up to the next sunrise is a day without sunrise; the arunodaya
// from the previous sunrise; dates never go backwards; a lost division begins on its day's
// date or later (on its own date for a day without sunrise) and holds no sunrise. Kolkata
// and Vrindavan in UTC (sunrise a minute before midnight: two days on one date, then a date
// without a day), Uelen's and Tromso's midnight sun, the north pole's single sunrise.
TEST(DayCalendar, DaysFollowTheRunOfSunrises) {
  const SunriseRunCase cases[] = {
      {"Kolkata in UTC", {22.5333, 88.3667}, 0, 15, 3, 2004, 1, UtJd(2004, 3, 31, 23 + 59.2 / 60),
       {2004, 3, 31, 3}},
      {"Vrindavan in UTC", {27.58, 77.70}, 0, 1, 7, 2002, 1, UtJd(2002, 7, 7, 23 + 59.97 / 60),
       {2002, 7, 7, 0}},
      {"Uelen", {66.16, -169.81}, 12, 20, 5, 2025, 1, UtJd(2025, 6, 6, 11 + 56.85 / 60),
       {2025, 6, 6, 5}},
      {"Tromso, midnight sun", {69.65, 18.96}, 2, 17, 5, 2025, 2, 0, {}},
      {"North pole", {90, 0}, 0, 1, 3, 2025, 2, 0, {}},
  };
  constexpr double MaxDay = MaxCivilDayHours / 24;
  for (const SunriseRunCase& k : cases) {
    SCOPED_TRACE(k.title);
    Computed c = Compute(EphemerisKind::Precise, k.day, k.month, k.year, k.months, k.place,
                         k.utcOffsetHours);
    const auto& days = c.days.days;
    ASSERT_FALSE(days.empty());
    const DayRecord* previous = nullptr;  // the last day with a sunrise
    bool found = k.sunriseUtJd == 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
      const DayRecord& d = days[i];
      if (i > 0) {
        EXPECT_LE(SysDaysOf(days[i - 1].date), SysDaysOf(d.date));
      }
      for (const Division& l : d.lost) {
        const LocalDate begins = LocalDateOf(*l.start);
        EXPECT_LE(SysDaysOf(d.date), SysDaysOf(begins));
        if (!d.sunrise) {
          EXPECT_EQ(begins, d.date);
        }
        for (const DayRecord& e : days) {
          if (e.sunrise) {
            EXPECT_FALSE(e.sunrise->utJd > l.start->utJd && e.sunrise->utJd < l.end->utJd);
          }
        }
      }
      if (!d.sunrise) continue;
      if (std::fabs(d.sunrise->utJd - k.sunriseUtJd) < 1.0 / 1440) {
        EXPECT_FALSE(found) << "found twice";
        found = true;
        EXPECT_EQ(d.date, k.shownOn);
      }
      if (previous != nullptr) {
        const double gap = d.sunrise->utJd - previous->sunrise->utJd;
        EXPECT_GT(gap, 0.5);
        if (gap <= MaxDay) {
          ASSERT_TRUE(previous->nextSunrise);
          EXPECT_EQ(previous->nextSunrise->utJd, d.sunrise->utJd);
          EXPECT_EQ(&days[i - 1], previous) << "a day without sunrise inside a regular night";
          ASSERT_TRUE(d.arunodaya);
          EXPECT_EQ(d.arunodaya->utJd, ArunodayaUtJd(previous->sunrise->utJd, d.sunrise->utJd));
        } else {
          EXPECT_FALSE(previous->nextSunrise);
          EXPECT_FALSE(d.arunodaya);
          // Every date between is a day without sunrise.
          const std::size_t from = static_cast<std::size_t>(previous - days.data()) + 1;
          for (LocalDate on = Plus(previous->date, 1); SysDaysOf(on) < SysDaysOf(d.date); on = Plus(on, 1)) {
            bool held = false;
            for (std::size_t j = from; j < i; ++j) held = held || (days[j].date == on && !days[j].sunrise);
            EXPECT_TRUE(held) << on.day << "." << on.month;
          }
        }
      }
      previous = &d;
    }
    EXPECT_TRUE(found) << "no sunrise at the asked instant";
  }
}

// The fast falls on the day of the same sunrise whatever the clock: Kamada Ekadasi 2004 at
// Kolkata is a pure fast on the sunrise of 2004-03-31 23:59 UT, shown on 31 March in UTC and
// on 1 April in Indian time; Yogini Ekadasi 2002 at Vrindavan is decided in UTC; Nirjala
// Ekadasi 2025 at Uelen, whose paksa ends in the midnight sun (its Purnima holds no sunrise),
// is decided on either clock.
TEST(DayCalendar, FastFallsOnTheSameSunriseOnEveryClock) {
  struct Case {
    const char* title;
    GeoPlace place;
    double localOffsetHours;
    int day, month, year;
    const char* name;
  } const cases[] = {
      {"Kolkata", {22.5333, 88.3667}, 5.5, 15, 3, 2004, "Kamada"},
      {"Vrindavan", {27.58, 77.70}, 5.5, 1, 7, 2002, "Yogini"},
      {"Uelen", {66.16, -169.81}, 12, 20, 5, 2025, "Pandava Nirjala"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    std::optional<double> sunrise;
    for (const double offset : {0.0, k.localOffsetHours}) {
      // Two lunar months, so that the paksa of the fast lies wholly inside.
      Computed c = Compute(EphemerisKind::Precise, k.day, k.month, k.year, 2, k.place, offset);
      ASSERT_FALSE(AttachFasts(c.lunar, c.days, {}, LocalClock{nullptr, offset}));
      const DayRecord* fast = nullptr;
      for (const DayRecord& d : c.days.days)
        if (d.fast && EkadasiName(d.fast->monthSlot, d.fast->brightPaksa) == k.name) fast = &d;
      ASSERT_NE(fast, nullptr);
      EXPECT_EQ(fast->fast->kind, FastKind::Ekadasi) << NameOf(FastKindNames, fast->fast->kind);
      ASSERT_TRUE(fast->sunrise);
      if (sunrise) {
        EXPECT_EQ(fast->sunrise->utJd, *sunrise);
      }
      sunrise = fast->sunrise->utJd;
    }
  }
}

}  // namespace
}  // namespace tithi

namespace tithi {
namespace {

// The instants of a civil day from its sunrises and sunset, and none where a polar day lacks
// what one is taken from. New Delhi, 27 Dec 2024 (IST, from the day calendar): arunodaya
// 05:36, sunrise 07:12, as the almanacs print them.
TEST(DayCalendar, InstantsOfACivilDay) {
  Computed c = Compute(EphemerisKind::Precise, 20, 12, 2024, 1, {28.61, 77.21}, 5.5);
  const auto minuteOfDay = [](const LocalInstant& at) {
    const double local = at.utJd + at.offsetSeconds / 86400.0 + 0.5;
    return static_cast<int>(std::lround((local - std::floor(local)) * 1440));
  };
  bool seen = false;
  for (const DayRecord& d : c.days.days) {
    if (!(d.date == LocalDate{2024, 12, 27, 5})) continue;
    seen = true;
    ASSERT_TRUE(d.sunrise && d.arunodaya);
    EXPECT_EQ(minuteOfDay(*d.sunrise), 7 * 60 + 12);
    EXPECT_EQ(minuteOfDay(*d.arunodaya), 5 * 60 + 36);
  }
  EXPECT_TRUE(seen);

  // A day of 06:00 sunrise, 18:00 sunset and sunrises a day before and after (UT days).
  const double rise = 2460000.25, set = 2460000.75;
  const CivilDay full{rise, set, rise - 1, rise + 1, std::nullopt, std::nullopt, std::nullopt};
  struct Case {
    const char* title;
    CivilDay day;
    std::optional<double> arunodaya, noon, midnight;
  } const cases[] = {
      {"a full day", full, rise - 4.0 / 60, 2460000.5, 2460001.0},
      {"no sunrise before (polar night behind)", {rise, set, std::nullopt, rise + 1, std::nullopt, std::nullopt, std::nullopt}, std::nullopt,
       2460000.5, 2460001.0},
      {"no sunset (midnight sun)", {rise, std::nullopt, rise - 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, rise - 4.0 / 60,
       std::nullopt, std::nullopt},
      {"no sunrise", {std::nullopt, set, std::nullopt, std::nullopt, rise + 0.75, std::nullopt, std::nullopt}, std::nullopt, std::nullopt,
       std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    EXPECT_EQ(ArunodayaOf(k.day), k.arunodaya);
    EXPECT_EQ(NoonOf(k.day), k.noon);
    EXPECT_EQ(MidnightOf(k.day), k.midnight);
    EXPECT_EQ(SunriseOf(k.day), k.day.sunriseUtJd);
    EXPECT_EQ(SunsetOf(k.day), k.day.sunsetUtJd);
  }
}

}  // namespace
}  // namespace tithi
