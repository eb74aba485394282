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
#include "horizon_search.h"

namespace tithi {
namespace {

// The constants and angle reductions of the crossing search.
using namespace horizon;

// Margin, degrees, by which the Sun's daily range must pass the target altitude on both sides
// for the plain Newton search (the declination moves under 0.5 deg a day).
constexpr double kRegularMarginDegrees = 2.0;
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

// The precise Sun of date computed directly at `ttJd`: the values of Direct, the rate of
// the longitude from the ephemeris, the distance from SunDistanceAu.
SunHorizon::SunOfDate SunHorizon::DirectSunOfDate(double ttJd) {
  const SunNode node = Direct(ttJd);
  SunOfDate sun;
  sun.longitudeRadians = node.longitudeDegrees * kRadiansPerDegree;
  sun.longitudeRateRadiansPerDay = PreciseSun(ttJd).dailyMotion * kRadiansPerDegree;
  sun.obliquityRadians = node.obliquityRadians;
  sun.equationOfEquinoxesRadians = node.equationOfEquinoxesRadians;
  sun.distanceAu = SunDistanceAu(ttJd);
  return sun;
}

// The precise Sun of date interpolated on the grid: Lagrange's cubic through the nodes
// k0 - 1 .. k0 + 2 at x = (t - t(k0)) / spacing, 0..1, and its derivative for the rate of
// the longitude; the distance from SunDistanceAu.
// Reference: Abramowitz & Stegun, Handbook of Mathematical Functions, 25.2 (Lagrange
//  interpolation).
SunHorizon::SunOfDate SunHorizon::InterpolatedSunOfDate(double ttJd) {
  const double scaled = ttJd / NodeSpacingDays;
  const double k0 = std::floor(scaled);
  const double x = scaled - k0;
  const std::int64_t k = static_cast<std::int64_t>(k0);
  const double w[4] = {-x * (x - 1) * (x - 2) / 6, (x + 1) * (x - 1) * (x - 2) / 2,
                       -(x + 1) * x * (x - 2) / 2, (x + 1) * x * (x - 1) / 6};
  const double dw[4] = {-(3 * x * x - 6 * x + 2) / 6, (3 * x * x - 4 * x - 1) / 2,
                        -(3 * x * x - 2 * x - 2) / 2, (3 * x * x - 1) / 6};
  SunOfDate sun;
  double lambda = 0, lambdaRate = 0;
  double base = 0;
  for (int i = 0; i < 4; ++i) {
    const SunNode& node = Node(k - 1 + i);
    if (i == 0) base = node.longitudeDegrees;
    // Longitudes unwrapped next to the first node's.
    const double l = base + std::remainder(node.longitudeDegrees - base, 360.0);
    lambda += w[i] * l;
    lambdaRate += dw[i] * l;
    sun.obliquityRadians += w[i] * node.obliquityRadians;
    sun.equationOfEquinoxesRadians += w[i] * node.equationOfEquinoxesRadians;
  }
  sun.longitudeRadians = lambda * kRadiansPerDegree;
  sun.longitudeRateRadiansPerDay = lambdaRate / NodeSpacingDays * kRadiansPerDegree;
  sun.distanceAu = SunDistanceAu(ttJd);
  return sun;
}

// The classical Sun of date: the obliquity of date with the cos(Omega) term of nutation, the
// rate of the longitude from the mean motion and the equation of centre, n (1 + 2 e cos M);
// the distance taken as 1 AU. A classical Sun whose Kepler iteration passed its cap gives a
// longitude that is not a number, which leaves the sample not finite and ends the search as
// NotConverged.
// Reference: Meeus, Astronomical Formulae for Calculators, solar coordinates.
SunHorizon::SunOfDate SunHorizon::ClassicalSunOfDate(double ttJd) {
  const double T = CenturiesSince1900(ttJd);
  const std::optional<double> longitude = SunLongitude(ttJd);
  const horizon::ClassicalEquator equator = horizon::ClassicalEquatorOfDate(T);
  const double meanAnomaly = (358.47583 + 35999.04975 * T) * kRadiansPerDegree;
  SunOfDate sun;
  sun.longitudeRadians =
      longitude ? *longitude * kRadiansPerDegree : std::numeric_limits<double>::quiet_NaN();
  sun.longitudeRateRadiansPerDay = 0.01720279 * (1 + 2 * 0.01675104 * std::cos(meanAnomaly));
  sun.obliquityRadians = equator.obliquityRadians;
  sun.equationOfEquinoxesRadians = equator.equationOfEquinoxesRadians;
  sun.distanceAu = 1;
  return sun;
}

// Apparent right ascension and declination of the Sun from its apparent ecliptic longitude
// and the true obliquity (ecliptic latitude neglected), with their rates, and Greenwich
// apparent sidereal time, at `utJd` (UT; UT1 taken as UT).
// Reference: Meeus, Astronomical Algorithms, 2nd ed., eq. 13.3-13.4 and ch. 12; IERS
// Conventions (2010) eq. 5.32 (GMST 2006, eraGmst06).
SunEquatorial SunHorizon::Equatorial(double utJd, double deltaTSeconds) {
  const double ttJd = utJd + deltaTSeconds / kSecondsPerDay;
  const SunOfDate sun = kind_ != SunEphemerisKind::Precise ? ClassicalSunOfDate(ttJd)
                        : interpolatePrecise_              ? InterpolatedSunOfDate(ttJd)
                                                           : DirectSunOfDate(ttJd);
  const double longitudeRate = sun.longitudeRateRadiansPerDay;
  const double sinE = std::sin(sun.obliquityRadians), cosE = std::cos(sun.obliquityRadians);
  const double sinL = std::sin(sun.longitudeRadians), cosL = std::cos(sun.longitudeRadians);
  const double declination = std::asin(sinE * sinL);
  const double cosD = std::cos(declination);
  SunEquatorial out{};
  out.rightAscensionRadians = WrapPositive(std::atan2(cosE * sinL, cosL));
  out.declinationRadians = declination;
  out.rightAscensionRateRadiansPerDay = cosE / (cosD * cosD) * longitudeRate;
  out.declinationRateRadiansPerDay = sinE * cosL / cosD * longitudeRate;
  out.distanceAu = sun.distanceAu;
  out.apparentSiderealTimeRadians =
      WrapPositive(eraGmst06(utJd, 0.0, ttJd, 0.0) + sun.equationOfEquinoxesRadians);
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

HorizonCrossing SunHorizon::Find(HorizonDirection direction, double fromUtJd, double toUtJd,
                                 double deltaTSeconds, double toleranceSeconds,
                                 std::optional<double> guessUtJd) {
  const horizon::Shape shape{place_.latitudeDegrees, sinLatitude_, cosLatitude_,
                             kRegularMarginDegrees};
  const HorizonCrossing crossing = horizon::SearchCrossing(
      [this](double utJd, double deltaT) { return Evaluate(utJd, deltaT); }, shape, direction,
      fromUtJd, toUtJd, deltaTSeconds, toleranceSeconds, guessUtJd);
  return crossing;
}
}  // namespace tithi
