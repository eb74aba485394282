// Instants of new and full moons from the mean phase and its periodic corrections.
#include <array>
#include <cmath>

#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/series.h"
#include "ephemeris/trig.h"

namespace tithi {
namespace {

enum Angle : signed char { kM = 0, kMMoon = 1, kF = 2 };

// One correction term: (base + rate * T) * sin(argument), in days.
struct PhaseTerm {
  double base;  // days
  double rate;  // days per Julian century
  series::Argument argument;
};

// Correction of the mean phase, days, in the order of summation.
constexpr PhaseTerm kPhaseTerms[] = {
    {0.1734, -0.000393, {{{1, kM}}}},       {0.0021, 0, {{{2, kM}}}},
    {-0.4068, 0, {{{1, kMMoon}}}},          {0.0161, 0, {{{2, kMMoon}}}},
    {-0.0004, 0, {{{3, kMMoon}}}},          {0.0104, 0, {{{2, kF}}}},
    {-0.0051, 0, {{{1, kM}, {1, kMMoon}}}}, {-0.0074, 0, {{{1, kM}, {-1, kMMoon}}}},
    {0.0004, 0, {{{2, kF}, {1, kM}}}},      {-0.0004, 0, {{{2, kF}, {-1, kM}}}},
    {-0.0006, 0, {{{2, kF}, {1, kMMoon}}}}, {0.0010, 0, {{{2, kF}, {-1, kMMoon}}}},
    {0.0005, 0, {{{2, kMMoon}, {1, kM}}}},
};

}  // namespace

double NewMoon(double k) {
  const double meanPhase = 2415020.75933 + 29.53058868 * k;
  const double T = (meanPhase - Epoch1900Jd) / DaysPerCentury;
  const double T2 = T * T;
  const double T3 = T2 * T;
  const double J = meanPhase + 0.0001178 * T2 - 0.000000155 * T3 +
                   0.00033 * trig::Sin((166.56 + 132.87 * T - 0.009173 * T2) * DegToRad);
  // Sun's and Moon's mean anomalies and the Moon's argument of latitude, degrees, unreduced.
  const double M = 359.2242 + 29.10535608 * k - 0.0000333 * T2 - 0.00000347 * T3;
  const double MMoon = 306.0253 + 385.81691806 * k + 0.0107306 * T2 + 0.00001236 * T3;
  const double F = 21.2964 + 390.67050646 * k - 0.0016528 * T2 - 0.00000239 * T3;
  const std::array<double, 3> angles = {M * DegToRad, MMoon * DegToRad, F * DegToRad};
  double correction = 0;
  for (const PhaseTerm& term : kPhaseTerms) {
    correction += (term.base + term.rate * T) * trig::Sin(series::Evaluate(term.argument, angles));
  }
  return J + correction;
}

}  // namespace tithi
