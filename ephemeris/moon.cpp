// Longitude and daily motion of the Moon.
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

#include "data/angles.h"
#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/series.h"
#include "ephemeris/trig.h"

namespace tithi {
namespace {

// Corrected fundamental angles, radians, by index.
enum Angle : signed char { kD = 0, kM = 1, kMMoon = 2, kF = 3 };

// One longitude term: coefficient * sin(argument) * E^power, degrees.
struct LongitudeTerm {
  double coefficient;  // degrees
  series::Argument argument;
  int power;  // power of the eccentricity factor E: 0, 1 or 2
};

// Periodic terms of the longitude, degrees, in the order of summation.
constexpr LongitudeTerm kLongitudeTerms[] = {
    {+6.28875, {{{1, kMMoon}}}, 0},                       // 1
    {+0.05332, {{{2, kD}, {1, kMMoon}}}, 0},              // 2
    {+0.00055, {{{4, kD}, {1, kMMoon}}}, 0},              // 3
    {+0.658309, {{{2, kD}}}, 0},                          // 4
    {+0.003862, {{{4, kD}}}, 0},                          // 5
    {+1.274018, {{{2, kD}, {-1, kMMoon}}}, 0},            // 6
    {+0.010674, {{{4, kD}, {-1, kMMoon}}}, 0},            // 7
    {-0.006783, {{{2, kD}, {1, kM}}}, 1},                 // 8
    {-0.185596, {{{1, kM}}}, 1},                          // 9
    {+0.045874, {{{2, kD}, {-1, kM}}}, 1},                // 10
    {+0.000521, {{{4, kD}, {-1, kM}}}, 1},                // 11
    {+0.213616, {{{2, kMMoon}}}, 0},                      // 12
    {-0.114336, {{{2, kF}}}, 0},                          // 13
    {+0.058793, {{{2, kD}, {-2, kMMoon}}}, 0},            // 14
    {+0.057212, {{{2, kD}, {-1, kM}, {-1, kMMoon}}}, 1},  // 15
    {+0.041024, {{{1, kMMoon}, {-1, kM}}}, 1},            // 16
    {-0.034718, {{{1, kD}}}, 0},                          // 17
    {-0.030465, {{{1, kM}, {1, kMMoon}}}, 1},             // 18
    {+0.015326, {{{2, kD}, {-2, kF}}}, 0},                // 19
    {-0.012528, {{{1, kMMoon}, {2, kF}}}, 0},             // 20
    {-0.01098, {{{2, kF}, {-1, kMMoon}}}, 0},             // 21
    {+0.010034, {{{3, kMMoon}}}, 0},                      // 22
    {+0.008548, {{{4, kD}, {-2, kMMoon}}}, 0},            // 23
    {-0.00791, {{{2, kD}, {1, kM}, {-1, kMMoon}}}, 1},    // 24
    {+0.005162, {{{1, kMMoon}, {-1, kD}}}, 0},            // 25
    {+0.005, {{{1, kD}, {1, kM}}}, 1},                    // 26
    {+0.004049, {{{2, kD}, {1, kMMoon}, {-1, kM}}}, 1},   // 27
    {+0.003996, {{{2, kD}, {2, kMMoon}}}, 0},             // 28
    {+0.003665, {{{2, kD}, {-3, kMMoon}}}, 0},            // 29
    {+0.002695, {{{2, kMMoon}, {-1, kM}}}, 1},            // 30
    {+0.002602, {{{1, kMMoon}, {-2, kD}, {-2, kF}}}, 0},  // 31
    {+0.002396, {{{2, kD}, {-1, kM}, {-2, kMMoon}}}, 1},  // 32
    {-0.002349, {{{1, kD}, {1, kMMoon}}}, 0},             // 33
    {+0.002249, {{{2, kD}, {-2, kM}}}, 2},                // 34
    {-0.002125, {{{1, kM}, {2, kMMoon}}}, 1},             // 35
    {-0.002079, {{{2, kM}}}, 2},                          // 36
    {+0.002059, {{{2, kD}, {-2, kM}, {-1, kMMoon}}}, 2},  // 37
    {-0.001773, {{{2, kD}, {1, kMMoon}, {-2, kF}}}, 0},   // 38
    {-0.001595, {{{2, kD}, {2, kF}}}, 0},                 // 39
    {+0.00122, {{{4, kD}, {-1, kM}, {-1, kMMoon}}}, 1},   // 40
    {-0.00111, {{{2, kMMoon}, {2, kF}}}, 0},              // 41
    {+0.000892, {{{1, kMMoon}, {-3, kD}}}, 0},            // 42
    {-0.000811, {{{2, kD}, {1, kM}, {1, kMMoon}}}, 1},    // 43
    {+0.000761, {{{4, kD}, {-1, kM}, {-2, kMMoon}}}, 1},  // 44
    {+0.000717, {{{1, kMMoon}, {-2, kM}}}, 2},            // 45
    {+0.000704, {{{1, kMMoon}, {-2, kD}, {-2, kM}}}, 2},  // 46
    {+0.000693, {{{2, kD}, {1, kM}, {-2, kMMoon}}}, 1},   // 47
    {+0.000598, {{{2, kD}, {-1, kM}, {-2, kF}}}, 1},      // 48
    {+0.000538, {{{4, kMMoon}}}, 0},                      // 49
    {+0.000486, {{{2, kMMoon}, {-1, kD}}}, 0},            // 50
};
constexpr int kLongitudeTermCount = sizeof(kLongitudeTerms) / sizeof(kLongitudeTerms[0]);

// One daily-motion term: coefficient * cos(argument), degrees per day. Each is the
// derivative of one longitude term (E left out) and names it by its 0-based position in
// kLongitudeTerms; `argument` is the argument as the motion series writes it.
struct MotionTerm {
  double coefficient;  // degrees per day
  int longitudeTerm;   // index into kLongitudeTerms with the same argument
  series::Argument argument;
};

// Terms of the daily motion, degrees per day, in the order of summation.
constexpr MotionTerm kMotionTerms[] = {
    {+1.434006, 0, {{{1, kMMoon}}}},                       // 1
    {+0.280135, 3, {{{2, kD}}}},                           // 2
    {+0.251632, 5, {{{2, kD}, {-1, kMMoon}}}},             // 3
    {+0.09742, 11, {{{2, kMMoon}}}},                       // 4
    {-0.052799, 12, {{{2, kF}}}},                          // 5
    {+0.034848, 1, {{{2, kD}, {1, kMMoon}}}},              // 6
    {+0.018732, 9, {{{2, kD}, {-1, kM}}}},                 // 7
    {+0.010316, 14, {{{2, kD}, {-1, kM}, {-1, kMMoon}}}},  // 8
    {+0.008649, 15, {{{1, kM}, {-1, kMMoon}}}},            // 9: cos(M - M') = cos(M' - M)
    {-0.008642, 19, {{{1, kMMoon}, {2, kF}}}},             // 10
    {-0.007471, 17, {{{1, kM}, {1, kMMoon}}}},             // 11
    {-0.007387, 16, {{{1, kD}}}},                          // 12
    {+0.006864, 21, {{{3, kMMoon}}}},                      // 13
    {+0.00665, 6, {{{4, kD}, {-1, kMMoon}}}},              // 14
    {+0.003523, 27, {{{2, kD}, {2, kMMoon}}}},             // 15
    {+0.003377, 22, {{{4, kD}, {-2, kMMoon}}}},            // 16
    {+0.003287, 4, {{{4, kD}}}},                           // 17
    {-0.003193, 8, {{{1, kM}}}},                           // 18
    {-0.003003, 7, {{{2, kD}, {1, kM}}}},                  // 19
    {+0.002577, 26, {{{2, kD}, {1, kMMoon}, {-1, kM}}}},   // 20
    {-0.002567, 20, {{{2, kF}, {-1, kMMoon}}}},            // 21
    {-0.001794, 13, {{{2, kD}, {-2, kMMoon}}}},            // 22
    {-0.001716, 30, {{{1, kMMoon}, {-2, kD}, {-2, kF}}}},  // 23
    {-0.001698, 23, {{{2, kD}, {1, kM}, {-1, kMMoon}}}},   // 24
    {-0.001415, 38, {{{2, kD}, {2, kF}}}},                 // 25
    {+0.001183, 29, {{{2, kMMoon}, {-1, kM}}}},            // 26
    {+0.00115, 25, {{{1, kD}, {1, kM}}}},                  // 27
    {-0.001035, 32, {{{1, kD}, {1, kMMoon}}}},             // 28
    {-0.001019, 40, {{{2, kMMoon}, {2, kF}}}},             // 29
    {-0.001006, 34, {{{1, kM}, {2, kMMoon}}}},             // 30
};
constexpr int kMotionTermCount = sizeof(kMotionTerms) / sizeof(kMotionTerms[0]);

// Corrected arguments shared by both series.
struct MoonArguments {
  double meanLongitude;       // L', degrees, corrected
  std::array<double, 4> rad;  // D, M, M', F, radians, corrected
  double E, E2;               // eccentricity factor and its square
  double node;                // Omega, the ascending node's mean longitude, degrees, 0..360
};

MoonArguments Arguments(double jd) {
  const double T = CenturiesSince1900(jd);
  const double T2 = T * T;
  const double T3 = T2 * T;
  // Mean elements, degrees.
  double Lp = 270.4341639 + 481267.8831417 * T - 0.0011333333 * T2 + 0.0000018888889 * T3;
  double Mp = 296.1046083334 + 477198.8491083 * T + 0.009191666709 * T2 + 0.0000143888893 * T3;
  double M = 358.4758333333 + 35999.04975 * T - 0.000150000006 * T2 - 0.0000033333333623 * T3;
  double D = 350.7374861111 + 445267.1142167 * T - 0.001436111132 * T2 + 0.0000018888889 * T3;
  double F = 11.2508888889 + 483202.02515 * T - 0.00321111122767 * T2 - 0.00000033333335 * T3;
  double Node = 259.183275 - 1934.142008333 * T + 0.0020777778 * T2 + 0.0000022222222 * T3;
  // One turn each, truncating toward zero: -360 < x < 360; only the node is lifted.
  Lp = WholeTurnsRemoved(Lp);
  Mp = WholeTurnsRemoved(Mp);
  M = WholeTurnsRemoved(M);
  D = WholeTurnsRemoved(D);
  F = WholeTurnsRemoved(F);
  Node = WholeTurnsRemoved(Node);
  Node = TurnAddedIfNegative(Node);
  // Additive long-period corrections.
  double s = trig::Sin((51.2 + 20.2 * T) * DegToRad);
  Lp = Lp + 0.000233 * s;
  M = M - 0.001778 * s;
  Mp = Mp + 0.000817 * s;
  D = D + 0.002011 * s;
  const double K = 0.003964 * trig::Sin((346.56 + 132.87 * T - 0.0091731 * T2) * DegToRad);
  s = trig::Sin(Node * DegToRad);
  Lp = Lp + K + 0.001964 * s;
  Mp = Mp + K + 0.002541 * s;
  D = D + K + 0.001964 * s;
  F = F + K - 0.024691 * s;
  F = F - 0.004328 * trig::Sin((Node + 275.05 - 2.3 * T) * DegToRad);
  MoonArguments a;
  a.meanLongitude = Lp;
  a.node = Node;
  a.E = 1 - 0.002495 * T - 0.00000752 * T2;
  a.E2 = a.E * a.E;
  a.rad = {D * DegToRad, M * DegToRad, Mp * DegToRad, F * DegToRad};
  return a;
}

inline double Scaled(const LongitudeTerm& term, double sine, const MoonArguments& a) {
  const double value = term.coefficient * sine;
  return term.power == 0 ? value : term.power == 1 ? value * a.E : value * a.E2;
}

// Longitude term I with its sine given, the power of E chosen when compiling.
template <int I>
inline double ScaledTerm(double sine, const MoonArguments& a) {
  constexpr LongitudeTerm term = kLongitudeTerms[I];
  const double value = term.coefficient * sine;
  if constexpr (term.power == 0) {
    return value;
  } else if constexpr (term.power == 1) {
    return value * a.E;
  } else {
    return value * a.E2;
  }
}

// Both series written out term by term: the 50 arguments first, their sines and cosines in
// one batch, then the sums in the order of the tables (each motion term takes the cosine of
// the longitude term with the same argument).
template <int... I, int... J>
inline MoonPosition SharedSeries(const MoonArguments& a, std::integer_sequence<int, I...>,
                                 std::integer_sequence<int, J...>) {
  const std::array<double, kLongitudeTermCount> x = {
      series::EvaluateEntry<kLongitudeTerms, I>(a.rad)...};
  std::array<double, kLongitudeTermCount> sines, cosines;
  trig::SinCosMany<kLongitudeTermCount>(x.data(), sines.data(), cosines.data());
  double lambda = a.meanLongitude;
  ((lambda += ScaledTerm<I>(sines[I], a)), ...);
  double motion = 13.176397;
  ((motion += kMotionTerms[J].coefficient * cosines[kMotionTerms[J].longitudeTerm]), ...);
  return {ZeroTo360Truncating(lambda), motion};
}

// One term of the latitude (sine) or parallax (cosine) series: coefficient * E^power times
// the sine or cosine of d D + m M + mp M' + f F, degrees.
struct MultipleTerm {
  double coefficient;  // degrees
  double d, m, mp, f;  // whole multiples, -4..4
  int power;  // power of E: 0, 1 or 2
};

// Periodic terms of the latitude B, degrees (before the factor 1 - omega1 - omega2).
constexpr MultipleTerm kLatitudeTerms[] = {
    {+5.128189, 0, 0, 0, 1, 0},   {+0.280606, 0, 0, 1, 1, 0},    {+0.277693, 0, 0, 1, -1, 0},
    {+0.173238, 2, 0, 0, -1, 0},  {+0.055413, 2, 0, -1, 1, 0},   {+0.046272, 2, 0, -1, -1, 0},
    {+0.032573, 2, 0, 0, 1, 0},   {+0.017198, 0, 0, 2, 1, 0},    {+0.009267, 2, 0, 1, -1, 0},
    {+0.008823, 0, 0, 2, -1, 0},  {+0.008247, 2, -1, 0, -1, 1},  {+0.004323, 2, 0, -2, -1, 0},
    {+0.0042, 2, 0, 1, 1, 0},     {+0.003372, -2, -1, 0, 1, 1},  {+0.002472, 2, -1, -1, 1, 1},
    {+0.002222, 2, -1, 0, 1, 1},  {+0.002072, 2, -1, -1, -1, 1}, {+0.001877, 0, -1, 1, 1, 1},
    {+0.001828, 4, 0, -1, -1, 0}, {-0.001803, 0, 1, 0, 1, 1},    {-0.00175, 0, 0, 0, 3, 0},
    {+0.00157, 0, -1, 1, -1, 1},  {-0.001487, 1, 0, 0, 1, 0},    {-0.001481, 0, 1, 1, 1, 1},
    {+0.001417, 0, -1, -1, 1, 1}, {+0.00135, 0, -1, 0, 1, 1},    {+0.00133, -1, 0, 0, 1, 0},
    {+0.001106, 0, 0, 3, 1, 0},   {+0.00102, 4, 0, 0, -1, 0},    {+0.000833, 4, 0, -1, 1, 0},
    {+0.000781, 0, 0, 1, -3, 0},  {+0.00067, 4, 0, -2, 1, 0},    {+0.000606, 2, 0, 0, -3, 0},
    {+0.000597, 2, 0, 2, -1, 0},  {+0.000492, 2, -1, 1, -1, 1},  {+0.00045, -2, 0, 2, -1, 0},
    {+0.000439, 0, 0, 3, -1, 0},  {+0.000423, 2, 0, 2, 1, 0},    {+0.000422, 2, 0, -3, -1, 0},
    {-0.000367, 2, 1, -1, 1, 1},  {-0.000353, 2, 1, 0, 1, 1},    {+0.000331, 4, 0, 0, 1, 0},
    {+0.000317, 2, -1, 1, 1, 1},  {+0.000306, 2, -2, 0, -1, 2},  {-0.000283, 0, 0, 1, 3, 0},
};

// Periodic terms of the equatorial horizontal parallax, degrees, after its constant part.
constexpr MultipleTerm kParallaxTerms[] = {
    {+0.051818, 0, 0, 1, 0, 0},   {+0.009531, 2, 0, -1, 0, 0},  {+0.007843, 2, 0, 0, 0, 0},
    {+0.002824, 0, 0, 2, 0, 0},   {+0.000857, 2, 0, 1, 0, 0},   {+0.000533, 2, -1, 0, 0, 1},
    {+0.000401, 2, -1, -1, 0, 1}, {+0.00032, 0, -1, 1, 0, 1},   {-0.000271, 1, 0, 0, 0, 0},
    {-0.000264, 0, 1, 1, 0, 1},   {-0.000198, 0, 0, -1, 2, 0},  {+0.000173, 0, 0, 3, 0, 0},
    {+0.000167, 4, 0, -1, 0, 0},  {-0.000111, 0, 1, 0, 0, 1},   {+0.000103, 4, 0, -2, 0, 0},
    {-0.000084, -2, 0, 2, 0, 0},  {-0.000083, 2, 1, 0, 0, 1},   {+0.000079, 2, 0, 2, 0, 0},
    {+0.000072, 4, 0, 0, 0, 0},   {+0.000064, 2, -1, 1, 0, 1},  {-0.000063, 2, 1, -1, 0, 1},
    {+0.000041, 1, 1, 0, 0, 1},   {+0.000035, 0, -1, 2, 0, 1},  {-0.000033, -2, 0, 3, 0, 0},
    {-0.00003, 0, 0, 1, 2, 0},    {-0.000029, -2, 0, 0, 2, 0},  {-0.000029, 0, 1, 2, 0, 1},
    {+0.000026, 2, -2, 0, 0, 2},  {-0.000023, -2, 0, 1, 2, 0},  {+0.000019, 4, -1, -1, 0, 1},
};

// Mean daily motions of D, M, M' and F, degrees per day (their centennial rates / 36525).
constexpr double kArgumentRatesDegreesPerDay[4] = {445267.1142167 / 36525, 35999.04975 / 36525,
                                                   477198.8491083 / 36525,
                                                   483202.02515 / 36525};

// Argument of `term`, radians.
inline double TermArgument(const MultipleTerm& term, const MoonArguments& a) {
  return term.d * a.rad[kD] + term.m * a.rad[kM] + term.mp * a.rad[kMMoon] +
         term.f * a.rad[kF];
}

// The latitude terms' argument rates, radians per day, computed when compiling.
constexpr std::array<double, std::size(kLatitudeTerms)> LatitudeArgumentRates() {
  std::array<double, std::size(kLatitudeTerms)> rates{};
  for (std::size_t i = 0; i < rates.size(); ++i) {
    const MultipleTerm& t = kLatitudeTerms[i];
    rates[i] = (t.d * kArgumentRatesDegreesPerDay[kD] + t.m * kArgumentRatesDegreesPerDay[kM] +
                t.mp * kArgumentRatesDegreesPerDay[kMMoon] +
                t.f * kArgumentRatesDegreesPerDay[kF]) *
               DegToRad;
  }
  return rates;
}
constexpr auto kLatitudeArgumentRates = LatitudeArgumentRates();

}  // namespace

MoonLatitudeParallax MoonLatitudeAndParallax(double jd) {
  constexpr std::size_t kLatitudeCount = std::size(kLatitudeTerms);
  constexpr std::size_t kParallaxCount = std::size(kParallaxTerms);
  constexpr std::size_t kCount = kLatitudeCount + kParallaxCount;
  const MoonArguments a = Arguments(jd);
  const double T = CenturiesSince1900(jd);
  const double e[3] = {1.0, a.E, a.E2};
  // All arguments first, their sines and cosines in one batch, then the sums in table order.
  std::array<double, kCount> x, sines, cosines;
  for (std::size_t i = 0; i < kLatitudeCount; ++i) x[i] = TermArgument(kLatitudeTerms[i], a);
  for (std::size_t i = 0; i < kParallaxCount; ++i) {
    x[kLatitudeCount + i] = TermArgument(kParallaxTerms[i], a);
  }
  trig::SinCosMany<static_cast<int>(kCount)>(x.data(), sines.data(), cosines.data());
  double latitude = 0, latitudeRate = 0;
  for (std::size_t i = 0; i < kLatitudeCount; ++i) {
    const double c = kLatitudeTerms[i].coefficient * e[kLatitudeTerms[i].power];
    latitude += c * sines[i];
    latitudeRate += c * cosines[i] * kLatitudeArgumentRates[i];
  }
  const double omega1 = 0.0004664 * trig::Cos(a.node * DegToRad);
  const double omega2 = 0.0000754 * trig::Cos((a.node + 275.05 - 2.30 * T) * DegToRad);
  const double factor = 1 - omega1 - omega2;
  double parallax = 0.950724;
  for (std::size_t i = 0; i < kParallaxCount; ++i) {
    parallax += kParallaxTerms[i].coefficient * e[kParallaxTerms[i].power] *
                cosines[kLatitudeCount + i];
  }
  return {latitude * factor, latitudeRate * factor, parallax};
}

MoonPosition MoonLongitude(double jd) {
  return SharedSeries(Arguments(jd), std::make_integer_sequence<int, kLongitudeTermCount>(),
                      std::make_integer_sequence<int, kMotionTermCount>());
}

MoonPosition MoonLongitudePlain(double jd) {
  const MoonArguments a = Arguments(jd);
  double lambda = a.meanLongitude;
  for (const LongitudeTerm& term : kLongitudeTerms) {
    lambda += Scaled(term, trig::Sin(series::Evaluate(term.argument, a.rad)), a);
  }
  double motion = 13.176397;
  for (const MotionTerm& term : kMotionTerms) {
    motion += term.coefficient * trig::Cos(series::Evaluate(term.argument, a.rad));
  }
  return {ZeroTo360Truncating(lambda), motion};
}

}  // namespace tithi
