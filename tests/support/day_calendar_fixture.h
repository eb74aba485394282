// A day calendar computed the way the program computes it: the lunar calendar with its day
// divisions, then the days of one place on a fixed clock. Shared by the day calendar's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calendar/precise_intercalary.h"
#include "data/tables.h"
#include "days/day_calendar.h"
#include "events/calculation.h"
#include "events/ephemeris_method.h"

namespace tithi {

// Name tables whose entries show their slot ("T1".."T30", ...), padded to their widths.
inline NameTables DaySlotNames() {
  NameTables names;
  for (int i = 1; i <= 30; ++i) names.TithiNames[i] = FitSlot("T" + std::to_string(i), TithiNameWidth);
  for (int i = 1; i <= 27; ++i) names.NaksatraNames[i] = FitSlot("N" + std::to_string(i), NaksatraNameWidth);
  for (int i = 1; i <= 13; ++i) names.MonthNames[i] = FitSlot("M" + std::to_string(i), MonthNameWidth);
  for (int i = 1; i <= 12; ++i) names.RasiNames[i] = FitSlot("R" + std::to_string(i), RasiNameWidth);
  return names;
}

// A lunar calendar with its day divisions and the day calendar of one place.
struct ComputedDays {
  std::unique_ptr<EphemerisMethod> method;
  LunarCalendar lunar;
  DayCalendar days;
};

// `months` (1..) lunar months from day.month.year by method `kind`, and their days at `place`
// on a fixed clock of `utcOffsetHours`, the Sun of the same method; with `moonInstants` each
// day has its moonrise and moonset. A fault fails the calling test.
inline ComputedDays ComputeDaysAt(EphemerisKind kind, int day, int month, int year, int months,
                                  GeoPlace place, double utcOffsetHours, bool moonInstants = true) {
  static const NameTables names = DaySlotNames();
  static const IntercalaryTable table = PreciseIntercalaryTable().value();
  ComputedDays out;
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

}  // namespace tithi
