// Reductions of angles in degrees, each named by what it does. The classical series and the
// precise ephemeris reduce in different ways (truncating division against the exact fmod),
// and each keeps its own operations so that its results keep their bits.
#pragma once

#include <cmath>

namespace tithi {

// `x` degrees less its whole turns, truncating toward zero: -360 < result < 360, with the
// sign of x. Rounds as the classical series always have (x / 360 rounded, then 360 times
// its whole part subtracted), so the result can differ from fmod in the last bits.
// Method: x - 360 trunc(x / 360).
inline double WholeTurnsRemoved(double x) {
  return x - 360 * std::trunc(x / 360);
}

// `x` degrees plus one turn when negative, otherwise unchanged: for -360 < x < 360 the
// result is in 0..360.
inline double TurnAddedIfNegative(double x) {
  if (x < 0) x += 360;
  return x;
}

// `x` degrees into 0..360 the classical way: WholeTurnsRemoved, then TurnAddedIfNegative.
// 360 itself can come out where x is a hair below a whole turn below zero.
inline double ZeroTo360Truncating(double x) {
  return TurnAddedIfNegative(WholeTurnsRemoved(x));
}

// `x` degrees into 0 <= result < 360 (360 only where a tiny negative x rounds up) with the
// exact remainder std::fmod.
inline double ZeroTo360(double x) {
  x = std::fmod(x, 360.0);
  if (x < 0) x += 360.0;
  return x;
}

// `x` degrees, already within -540..540, shifted by one turn at most into -180..180.
inline double OneTurnIntoHalfTurn(double x) {
  if (x > 180) x -= 360;
  if (x < -180) x += 360;
  return x;
}

// `x` degrees into -180..180 with the exact remainder std::fmod.
inline double MinusToPlus180(double x) {
  return OneTurnIntoHalfTurn(std::fmod(x, 360.0));
}

}  // namespace tithi
