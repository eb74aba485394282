// Sine, cosine, tangent and arctangent of radian angles, evaluated with the same operations
// on every machine (no library dispatch on processor features), for the ephemeris series.
// Accuracy within about one unit in the last place for |x| < 1.6e6 radians, the range of
// every argument the series form over many centuries around 1900.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace tithi::trig {

namespace detail {

// pi/2 split into three parts for argument reduction: the first two carry 33 significant
// bits, so that n times them is exact for |n| < 2^20.
inline constexpr double kPiOver2Part1 = 1.57079632673412561417e+00;
inline constexpr double kPiOver2Part2 = 6.07710050630396597660e-11;
inline constexpr double kPiOver2Part3 = 2.02226624879595063154e-21;
inline constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// Minimax polynomial coefficients for sin r and cos r on |r| <= pi/4.
inline constexpr double kS1 = -1.66666666666666324348e-01;
inline constexpr double kS2 = 8.33333333332248946124e-03;
inline constexpr double kS3 = -1.98412698298579493134e-04;
inline constexpr double kS4 = 2.75573137070700676789e-06;
inline constexpr double kS5 = -2.50507602534068634195e-08;
inline constexpr double kS6 = 1.58969099521155010221e-10;
inline constexpr double kC1 = 4.16666666666666019037e-02;
inline constexpr double kC2 = -1.38888888888741095749e-03;
inline constexpr double kC3 = 2.48015872894767294178e-05;
inline constexpr double kC4 = -2.75573143513906633035e-07;
inline constexpr double kC5 = 2.08757232129817482790e-09;
inline constexpr double kC6 = -1.13596475577881948265e-11;

// sin r for |r| <= pi/4.
inline double KernelSin(double r) {
  const double z = r * r;
  const double v = z * r;
  const double p = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
  return r + v * (kS1 + z * p);
}

// cos r for |r| <= pi/4, with the rounding error of 1 - r^2/2 carried back in.
inline double KernelCos(double r) {
  const double z = r * r;
  const double p = z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
  const double hz = 0.5 * z;
  const double w = 1.0 - hz;
  return w + (((1.0 - w) - hz) + z * p);
}

}  // namespace detail

// Sines and cosines of N angles (radians) at once, the same bits as SinCos on each. Every
// step is branch-free arithmetic or bit selection over whole arrays, so that the compiler
// may pair the elements in vector registers.
template <int N>
inline void SinCosMany(const double* x, double* s, double* c) {
  constexpr double kRound = 6755399441055744.0;  // 1.5 x 2^52
  for (int i = 0; i < N; ++i) {
    // x = n pi/2 + r; t = n + 1.5 x 2^52 holds n in the low bits of its significand, so its
    // last two bits are the quadrant n mod 4.
    const double t = x[i] * detail::kTwoOverPi + kRound;
    const double n = t - kRound;
    const double r = ((x[i] - n * detail::kPiOver2Part1) - n * detail::kPiOver2Part2) -
                     n * detail::kPiOver2Part3;
    const std::uint64_t ks = std::bit_cast<std::uint64_t>(detail::KernelSin(r));
    const std::uint64_t kc = std::bit_cast<std::uint64_t>(detail::KernelCos(r));
    const std::uint64_t q = std::bit_cast<std::uint64_t>(t) & 3;
    const std::uint64_t swap = std::uint64_t{0} - (q & 1);  // all ones in quadrants 1 and 3
    // Quadrant 0: (sin r, cos r); 1: (cos r, -sin r); 2: (-sin r, -cos r); 3: (-cos r, sin r).
    const std::uint64_t sineBits = ((ks & ~swap) | (kc & swap)) ^ ((q & 2) << 62);
    const std::uint64_t cosineBits = ((kc & ~swap) | (ks & swap)) ^ (((q + 1) & 2) << 62);
    s[i] = std::bit_cast<double>(sineBits);
    c[i] = std::bit_cast<double>(cosineBits);
  }
}

// Sine and cosine of `x` radians in one reduction.
inline void SinCos(double x, double& s, double& c) {
  SinCosMany<1>(&x, &s, &c);
}

// Sine of `x` radians.
// Reference: fdlibm (Sun Microsystems, 1993), k_sin.c, k_cos.c and rem_pio2: the kernels
//  and Cody-Waite reduction.
inline double Sin(double x) {
  double s, c;
  SinCos(x, s, c);
  return s;
}

// Cosine of `x` radians.
// Reference: as Sin.
inline double Cos(double x) {
  double s, c;
  SinCos(x, s, c);
  return c;
}

// Tangent of `x` radians, as sine over cosine.
inline double Tan(double x) {
  double s, c;
  SinCos(x, s, c);
  return s / c;
}

// Arctangent of `x`, radians in -pi/2..pi/2: reduction to |x| <= 7/16 through the
// arctangents of 1/2, 1, 3/2 and infinity, then an odd polynomial.
// Reference: fdlibm (Sun Microsystems, 1993), s_atan.c.
inline double Atan(double x) {
  static constexpr double kAtanHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                       9.82793723247329054082e-01, 1.57079632679489655800e+00};
  static constexpr double kAtanLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                       1.39033110312309984516e-17, 6.12323399573676603587e-17};
  static constexpr double kT[] = {
      3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
      -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
      6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
      -3.65315727442169155270e-02, 1.62858201153657823623e-02};
  if (std::isnan(x)) return x;
  const bool negative = x < 0;
  double a = negative ? -x : x;
  int id = -1;
  if (a < 0.4375) {
    if (a < 1e-29) return x;
  } else if (a < 1.1875) {
    if (a < 0.6875) {
      id = 0;
      a = (2.0 * a - 1.0) / (2.0 + a);
    } else {
      id = 1;
      a = (a - 1.0) / (a + 1.0);
    }
  } else if (a < 2.4375) {
    id = 2;
    a = (a - 1.5) / (1.0 + 1.5 * a);
  } else {
    id = 3;
    a = -1.0 / a;
  }
  const double z = a * a;
  const double w = z * z;
  // Odd and even parts of the polynomial, evaluated separately.
  const double s1 =
      z * (kT[0] + w * (kT[2] + w * (kT[4] + w * (kT[6] + w * (kT[8] + w * kT[10])))));
  const double s2 = w * (kT[1] + w * (kT[3] + w * (kT[5] + w * (kT[7] + w * kT[9]))));
  double result;
  if (id < 0) {
    result = a - a * (s1 + s2);
  } else {
    result = kAtanHi[id] - ((a * (s1 + s2) - kAtanLo[id]) - a);
  }
  return negative ? -result : result;
}

}  // namespace tithi::trig
