// The search for the crossings of a body's altitude with a target altitude, shared by the
// Sun's and the Moon's horizons (sunrise.h, moonrise.h): the first crossing of a direction
// in a window of Universal Time, from a body's samples of altitude and rate.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <type_traits>

#include "ephemeris/ephemeris.h"
#include "ephemeris/sunrise.h"

namespace tithi::horizon {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2 * std::numbers::pi;
inline constexpr double kSecondsPerDay = 86400.0;
inline constexpr double kRadiansPerDegree = kPi / 180;
inline constexpr double kRadiansPerArcsecond = kRadiansPerDegree / 3600;
// Rate of Greenwich sidereal time against UT1, radians per UT1 day (IAU 2000 Earth rotation
// angle: 1.00273781191135448 turns a day).
inline constexpr double kSiderealRateRadiansPerDay = kTwoPi * 1.00273781191135448;
// Iteration caps: Newton from a guess, and a bracketed search (crossing or extremum).
inline constexpr int kNewtonCap = 40;
inline constexpr int kBracketCap = 200;
// The finest tolerance accepted, seconds (double precision of a Julian day is about 40 us).
inline constexpr double kFinestToleranceSeconds = 1e-4;

// `angle` reduced to -pi..pi, radians.
inline double WrapSigned(double angle) {
  angle = std::remainder(angle, kTwoPi);
  return angle;
}

// `angle` reduced to 0..2 pi, radians.
inline double WrapPositive(double angle) {
  angle = std::fmod(angle, kTwoPi);
  return angle < 0 ? angle + kTwoPi : angle;
}

// The classical method's equator of date for T Julian centuries from 1900 January 0.5
// (-1..2 over 1800-2100): the nutation in longitude of the classical series, arcseconds; the
// true obliquity, radians, the mean obliquity 23.452294 - 0.0130125 T - 0.00000164 T^2
// + 0.000000503 T^3 degrees plus 0.00256 cos(259.18 - 1934.142 T) degrees of nutation; and
// the equation of the equinoxes, radians, the nutation in longitude times the cosine of the
// mean obliquity.
// Reference: Meeus, Astronomical Formulae for Calculators, solar coordinates (the apparent
//  declination) and nutation.
struct ClassicalEquator {
  double nutationArcseconds;
  double obliquityRadians;
  double equationOfEquinoxesRadians;
};
inline ClassicalEquator ClassicalEquatorOfDate(double T) {
  const double nutationArcseconds = Nutation(T);
  const double meanObliquityDegrees =
      23.452294 - 0.0130125 * T - 0.00000164 * T * T + 0.000000503 * T * T * T;
  const double omega = (259.18 - 1934.142 * T) * kRadiansPerDegree;
  return ClassicalEquator{
      nutationArcseconds,
      (meanObliquityDegrees + 0.00256 * std::cos(omega)) * kRadiansPerDegree,
      nutationArcseconds * kRadiansPerArcsecond *
          std::cos(meanObliquityDegrees * kRadiansPerDegree)};
}

inline bool Ascending(HorizonDirection direction) {
  return direction == HorizonDirection::Rising;
}

// True when the offset goes the way of `direction` from `before` to `after`: from below the
// target to at or above it (Rising), or from at or above to below (Setting).
inline bool CrossesBetween(HorizonDirection direction, double before, double after) {
  return Ascending(direction) ? (before < 0 && after >= 0) : (before >= 0 && after < 0);
}

// What the search knows of the place and the body: the place's latitude, and the margin,
// degrees, by which the body's daily range of altitude must pass the target on both sides
// for the plain Newton search (the Sun's declination moves under 0.5 deg a day, the
// Moon's under 7).
struct Shape {
  double latitudeDegrees;  // -90..90
  double sinLatitude;
  double cosLatitude;
  double regularMarginDegrees;
};

// Outcome of one of the inner searches.
struct Solved {
  CrossingStatus status;
  double utJd;
};

// One search: the window, the direction and the samples taken (SearchCrossing below).
template <class SampleAt>
class CrossingSearch {
 public:
  using Sample = std::invoke_result_t<SampleAt&, double, double>;

  CrossingSearch(SampleAt& sampleAt, const Shape& shape, HorizonDirection direction,
                 double fromUtJd, double toUtJd, double deltaTSeconds, double toleranceDays)
      : sampleAt_(sampleAt),
        shape_(shape),
        direction_(direction),
        rising_(Ascending(direction)),
        fromUtJd_(fromUtJd),
        toUtJd_(toUtJd),
        deltaTSeconds_(deltaTSeconds),
        toleranceDays_(toleranceDays) {}

  // The first crossing of the window, from `guessUtJd` when given.
  HorizonCrossing Run(std::optional<double> guessUtJd) {
    const Sample first = Evaluate(guessUtJd.value_or(fromUtJd_));
    if (!first.finite) return Result(CrossingStatus::NotConverged, 0);
    if (Regular(first)) {
      const std::optional<double> solved = RegularCrossing(first, guessUtJd.has_value());
      if (solved)
        return Result(*solved < toUtJd_ ? CrossingStatus::Found : CrossingStatus::None, *solved);
      // Otherwise the careful search decides.
    }
    const Sample start = guessUtJd ? Evaluate(fromUtJd_) : first;
    if (!start.finite) return Result(CrossingStatus::NotConverged, 0);
    return Careful(start);
  }

 private:
  Sample Evaluate(double utJd) {
    ++evaluations_;
    return sampleAt_(utJd, deltaTSeconds_);
  }

  HorizonCrossing Result(CrossingStatus status, double utJd) const {
    return HorizonCrossing{status, status == CrossingStatus::Found ? utJd : 0.0, evaluations_};
  }

  bool RightWay(const Sample& s) const {
    return rising_ ? s.offsetRateRadiansPerDay > 0 : s.offsetRateRadiansPerDay < 0;
  }

  // Whether the body's daily range of altitude, for the declination of `first`, passes the
  // target by the shape's margin on both sides.
  bool Regular(const Sample& first) const {
    const double latitude = shape_.latitudeDegrees;
    const double declinationDegrees = first.declinationRadians / kRadiansPerDegree;
    const double targetDegrees = first.targetRadians / kRadiansPerDegree;
    const double highestDegrees = 90 - std::fabs(latitude - declinationDegrees);
    const double lowestDegrees = std::fabs(latitude + declinationDegrees) - 90;
    return highestDegrees - targetDegrees > shape_.regularMarginDegrees &&
           targetDegrees - lowestDegrees > shape_.regularMarginDegrees;
  }

  // Newton's method from `startUtJd`; Found when a step falls under the tolerance.
  Solved Newton(double startUtJd) {
    double t = startUtJd;
    for (int step = 0; step < kNewtonCap; ++step) {
      const Sample s = Evaluate(t);
      if (!s.finite || s.offsetRateRadiansPerDay == 0) return {CrossingStatus::NotConverged, t};
      const double delta = -s.offsetRadians / s.offsetRateRadiansPerDay;
      if (!RightWay(s) && std::fabs(delta) < 0.05) return {CrossingStatus::NotConverged, t};
      // Keep a step within a quarter day (the altitude's curvature makes longer ones blind).
      t += std::clamp(delta, -0.25, 0.25);
      if (std::fabs(delta) < toleranceDays_) return {CrossingStatus::Found, t};
    }
    return {CrossingStatus::NotConverged, t};
  }

  // The first crossing at or after the window's start by Newton's method from the hour-angle
  // guess (`fromCallerGuess`: the nearest to the caller's guess rather than the next after
  // it); nullopt when Newton's method did not settle it.
  std::optional<double> RegularCrossing(const Sample& first, bool fromCallerGuess) {
    // The hour angle of the crossing for this declination, and the first time after the
    // guess (or nearest the caller's guess) that the body reaches it.
    const double cosLimit =
        (std::sin(first.targetRadians) - shape_.sinLatitude * std::sin(first.declinationRadians)) /
        (shape_.cosLatitude * std::cos(first.declinationRadians));
    const double limit = std::acos(std::clamp(cosLimit, -1.0, 1.0));
    const double hourAngleTarget = rising_ ? -limit : limit;
    const double rate = first.hourAngleRateRadiansPerDay;
    const double turn = fromCallerGuess ? WrapSigned(hourAngleTarget - first.hourAngleRadians)
                                        : WrapPositive(hourAngleTarget - first.hourAngleRadians);
    const double period = kTwoPi / rate;
    Solved solved = Newton(first.utJd + turn / rate);
    if (solved.status == CrossingStatus::Found) {
      // The first crossing of the window: one period later when this one precedes it, one
      // period earlier when that one still lies in it.
      if (solved.utJd < fromUtJd_) {
        solved = Newton(solved.utJd + period);
      } else if (solved.utJd - period > fromUtJd_ - 0.1) {
        const Solved earlier = Newton(solved.utJd - period);
        if (earlier.status == CrossingStatus::Found && earlier.utJd >= fromUtJd_ &&
            earlier.utJd < solved.utJd - 0.5) {
          solved = earlier;
        }
      }
    }
    if (solved.status == CrossingStatus::Found && solved.utJd >= fromUtJd_) return solved.utJd;
    return std::nullopt;
  }

  // The crossing inside [a, b], whose offsets have opposite signs: Newton's steps kept inside
  // the bracket, bisection when one leaves it.
  Solved Bracketed(const Sample& a, const Sample& b) {
    double lo = a.utJd, hi = b.utJd;
    const bool loNegative = a.offsetRadians < 0;
    double t = a.utJd - a.offsetRadians * (b.utJd - a.utJd) / (b.offsetRadians - a.offsetRadians);
    for (int step = 0; step < kBracketCap; ++step) {
      const Sample s = Evaluate(t);
      if (!s.finite) return {CrossingStatus::NotConverged, t};
      if ((s.offsetRadians < 0) == loNegative) {
        lo = t;
      } else {
        hi = t;
      }
      double next = s.offsetRateRadiansPerDay != 0 ? t - s.offsetRadians / s.offsetRateRadiansPerDay
                                                   : 0.5 * (lo + hi);
      if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
      if (std::fabs(next - t) < toleranceDays_ || hi - lo < toleranceDays_) {
        return {CrossingStatus::Found, next};
      }
      t = next;
    }
    return {CrossingStatus::NotConverged, t};
  }

  // The extremum of the offset inside [a, b], whose rates have opposite signs (the Illinois
  // variant of regula falsi on the rate).
  std::optional<Sample> Extremum(const Sample& a, const Sample& b) {
    double fa = a.offsetRateRadiansPerDay, fb = b.offsetRateRadiansPerDay;
    double ta = a.utJd, tb = b.utJd;
    int side = 0;
    Sample s = a;
    for (int step = 0; step < kBracketCap; ++step) {
      const double t = (ta * fb - tb * fa) / (fb - fa);
      s = Evaluate(t);
      if (!s.finite) return std::nullopt;
      const double f = s.offsetRateRadiansPerDay;
      if (tb - ta < toleranceDays_ || f == 0) return s;
      if ((f > 0) == (fb > 0)) {
        tb = t;
        fb = f;
        if (side == -1) fa /= 2;
        side = -1;
      } else {
        ta = t;
        fa = f;
        if (side == 1) fb /= 2;
        side = 1;
      }
      if (std::fabs(tb - ta) < toleranceDays_) return s;
    }
    return std::nullopt;
  }

  // The crossing bracketed by `a` and `b` as the search's result.
  HorizonCrossing Solve(const Sample& a, const Sample& b) {
    const Solved solved = Bracketed(a, b);
    if (solved.status != CrossingStatus::Found) return Result(solved.status, 0);
    return Result(solved.utJd < toUtJd_ ? CrossingStatus::Found : CrossingStatus::None,
                  solved.utJd);
  }

  // Polar and grazing days: cut the window at the quarter points of the hour angle, so that
  // each piece holds at most one extremum of the altitude, and look at each piece in turn.
  HorizonCrossing Careful(const Sample& start) {
    const double quarter = kPi / 2;
    const double quarterDays = quarter / start.hourAngleRateRadiansPerDay;
    const double toNextQuarter =
        (quarter - std::fmod(WrapPositive(start.hourAngleRadians), quarter)) /
        start.hourAngleRateRadiansPerDay;
    Sample a = start;
    double next = fromUtJd_ + toNextQuarter;
    if (next - fromUtJd_ < 1e-6) next += quarterDays;
    // Quarter-day pieces of the window, two more for the partial ones at its ends.
    const double pieceCount = std::ceil((toUtJd_ - fromUtJd_) / quarterDays) + 2;
    const int pieceCap = pieceCount < 4000 ? static_cast<int>(pieceCount) : 4000;
    for (int piece = 0; piece < pieceCap && a.utJd < toUtJd_; ++piece) {
      const double end = next > toUtJd_ - 1e-6 ? toUtJd_ : next;
      const Sample b = Evaluate(end);
      if (!b.finite) return Result(CrossingStatus::NotConverged, 0);
      if (CrossesBetween(direction_, a.offsetRadians, b.offsetRadians)) return Solve(a, b);
      // Both ends on one side, with the altitude turning inside: a dip below (or a rise
      // above) the target between them gives two crossings.
      const bool bothAbove = a.offsetRadians >= 0 && b.offsetRadians >= 0;
      const bool bothBelow = a.offsetRadians < 0 && b.offsetRadians < 0;
      const bool turnsDown = a.offsetRateRadiansPerDay > 0 && b.offsetRateRadiansPerDay < 0;
      const bool turnsUp = a.offsetRateRadiansPerDay < 0 && b.offsetRateRadiansPerDay > 0;
      if ((bothAbove && turnsUp) || (bothBelow && turnsDown)) {
        const std::optional<Sample> m = Extremum(a, b);
        if (!m) return Result(CrossingStatus::NotConverged, 0);
        if (CrossesBetween(direction_, a.offsetRadians, m->offsetRadians)) return Solve(a, *m);
        if (CrossesBetween(direction_, m->offsetRadians, b.offsetRadians)) return Solve(*m, b);
      }
      a = b;
      next += quarterDays;
    }
    return Result(CrossingStatus::None, 0);
  }

  SampleAt& sampleAt_;
  Shape shape_;
  HorizonDirection direction_;
  bool rising_;
  double fromUtJd_;
  double toUtJd_;
  double deltaTSeconds_;
  double toleranceDays_;
  int evaluations_ = 0;
};

// The first crossing of `direction` in the Universal Time window [fromUtJd, toUtJd), to
// `toleranceSeconds` (at least kFinestToleranceSeconds), from the samples of
// `sampleAt(utJd, deltaTSeconds)`. A sample carries utJd, offsetRadians (the altitude less
// the target), offsetRateRadiansPerDay, hourAngleRadians (-pi..pi),
// hourAngleRateRadiansPerDay, declinationRadians, targetRadians and finite (false ends the
// search as NotConverged). Method: Newton's method on the altitude from the hour-angle
// guess where the body's daily range clears the target by the shape's margin; otherwise the
// window is cut at the quarter points of the hour angle, the pieces are searched for a sign
// change of the offset or an interior extremum past the target, and the crossing is solved
// by Newton steps safeguarded by bisection. At most kNewtonCap Newton steps and kBracketCap
// bracketed steps; passing a cap is NotConverged. The result counts the samples taken.
// Reference: Meeus, Astronomical Algorithms, 2nd ed., ch. 15 (rising, transit and setting).
template <class SampleAt>
HorizonCrossing SearchCrossing(SampleAt&& sampleAt, const Shape& shape, HorizonDirection direction,
                               double fromUtJd, double toUtJd, double deltaTSeconds,
                               double toleranceSeconds, std::optional<double> guessUtJd) {
  if (!(toUtJd > fromUtJd) || !std::isfinite(fromUtJd) || !std::isfinite(toUtJd) ||
      !std::isfinite(deltaTSeconds)) {
    return HorizonCrossing{CrossingStatus::None, 0.0, 0};
  }
  const double toleranceDays =
      std::max(std::isfinite(toleranceSeconds) ? toleranceSeconds : 1.0, kFinestToleranceSeconds) /
      kSecondsPerDay;
  CrossingSearch<std::remove_reference_t<SampleAt>> search(sampleAt, shape, direction, fromUtJd,
                                                           toUtJd, deltaTSeconds, toleranceDays);
  return search.Run(guessUtJd);
}

}  // namespace tithi::horizon
