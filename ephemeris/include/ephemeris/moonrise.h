// Moonrise and moonset as a pure function of an instant and a place: the instants at which
// the upper limb of the topocentric Moon meets a level horizon with 34' of refraction, found
// in a window of Universal Time by the crossing search that sunrise uses.
//
// The Moon of either method gives its geocentric place on the true equator and equinox of
// date:
// - Precise: eraMoon98 through PreciseEphemeris::MoonSeenGcrs (geocentric light time
//   applied; 1.7" median, 17.5" worst in longitude against DE431 over 1800-2099), rotated
//   from the GCRS by the IAU 2006 bias-precession Fukushima-Williams angles (eraPfw06) with
//   the IAU 2000B nutation (eraNut00b) added to psi and epsilon (eraFw2m). The rotation and
//   the equation of the equinoxes (eraEe00) are taken at the whole TT Julian day nearest
//   the instant (two kept): the frame moves by under 0.1" in half a day (precession 0.07",
//   nutation's fortnightly term 0.1" a day), 0.01 s of a rise.
// - Classical: MoonLongitude (mean equinox of date) plus the classical nutation in longitude,
//   the latitude and horizontal parallax of MoonLatitudeAndParallax (distance = 6378.14 km /
//   sin(parallax)), turned to the equator by the obliquity of date of the classical Sun
//   (Meeus, Astronomical Formulae for Calculators: 23.452294 - 0.0130125 T - 0.00000164 T^2
//   + 0.000000503 T^3 degrees plus 0.00256 cos(259.18 - 1934.142 T)).
// Both use Greenwich apparent sidereal time as SunHorizon does (eraGmst06 with UT1 taken as
// UT, plus the method's equation of the equinoxes).
//
// Topocentric place: the observer on the WGS 84 ellipsoid at height 0 (eraGd2gc), polar
// motion neglected; the Moon's vector less the observer's, and the altitude of the centre
// measured from the geodetic horizon: geometric (unrefracted), so the Moon's horizontal
// parallax of 54'..61' is in it in full. The target altitude of the centre is
// -(34' + s), s the true (topocentric) semidiameter asin(0.2725076 R / d), R = 6378.1366 km
// the Earth's equatorial radius and d the Moon's distance from the observer: about -50', the
// geocentric centre near +7' at the crossing.
#pragma once

#include <cstdint>
#include <optional>

#include "ephemeris/precise.h"
#include "ephemeris/sunrise.h"

namespace tithi {

// The Moon's altitude at a place against the moonrise horizon, and the search for its
// crossings. Keeps the caches of its ephemeris: use one per thread. Cheap to build (no
// computation until the first call).
class MoonHorizon {
 public:
  // `kind` chooses the Moon as it chooses the Sun of SunHorizon.
  MoonHorizon(SunEphemerisKind kind, GeoPlace place);
  // The precise Moon's horizon on `shared`, an evaluator that also serves other searches
  // (the lunar months and the sunrises of the same days): the Moon's windows are then fitted
  // once for all of them. The results are those of the constructor above with the precise
  // kind (the Moon's vector is on the GCRS, free of any nutation option, and the evaluator's
  // values never depend on the order of its calls; `shared` must fit the Moon, as the
  // default options do). `shared` must outlive the horizon and be used on the horizon's
  // thread only.
  MoonHorizon(PreciseEphemeris& shared, GeoPlace place);

  // The first crossing of `direction` in the Universal Time window [fromUtJd, toUtJd),
  // solved to `toleranceSeconds` (1 s or finer; at least 1e-4 s), with `deltaTSeconds` =
  // TT - UT for the window. `guessUtJd`, when given (for example the previous day's
  // crossing plus 50 minutes), replaces the first guess from the hour angle. A window in
  // which the Moon does not rise (or set) gives None: a civil day misses a moonrise about
  // once a month, as the Moon rises some 50 minutes later each day, and at high latitudes
  // the Moon stays up or down for days. Method: the search of SunHorizon::Find (Newton's
  // method from the hour-angle guess where the Moon's daily range of altitude clears the
  // target by 9 deg, its declination moving by up to 7 deg a day; otherwise the window cut
  // at the quarter points of the hour angle and each piece searched for a sign change or an
  // extremum past the target). At most 40 Newton steps and 200 bracketed steps; passing a
  // cap is NotConverged.
  // Reference: Meeus, Astronomical Algorithms, 2nd ed., ch. 15 (rising, transit and setting)
  //  and ch. 40 (correction for parallax).
  HorizonCrossing Find(HorizonDirection direction, double fromUtJd, double toUtJd,
                       double deltaTSeconds, double toleranceSeconds,
                       std::optional<double> guessUtJd = std::nullopt);

  // Altitude of the Moon's centre, degrees (-90..90), geometric (unrefracted), topocentric,
  // at `utJd` (UT) with `deltaTSeconds` = TT - UT.
  double CentreAltitudeDegrees(double utJd, double deltaTSeconds);

  // The altitude of the centre at moonrise and moonset, degrees, at `utJd`: -(34' + the
  // true semidiameter), about -0.81..-0.85.
  double TargetAltitudeDegrees(double utJd, double deltaTSeconds);

  // Positions of the Moon computed so far (the benchmark's evaluations per crossing).
  std::int64_t Evaluations() const { return evaluations_; }

  const GeoPlace& Place() const { return place_; }

 private:
  // One instant's altitude against the target.
  using Sample = HorizonSample;
  // The sample at `utJd` (UT); counts one evaluation.
  Sample Evaluate(double utJd, double deltaTSeconds);

  // The Moon's geocentric place on the true equator and equinox of date, km and km per day,
  // with the equation of the equinoxes (radians) of the method.
  struct Geocentric {
    double position[3];
    double velocity[3];
    double equationOfEquinoxesRadians;
  };
  Geocentric GeocentricAt(double ttJd);
  Geocentric PreciseGeocentric(double ttJd);
  Geocentric ClassicalGeocentric(double ttJd);

  // The precise frame at TT Julian day k: GCRS to true equator and equinox of date, and the
  // equation of the equinoxes.
  struct FrameNode {
    std::int64_t k = 0;
    bool valid = false;
    double rotation[3][3] = {};
    double equationOfEquinoxesRadians = 0;
  };
  static constexpr int FrameSlots = 2;
  const FrameNode& Frame(std::int64_t k);

  SunEphemerisKind kind_;
  GeoPlace place_;
  double sinLatitude_;
  double cosLatitude_;
  double observerEquatorialKm_;  // the observer's distance from the Earth's axis
  double observerPolarKm_;       // and from the equator's plane (north positive)
  std::int64_t evaluations_ = 0;
  PreciseEphemeris precise_;            // the evaluator, unless one is shared
  PreciseEphemeris* shared_ = nullptr;  // the shared evaluator, if any
  FrameNode frames_[FrameSlots];
  int nextFrame_ = 0;
};

}  // namespace tithi
