// The transition finders: tithis, naksatras, the Moon's rasis and sankrantis, and the
// two divisions of the day, yogas and karanas.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "calendar/local_time.h"
#include "calendar/number_text.h"
#include "data/angles.h"
#include "data/day_names.h"
#include "data/tables.h"
#include "ephemeris/constants.h"
#include "ephemeris/trig.h"
#include "events/search.h"

namespace tithi {

namespace {

// Mean length of a tithi, days.
constexpr double kMeanTithiDays = 0.9843529666666666;
// First-guess factors: mean motions in days per degree of the Moon and of the Sun.
constexpr double kMoonDaysPerDegree = 0.0758932833333;
constexpr double kSunDaysPerDegree = 1.014561663305555;
// Days per unit of sin(residual) in the Sun's refinement step (single precision).
constexpr double kSunStepDays = static_cast<double>(58.13f);

// Appends `event` and reports it.
void Store(SearchContext& c, const Event& event) {
  c.events.push_back(event);
  if (c.progress != nullptr) c.progress->EventFound();
}

// Appends a yoga or karana event, which the progress does not count.
void StoreDivision(SearchContext& c, const Event& event) {
  c.events.push_back(event);
}

// Width of a yoga, degrees of the sum of longitudes.
constexpr double kYogaDegrees = 40.0 / 3.0;
// Mean rate of the sum of longitudes (the Moon's 13.176 and the Sun's 0.9856 degrees a
// day), degrees per day, for the first guess; the Sun's mean motion, degrees per day, for
// the Newton steps.
constexpr double kYogaDegreesPerDay = 14.1620;
constexpr double kSunDegreesPerDay = 1.0 / kSunDaysPerDegree;
// Mean length of half a tithi, days.
constexpr double kMeanKaranaDays = kMeanTithiDays / 2;

// Residual brought into -180..180 degrees (from within -540..540).
double Centred(double d) {
  return OneTurnIntoHalfTurn(d);
}

// One Newton step of a search: the residual at the instant, degrees, and the days the
// instant moves by when the residual is not yet within the tolerance.
struct NewtonStep {
  double residualDegrees;
  double stepDays;
};

// Refines instant `t` (Julian day, TT) by Newton steps until the residual `step(t)` gives
// is within `tolerance` degrees, with at most `iterationCap` + 1 evaluations. `step` gives
// nullopt where the ephemeris has no position. NotConverged for a missing position, a NaN
// residual (no residual is no convergence) or a search past the cap; nullopt once `t` is
// refined.
template <typename Step>
std::optional<Fault> RefineByNewton(double& t, double tolerance, int iterationCap, Step step) {
  for (int iteration = 0;; ++iteration) {
    if (iteration > iterationCap) return Fault::NotConverged;
    const std::optional<NewtonStep> at = step(t);
    if (!at) return Fault::NotConverged;
    const double d = at->residualDegrees;
    if (!(std::fabs(d) > tolerance))
      return std::isnan(d) ? std::optional(Fault::NotConverged) : std::nullopt;
    t += at->stepDays;
  }
}

// The three finders that share one method, by the body and the boundaries they follow.
std::optional<Fault> FindCrossings(SearchContext& c, EventKind kind) {
  const PeriodState& p = c.period;
  EphemerisMethod& eph = c.ephemeris;
  const FinderTolerances& tolerances = eph.Tolerances();
  const bool sun = kind == EventKind::Sankranti;
  const int16 n = kind == EventKind::Naksatra ? 27 : 12;
  int16 k = kind == EventKind::Naksatra ? p.StartNaksatra
            : kind == EventKind::Rasi   ? p.MoonStartRasi
                                        : p.SunStartRasi;
  double lambda = sun ? p.SunStartLongitude : p.MoonStartLongitude;
  const double g = sun ? kSunDaysPerDegree : kMoonDaysPerDegree;
  const double tolerance = kind == EventKind::Naksatra ? tolerances.naksatra
                           : sun                       ? tolerances.sun
                                                       : tolerances.rasi;
  double t = p.PeriodStartJd;
  for (int boundary = 0;; ++boundary) {
    if (boundary >= CrossingBoundaryCap) return Fault::NotConverged;
    if (kind == EventKind::Rasi && (k == 4 || k == 8 || k == 12)) {
      // Entries into rasi 5, 9 and 1 are reported with naksatras 10, 19 and 1.
      k = CyclicNext(k, 12);
      continue;
    }
    const int16 next = CyclicNext(k, n);
    const auto slot = static_cast<std::size_t>(next);  // 1..n
    const double target = kind == EventKind::Naksatra ? NaksatraStart[slot] : RasiStart[slot];
    double d = target - lambda;
    d = TurnAddedIfNegative(d);
    t = t + d * g;
    // Newton steps on the sidereal longitude, unreduced, until the residual is small.
    const auto step = [&](double at) -> std::optional<NewtonStep> {
      if (sun) {
        const std::optional<double> longitude = eph.SunLongitude(at);
        if (!longitude) return std::nullopt;
        lambda = *longitude - eph.CrossingAyanamsa(at, p.PeriodAyanamsa);
        const double residual = Centred(target - lambda);
        return NewtonStep{residual, trig::Sin(residual * DegToRad) * kSunStepDays};
      }
      const MoonPosition moon = eph.MoonLongitude(at);
      lambda = moon.longitude - eph.CrossingAyanamsa(at, p.PeriodAyanamsa);
      const double residual = Centred(target - lambda);
      return NewtonStep{residual, residual / moon.dailyMotion};
    };
    if (const std::optional<Fault> fault = RefineByNewton(t, tolerance, CrossingIterationCap, step))
      return fault;
    if (!(p.PeriodEndJd > t)) return std::nullopt;  // at or past the period's end: discarded
    k = next;
    Store(c, MakeEvent(c, kind, k, t));
  }
}

}  // namespace

Event MakeEvent(const SearchContext& c, EventKind kind, int16 index, double t) {
  Event e;
  e.kind = kind;
  e.index = index;
  e.instantEt = t;
  e.instantUt = t - c.ephemeris.DeltaTHours(t) / 24;
  // A fixed zone goes through the classical arithmetic as it is; a named one gives the
  // hours of its offset at this instant to the same arithmetic.
  e.utcOffsetHours =
      c.zone == nullptr ? c.utcOffsetHours : UtcOffsetHoursAt(*c.zone, e.instantUt);
  e.local = LocalFieldsAt(e.instantUt, e.utcOffsetHours, c.weekdays);
  const NameTables& names = c.names;
  switch (kind) {
    case EventKind::Tithi:
      PutName(e.name, names.TithiNames[static_cast<std::size_t>(index)]);
      break;
    case EventKind::Naksatra:
      PutName(e.name, names.NaksatraNames[static_cast<std::size_t>(index)]);
      // The Moon enters rasi 1, 5 or 9 together with naksatra 1, 10 or 19.
      if (index == 1 || index == 10 || index == 19) {
        e.rasi = static_cast<int16>((index / 9) * 4 + 1);
        PutName(e.rasiName, names.RasiNames[static_cast<std::size_t>(e.rasi)]);
      }
      break;
    case EventKind::Rasi:
    case EventKind::Sankranti:
      PutName(e.name, names.RasiNames[static_cast<std::size_t>(index)]);
      break;
    case EventKind::Yoga:
      PutName(e.name, std::string(YogaNames[static_cast<std::size_t>(index)]));
      break;
    case EventKind::Karana:
      PutName(e.name, std::string(KaranaName(index)));
      break;
  }
  return e;
}

std::optional<Fault> AddFortnight(SearchContext& c, int16 first, double t0) {
  EphemerisMethod& eph = c.ephemeris;
  const double tolerance = eph.Tolerances().tithi;
  const char letter = first == 1 ? 'K' : 'G';
  auto store = [&](double t, int16 tithi) {
    Event e = MakeEvent(c, EventKind::Tithi, tithi, t);
    e.paksa = letter;
    Store(c, e);
  };
  // The opening tithi begins at the phase itself.
  store(t0, first);
  double t = t0;
  for (int16 i = first; i <= first + 13; ++i) {
    t = t + kMeanTithiDays;
    // Elongation at which tithi i + 1 begins: 192..348 after a full moon, 12..168 after a
    // new moon, degrees.
    int16 elongation = static_cast<int16>((i + 15) * 12);
    if (elongation > 360) elongation = static_cast<int16>(elongation - 360);
    const auto step = [&](double at) -> std::optional<NewtonStep> {
      const std::optional<double> sunLongitude = eph.SunLongitude(at);
      if (!sunLongitude) return std::nullopt;
      const MoonPosition moon = eph.MoonLongitude(at);
      double target = *sunLongitude + elongation;
      if (target > 360) target -= 360;
      const double d = Centred(target - moon.longitude);
      return NewtonStep{d, d / (moon.dailyMotion - 1)};
    };
    if (const std::optional<Fault> fault = RefineByNewton(t, tolerance, TithiIterationCap, step))
      return fault;
    store(t, static_cast<int16>(i + 1));
  }
  return std::nullopt;
}

// The fortnights of a period, in the order searched: the first tithi of each (1, the dark
// fortnight after a full moon; 16, the bright one after a new moon) and whether it begins
// at the period's middle rather than its start; `count` of them (1 or 2).
struct PeriodFortnights {
  int16 first[2];
  bool fromMiddle[2];
  int count;
};

// The fortnights of each PeriodKind, in the enum's order.
constexpr std::array<PeriodFortnights, 4> FortnightsOfKind = {{
    {{1, 16}, {false, true}, 2},   // WholeMonth: full moon, new moon, full moon
    {{1, 0}, {false, false}, 1},   // FirstPiece: the fortnight after the opening full moon
    {{16, 1}, {false, true}, 2},   // IntercalaryMonth: new moon, full moon, new moon
    {{16, 0}, {false, false}, 1},  // LastPiece: the fortnight before the closing full moon
}};

std::optional<Fault> FindTithiChanges(SearchContext& c) {
  const PeriodState& p = c.period;
  const PeriodFortnights& fortnights = FortnightsOfKind[static_cast<std::size_t>(p.kind)];
  for (int i = 0; i < fortnights.count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const double start = fortnights.fromMiddle[at] ? p.PeriodMidJd : p.PeriodStartJd;
    if (const std::optional<Fault> fault = AddFortnight(c, fortnights.first[at], start))
      return fault;
  }
  return std::nullopt;
}

std::optional<Fault> FindNaksatraChanges(SearchContext& c) {
  return FindCrossings(c, EventKind::Naksatra);
}
std::optional<Fault> FindRasiChanges(SearchContext& c) {
  return FindCrossings(c, EventKind::Rasi);
}
std::optional<Fault> FindSankrantis(SearchContext& c) {
  return FindCrossings(c, EventKind::Sankranti);
}

std::optional<Fault> FindYogaChanges(SearchContext& c) {
  const PeriodState& p = c.period;
  EphemerisMethod& eph = c.ephemeris;
  const double tolerance = eph.Tolerances().tithi;
  double sum = std::fmod(p.SunStartLongitude + p.MoonStartLongitude, 360.0);
  int16 k = static_cast<int16>(std::min(static_cast<int>(sum / kYogaDegrees), 26) + 1);
  double t = p.PeriodStartJd;
  for (int count = 0;; ++count) {
    if (count > PeriodEventCap) return Fault::NotConverged;
    const int16 next = CyclicNext(k, 27);
    const double target = (next - 1) * kYogaDegrees;
    double d = target - sum;
    if (d < 0) d += 360;
    t += d / kYogaDegreesPerDay;
    // Newton steps on the sum of the sidereal longitudes, reduced to -180..180.
    const auto step = [&](double at) -> std::optional<NewtonStep> {
      const std::optional<double> sun = eph.SunLongitude(at);
      if (!sun) return std::nullopt;
      const MoonPosition moon = eph.MoonLongitude(at);
      const double ayanamsa = eph.CrossingAyanamsa(at, p.PeriodAyanamsa);
      const double residual = MinusToPlus180(target - (*sun + moon.longitude - 2 * ayanamsa));
      return NewtonStep{residual, residual / (moon.dailyMotion + kSunDegreesPerDay)};
    };
    if (const std::optional<Fault> fault = RefineByNewton(t, tolerance, DivisionIterationCap, step))
      return fault;
    sum = target;
    if (!(p.PeriodEndJd > t)) return std::nullopt;  // at or past the period's end: discarded
    k = next;
    StoreDivision(c, MakeEvent(c, EventKind::Yoga, k, t));
  }
}

std::optional<Fault> FindKaranaChanges(SearchContext& c) {
  EphemerisMethod& eph = c.ephemeris;
  const double tolerance = eph.Tolerances().tithi;
  // The tithi events are the first ones stored; the karanas are appended after them.
  const std::size_t tithis = c.events.size();
  for (std::size_t i = 0; i < tithis; ++i) {
    const Event tithi = c.events[i];
    if (tithi.kind != EventKind::Tithi) continue;
    // Tithi j begins at elongation ((j - 1) x 12 + 180) mod 360 (tithi 1 at the full moon).
    const int elongation = ((tithi.index - 1) * 12 + 180) % 360;
    const int16 first = static_cast<int16>(elongation / 6 + 1);
    StoreDivision(c, MakeEvent(c, EventKind::Karana, first, tithi.instantEt));
    // The second half: elongation + 6 degrees, 6..354.
    const double half = elongation + 6;
    double t = tithi.instantEt + kMeanKaranaDays;
    const auto step = [&](double at) -> std::optional<NewtonStep> {
      const std::optional<double> sun = eph.SunLongitude(at);
      if (!sun) return std::nullopt;
      const MoonPosition moon = eph.MoonLongitude(at);
      const double d = MinusToPlus180(*sun + half - moon.longitude);
      return NewtonStep{d, d / (moon.dailyMotion - 1)};
    };
    if (const std::optional<Fault> fault = RefineByNewton(t, tolerance, DivisionIterationCap, step))
      return fault;
    if (!(c.period.PeriodEndJd > t)) continue;
    StoreDivision(c, MakeEvent(c, EventKind::Karana, static_cast<int16>(first + 1), t));
  }
  return std::nullopt;
}

}  // namespace tithi
