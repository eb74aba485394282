// The precise ephemeris: apparent geocentric longitudes of the Sun and the Moon from ERFA,
// the Lahiri (Chitrapaksha) ayanamsa computed from its definition, and the solvers that fix
// phase, sankranti and other crossing instants to 0.1 second. It stands beside the classical
// series of ephemeris.h and shares nothing with them but NewMoon as a first guess.
//
// Time scale: every instant is a Julian day in TT (the "ephemeris time" of the classical
// series). ERFA's routines want TDB; TDB - TT stays within 1.7 ms, which moves the Moon by
// under 0.001", so TT is passed for TDB.
//
// Routines used and their own accuracy notes (ERFA 2.0, from the SOFA documentation):
// - eraEpv00: Earth's heliocentric and barycentric position and velocity (BCRS, ICRS axes),
//   a simplified VSOP2000 solution. Against JPL DE405 over 1900-2100: heliocentric position
//   3.7 km rms, 11.2 km max; barycentric position 4.6 km rms, 13.4 km max (0.02" at 1 AU);
//   velocity about 1.4 mm/s rms, 5 mm/s max. Against DE406 the position errors about double
//   by 1800 and 2200 (still under 0.04"); status +1 warns outside 1900-2100, which this code
//   accepts from 1798 January 1 to 2109 January 1 (EpvAcceptedFirstJd..EpvAcceptedEndJd:
//   the live intercalary table starts in March 1799; the latest calculation, 99 months from
//   31.12.2099, ends early in 2108; the Sun's 128-day windows reach some months beyond an
//   instant); any other status, or +1 outside those years, makes RangeFault() hold
//   SolveStatus::OutsideRange. Measured here against DE431 over 1800-2099, with light time
//   and aberration: the Sun's apparent longitude within 0.009" (95%), 0.02" at most. About
//   20 microseconds a call.
// - eraMoon98: the Moon's geocentric position and velocity (GCRS, within 23 mas of the J2000
//   mean equator and equinox), Meeus's 1998 truncation of ELP2000-82 without its light-time
//   correction (applied here instead). Not IAU-endorsed. Against ELP/MPP02 over 1950-2100:
//   2.9" rms in direction, 18.3" worst; 6.1 km rms in position. It wants TT or TDB, never UT.
//   Measured here against DE431 (Swiss Ephemeris) over 1800-2099: median 1.7", 95th
//   percentile 5.3", maximum 17.5" in longitude. About 1.7 to 3 microseconds a call.
// - eraPfw06: IAU 2006 bias-precession Fukushima-Williams angles (polynomials, valid for
//   some centuries around 2000; precession to a few mas over 1800-2100).
// - eraNut00b: IAU 2000B nutation, 77 luni-solar terms plus a fixed planetary offset; within
//   1 mas of IAU 2000A over 1995-2050, a few mas over 1800-2100 (measured here: Sun and Moon
//   longitudes with 2000B and with the 2006A nutation of eraNut06a differ by under 0.005",
//   and 2000A costs 20 microseconds against 1).
//
// Frame: the Sun's direction (light time and aberration applied, eraAb with the Earth's
// barycentric velocity) and the Moon's (geocentric light time applied; the annual
// aberration and the Earth's barycentric displacement during the light time cancel for a
// geocentric body to first order) are rotated from the GCRS into the ecliptic of date with
// the IAU 2006 Fukushima-Williams angles: R3(-psi) R1(phi) R3(gamma). With psi = psi_bar
// the longitudes are mean (mean equinox of date), with psi = psi_bar + dpsi they are the
// apparent longitudes on the true equinox, and the difference is dpsi exactly.
//
// Ayanamsa (Lahiri, Chitrapaksha): the published value 23 deg 15' 00.658" (true, that is
// with nutation; Indian Astronomical Ephemeris, the Calendar Reform Committee's 23 deg 15'
// rounded) at 1956 March 21, 0h (JD 2435553.5), carried by the IAU 2006 general precession
// in longitude p_A (Capitaine et al. 2003, IERS Conventions 2010 eq. 5.39):
//   mean ayanamsa(t) = (23.250182778 deg - dpsi(t0)) + p_A(t) - p_A(t0),
//   true ayanamsa(t) = mean ayanamsa(t) + dpsi(t).
// Sidereal longitude = apparent tropical longitude - true ayanamsa = mean longitude - mean
// ayanamsa, so nutation drops out of every sidereal longitude.
//
// Caches (all on fixed time grids, so a result never depends on the order of the calls):
// - the Sun: the geocentric vector of the Sun as seen from the Earth-Moon barycentre (light
//   time applied), its rate and the barycentre's velocity are fitted by Chebyshev series
//   over 128-day windows from eraEpv00 at 14 nodes; the Earth's monthly swing about the
//   barycentre is added back at each call from the Moon's vector (Earth = barycentre -
//   Moon / (1 + 81.30056)), which makes the fitted part smooth;
// - the Moon: its geocentric position and velocity, Chebyshev series over 16-day windows
//   from eraMoon98 at 18 nodes;
// - nutation in longitude: Chebyshev series over 16-day windows from eraNut00b at 11 nodes.
// The precession angles (polynomials, 7 ns) are computed at every call.
// tests/ephemeris/test_precise_cache.cpp bounds the cost of the caches against the uncached
// computation over 1800-2100: 0.0009" for the Sun, 0.0005" for the Moon (measured), where
// 0.1 s of time is 0.004" of the Sun's motion and 0.05" of the Moon's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tithi {

// Julian day (TT) of the Lahiri ayanamsa's epoch: 1956 March 21, 0h.
inline constexpr double LahiriEpochJd = 2435553.5;
// The published (true) Lahiri ayanamsa at that epoch: 23 deg 15' 00.658", in degrees.
inline constexpr double LahiriAtEpoch = 23.250182778;

// The instants (TT) between which eraEpv00's status +1 (outside 1900-2100) is accepted:
// 1798 January 1, 0h, up to 2109 January 1, 0h.
inline constexpr double EpvAcceptedFirstJd = 2377766.5;
inline constexpr double EpvAcceptedEndJd = 2491356.5;

// IAU 2006 general precession in longitude p_A, arcseconds, at `jd` (TT).
double GeneralPrecessionInLongitude(double jd);

// Which caches a PreciseEphemeris uses; both off gives the plain ERFA computation at every
// call (the reference of the cache tests).
struct PreciseOptions {
  bool fitSun = true;         // Chebyshev windows of the Sun's barycentric part
  bool cacheNutation = true;  // Chebyshev windows of nutation in longitude
  bool fitMoon = true;        // Chebyshev windows of the Moon's geocentric vector
};

// A longitude and its rate.
struct PrecisePosition {
  double longitude;    // degrees, 0 <= longitude < 360
  double dailyMotion;  // degrees per day (geocentric; the slow frame rotation left out)
};

// A position and velocity, AU and AU per day.
struct PreciseVector {
  std::array<double, 3> position;
  std::array<double, 3> velocity;
};

struct PreciseSunMoon {
  PrecisePosition sun;
  PrecisePosition moon;
};

// The quantity whose crossing of a target value Solve looks for.
enum class PreciseQuantity : std::uint8_t {
  SunTropical,   // apparent tropical longitude of the Sun
  MoonTropical,  // apparent tropical longitude of the Moon
  SunSidereal,   // the Sun's Lahiri sidereal longitude (sankranti: multiples of 30)
  MoonSidereal,  // the Moon's Lahiri sidereal longitude (naksatra, rasi)
  Elongation,    // Moon minus Sun, tropical (tithi: multiples of 12; 0 new, 180 full moon)
};

// A sankranti: the instant and the sign entered.
struct Sankranti {
  double jd;  // TT
  int rasi;   // 1 (Mesa, sidereal 0 deg) .. 12 (Mina, 330 deg): the sign entered
};

// How a solve ended.
enum class SolveStatus : std::uint8_t {
  Found,         // the last Newton step was under the stopping step
  NotConverged,  // SolveLimit steps passed without one (or a step was NaN)
  OutsideRange,  // the evaluator was asked for the Sun outside the years eraEpv00 covers
};

// A crossing found by SolveCrossing.
struct PreciseCrossing {
  double jd;           // TT; the last estimate, meaningful only when status is Found
  double dailyMotion;  // degrees per day of the quantity, at the last evaluation
  int steps;           // evaluations made
  SolveStatus status;
};

// A sankranti, or how its search failed.
struct SankrantiSearch {
  Sankranti sankranti;  // meaningful only when status is Found
  SolveStatus status;
};

// Calls of the underlying ERFA routines made so far (for the cost tests and benchmarks).
struct PreciseCallCounts {
  std::int64_t epv00 = 0;
  std::int64_t moon98 = 0;
  std::int64_t nut00b = 0;
};

// A status that, once set, stays for the life of the object holding it: no request resets
// it, so that a fault met while fitting a window shared by later requests is never lost.
class LatchedStatus {
 public:
  // Latches `status` unless one is latched already (the first one is kept).
  void Latch(SolveStatus status) {
    if (!status_) status_ = status;
  }
  // The latched status, or nullopt.
  std::optional<SolveStatus> Value() const { return status_; }

 private:
  std::optional<SolveStatus> status_;
};

// Evaluator of the precise ephemeris with its caches. Not thread-safe; use one per thread.
// Cheap to construct (no computation and no allocation until the first call).
class PreciseEphemeris {
 public:
  explicit PreciseEphemeris(PreciseOptions options = {});

  // Apparent geocentric ecliptic longitude, true equinox and ecliptic of date, and its
  // rate, at `jd` (TT). Valid 1800-2100 (the ERFA notes above give the accuracy).
  PrecisePosition Sun(double jd);
  PrecisePosition Moon(double jd);
  // Both at one instant, sharing the Moon's computation (the Sun needs it too).
  PreciseSunMoon SunMoon(double jd);

  // The Moon's geocentric place as seen (geocentric light time applied) and its velocity,
  // GCRS axes, AU and AU per day, at `jd` (TT): the vector behind Moon() (eraMoon98 through
  // the Moon's cache). Its distance is about 0.0024..0.0027 AU.
  PreciseVector MoonSeenGcrs(double jd);

  // The same on the ecliptic and mean equinox of date: Sun() and Moon() less the nutation
  // in longitude (which a difference of two longitudes, or a longitude less MeanAyanamsa,
  // does without).
  PrecisePosition MeanEquinoxSun(double jd);
  PrecisePosition MeanEquinoxMoon(double jd);

  // The same on the Lahiri sidereal zodiac: tropical minus TrueAyanamsa(jd), in 0..360.
  PrecisePosition SiderealSun(double jd);
  PrecisePosition SiderealMoon(double jd);

  // Nutation in longitude, degrees (IAU 2000B; cached per the options).
  double NutationInLongitude(double jd);
  // Lahiri ayanamsa, degrees: mean (precession only) and true (with nutation).
  static double MeanAyanamsa(double jd);
  double TrueAyanamsa(double jd);

  // Value of `q` at `jd`, degrees 0..360, and its rate in degrees per day.
  PrecisePosition Evaluate(PreciseQuantity q, double jd);

  // The stopping step of the solvers' own searches (NewMoon, SankrantiInto), seconds:
  // 86.4 s, 1e-3 day. A criterion on Newton's last step, not on the error: for these
  // motions Newton's error after a step s is under 0.02 s^2 per day, so once the step is
  // under 1e-3 day the instant is fixed to 2 ms.
  static constexpr double SolveStopStepSeconds = 86.4;
  // Newton steps a solve may take.
  static constexpr int SolveLimit = 40;

  // The instant near `guessJd` (TT) at which `q` equals `target` degrees: Newton's method
  // on the residual reduced to -180..180, stopped after the first step under
  // `stopStepSeconds` (SolveStopStepSeconds: the instant fixed to 2 ms; the test
  // SolveFixesCrossingsToATenthOfASecond checks it against a solve to 1e-9 day). The guess
  // must lie within about a quarter of the body's cycle of the crossing (a few days for
  // the Moon, some weeks for the Sun); a mean-motion guess takes two or three evaluations.
  // nullopt when the solve does not end Found (at most SolveLimit steps).
  // Method: Newton's method.
  std::optional<double> Solve(PreciseQuantity q, double target, double guessJd,
                              double stopStepSeconds);
  // The same, with the rate at the last evaluation (the next search's first guess), the
  // number of evaluations and the status.
  PreciseCrossing SolveCrossing(PreciseQuantity q, double target, double guessJd,
                                double stopStepSeconds);

  // Instant (TT) of the new moon (whole k) or full moon (k + 0.5) with the lunation
  // numbering of the classical NewMoon (k = 0 in January 1900): the elongation's crossing
  // of 0 or 180 degrees next to the classical instant, stopped at SolveStopStepSeconds.
  // nullopt when the solve does not converge or leaves the ephemeris's years.
  std::optional<double> NewMoon(double k);

  // The first sankranti more than 1e-4 day (8.6 s) after `jd`, and the sign it enters (so
  // that NextSankranti(s.jd) of a sankranti s gives the one after it). Tries at most
  // NextSankrantiTries signs ahead (a NaN `jd` gives no sign: NotConverged).
  SankrantiSearch NextSankranti(double jd);
  static constexpr int NextSankrantiTries = 3;
  // The instant at which the Sun enters sign `rasi` (1..12) nearest to `guessJd`, stopped at
  // SolveStopStepSeconds; nullopt as for Solve.
  std::optional<double> SankrantiInto(int rasi, double guessJd);

  const PreciseCallCounts& Calls() const { return calls_; }
  // OutsideRange once eraEpv00 was called at an instant outside EpvAcceptedFirstJd ..
  // EpvAcceptedEndJd (directly or to fit a window) or gave a status other than 0 or +1;
  // it stays for the evaluator's life (make a new one). nullopt otherwise.
  std::optional<SolveStatus> RangeFault() const { return rangeFault_.Value(); }

  // Cache windows: span in days, number of Chebyshev nodes (the series' degree + 1) and
  // number of windows kept. Window n of a quantity (the n-th span from J2000) lives in slot
  // n mod the slot count, so a lookup is one comparison and every window of the last 4096
  // days stays kept: a run of 99 months and the sunrises over the same days (a second pass
  // from its first day) fit each window once.
  static constexpr double SunWindowDays = 128.0;
  static constexpr int SunWindowNodes = 14;
  static constexpr double NutationWindowDays = 16.0;
  static constexpr int NutationWindowNodes = 11;
  static constexpr double MoonWindowDays = 16.0;
  static constexpr int MoonWindowNodes = 18;

  // Chebyshev window of `Components` series of degree `Degree` - 1 on [start, start + span].
  template <int Components, int Degree>
  struct Window {
    double start = 0;
    double span = 0;
    bool valid = false;
    std::array<std::array<double, Degree>, Components> coefficients{};
  };
  static constexpr int SunWindowSlots = 32;
  static constexpr int NutationWindowSlots = 256;
  static constexpr int MoonWindowSlots = 256;
  // The windows kept of one quantity: `Slots` of them, allocated on the first fit (about
  // 290 KiB for the three quantities together).
  template <int Components, int Degree, int Slots>
  struct WindowCache {
    std::vector<Window<Components, Degree>> windows;
  };

 private:
  struct MoonState {
    double jd = 0;
    bool valid = false;
    double pv[2][3];
  };
  // The Moon's geocentric position and velocity (AU, AU/day, GCRS) at jd; the last one kept.
  const MoonState& MoonVector(double jd);
  struct FrameState {
    double jd = 0;
    bool valid = false;
    double r[3][3];
  };
  // Rotation from the GCRS to the ecliptic and mean equinox of date at jd; the last one kept
  // (the Sun and the Moon are mostly asked for at the same instant).
  const double (&Frame(double jd))[3][3];
  // Geocentric Sun direction as seen from the barycentre, light time applied (AU), and the
  // barycentre's barycentric velocity (AU/day), fitted or exact.
  void SunBarycentricPart(double jd, double s[3], double ds[3], double v[3]);
  // Also latches rangeFault_ per the status of eraEpv00.
  void SunBarycentricPartExact(double jd, double out[9]);
  double NutationExact(double jd);
  PrecisePosition MeanSun(double jd, const MoonState& moon);
  PrecisePosition MeanMoon(double jd, const MoonState& moon);

  PreciseOptions options_;
  PreciseCallCounts calls_;
  LatchedStatus rangeFault_;  // OutsideRange, for the evaluator's life
  MoonState moon_;
  FrameState frame_;
  WindowCache<9, SunWindowNodes, SunWindowSlots> sunWindows_;
  WindowCache<1, NutationWindowNodes, NutationWindowSlots> nutationWindows_;
  WindowCache<6, MoonWindowNodes, MoonWindowSlots> moonWindows_;
};

}  // namespace tithi
