// Nutation in longitude.
#include <array>
#include <cmath>
#include <utility>

#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/series.h"
#include "ephemeris/trig.h"

namespace tithi {
namespace {

// Fundamental angles of the series, by index.
enum Angle : signed char { kL = 0, kLMoon = 1, kM = 2, kMMoon = 3, kNode = 4 };

// One term: sign * (base + rate * T) * sin(argument), in arcseconds.
struct NutationTerm {
  double sign;
  double base;  // arcseconds
  double rate;  // arcseconds per Julian century
  series::Argument argument;
};

// Nutation in longitude, arcseconds, in the order of summation.
constexpr NutationTerm kNutationTerms[] = {
    {-1, 17.2327, 0.01737, {{{1, kNode}}}},
    {-1, 1.2729, 0.00013, {{{2, kL}}}},
    {+1, 0.2088, 0, {{{2, kNode}}}},
    {-1, 0.2037, 0, {{{2, kLMoon}}}},
    {+1, 0.1261, -0.00031, {{{1, kM}}}},
    {+1, 0.0675, 0, {{{1, kMMoon}}}},
    {-1, 0.0497, -0.00012, {{{2, kL}, {1, kM}}}},
    {-1, 0.0342, 0, {{{2, kLMoon}, {-1, kNode}}}},
    {-1, 0.0261, 0, {{{2, kLMoon}, {1, kMMoon}}}},
    {+1, 0.0214, 0, {{{2, kL}, {-1, kM}}}},
    {-1, 0.0149, 0, {{{2, kL}, {-2, kLMoon}, {1, kMMoon}}}},
    {+1, 0.0124, 0, {{{2, kL}, {-1, kNode}}}},
    {+1, 0.0114, 0, {{{2, kLMoon}, {-1, kMMoon}}}},
};

// The five fundamental angles, radians, from their polynomials in degrees (unreduced).
std::array<double, 5> Angles(double T) {
  const double T2 = T * T;
  const double T3 = T2 * T;
  const double L = 279.69668 + 36000.76892 * T + 0.0003025 * T2;
  const double LMoon = 270.4342 + 481267.8831 * T - 0.001133 * T2;
  const double M = 358.475833 + 35999.0498 * T - 0.00015 * T2 - 0.0000033 * T3;
  const double MMoon = 296.104608 + 477198.8491 * T + 0.009192 * T2 + 0.0000144 * T3;
  const double Node = 259.1833 - 1934.142 * T + 0.002078 * T2;
  return {L * DegToRad, LMoon * DegToRad, M * DegToRad, MMoon * DegToRad, Node * DegToRad};
}

// The terms written out: the 13 arguments, their sines in one batch, then the sum in the
// order of the table (each coefficient evaluated with its T part first).
template <int... I>
inline double Sum(double T, const std::array<double, 5>& angles, std::integer_sequence<int, I...>) {
  constexpr int kCount = sizeof...(I);
  const double x[kCount] = {series::EvaluateEntry<kNutationTerms, I>(angles)...};
  double sines[kCount], cosines[kCount];
  trig::SinCosMany<kCount>(x, sines, cosines);
  double sum = 0;
  ((sum +=
    kNutationTerms[I].sign * (kNutationTerms[I].base + kNutationTerms[I].rate * T) * sines[I]),
   ...);
  return sum;
}

constexpr int kNutationTermCount = sizeof(kNutationTerms) / sizeof(kNutationTerms[0]);

}  // namespace

double Nutation(double T) {
  return Sum(T, Angles(T), std::make_integer_sequence<int, kNutationTermCount>());
}

double NutationPlain(double T) {
  const std::array<double, 5> angles = Angles(T);
  double sum = 0;
  for (const NutationTerm& term : kNutationTerms) {
    const double coefficient = term.sign * (term.base + term.rate * T);
    sum += coefficient * trig::Sin(series::Evaluate(term.argument, angles));
  }
  return sum;
}

}  // namespace tithi
