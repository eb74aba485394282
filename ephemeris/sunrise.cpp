// Sunrise and sunset: the Sun's altitude at a place and the search for its crossings of a
// definition's horizon (sunrise.h describes the methods and their accuracy).
#include "ephemeris/sunrise.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "data/angles.h"
#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"

namespace tithi {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRadiansPerDegree = kPi / 180;
constexpr double kRadiansPerArcsecond = kRadiansPerDegree / 3600;
constexpr double kSecondsPerDay = 86400.0;
// Rate of Greenwich sidereal time against UT1, radians per UT1 day (IAU 2000 Earth rotation
// angle: 1.00273781191135448 turns a day).
constexpr double kSiderealRateRadiansPerDay = kTwoPi * 1.00273781191135448;
// Margin, degrees, by which the Sun's daily range must pass the target altitude on both sides
// for the plain Newton search (the declination moves under 0.5 deg a day).
constexpr double kRegularMarginDegrees = 2.0;
// Iteration caps: Newton from a guess, and a bracketed search (crossing or extremum).
constexpr int kNewtonCap = 40;
constexpr int kBracketCap = 200;
// The finest tolerance accepted, seconds (double precision of a Julian day is about 40 us).
constexpr double kFinestToleranceSeconds = 1e-4;

// `angle` reduced to -pi..pi, radians.
double WrapSigned(double angle) {
  angle = std::remainder(angle, kTwoPi);
  return angle;
}

// `angle` reduced to 0..2 pi, radians.
double WrapPositive(double angle) {
  angle = std::fmod(angle, kTwoPi);
  return angle < 0 ? angle + kTwoPi : angle;
}

bool Ascending(HorizonDirection direction) {
  return direction == HorizonDirection::Rising;
}

// True when the offset goes the way of `direction` from `before` to `after`: from below the
// target to at or above it (Rising), or from at or above to below (Setting).
bool CrossesBetween(HorizonDirection direction, double before, double after) {
  return Ascending(direction) ? (before < 0 && after >= 0) : (before >= 0 && after < 0);
}

// The Sun's horizontal parallax, radians, at `distanceAu`: 8.794"/r.
double HorizontalParallaxRadians(double distanceAu) {
  return SunParallaxAt1AuArcseconds * kRadiansPerArcsecond / distanceAu;
}

}  // namespace

double SunDistanceAu(double ttJd) {
  const double g = (357.528 + 0.9856003 * (ttJd - 2451545.0)) * kRadiansPerDegree;
  return 1.00014 - 0.01671 * std::cos(g) - 0.00014 * std::cos(2 * g);
}

SunHorizon::SunHorizon(SunEphemerisKind kind, GeoPlace place, SunriseDefinition definition,
                       bool interpolatePrecise)
    : kind_(kind),
      place_(place),
      definition_(definition),
      sinLatitude_(std::sin(place.latitudeDegrees * kRadiansPerDegree)),
      cosLatitude_(std::cos(place.latitudeDegrees * kRadiansPerDegree)),
      interpolatePrecise_(interpolatePrecise) {
  // At the poles cos(latitude) is 6e-17 rather than 0: the hour angle then still enters,
  // harmlessly, at that weight.
}

SunHorizon::SunHorizon(PreciseEphemeris& shared, GeoPlace place, SunriseDefinition definition)
    : SunHorizon(SunEphemerisKind::Precise, place, definition) {
  shared_ = &shared;
}

PrecisePosition SunHorizon::PreciseSun(double ttJd) {
  if (shared_ == nullptr) return own_.Sun(ttJd);
  PrecisePosition p = shared_->MeanEquinoxSun(ttJd);
  p.longitude = ZeroTo360(p.longitude + own_.NutationInLongitude(ttJd));
  return p;
}

// The precise Sun's apparent longitude, the true obliquity (eraObl06 + the IAU 2000B nutation
// in obliquity of eraNut00b) and the equation of the equinoxes (eraEe00: dpsi cos(epsA) plus
// the complementary terms) at `ttJd`.
// Reference: IERS Conventions (2010), ch. 5.
SunHorizon::SunNode SunHorizon::Direct(double ttJd) {
  double dpsi = 0, deps = 0;
  eraNut00b(ttJd, 0.0, &dpsi, &deps);
  const double epsa = eraObl06(ttJd, 0.0);
  SunNode node;
  node.valid = true;
  node.longitudeDegrees = PreciseSun(ttJd).longitude;
  node.obliquityRadians = epsa + deps;
  node.equationOfEquinoxesRadians = eraEe00(ttJd, 0.0, epsa, dpsi);
  return node;
}

// The node at TT Julian day 2 k, from the slots or computed into the oldest one.
const SunHorizon::SunNode& SunHorizon::Node(std::int64_t k) {
  for (const SunNode& node : nodes_) {
    if (node.valid && node.k == k) return node;
  }
  SunNode& slot = nodes_[nextSlot_];
  nextSlot_ = (nextSlot_ + 1) % NodeSlots;
  slot = Direct(static_cast<double>(k) * NodeSpacingDays);
  slot.k = k;
  return slot;
}

// Apparent right ascension and declination of the Sun from its apparent ecliptic longitude
// and the true obliquity (ecliptic latitude neglected), with their rates, and Greenwich
// apparent sidereal time, at `utJd` (UT; UT1 taken as UT).
// Reference: Meeus, Astronomical Algorithms, 2nd ed., eq. 13.3-13.4 and ch. 12; IERS
// Conventions (2010) eq. 5.32 (GMST 2006, eraGmst06).
SunEquatorial SunHorizon::Equatorial(double utJd, double deltaTSeconds) {
  const double ttJd = utJd + deltaTSeconds / kSecondsPerDay;
  double longitude = 0, longitudeRate = 0, obliquity = 0, equationOfEquinoxes = 0;
  double distanceAu = 1;
  if (kind_ == SunEphemerisKind::Precise && !interpolatePrecise_) {
    const SunNode node = Direct(ttJd);
    longitude = node.longitudeDegrees * kRadiansPerDegree;
    longitudeRate = PreciseSun(ttJd).dailyMotion * kRadiansPerDegree;
    obliquity = node.obliquityRadians;
    equationOfEquinoxes = node.equationOfEquinoxesRadians;
    distanceAu = SunDistanceAu(ttJd);
  } else if (kind_ == SunEphemerisKind::Precise) {
    // Lagrange's cubic through the nodes k0 - 1 .. k0 + 2 at x = (t - t(k0)) / spacing, 0..1,
    // and its derivative.
    const double scaled = ttJd / NodeSpacingDays;
    const double k0 = std::floor(scaled);
    const double x = scaled - k0;
    const std::int64_t k = static_cast<std::int64_t>(k0);
    const double w[4] = {-x * (x - 1) * (x - 2) / 6, (x + 1) * (x - 1) * (x - 2) / 2,
                         -(x + 1) * x * (x - 2) / 2, (x + 1) * x * (x - 1) / 6};
    const double dw[4] = {-(3 * x * x - 6 * x + 2) / 6, (3 * x * x - 4 * x - 1) / 2,
                          -(3 * x * x - 2 * x - 2) / 2, (3 * x * x - 1) / 6};
    double lambda = 0, lambdaRate = 0;
    double base = 0;
    for (int i = 0; i < 4; ++i) {
      const SunNode& node = Node(k - 1 + i);
      if (i == 0) base = node.longitudeDegrees;
      // Longitudes unwrapped next to the first node's.
      const double l = base + std::remainder(node.longitudeDegrees - base, 360.0);
      lambda += w[i] * l;
      lambdaRate += dw[i] * l;
      obliquity += w[i] * node.obliquityRadians;
      equationOfEquinoxes += w[i] * node.equationOfEquinoxesRadians;
    }
    longitude = lambda * kRadiansPerDegree;
    longitudeRate = lambdaRate / NodeSpacingDays * kRadiansPerDegree;
    distanceAu = SunDistanceAu(ttJd);
  } else {
    // Meeus, Astronomical Formulae for Calculators, solar coordinates: obliquity of date
    // with the cos(Omega) term of nutation; the rate of the longitude from the mean motion and
    // the equation of centre, n (1 + 2 e cos M).
    const double T = CenturiesSince1900(ttJd);
    // A classical Sun whose Kepler iteration passed its cap leaves the sample not finite,
    // which ends the search as NotConverged.
    const std::optional<double> sun = SunLongitude(ttJd);
    longitude = sun ? *sun * kRadiansPerDegree : std::numeric_limits<double>::quiet_NaN();
    const double meanObliquityDegrees =
        23.452294 - 0.0130125 * T - 0.00000164 * T * T + 0.000000503 * T * T * T;
    const double omega = (259.18 - 1934.142 * T) * kRadiansPerDegree;
    obliquity = (meanObliquityDegrees + 0.00256 * std::cos(omega)) * kRadiansPerDegree;
    const double meanAnomaly = (358.47583 + 35999.04975 * T) * kRadiansPerDegree;
    longitudeRate = 0.01720279 * (1 + 2 * 0.01675104 * std::cos(meanAnomaly));
    equationOfEquinoxes =
        Nutation(T) * kRadiansPerArcsecond * std::cos(meanObliquityDegrees * kRadiansPerDegree);
  }
  const double sinE = std::sin(obliquity), cosE = std::cos(obliquity);
  const double sinL = std::sin(longitude), cosL = std::cos(longitude);
  const double declination = std::asin(sinE * sinL);
  const double cosD = std::cos(declination);
  SunEquatorial out{};
  out.rightAscensionRadians = WrapPositive(std::atan2(cosE * sinL, cosL));
  out.declinationRadians = declination;
  out.rightAscensionRateRadiansPerDay = cosE / (cosD * cosD) * longitudeRate;
  out.declinationRateRadiansPerDay = sinE * cosL / cosD * longitudeRate;
  out.distanceAu = distanceAu;
  out.apparentSiderealTimeRadians =
      WrapPositive(eraGmst06(utJd, 0.0, ttJd, 0.0) + equationOfEquinoxes);
  return out;
}

double SunHorizon::TargetAltitudeDegrees(double utJd, double deltaTSeconds) {
  if (definition_ == SunriseDefinition::Centre) return 0.0;
  const double semidiameterDegrees =
      kind_ == SunEphemerisKind::Precise
          ? SunSemidiameterAt1AuArcseconds / 3600 /
                SunDistanceAu(utJd + deltaTSeconds / kSecondsPerDay)
          : ClassicalSunSemidiameterDegrees;
  return -(HorizonRefractionDegrees + semidiameterDegrees);
}

// Topocentric altitude from sin h = sin(phi) sin(delta) + cos(phi) cos(delta) cos(H), and its rate from
// cos(h) h' = sin(phi) cos(delta) delta' - cos(phi) sin(delta) cos(H) delta'
//             - cos(phi) cos(delta) sin(H) H'.
// Reference: Meeus, Astronomical Algorithms, 2nd ed., eq. 13.6 and its derivative.
SunHorizon::Sample SunHorizon::Evaluate(double utJd, double deltaTSeconds) {
  ++evaluations_;
  const SunEquatorial sun = Equatorial(utJd, deltaTSeconds);
  const double hourAngle = WrapSigned(sun.apparentSiderealTimeRadians +
                                      place_.longitudeDegrees * kRadiansPerDegree -
                                      sun.rightAscensionRadians);
  const double hourAngleRate = kSiderealRateRadiansPerDay - sun.rightAscensionRateRadiansPerDay;
  const double sinD = std::sin(sun.declinationRadians), cosD = std::cos(sun.declinationRadians);
  const double sinH = std::sin(hourAngle), cosH = std::cos(hourAngle);
  const double sinAltitude =
      std::clamp(sinLatitude_ * sinD + cosLatitude_ * cosD * cosH, -1.0, 1.0);
  const double geocentricAltitude = std::asin(sinAltitude);
  const double cosAltitude = std::max(std::cos(geocentricAltitude), 1e-12);
  // Topocentric: lowered by the horizontal parallax times cos(altitude) (its rate, under
  // 1e-4 of the altitude's, is left out).
  const double altitude = geocentricAltitude - HorizontalParallaxRadians(sun.distanceAu) *
                                                   cosAltitude;
  const double dDelta = sun.declinationRateRadiansPerDay;
  const double altitudeRate = (sinLatitude_ * cosD * dDelta - cosLatitude_ * sinD * cosH * dDelta -
                               cosLatitude_ * cosD * sinH * hourAngleRate) /
                              cosAltitude;
  Sample s{};
  s.utJd = utJd;
  s.targetRadians = TargetAltitudeDegrees(utJd, deltaTSeconds) * kRadiansPerDegree;
  s.offsetRadians = altitude - s.targetRadians;
  s.offsetRateRadiansPerDay = altitudeRate;
  s.hourAngleRadians = hourAngle;
  s.hourAngleRateRadiansPerDay = hourAngleRate;
  s.declinationRadians = sun.declinationRadians;
  s.finite = std::isfinite(s.offsetRadians) && std::isfinite(altitudeRate);
  return s;
}

double SunHorizon::CentreAltitudeDegrees(double utJd, double deltaTSeconds) {
  const Sample s = Evaluate(utJd, deltaTSeconds);
  return (s.offsetRadians + s.targetRadians) / kRadiansPerDegree;
}

namespace {

// Outcome of one of the inner searches.
struct Solved {
  CrossingStatus status;
  double utJd;
};

}  // namespace

HorizonCrossing SunHorizon::Find(HorizonDirection direction, double fromUtJd, double toUtJd,
                                 double deltaTSeconds, double toleranceSeconds,
                                 std::optional<double> guessUtJd) {
  const std::int64_t evaluationsBefore = evaluations_;
  const auto result = [&](CrossingStatus status, double utJd) {
    return HorizonCrossing{status, status == CrossingStatus::Found ? utJd : 0.0,
                           static_cast<int>(evaluations_ - evaluationsBefore)};
  };
  if (!(toUtJd > fromUtJd) || !std::isfinite(fromUtJd) || !std::isfinite(toUtJd) ||
      !std::isfinite(deltaTSeconds)) {
    return result(CrossingStatus::None, 0);
  }
  const double toleranceDays =
      std::max(std::isfinite(toleranceSeconds) ? toleranceSeconds : 1.0,
               kFinestToleranceSeconds) /
      kSecondsPerDay;
  const bool rising = Ascending(direction);
  const auto rightWay = [rising](const Sample& s) {
    return rising ? s.offsetRateRadiansPerDay > 0 : s.offsetRateRadiansPerDay < 0;
  };

  // Newton's method from `startUtJd`; Found when a step falls under the tolerance.
  const auto newton = [&](double startUtJd) -> Solved {
    double t = startUtJd;
    for (int step = 0; step < kNewtonCap; ++step) {
      const Sample s = Evaluate(t, deltaTSeconds);
      if (!s.finite || s.offsetRateRadiansPerDay == 0) return {CrossingStatus::NotConverged, t};
      const double delta = -s.offsetRadians / s.offsetRateRadiansPerDay;
      if (!rightWay(s) && std::fabs(delta) < 0.05) return {CrossingStatus::NotConverged, t};
      // Keep a step within a quarter day (the altitude's curvature makes longer ones blind).
      t += std::clamp(delta, -0.25, 0.25);
      if (std::fabs(delta) < toleranceDays) return {CrossingStatus::Found, t};
    }
    return {CrossingStatus::NotConverged, t};
  };

  const Sample first = Evaluate(guessUtJd.value_or(fromUtJd), deltaTSeconds);
  if (!first.finite) return result(CrossingStatus::NotConverged, 0);
  const double latitude = place_.latitudeDegrees;
  const double declinationDegrees = first.declinationRadians / kRadiansPerDegree;
  const double targetDegrees = first.targetRadians / kRadiansPerDegree;
  const double highestDegrees = 90 - std::fabs(latitude - declinationDegrees);
  const double lowestDegrees = std::fabs(latitude + declinationDegrees) - 90;
  const bool regular = highestDegrees - targetDegrees > kRegularMarginDegrees &&
                       targetDegrees - lowestDegrees > kRegularMarginDegrees;

  if (regular) {
    // The hour angle of the crossing for this declination, and the first time after the
    // guess (or nearest the caller's guess) that the Sun reaches it.
    const double cosLimit =
        (std::sin(first.targetRadians) - sinLatitude_ * std::sin(first.declinationRadians)) /
        (cosLatitude_ * std::cos(first.declinationRadians));
    const double limit = std::acos(std::clamp(cosLimit, -1.0, 1.0));
    const double hourAngleTarget = rising ? -limit : limit;
    const double rate = first.hourAngleRateRadiansPerDay;
    const double turn = guessUtJd ? WrapSigned(hourAngleTarget - first.hourAngleRadians)
                                  : WrapPositive(hourAngleTarget - first.hourAngleRadians);
    const double period = kTwoPi / rate;
    Solved solved = newton(first.utJd + turn / rate);
    if (solved.status == CrossingStatus::Found) {
      // The first crossing of the window: one period later when this one precedes it, one
      // period earlier when that one still lies in it.
      if (solved.utJd < fromUtJd) {
        solved = newton(solved.utJd + period);
      } else if (solved.utJd - period > fromUtJd - 0.1) {
        const Solved earlier = newton(solved.utJd - period);
        if (earlier.status == CrossingStatus::Found && earlier.utJd >= fromUtJd &&
            earlier.utJd < solved.utJd - 0.5) {
          solved = earlier;
        }
      }
    }
    if (solved.status == CrossingStatus::Found && solved.utJd >= fromUtJd) {
      return result(solved.utJd < toUtJd ? CrossingStatus::Found : CrossingStatus::None,
                    solved.utJd);
    }
    // Otherwise the careful search below decides.
  }

  // Polar and grazing days: cut the window at the quarter points of the hour angle, so that
  // each piece holds at most one extremum of the altitude, and look at each piece in turn.
  const Sample start = guessUtJd ? Evaluate(fromUtJd, deltaTSeconds) : first;
  if (!start.finite) return result(CrossingStatus::NotConverged, 0);
  const double quarter = kPi / 2;
  const double quarterDays = quarter / start.hourAngleRateRadiansPerDay;
  const double toNextQuarter =
      (quarter - std::fmod(WrapPositive(start.hourAngleRadians), quarter)) /
      start.hourAngleRateRadiansPerDay;

  // The crossing inside [a, b], whose offsets have opposite signs: Newton's steps kept inside
  // the bracket, bisection when one leaves it.
  const auto bracketed = [&](Sample a, Sample b) -> Solved {
    double lo = a.utJd, hi = b.utJd;
    const bool loNegative = a.offsetRadians < 0;
    double t = a.utJd - a.offsetRadians * (b.utJd - a.utJd) / (b.offsetRadians - a.offsetRadians);
    for (int step = 0; step < kBracketCap; ++step) {
      const Sample s = Evaluate(t, deltaTSeconds);
      if (!s.finite) return {CrossingStatus::NotConverged, t};
      if ((s.offsetRadians < 0) == loNegative) {
        lo = t;
      } else {
        hi = t;
      }
      double next = s.offsetRateRadiansPerDay != 0
                        ? t - s.offsetRadians / s.offsetRateRadiansPerDay
                        : 0.5 * (lo + hi);
      if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
      if (std::fabs(next - t) < toleranceDays || hi - lo < toleranceDays) {
        return {CrossingStatus::Found, next};
      }
      t = next;
    }
    return {CrossingStatus::NotConverged, t};
  };

  // The extremum of the offset inside [a, b], whose rates have opposite signs (the Illinois
  // variant of regula falsi on the rate).
  const auto extremum = [&](Sample a, Sample b) -> std::optional<Sample> {
    double fa = a.offsetRateRadiansPerDay, fb = b.offsetRateRadiansPerDay;
    double ta = a.utJd, tb = b.utJd;
    int side = 0;
    Sample s = a;
    for (int step = 0; step < kBracketCap; ++step) {
      const double t = (ta * fb - tb * fa) / (fb - fa);
      s = Evaluate(t, deltaTSeconds);
      if (!s.finite) return std::nullopt;
      const double f = s.offsetRateRadiansPerDay;
      if (tb - ta < toleranceDays || f == 0) return s;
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
      if (std::fabs(tb - ta) < toleranceDays) return s;
    }
    return std::nullopt;
  };

  Sample a = start;
  double next = fromUtJd + toNextQuarter;
  if (next - fromUtJd < 1e-6) next += quarterDays;
  // Quarter-day pieces of the window, two more for the partial ones at its ends.
  const double pieceCount = std::ceil((toUtJd - fromUtJd) / quarterDays) + 2;
  const int pieceCap = pieceCount < 4000 ? static_cast<int>(pieceCount) : 4000;
  for (int piece = 0; piece < pieceCap && a.utJd < toUtJd; ++piece) {
    const double end = next > toUtJd - 1e-6 ? toUtJd : next;
    const Sample b = Evaluate(end, deltaTSeconds);
    if (!b.finite) return result(CrossingStatus::NotConverged, 0);
    if (CrossesBetween(direction, a.offsetRadians, b.offsetRadians)) {
      const Solved solved = bracketed(a, b);
      if (solved.status != CrossingStatus::Found) return result(solved.status, 0);
      return result(solved.utJd < toUtJd ? CrossingStatus::Found : CrossingStatus::None,
                    solved.utJd);
    }
    // Both ends on one side, with the altitude turning inside: a dip below (or a rise above)
    // the target between them gives two crossings.
    const bool bothAbove = a.offsetRadians >= 0 && b.offsetRadians >= 0;
    const bool bothBelow = a.offsetRadians < 0 && b.offsetRadians < 0;
    const bool turnsDown = a.offsetRateRadiansPerDay > 0 && b.offsetRateRadiansPerDay < 0;
    const bool turnsUp = a.offsetRateRadiansPerDay < 0 && b.offsetRateRadiansPerDay > 0;
    if ((bothAbove && turnsUp) || (bothBelow && turnsDown)) {
      const std::optional<Sample> m = extremum(a, b);
      if (!m) return result(CrossingStatus::NotConverged, 0);
      if (CrossesBetween(direction, a.offsetRadians, m->offsetRadians) ||
          CrossesBetween(direction, m->offsetRadians, b.offsetRadians)) {
        const bool firstHalf = CrossesBetween(direction, a.offsetRadians, m->offsetRadians);
        const Solved solved = firstHalf ? bracketed(a, *m) : bracketed(*m, b);
        if (solved.status != CrossingStatus::Found) return result(solved.status, 0);
        return result(solved.utJd < toUtJd ? CrossingStatus::Found : CrossingStatus::None,
                      solved.utJd);
      }
    }
    a = b;
    next += quarterDays;
  }
  return result(CrossingStatus::None, 0);
}

}  // namespace tithi
