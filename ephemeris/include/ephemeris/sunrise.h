// Sunrise and sunset as a pure function of an instant and a place: the instants at which the
// Sun's centre crosses the altitude that a sunrise definition fixes, found in a window of
// Universal Time.
//
// The apparent Sun of either method gives right ascension and declination on the true
// equator and equinox of date:
// - Precise: PreciseEphemeris::Sun (apparent longitude, cached) with the true obliquity of
//   date, IAU 2006 mean obliquity (eraObl06) plus the IAU 2000B nutation in obliquity
//   (eraNut00b). The Sun's ecliptic latitude (under 1.2", the Moon's and the planets' pull
//   on the Earth) is neglected: it moves the declination by at most 1.2", a crossing by under
//   0.3 s below 60 deg of latitude and by up to a minute at the poles, where the declination
//   alone moves the Sun (0.4 deg a day). Semidiameter 959.63" / r, r the Sun's
//   distance in AU from the Astronomical Almanac's low-precision series (within 1.5e-4 AU,
//   0.15" of semidiameter).
// - Classical: SunLongitude (ephemeris.h, apparent, with the classical 13-term nutation) with
//   the obliquity of date of the same source, 23.452294 - 0.0130125 T - 0.00000164 T^2
//   + 0.000000503 T^3 degrees (T in Julian centuries from 1900 January 0.5) plus
//   0.00256 cos(259.18 - 1934.142 T) degrees for nutation (Meeus, Astronomical Formulae for
//   Calculators, solar coordinates, the apparent declination). The semidiameter is a fixed 16'.
// Both use Greenwich apparent sidereal time: the IAU 2006 mean sidereal time (eraGmst06) with
// UT1 taken as UT, plus the equation of the equinoxes of the method's nutation (Precise: ERFA
// eraEe00 with IAU 2000B; Classical: the classical nutation in longitude times cos(obliquity)).
// The precise method's apparent longitude, true obliquity and equation of the equinoxes are
// computed on a grid of TT instants two days apart and interpolated by the cubic through the
// four nodes around the instant (Lagrange); against the direct values the interpolation is
// within 0.02" (the test PreciseInterpolationHoldsItsBound measures 0.016" over 1800-2100:
// 0.001 s of time, or a second at the poles where the declination alone moves the Sun), and
// it makes a search cost one precise evaluation every two days instead of one per step. A
// result never depends on the order of the calls.
//
// The altitude is geometric (unrefracted) and topocentric: the geocentric altitude less the
// Sun's horizontal parallax (8.794" / r) times cos(altitude), as the almanac tables reckon it
// (at the poles, where the declination alone moves the Sun, the 8.8" are 9 minutes of time;
// elsewhere about a second). The definition sets the altitude of the centre at the crossing
// (TargetAltitudeDegrees).
#pragma once

#include <cstdint>
#include <optional>

#include "ephemeris/precise.h"

namespace tithi {

// A place on the Earth, degrees: latitude -90..90 (north positive), longitude -180..180 (east
// positive).
struct GeoPlace {
  double latitudeDegrees;
  double longitudeDegrees;
};

// Which point of the Sun's disc meets which horizon.
enum class SunriseDefinition : std::uint8_t {
  // The upper limb on a level horizon, 34' of refraction, the Sun's true semidiameter (the
  // centre about 50' below the horizon); no dip for the observer's height.
  UpperLimb,
  // The centre of the disc on the horizon, no refraction.
  Centre,
};

// Which Sun: the classical series of ephemeris.h or the precise ephemeris of precise.h.
enum class SunEphemerisKind : std::uint8_t { Classical, Precise };

enum class HorizonDirection : std::uint8_t { Rising, Setting };

enum class CrossingStatus : std::uint8_t {
  Found,         // utJd holds the crossing
  None,          // no crossing of that direction in the window (polar day or night)
  NotConverged,  // a search passed its iteration cap
};

struct HorizonCrossing {
  CrossingStatus status;
  double utJd;      // Universal Time Julian day of the crossing; valid when Found
  int evaluations;  // positions of the Sun computed for this search
};

// A body's altitude less its target altitude and the rate of that offset at one instant,
// with the quantities the first guess of the crossing search needs: what SunHorizon and
// MoonHorizon give their search at each step.
struct HorizonSample {
  double utJd;                     // Universal Time Julian day of the sample
  double offsetRadians;            // altitude of the centre minus the target altitude
  double offsetRateRadiansPerDay;  // its time derivative
  double hourAngleRadians;         // local (topocentric) hour angle, -pi..pi
  double hourAngleRateRadiansPerDay;
  double declinationRadians;  // (topocentric for the Moon)
  double targetRadians;       // the target altitude
  bool finite;                // false when a position was not finite
};

// The Sun's place for the horizon computations, on the true equator and equinox of date.
struct SunEquatorial {
  double rightAscensionRadians;         // 0..2 pi
  double declinationRadians;            // -0.41..0.41
  double rightAscensionRateRadiansPerDay;
  double declinationRateRadiansPerDay;
  double distanceAu;                    // Earth-Sun distance (Precise), 1 (Classical)
  double apparentSiderealTimeRadians;   // Greenwich apparent sidereal time, 0..2 pi
};

// The Sun's altitude at a place against the horizon of a sunrise definition, and the search
// for its crossings. Keeps the caches of its ephemeris: use one per thread. Cheap to build
// (no computation until the first call; under 1 KiB).
class SunHorizon {
 public:
  // `interpolatePrecise` false evaluates the precise Sun and nutation at every instant (the
  // reference of the interpolation test). The precise Sun comes from an evaluator of the
  // horizon's own.
  SunHorizon(SunEphemerisKind kind, GeoPlace place, SunriseDefinition definition,
             bool interpolatePrecise = true);
  // The precise method's horizon on `shared`, an evaluator that also serves other searches
  // (the lunar months of the same days): the Sun's and the Moon's windows are then fitted
  // once for both. The results are those of the constructor above (the evaluator's values
  // never depend on the order of its calls). `shared` must outlive the horizon and be used
  // on the horizon's thread only; an instant outside its years (RangeFault) marks it for
  // its other users too.
  SunHorizon(PreciseEphemeris& shared, GeoPlace place, SunriseDefinition definition);

  // The first crossing of `direction` in the Universal Time window [fromUtJd, toUtJd) (meant
  // for windows of a day or so; any length works, the cost growing with it on polar days),
  // solved to `toleranceSeconds` (1 s or finer; at least 1e-4 s),
  // with `deltaTSeconds` = TT - UT for the window. `guessUtJd`, when given (for example the
  // previous day's crossing plus one day), replaces the first guess from the hour angle.
  // Days on which the Sun stays above or below the definition's altitude give None. Method:
  // Newton's method on the altitude (its derivative from the rates of hour angle and
  // declination) from the hour-angle guess; where the Sun's daily range comes within 2 deg of
  // the target altitude (polar and grazing days), the window is cut at the quarter points of
  // the hour angle, the pieces are searched for a sign change of the altitude or an interior
  // extremum past the target, and the crossing is solved by Newton steps safeguarded by
  // bisection. At most 40 Newton steps and 200 bracketed steps; passing a cap is
  // NotConverged.
  // Reference: Meeus, Astronomical Algorithms, 2nd ed., ch. 15 (rising, transit and setting).
  HorizonCrossing Find(HorizonDirection direction, double fromUtJd, double toUtJd,
                       double deltaTSeconds, double toleranceSeconds,
                       std::optional<double> guessUtJd = std::nullopt);

  // Altitude of the Sun's centre, degrees (-90..90), geometric (unrefracted), topocentric, at
  // `utJd` (UT) with `deltaTSeconds` = TT - UT.
  // Reference: Meeus, Astronomical Algorithms, 2nd ed., eq. 13.6.
  double CentreAltitudeDegrees(double utJd, double deltaTSeconds);

  // The altitude of the centre at the definition's crossing, degrees, at `utJd`: UpperLimb
  // -(34' + semidiameter), about -0.83; Centre 0.
  double TargetAltitudeDegrees(double utJd, double deltaTSeconds);

  // The Sun's equatorial place and the sidereal time at `utJd` (UT).
  SunEquatorial Equatorial(double utJd, double deltaTSeconds);

  // Positions of the Sun computed so far (the benchmark's evaluations per crossing).
  std::int64_t Evaluations() const { return evaluations_; }

  const GeoPlace& Place() const { return place_; }

 private:
  // One instant's altitude against the target (the classical Sun's Kepler iteration passing
  // its cap leaves it not finite).
  using Sample = HorizonSample;
  // The sample at `utJd` (UT); counts one evaluation.
  Sample Evaluate(double utJd, double deltaTSeconds);

  // The precise Sun on the grid: apparent longitude, true obliquity (IAU 2006 + 2000B) and
  // the equation of the equinoxes at TT Julian day 2 k.
  struct SunNode {
    std::int64_t k = 0;
    bool valid = false;
    double longitudeDegrees = 0;
    double obliquityRadians = 0;
    double equationOfEquinoxesRadians = 0;
  };
  static constexpr double NodeSpacingDays = 2.0;
  static constexpr int NodeSlots = 8;
  const SunNode& Node(std::int64_t k);
  // The same values at `ttJd` computed directly.
  SunNode Direct(double ttJd);

  // The Sun of date at `ttJd` (TT) by one of the three ways: apparent longitude, radians,
  // and its rate, radians per day; true obliquity and equation of the equinoxes, radians;
  // Earth-Sun distance, AU.
  struct SunOfDate {
    double longitudeRadians = 0;
    double longitudeRateRadiansPerDay = 0;
    double obliquityRadians = 0;
    double equationOfEquinoxesRadians = 0;
    double distanceAu = 1;
  };
  SunOfDate DirectSunOfDate(double ttJd);
  SunOfDate InterpolatedSunOfDate(double ttJd);
  SunOfDate ClassicalSunOfDate(double ttJd);

  SunEphemerisKind kind_;
  GeoPlace place_;
  SunriseDefinition definition_;
  double sinLatitude_;
  double cosLatitude_;
  std::int64_t evaluations_ = 0;
  bool interpolatePrecise_;
  // The precise Sun's apparent longitude and rate at `ttJd`: own_.Sun, or the shared
  // evaluator's mean-equinox Sun plus own_'s cached nutation in longitude (the same sum as
  // PreciseEphemeris::Sun, whatever nutation option the shared evaluator was built with).
  PrecisePosition PreciseSun(double ttJd);

  PreciseEphemeris own_;                // the evaluator (its nutation only, when one is shared)
  PreciseEphemeris* shared_ = nullptr;  // the shared evaluator, if any
  SunNode nodes_[NodeSlots];
  int nextSlot_ = 0;
};

// Refraction at the horizon of the UpperLimb definition, degrees (34').
inline constexpr double HorizonRefractionDegrees = 34.0 / 60;
// The Sun's semidiameter at 1 AU, arcseconds (IAU 1976 / Astronomical Almanac).
inline constexpr double SunSemidiameterAt1AuArcseconds = 959.63;
// The Sun's equatorial horizontal parallax at 1 AU, arcseconds (IAU 1976).
inline constexpr double SunParallaxAt1AuArcseconds = 8.794;
// The fixed semidiameter of the classical method, degrees (16').
inline constexpr double ClassicalSunSemidiameterDegrees = 16.0 / 60;

// Earth-Sun distance, AU, at `ttJd` (TT): R = 1.00014 - 0.01671 cos g - 0.00014 cos 2g,
// g = 357.528 + 0.9856003 (JD - 2451545.0) degrees; within 1.5e-4 AU over 1800-2100
// (measured against eraEpv00; 0.15" of semidiameter).
// Reference: The Astronomical Almanac, low-precision formulas for the Sun (section C).
double SunDistanceAu(double ttJd);

}  // namespace tithi
