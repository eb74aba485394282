// Nutation in longitude.
#include <array>
#include <cmath>

#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/series.h"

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

}  // namespace

double Nutation(double T) {
  const double T2 = T * T;
  const double T3 = T2 * T;
  // Mean elements in degrees, unreduced, then radians.
  const double L = 279.69668 + 36000.76892 * T + 0.0003025 * T2;
  const double LMoon = 270.4342 + 481267.8831 * T - 0.001133 * T2;
  const double M = 358.475833 + 35999.0498 * T - 0.00015 * T2 - 0.0000033 * T3;
  const double MMoon = 296.104608 + 477198.8491 * T + 0.009192 * T2 + 0.0000144 * T3;
  const double Node = 259.1833 - 1934.142 * T + 0.002078 * T2;
  const std::array<double, 5> angles = {L * DegToRad, LMoon * DegToRad, M * DegToRad,
                                        MMoon * DegToRad, Node * DegToRad};
  double sum = 0;
  for (const NutationTerm& term : kNutationTerms) {
    const double coefficient = term.sign * (term.base + term.rate * T);
    sum += coefficient * std::sin(series::Evaluate(term.argument, angles));
  }
  return sum;
}

}  // namespace tithi
