// Apparent longitude of the Sun.
#include <cmath>
#include <optional>

#include "data/angles.h"
#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/trig.h"

namespace tithi {
namespace {

// Cap of Newton's iteration on Kepler's equation, far above the largest count seen over
// 1800-2099 (every instant the finders ask for in BM_WholeRange's runs): 2 evaluations.
constexpr int kKeplerIterationCap = 30;

// Angles of the periodic terms, radians, in one batch: the two long-period terms on the
// mean anomaly, then the perturbation arguments A, B, C, D and H.
enum Angle { kLongPeriod1, kLongPeriod2, kA, kB, kC, kD, kH, kAngleCount };

// Kepler's equation E - e RadToDeg sin E = M (degrees; e the eccentricity, 0..0.02) by
// Newton's iteration from E = M: stops once a correction is at most 0.2 degree and gives the
// value just computed, degrees; nothing past kKeplerIterationCap steps. kShared takes sin E
// and cos E together; both give the same bits.
// Reference: Meeus, Astronomical Formulae for Calculators, solar coordinates (Kepler's
//  equation).
template <bool kShared>
std::optional<double> SolveKepler(double M, double e) {
  double E = M;
  for (int iteration = 0; iteration < kKeplerIterationCap; ++iteration) {
    double sinE, cosE;
    if constexpr (kShared) {
      trig::SinCos(E * DegToRad, sinE, cosE);
    } else {
      sinE = trig::Sin(E * DegToRad);
      cosE = trig::Cos(E * DegToRad);
    }
    const double nextE = E + (M + e * RadToDeg * sinE - E) / (1 - e * cosE);
    // Not above 0.2 (a value that is not a number included): the value just computed.
    if (!(std::fabs(E - nextE) > 0.2)) return nextE;
    E = nextE;
  }
  return std::nullopt;
}

// The Sun's apparent longitude. kShared takes the sines and cosines of the seven angles in
// one batch and the nutation series written out; otherwise every sine and cosine is taken
// on its own and the nutation is summed in a loop. Both give the same bits.
template <bool kShared>
std::optional<double> Longitude(double jd) {
  const double T = CenturiesSince1900(jd);
  const double T2 = T * T;
  const double T3 = T2 * T;

  // Mean longitude and mean anomaly, degrees, never reduced.
  const double L = 279.69668 + 36000.76892 * T + 0.0003025 * T2;
  const double M = 358.475833 + 35999.0498 * T - 0.00015 * T2 - 0.0000033 * T3;
  // Two long-period terms on the anomaly.
  double x[kAngleCount];
  x[kLongPeriod1] = (231.19 + 20.2 * T) * DegToRad;
  x[kLongPeriod2] = (57.24 + 150.27 * T) * DegToRad;
  x[kA] = (153.23 + 22518.7541 * T) * DegToRad;
  x[kB] = (216.57 + 45037.5082 * T) * DegToRad;
  x[kC] = (312.69 + 32964.3577 * T) * DegToRad;
  x[kD] = (350.74 + 445267.1142 * T - 0.00144 * T2) * DegToRad;
  x[kH] = (353.40 + 65928.7155 * T) * DegToRad;
  double sine[kAngleCount], cosine[kAngleCount];
  if constexpr (kShared) {
    trig::SinCosMany<kAngleCount>(x, sine, cosine);
  } else {
    for (int i = 0; i < kAngleCount; ++i) {
      sine[i] = trig::Sin(x[i]);
      cosine[i] = trig::Cos(x[i]);
    }
  }
  // Two long-period terms on the anomaly.
  const double M1 = M + 0.0017778 * sine[kLongPeriod1] + 0.00052278 * sine[kLongPeriod2];
  const double e = 0.01675104 - 0.0000418 * T - 0.000000126 * T2;

  const std::optional<double> eccentricAnomaly = SolveKepler<kShared>(M1, e);
  if (!eccentricAnomaly) return std::nullopt;
  const double E = *eccentricAnomaly;

  // True anomaly, 0 <= v < 360.
  double v =
      2 * RadToDeg * trig::Atan(trig::Tan(E / 2 * DegToRad) * std::sqrt((1 + e) / (1 - e)));
  v = TurnAddedIfNegative(v);

  // Perturbations in longitude (degrees) and radius vector (astronomical units), each
  // summed in the order A, B, C, D, H.
  const double dL =
      0.00134 * cosine[kA] + 0.00154 * cosine[kB] + 0.00200 * cosine[kC] + 0.00179 * sine[kD];
  const double dR = 0.00000543 * sine[kA] + 0.00001575 * sine[kB] + 0.00001627 * sine[kC] +
                    0.00003076 * cosine[kD] + 0.00000927 * sine[kH];

  // True longitude: the unperturbed M, so the long-period terms count twice.
  const double trueLongitude = L + dL + (v - M);
  const double e2 = e * e;
  const double R = 1.0000002 * (1 - e2) / (1 + e * trig::Cos(v * DegToRad)) + dR;
  const double aberration = 20.496 * (1 - e2) / (3600 * R);          // degrees
  const double nutation = kShared ? Nutation(T) : NutationPlain(T);  // arcseconds

  return ZeroTo360Truncating(nutation / 3600 - aberration + trueLongitude);
}

}  // namespace

std::optional<double> SunLongitude(double jd) {
  return Longitude<true>(jd);
}

std::optional<double> SunLongitudePlain(double jd) {
  return Longitude<false>(jd);
}

}  // namespace tithi
