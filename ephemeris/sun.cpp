// Apparent longitude of the Sun.
#include <cmath>

#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/series.h"

namespace tithi {
namespace {

// Sine and cosine of the four perturbation arguments A, B, C, D and the sine of H.
struct Perturbations {
  double sinA, cosA, sinB, cosB, sinC, cosC, sinD, cosD, sinH;
};

// The orbit once the eccentric anomaly is known; `sinCos(x, s, c)` supplies the sine and
// cosine of a radian angle, `plain` chooses separate calls throughout.
template <bool kShared>
double Longitude(double jd) {
  auto sinCos = [](double x, double& s, double& c) {
    if constexpr (kShared) {
      series::SinCos(x, s, c);
    } else {
      s = std::sin(x);
      c = std::cos(x);
    }
  };

  const double T = CenturiesSince1900(jd);
  const double T2 = T * T;
  const double T3 = T2 * T;

  // Mean longitude and mean anomaly, degrees, never reduced.
  const double L = 279.69668 + 36000.76892 * T + 0.0003025 * T2;
  const double M = 358.475833 + 35999.0498 * T - 0.00015 * T2 - 0.0000033 * T3;
  // Two long-period terms on the anomaly.
  const double M1 = M + 0.0017778 * std::sin((231.19 + 20.2 * T) * DegToRad) +
                    0.00052278 * std::sin((57.24 + 150.27 * T) * DegToRad);
  const double e = 0.01675104 - 0.0000418 * T - 0.000000126 * T2;

  // Kepler's equation E - e RadToDeg sin E = M1 (degrees) by Newton's iteration; stop once
  // a correction is at most 0.2 degree and take the value just computed.
  double E = M1;
  double nextE;
  for (;;) {
    double sinE, cosE;
    sinCos(E * DegToRad, sinE, cosE);
    nextE = E + (M1 + e * RadToDeg * sinE - E) / (1 - e * cosE);
    if (std::fabs(E - nextE) > 0.2) {
      E = nextE;
    } else {
      break;
    }
  }

  // True anomaly, 0 <= v < 360.
  double v = 2 * RadToDeg * std::atan(std::tan(nextE / 2 * DegToRad) * std::sqrt((1 + e) / (1 - e)));
  if (v < 0) v += 360;

  Perturbations p;
  sinCos((153.23 + 22518.7541 * T) * DegToRad, p.sinA, p.cosA);
  sinCos((216.57 + 45037.5082 * T) * DegToRad, p.sinB, p.cosB);
  sinCos((312.69 + 32964.3577 * T) * DegToRad, p.sinC, p.cosC);
  sinCos((350.74 + 445267.1142 * T - 0.00144 * T2) * DegToRad, p.sinD, p.cosD);
  p.sinH = std::sin((353.40 + 65928.7155 * T) * DegToRad);

  // Perturbations in longitude (degrees) and radius vector (astronomical units), each
  // summed in the order A, B, C, D, H.
  const double dL = 0.00134 * p.cosA + 0.00154 * p.cosB + 0.00200 * p.cosC + 0.00179 * p.sinD;
  const double dR = 0.00000543 * p.sinA + 0.00001575 * p.sinB + 0.00001627 * p.sinC +
                    0.00003076 * p.cosD + 0.00000927 * p.sinH;

  // True longitude: the unperturbed M, so the long-period terms count twice.
  const double trueLongitude = L + dL + (v - M);
  const double e2 = e * e;
  const double R = 1.0000002 * (1 - e2) / (1 + e * std::cos(v * DegToRad)) + dR;
  const double aberration = 20.496 * (1 - e2) / (3600 * R);  // degrees
  const double nutation = Nutation(T);                        // arcseconds

  double lambda = nutation / 3600 - aberration + trueLongitude;
  lambda = lambda - 360 * std::trunc(lambda / 360);
  if (lambda < 0) lambda += 360;
  return lambda;
}

}  // namespace

double SunLongitude(double jd) { return Longitude<true>(jd); }

double SunLongitudePlain(double jd) { return Longitude<false>(jd); }

}  // namespace tithi
