// Moonrise and moonset: the topocentric Moon's altitude at a place and the search for its
// crossings of the moonrise horizon (moonrise.h describes the methods and their accuracy).
#include "ephemeris/moonrise.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>

#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"
#include "horizon_search.h"

namespace tithi {
namespace {

// The constants and angle reductions of the crossing search.
using namespace horizon;

// The daily range of the Moon's altitude must clear the target by this much, degrees, for
// the plain Newton search: 2 as for the Sun, plus the 7 by which the Moon's declination may
// move in a day.
constexpr double kRegularMarginDegrees = 9.0;
// Kilometres in an astronomical unit (IAU 2012).
constexpr double kKmPerAu = 149597870.7;
// The Earth's equatorial radius of the classical parallax, km.
constexpr double kClassicalEarthRadiusKm = 6378.14;
// The Earth's equatorial radius (IAU 2009 / IERS 2010) and the Moon's radius in it (IAU:
// 0.2725076), for the semidiameter.
constexpr double kEarthRadiusKm = 6378.1366;
constexpr double kMoonRadiusInEarthRadii = 0.2725076;

double Dot(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

MoonHorizon::MoonHorizon(SunEphemerisKind kind, GeoPlace place)
    : kind_(kind),
      place_(place),
      sinLatitude_(std::sin(place.latitudeDegrees * kRadiansPerDegree)),
      cosLatitude_(std::cos(place.latitudeDegrees * kRadiansPerDegree)) {
  // The observer's geocentric place at longitude 0 (the longitude enters with the sidereal
  // time): eraGd2gc gives metres on the WGS 84 ellipsoid; a latitude out of range (status
  // -2) leaves the centre of the Earth, the geocentric Moon.
  double xyz[3] = {0, 0, 0};
  if (eraGd2gc(1, 0.0, place.latitudeDegrees * kRadiansPerDegree, 0.0, xyz) != 0) {
    xyz[0] = xyz[1] = xyz[2] = 0;
  }
  observerEquatorialKm_ = std::hypot(xyz[0], xyz[1]) / 1000;
  observerPolarKm_ = xyz[2] / 1000;
}

MoonHorizon::MoonHorizon(PreciseEphemeris& shared, GeoPlace place)
    : MoonHorizon(SunEphemerisKind::Precise, place) {
  shared_ = &shared;
}

// The rotation from the GCRS to the true equator and equinox of date, R = N P B from the
// IAU 2006 Fukushima-Williams angles with the IAU 2000B nutation added (eraFw2m), and the
// equation of the equinoxes (eraEe00), at TT Julian day k; kept in two slots.
// Reference: IERS Conventions (2010), ch. 5 (eq. 5.40 and the equinox-based transformation).
const MoonHorizon::FrameNode& MoonHorizon::Frame(std::int64_t k) {
  for (const FrameNode& node : frames_) {
    if (node.valid && node.k == k) return node;
  }
  FrameNode& slot = frames_[nextFrame_];
  nextFrame_ = (nextFrame_ + 1) % FrameSlots;
  const double ttJd = static_cast<double>(k);
  double gamb = 0, phib = 0, psib = 0, epsa = 0, dpsi = 0, deps = 0;
  eraPfw06(ttJd, 0.0, &gamb, &phib, &psib, &epsa);
  eraNut00b(ttJd, 0.0, &dpsi, &deps);
  eraFw2m(gamb, phib, psib + dpsi, epsa + deps, slot.rotation);
  slot.equationOfEquinoxesRadians = eraEe00(ttJd, 0.0, epsa, dpsi);
  slot.k = k;
  slot.valid = true;
  return slot;
}

// The precise Moon (eraMoon98 through the ephemeris's cache, light time applied) rotated to
// the true equator and equinox of date by the frame of the nearest whole TT day.
MoonHorizon::Geocentric MoonHorizon::PreciseGeocentric(double ttJd) {
  const PreciseVector moon = (shared_ != nullptr ? *shared_ : precise_).MoonSeenGcrs(ttJd);
  const FrameNode& frame = Frame(static_cast<std::int64_t>(std::floor(ttJd + 0.5)));
  Geocentric g{};
  for (int i = 0; i < 3; ++i) {
    double p = 0, v = 0;
    for (int j = 0; j < 3; ++j) {
      p += frame.rotation[i][j] * moon.position[static_cast<std::size_t>(j)];
      v += frame.rotation[i][j] * moon.velocity[static_cast<std::size_t>(j)];
    }
    g.position[i] = p * kKmPerAu;
    g.velocity[i] = v * kKmPerAu;
  }
  g.equationOfEquinoxesRadians = frame.equationOfEquinoxesRadians;
  return g;
}

// The classical Moon: apparent longitude (the series' mean-equinox longitude plus the
// classical nutation), latitude and distance from the parallax, turned from the ecliptic to
// the equator by the true obliquity; the velocity from the daily motions of longitude and
// latitude (the distance's change, under 0.5% a day, left out: it moves the altitude's rate
// by under 1e-4 of itself).
// Reference: Meeus, Astronomical Formulae for Calculators, position of the Moon, nutation
//  and the obliquity (solar coordinates, apparent declination).
MoonHorizon::Geocentric MoonHorizon::ClassicalGeocentric(double ttJd) {
  const double T = CenturiesSince1900(ttJd);
  const MoonPosition longitude = MoonLongitude(ttJd);
  const MoonLatitudeParallax lp = MoonLatitudeAndParallax(ttJd);
  const horizon::ClassicalEquator equator = horizon::ClassicalEquatorOfDate(T);
  const double obliquity = equator.obliquityRadians;
  const double lambda =
      longitude.longitude * kRadiansPerDegree + equator.nutationArcseconds * kRadiansPerArcsecond;
  const double beta = lp.latitude * kRadiansPerDegree;
  const double lambdaRate = longitude.dailyMotion * kRadiansPerDegree;
  const double betaRate = lp.latitudeRate * kRadiansPerDegree;
  const double distance =
      kClassicalEarthRadiusKm / std::sin(lp.horizontalParallax * kRadiansPerDegree);
  const double cl = std::cos(lambda), sl = std::sin(lambda);
  const double cb = std::cos(beta), sb = std::sin(beta);
  const double ecliptic[3] = {distance * cb * cl, distance * cb * sl, distance * sb};
  const double eclipticRate[3] = {distance * (-sb * cl * betaRate - cb * sl * lambdaRate),
                                  distance * (-sb * sl * betaRate + cb * cl * lambdaRate),
                                  distance * cb * betaRate};
  const double ce = std::cos(obliquity), se = std::sin(obliquity);
  Geocentric g{};
  g.position[0] = ecliptic[0];
  g.position[1] = ecliptic[1] * ce - ecliptic[2] * se;
  g.position[2] = ecliptic[1] * se + ecliptic[2] * ce;
  g.velocity[0] = eclipticRate[0];
  g.velocity[1] = eclipticRate[1] * ce - eclipticRate[2] * se;
  g.velocity[2] = eclipticRate[1] * se + eclipticRate[2] * ce;
  g.equationOfEquinoxesRadians = equator.equationOfEquinoxesRadians;
  return g;
}

MoonHorizon::Geocentric MoonHorizon::GeocentricAt(double ttJd) {
  return kind_ == SunEphemerisKind::Precise ? PreciseGeocentric(ttJd) : ClassicalGeocentric(ttJd);
}

// The topocentric vector u = Moon - observer on the true equator of date, the altitude from
// sin h = u . z / |u| with z the geodetic zenith, and its rate from
// d(sin h)/dt = (u' . z + u . z') / |u| - (u . z)(u . u') / |u|^3, the observer and the
// zenith turning with the Earth at the sidereal rate.
// Reference: Meeus, Astronomical Algorithms, 2nd ed., ch. 11 (the observer's rho sin phi',
//  rho cos phi') and ch. 40 (rigorous parallax); IERS Conventions (2010) eq. 5.32 (GMST 2006).
MoonHorizon::Sample MoonHorizon::Evaluate(double utJd, double deltaTSeconds) {
  ++evaluations_;
  const double ttJd = utJd + deltaTSeconds / kSecondsPerDay;
  const Geocentric g = GeocentricAt(ttJd);
  const double sidereal =
      WrapPositive(eraGmst06(utJd, 0.0, ttJd, 0.0) + g.equationOfEquinoxesRadians);
  const double local = sidereal + place_.longitudeDegrees * kRadiansPerDegree;
  const double cosT = std::cos(local), sinT = std::sin(local);
  const double w = kSiderealRateRadiansPerDay;
  const double observer[3] = {observerEquatorialKm_ * cosT, observerEquatorialKm_ * sinT,
                              observerPolarKm_};
  const double observerRate[3] = {-w * observer[1], w * observer[0], 0};
  const double zenith[3] = {cosLatitude_ * cosT, cosLatitude_ * sinT, sinLatitude_};
  const double zenithRate[3] = {-w * zenith[1], w * zenith[0], 0};
  double u[3], du[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = g.position[i] - observer[i];
    du[i] = g.velocity[i] - observerRate[i];
  }
  const double d = std::sqrt(Dot(u, u));
  const double uz = Dot(u, zenith);
  const double sinAltitude = std::clamp(uz / d, -1.0, 1.0);
  const double altitude = std::asin(sinAltitude);
  const double cosAltitude = std::max(std::cos(altitude), 1e-12);
  const double sinRate = (Dot(du, zenith) + Dot(u, zenithRate)) / d - uz * Dot(u, du) / (d * d * d);
  const double equatorial2 = u[0] * u[0] + u[1] * u[1];
  const double rightAscension = WrapPositive(std::atan2(u[1], u[0]));
  const double rightAscensionRate = (u[0] * du[1] - u[1] * du[0]) / equatorial2;
  const double semidiameter = std::asin(kMoonRadiusInEarthRadii * kEarthRadiusKm / d);
  Sample s{};
  s.utJd = utJd;
  s.targetRadians = -(HorizonRefractionDegrees * kRadiansPerDegree + semidiameter);
  s.offsetRadians = altitude - s.targetRadians;
  s.offsetRateRadiansPerDay = sinRate / cosAltitude;
  s.hourAngleRadians = WrapSigned(local - rightAscension);
  s.hourAngleRateRadiansPerDay = w - rightAscensionRate;
  s.declinationRadians = std::asin(std::clamp(u[2] / d, -1.0, 1.0));
  s.finite = std::isfinite(s.offsetRadians) && std::isfinite(s.offsetRateRadiansPerDay) &&
             std::isfinite(s.hourAngleRateRadiansPerDay) && s.hourAngleRateRadiansPerDay > 0;
  return s;
}

HorizonCrossing MoonHorizon::Find(HorizonDirection direction, double fromUtJd, double toUtJd,
                                  double deltaTSeconds, double toleranceSeconds,
                                  std::optional<double> guessUtJd) {
  const horizon::Shape shape{place_.latitudeDegrees, sinLatitude_, cosLatitude_,
                             kRegularMarginDegrees};
  return horizon::SearchCrossing(
      [this](double utJd, double deltaT) { return Evaluate(utJd, deltaT); }, shape, direction,
      fromUtJd, toUtJd, deltaTSeconds, toleranceSeconds, guessUtJd);
}

double MoonHorizon::CentreAltitudeDegrees(double utJd, double deltaTSeconds) {
  const Sample s = Evaluate(utJd, deltaTSeconds);
  return (s.offsetRadians + s.targetRadians) / kRadiansPerDegree;
}

double MoonHorizon::TargetAltitudeDegrees(double utJd, double deltaTSeconds) {
  return Evaluate(utJd, deltaTSeconds).targetRadians / kRadiansPerDegree;
}

}  // namespace tithi
