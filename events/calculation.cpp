// A whole calculation: the opening full moon and the month loop, into a LunarCalendar.
#include "events/calculation.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/constants.h"
#include "events/search.h"

namespace tithi {

namespace {

// Index of the intercalary month's name in the month names.
constexpr int kIntercalaryName = 13;
// Expected events of a month, for the progress bar.
constexpr int16 kRowsPerMonth = 70;
constexpr int16 kRowsPerSplitMonth = 140;

// Sets `jd` to the instant (TT) of phase `k` of `eph`; NotConverged when it has none.
std::optional<Fault> PhaseInto(EphemerisMethod& eph, float k, double& jd) {
  const std::optional<double> t = eph.NewMoon(static_cast<double>(k));
  if (!t) return Fault::NotConverged;
  jd = *t;
  return std::nullopt;
}

// One pass of the month loop: the intercalary scan of the table, the Gaurabda numbers, and
// one period (an ordinary month) or three (a month holding an intercalary month).
// `lunation` may be lowered by 1; `p.kind` is left WholeMonth or LastPiece.
std::optional<Fault> MonthStep(float& lunation, PeriodState& p, int16 monthCount,
                               SearchContext& context, const IntercalaryTable& intercalaryTable,
                               Month& month) {
  EphemerisMethod& eph = context.ephemeris;
  const IntercalaryScan scan = ScanIntercalaryTable(intercalaryTable, lunation);
  if (scan.lowered) {
    lunation = scan.Lunation;
    if (auto fault = PhaseInto(eph, lunation, p.PeriodStartJd)) return fault;
  }
  const float L = lunation;
  const GaurabdaMonth numbers = GaurabdaNumbers(L, scan.IntercalaryCount);
  month.lunation = L;
  month.gaurabdaYear = numbers.GaurabdaYear;
  month.monthIndex = numbers.GaurabdaMonthNo;
  month.intercalary = scan.PeriodMode != 0;
  PutName(month.monthName, context.names.MonthNames[static_cast<std::size_t>(month.monthIndex)]);
  PutName(month.intercalaryName, context.names.MonthNames[kIntercalaryName]);

  auto search = [&](PeriodKind kind) -> std::optional<Fault> {
    p.kind = kind;
    month.periods.emplace_back();
    return SearchPeriodEvents(context, month.periods.back());
  };

  if (!month.intercalary) {
    if (auto fault = PhaseInto(eph, L + 1.0f, p.PeriodEndJd)) return fault;
    if (auto fault = PhaseInto(eph, L + 0.5f, p.PeriodMidJd)) return fault;
    if (context.progress != nullptr) context.progress->MonthBegins(kRowsPerMonth, monthCount);
    month.periods.reserve(1);
    return search(PeriodKind::WholeMonth);
  }

  // The fortnight after the opening full moon, the intercalary month from new moon to new
  // moon, and the fortnight before the closing full moon.
  month.periods.reserve(3);
  if (auto fault = PhaseInto(eph, L + 0.5f, p.PeriodEndJd)) return fault;
  if (context.progress != nullptr) context.progress->MonthBegins(kRowsPerSplitMonth, monthCount);
  if (auto fault = search(PeriodKind::FirstPiece)) return fault;

  p.PeriodStartJd = p.PeriodEndJd;
  if (auto fault = PhaseInto(eph, L + 1.5f, p.PeriodEndJd)) return fault;
  if (auto fault = PhaseInto(eph, L + 1.0f, p.PeriodMidJd)) return fault;
  if (auto fault = search(PeriodKind::IntercalaryMonth)) return fault;

  p.PeriodStartJd = p.PeriodEndJd;
  if (auto fault = PhaseInto(eph, L + 2.0f, p.PeriodEndJd)) return fault;
  return search(PeriodKind::LastPiece);
}

}  // namespace

std::optional<float> OpeningLunation(double startJd, EphemerisMethod& ephemeris) {
  // Estimate from the mean lunation: never earlier than the boundary sought. Truncation
  // toward zero matters before 1900, where the estimate is negative.
  constexpr float kLunationsPerYear = 12.3685f;
  const double x = (startJd - Epoch1900Jd) / 365.25 * static_cast<double>(kLunationsPerYear);
  float lunation = static_cast<float>(std::trunc(x) + 0.5);
  for (int step = 0;; ++step) {
    const std::optional<double> fullMoon = ephemeris.NewMoon(static_cast<double>(lunation));
    if (!fullMoon) return std::nullopt;  // no phase: no opening lunation
    if (!(startJd < *fullMoon)) break;
    if (step >= OpeningStepCap) return std::nullopt;
    lunation -= 1.0f;
  }
  return lunation;
}

CalculationResult ComputeCalendar(const CalendarRequest& request,
                                  const CalculationEnvironment& environment) {
  EphemerisMethod& eph =
      environment.ephemeris != nullptr ? *environment.ephemeris : ClassicalEphemeris();
  const IntercalaryTable& intercalaryTable = environment.intercalaryTable;
  CalculationResult result;
  LunarCalendar& calendar = result.calendar;
  calendar.startDay = request.startDay;
  calendar.startMonth = request.startMonth;
  calendar.startYear = request.startYear;
  calendar.utcOffsetHours = request.utcOffsetHours;
  calendar.monthCount = request.monthCount;
  calendar.ephemeris = eph.Kind();
  calendar.startJd =
      JulianDay(request.startYear, request.startMonth, static_cast<double>(request.startDay));
  const std::optional<float> opening = OpeningLunation(calendar.startJd, eph);
  if (!opening) {
    result.fault = Fault::NotConverged;
    return result;
  }
  float lunation = *opening;
  PeriodState period;
  if ((result.fault = PhaseInto(eph, lunation, period.PeriodStartJd))) return result;
  std::vector<Event> events;
  SearchContext context{period, environment.names,    request.utcOffsetHours, environment.weekdays,
                        eph,    environment.progress, events,          environment.zone};
  context.dayDivisions = environment.dayDivisions;
  calendar.dayDivisions = environment.dayDivisions;
  if (environment.zone != nullptr) calendar.zoneName = environment.zone->Name();
  calendar.months.reserve(static_cast<std::size_t>(std::max<int16>(request.monthCount, 0)));
  for (int m = 1; m <= request.monthCount; ++m) {
    if (m > 1 && (result.fault = PhaseInto(eph, lunation, period.PeriodStartJd))) return result;
    calendar.months.emplace_back();
    result.fault = MonthStep(lunation, period, request.monthCount, context, intercalaryTable,
                             calendar.months.back());
    if (result.fault) return result;
    lunation += period.kind == PeriodKind::WholeMonth ? 1.0f : 2.0f;
  }
  calendar.endLunation = lunation;
  // The events that end the last ones of each lasting kind, beyond the closing full moon.
  if (!calendar.months.empty())
    result.fault = FollowingEvents(context, period.PeriodEndJd, period.PeriodAyanamsa,
                                   calendar.following);
  return result;
}

}  // namespace tithi
