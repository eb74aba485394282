// The precise ephemeris on ERFA: Sun and Moon, nutation, the Lahiri ayanamsa, the caches and
// the crossing solvers. The contracts and the accuracy notes are in ephemeris/precise.h.
#include "ephemeris/precise.h"

#include <erfa.h>

#include <cmath>

#include "data/angles.h"
#include "ephemeris/ephemeris.h"

namespace tithi {
namespace {

constexpr double J2000 = 2451545.0;
constexpr double DaysPerCentury = 36525.0;
constexpr double Pi = 3.14159265358979323846;
constexpr double RadToDegree = 180.0 / Pi;
// Speed of light in AU per day (ERFA_CMPS * 86400 / ERFA_DAU).
constexpr double LightAuPerDay = 299792458.0 * 86400.0 / 149597870.7e3;
// Moon / (Earth + Moon) mass ratio (Earth/Moon = 81.30056, IERS Conventions / DE405).
constexpr double MoonShare = 1.0 / (1.0 + 81.30056);

// Window spans, days, and the grid they are laid on (multiples of the span from J2000).
constexpr double SunSpan = PreciseEphemeris::SunWindowDays;
constexpr double NutationSpan = PreciseEphemeris::NutationWindowDays;
constexpr double MoonSpan = PreciseEphemeris::MoonWindowDays;

// The solvers' stopping step (PreciseEphemeris::SolveStopStepSeconds, 1e-3 day): Newton's
// error after a step s is about |f''| / (2 |f'|) s^2, under 0.02 s^2 per day for the Moon,
// the elongation and the Sun (the Moon's rate changes by at most 0.41 degree per day per day
// against at least 11.7 degrees per day), so under 2e-8 day (2 ms) once s < 1e-3 day.
constexpr double SecondsPerDay = 86400.0;
// A sankranti found within this many days after the start of NextSankranti's search is
// the one it started at (sankrantis are 29 to 32 days apart).
constexpr double SankrantiSeparation = 1e-4;

// Chebyshev nodes of a window and the fit of `values` taken at them.
template <int Components, int Degree>
void FitWindow(PreciseEphemeris::Window<Components, Degree>& w, double start, double span,
               const double (&values)[Degree][Components]) {
  w.start = start;
  w.span = span;
  // The cosines of the nodes, shared by every component.
  double basis[Degree][Degree];
  for (int k = 0; k < Degree; ++k)
    for (int j = 0; j < Degree; ++j) basis[k][j] = std::cos(Pi * k * (j + 0.5) / Degree);
  for (int c = 0; c < Components; ++c) {
    for (int k = 0; k < Degree; ++k) {
      double sum = 0;
      for (int j = 0; j < Degree; ++j) sum += values[j][c] * basis[k][j];
      w.coefficients[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] =
          2.0 * sum / Degree;
    }
  }
  w.valid = true;
}

// Instant of node j of a window.
template <int Degree>
double NodeJd(double start, double span, int j) {
  const double x = std::cos(Pi * (j + 0.5) / Degree);
  return start + span * 0.5 * (x + 1.0);
}

// Clenshaw evaluation of every component at `jd`.
template <int Components, int Degree>
void EvaluateWindow(const PreciseEphemeris::Window<Components, Degree>& w, double jd,
                    double (&out)[Components]) {
  const double x = 2.0 * (jd - w.start) / w.span - 1.0;
  for (int c = 0; c < Components; ++c) {
    const std::array<double, Degree>& a = w.coefficients[static_cast<std::size_t>(c)];
    double b1 = 0, b2 = 0;
    for (int k = Degree - 1; k >= 1; --k) {
      const double b0 = 2.0 * x * b1 - b2 + a[static_cast<std::size_t>(k)];
      b2 = b1;
      b1 = b0;
    }
    out[c] = x * b1 - b2 + 0.5 * a[0];
  }
}

// The window of `cache` that holds `jd`, fitted from `values(node jd, out)` if not kept.
template <int Components, int Degree, int Slots, typename Values>
const PreciseEphemeris::Window<Components, Degree>& CachedWindow(
    PreciseEphemeris::WindowCache<Components, Degree, Slots>& cache, double jd, double span,
    Values values) {
  const double index = std::floor((jd - J2000) / span);
  const double start = J2000 + span * index;
  if (cache.windows.empty()) cache.windows.resize(Slots);
  // Window n in slot n mod Slots, 0..Slots - 1 (n negative before J2000).
  const auto n = static_cast<std::int64_t>(index);
  auto& w = cache.windows[static_cast<std::size_t>((n % Slots + Slots) % Slots)];
  if (w.valid && w.start == start) return w;
  double nodes[Degree][Components];
  for (int j = 0; j < Degree; ++j) values(NodeJd<Degree>(start, span, j), nodes[j]);
  FitWindow(w, start, span, nodes);
  return w;
}

// Rotation from the GCRS to the ecliptic and mean equinox of date: the IAU 2006
// Fukushima-Williams angles with epsilon = 0 (R3(-psi_bar) R1(phi_bar) R3(gamma_bar)).
void MeanEclipticMatrix(double jd, double r[3][3]) {
  double gamb, phib, psib, epsa;
  eraPfw06(J2000, jd - J2000, &gamb, &phib, &psib, &epsa);
  eraFw2m(gamb, phib, psib, 0.0, r);
}

// Longitude (degrees, 0..360) and rate (degrees per day) of position p with velocity v in
// the frame of r.
void Rotate(const double r[3][3], const double p[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2];
}

double Norm(const double p[3]) {
  return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
}

PrecisePosition Direction(const double r[3][3], const double p[3], const double v[3]) {
  double a[3], b[3];
  Rotate(r, p, a);
  Rotate(r, v, b);
  const double rho2 = a[0] * a[0] + a[1] * a[1];
  const double longitude = std::atan2(a[1], a[0]) * RadToDegree;
  const double rate = (a[0] * b[1] - a[1] * b[0]) / rho2 * RadToDegree;
  return {ZeroTo360(longitude), rate};
}

double NutationAt(double jd) {
  double dpsi, deps;
  eraNut00b(J2000, jd - J2000, &dpsi, &deps);
  return dpsi * RadToDegree;
}

}  // namespace

double GeneralPrecessionInLongitude(double jd) {
  const double t = (jd - J2000) / DaysPerCentury;
  return t * (5028.796195 +
              t * (1.1054348 + t * (0.00007964 + t * (-0.000023857 + t * -0.0000000383))));
}

PreciseEphemeris::PreciseEphemeris(PreciseOptions options) : options_(options) {}

const PreciseEphemeris::MoonState& PreciseEphemeris::MoonVector(double jd) {
  if (!moon_.valid || moon_.jd != jd) {
    if (options_.fitMoon) {
      const auto& w = CachedWindow(moonWindows_, jd, MoonSpan, [this](double t, double* out) {
        double pv[2][3];
        eraMoon98(J2000, t - J2000, pv);
        ++calls_.moon98;
        for (int i = 0; i < 3; ++i) {
          out[i] = pv[0][i];
          out[3 + i] = pv[1][i];
        }
      });
      double values[6];
      EvaluateWindow(w, jd, values);
      for (int i = 0; i < 3; ++i) {
        moon_.pv[0][i] = values[i];
        moon_.pv[1][i] = values[3 + i];
      }
    } else {
      eraMoon98(J2000, jd - J2000, moon_.pv);
      ++calls_.moon98;
    }
    moon_.jd = jd;
    moon_.valid = true;
  }
  return moon_;
}

const double (&PreciseEphemeris::Frame(double jd))[3][3] {
  if (!frame_.valid || frame_.jd != jd) {
    MeanEclipticMatrix(jd, frame_.r);
    frame_.jd = jd;
    frame_.valid = true;
  }
  return frame_.r;
}

// out[0..2]: geocentric Sun as from the Earth-Moon barycentre, light time applied (AU);
// out[3..5]: its rate (AU/day); out[6..8]: the barycentre's barycentric velocity (AU/day).
void PreciseEphemeris::SunBarycentricPartExact(double jd, double out[9]) {
  double pvh[2][3], pvb[2][3], moon[2][3];
  const int status = eraEpv00(J2000, jd - J2000, pvh, pvb);
  // 0: within 1900-2100; +1: outside them, accepted within EpvAcceptedFirstJd ..
  // EpvAcceptedEndJd (the accuracy notes in precise.h).
  const bool accepted =
      status == 0 || (status == 1 && jd >= EpvAcceptedFirstJd && jd < EpvAcceptedEndJd);
  if (!accepted) rangeFault_.Latch(SolveStatus::OutsideRange);
  eraMoon98(J2000, jd - J2000, moon);
  ++calls_.epv00;
  ++calls_.moon98;
  double sun[3];
  for (int i = 0; i < 3; ++i) sun[i] = -pvh[0][i];
  // Light time: the Sun is seen where it was tau earlier; it moves with the barycentric
  // velocity of the Sun, the Earth's barycentric less its heliocentric velocity.
  const double tau = eraPm(sun) / LightAuPerDay;
  for (int i = 0; i < 3; ++i) {
    const double sunVelocity = pvb[1][i] - pvh[1][i];
    out[i] = sun[i] - sunVelocity * tau - MoonShare * moon[0][i];
    out[3 + i] = -pvh[1][i] - MoonShare * moon[1][i];
    out[6 + i] = pvb[1][i] + MoonShare * moon[1][i];
  }
}

void PreciseEphemeris::SunBarycentricPart(double jd, double s[3], double ds[3], double v[3]) {
  double values[9];
  if (!options_.fitSun) {
    SunBarycentricPartExact(jd, values);
  } else {
    const auto& w = CachedWindow(sunWindows_, jd, SunSpan, [this](double t, double* out) {
      SunBarycentricPartExact(t, out);
    });
    EvaluateWindow(w, jd, values);
  }
  for (int i = 0; i < 3; ++i) {
    s[i] = values[i];
    ds[i] = values[3 + i];
    v[i] = values[6 + i];
  }
}

double PreciseEphemeris::NutationExact(double jd) {
  ++calls_.nut00b;
  return NutationAt(jd);
}

double PreciseEphemeris::NutationInLongitude(double jd) {
  if (!options_.cacheNutation) return NutationExact(jd);
  const auto& w = CachedWindow(nutationWindows_, jd, NutationSpan,
                               [this](double t, double* out) { out[0] = NutationExact(t); });
  double value[1];
  EvaluateWindow(w, jd, value);
  return value[0];
}

PrecisePosition PreciseEphemeris::MeanSun(double jd, const MoonState& moon) {
  double s[3], ds[3], vb[3];
  SunBarycentricPart(jd, s, ds, vb);
  double sun[3], rate[3], earthVelocity[3];
  for (int i = 0; i < 3; ++i) {
    sun[i] = s[i] + MoonShare * moon.pv[0][i];  // the Earth's swing about the barycentre
    rate[i] = ds[i] + MoonShare * moon.pv[1][i];
    earthVelocity[i] = (vb[i] - MoonShare * moon.pv[1][i]) / LightAuPerDay;
  }
  double distance, unit[3], apparent[3];
  eraPn(sun, &distance, unit);
  const double bm1 = std::sqrt(1.0 - eraPdp(earthVelocity, earthVelocity));
  eraAb(unit, earthVelocity, distance, bm1, apparent);
  const auto& r = Frame(jd);
  PrecisePosition geometric = Direction(r, sun, rate);
  double a[3];
  Rotate(r, apparent, a);
  return {ZeroTo360(std::atan2(a[1], a[0]) * RadToDegree), geometric.dailyMotion};
}

PrecisePosition PreciseEphemeris::MeanMoon(double jd, const MoonState& moon) {
  // Geocentric light time: the Moon is seen where it was tau earlier.
  const double tau = Norm(moon.pv[0]) / LightAuPerDay;
  double seen[3];
  for (int i = 0; i < 3; ++i) seen[i] = moon.pv[0][i] - moon.pv[1][i] * tau;
  return Direction(Frame(jd), seen, moon.pv[1]);
}

PreciseVector PreciseEphemeris::MoonSeenGcrs(double jd) {
  const MoonState& moon = MoonVector(jd);
  const double tau = Norm(moon.pv[0]) / LightAuPerDay;
  PreciseVector out{};
  for (int i = 0; i < 3; ++i) {
    out.position[static_cast<std::size_t>(i)] = moon.pv[0][i] - moon.pv[1][i] * tau;
    out.velocity[static_cast<std::size_t>(i)] = moon.pv[1][i];
  }
  return out;
}

PrecisePosition PreciseEphemeris::MeanEquinoxSun(double jd) {
  return MeanSun(jd, MoonVector(jd));
}

PrecisePosition PreciseEphemeris::MeanEquinoxMoon(double jd) {
  return MeanMoon(jd, MoonVector(jd));
}

PrecisePosition PreciseEphemeris::Sun(double jd) {
  PrecisePosition p = MeanSun(jd, MoonVector(jd));
  p.longitude = ZeroTo360(p.longitude + NutationInLongitude(jd));
  return p;
}

PrecisePosition PreciseEphemeris::Moon(double jd) {
  PrecisePosition p = MeanMoon(jd, MoonVector(jd));
  p.longitude = ZeroTo360(p.longitude + NutationInLongitude(jd));
  return p;
}

PreciseSunMoon PreciseEphemeris::SunMoon(double jd) {
  const MoonState& moon = MoonVector(jd);
  PrecisePosition sun = MeanSun(jd, moon);
  PrecisePosition m = MeanMoon(jd, moon);
  const double dpsi = NutationInLongitude(jd);
  sun.longitude = ZeroTo360(sun.longitude + dpsi);
  m.longitude = ZeroTo360(m.longitude + dpsi);
  return {sun, m};
}

double PreciseEphemeris::MeanAyanamsa(double jd) {
  static const double atEpoch = LahiriAtEpoch - NutationAt(LahiriEpochJd);
  return atEpoch +
         (GeneralPrecessionInLongitude(jd) - GeneralPrecessionInLongitude(LahiriEpochJd)) / 3600.0;
}

double PreciseEphemeris::TrueAyanamsa(double jd) {
  return MeanAyanamsa(jd) + NutationInLongitude(jd);
}

// Sidereal = true longitude - true ayanamsa = mean longitude - mean ayanamsa.
PrecisePosition PreciseEphemeris::SiderealSun(double jd) {
  PrecisePosition p = MeanSun(jd, MoonVector(jd));
  p.longitude = ZeroTo360(p.longitude - MeanAyanamsa(jd));
  return p;
}

PrecisePosition PreciseEphemeris::SiderealMoon(double jd) {
  PrecisePosition p = MeanMoon(jd, MoonVector(jd));
  p.longitude = ZeroTo360(p.longitude - MeanAyanamsa(jd));
  return p;
}

PrecisePosition PreciseEphemeris::Evaluate(PreciseQuantity q, double jd) {
  switch (q) {
    case PreciseQuantity::SunTropical:
      return Sun(jd);
    case PreciseQuantity::MoonTropical:
      return Moon(jd);
    case PreciseQuantity::SunSidereal:
      return SiderealSun(jd);
    case PreciseQuantity::MoonSidereal:
      return SiderealMoon(jd);
    case PreciseQuantity::Elongation: {
      // Nutation drops out of the difference: both on the mean equinox.
      const MoonState& moon = MoonVector(jd);
      const PrecisePosition sun = MeanSun(jd, moon);
      const PrecisePosition m = MeanMoon(jd, moon);
      return {ZeroTo360(m.longitude - sun.longitude), m.dailyMotion - sun.dailyMotion};
    }
  }
  return {0, 1};
}

PreciseCrossing PreciseEphemeris::SolveCrossing(PreciseQuantity q, double target, double guessJd,
                                                double stopStepSeconds) {
  const double stopStepDays = stopStepSeconds / SecondsPerDay;
  PreciseCrossing c{guessJd, 0, 0, SolveStatus::NotConverged};
  while (c.steps < SolveLimit) {
    const PrecisePosition p = Evaluate(q, c.jd);
    const double step = MinusToPlus180(target - p.longitude) / p.dailyMotion;
    c.jd += step;
    c.dailyMotion = p.dailyMotion;
    ++c.steps;
    if (std::fabs(step) < stopStepDays) {
      c.status = SolveStatus::Found;
      break;
    }
    if (std::isnan(step)) break;  // no residual: no step will settle
  }
  if (const std::optional<SolveStatus> fault = rangeFault_.Value()) c.status = *fault;
  return c;
}

std::optional<double> PreciseEphemeris::Solve(PreciseQuantity q, double target, double guessJd,
                                              double stopStepSeconds) {
  const PreciseCrossing c = SolveCrossing(q, target, guessJd, stopStepSeconds);
  if (c.status != SolveStatus::Found) return std::nullopt;
  return c.jd;
}

std::optional<double> PreciseEphemeris::NewMoon(double k) {
  const bool full = std::fabs(k - std::round(k)) > 0.25;
  return Solve(PreciseQuantity::Elongation, full ? 180.0 : 0.0, tithi::NewMoon(k),
               SolveStopStepSeconds);
}

std::optional<double> PreciseEphemeris::SankrantiInto(int rasi, double guessJd) {
  return Solve(PreciseQuantity::SunSidereal, (rasi - 1) * 30.0, guessJd, SolveStopStepSeconds);
}

SankrantiSearch PreciseEphemeris::NextSankranti(double jd) {
  const double longitude = SiderealSun(jd).longitude;
  if (!std::isfinite(longitude)) return {{jd, 0}, SolveStatus::NotConverged};
  int sign = static_cast<int>(std::floor(longitude / 30.0));  // 0..11, the sign it is in
  for (int tries = 0; tries < NextSankrantiTries; ++tries) {
    const int rasi = (sign + 1) % 12 + 1;  // the next sign, 1..12
    const double ahead = ZeroTo360((rasi - 1) * 30.0 - longitude);
    const PreciseCrossing c = SolveCrossing(PreciseQuantity::SunSidereal, (rasi - 1) * 30.0,
                                            jd + ahead / 0.9856, SolveStopStepSeconds);
    if (c.status != SolveStatus::Found) return {{c.jd, rasi}, c.status};
    // At a sankranti already (jd found by this search: the Sun a hair short of the
    // boundary): that one is not the next, look for the one after.
    if (c.jd > jd + SankrantiSeparation) return {{c.jd, rasi}, SolveStatus::Found};
    sign = (sign + 1) % 12;
  }
  return {{jd, 0}, SolveStatus::NotConverged};
}

}  // namespace tithi
