// A whole calculation: from a request to the LunarCalendar value.
#pragma once

#include <optional>
#include <string>

#include "calendar/gaurabda.h"
#include "calendar/zone.h"
#include "data/fault.h"
#include "data/tables.h"
#include "events/ephemeris_method.h"
#include "events/lunar_calendar.h"
#include "events/names.h"
#include "events/progress.h"

namespace tithi {

// What a calculation computes: the start date, the number of months and the fixed offset
// of the local times.
struct CalendarRequest {
  int16 startDay = 1;           // day of a date in the first month, 1..31
  int16 startMonth = 1;         // 1..12
  int16 startYear = 1990;       // 1800..2099
  int16 monthCount = 1;         // passes of the month loop, 0..99
  double utcOffsetHours = 0.0;  // local time minus UT, hours, positive East, -12..12
};

// What a calculation needs besides its inputs.
struct CalculationEnvironment {
  const NameTables& names;
  const WeekdayTable& weekdays;
  // The months holding an intercalary month: TITHI.PUR's records, read by the caller, or
  // the precise method's PreciseIntercalaryTable(); the caller chooses.
  const IntercalaryTable& intercalaryTable;
  CalculationProgress* progress = nullptr;  // may be null
  EphemerisMethod* ephemeris = nullptr;     // null: ClassicalEphemeris()
  // A named zone for the local times; null: the request's utcOffsetHours.
  const ZoneRule* zone = nullptr;
  // Whether the periods also get their yoga and karana events (the exports ask for them;
  // the text report has no rows for them). The progress counts only the other kinds.
  bool dayDivisions = false;
};

// Cap of the opening lunation's step-back, far above the largest count measured over
// 1800-2099 (every start date of the range, at 0 h and at noon): 2 steps.
inline constexpr int OpeningStepCap = 20;

// Lunation of the last full moon at or before `startJd`: the estimate
// trunc((startJd - 2415020) / 365.25 * 12.3685) + 0.5 (factor in single precision), then
// stepped back while the full moon lies after the start; nullopt past OpeningStepCap steps,
// or when the method gives no phase.
std::optional<float> OpeningLunation(double startJd,
                                     EphemerisMethod& ephemeris = ClassicalEphemeris());

// A calculation's outcome: the calendar, or the fault that ended it (the calendar then
// holds the months completed before it and must not be reported).
struct CalculationResult {
  LunarCalendar calendar;
  std::optional<Fault> fault;
};

// The calendar of `request`: start date to Julian day, the opening full moon and
// `monthCount` passes of the month step (the intercalary scan, the Gaurabda heading, one
// period or three), with the method of `environment.ephemeris` (recorded in the calendar)
// and the intercalary months of `environment.intercalaryTable`. Progress goes to
// `environment.progress`. No file is touched.
CalculationResult ComputeCalendar(const CalendarRequest& request,
                                  const CalculationEnvironment& environment);

}  // namespace tithi
