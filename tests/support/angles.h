// Angle helpers shared by the ephemeris tests and the accuracy tool's reference test.
#pragma once

#include "data/angles.h"

namespace tithi::testing {

// `x` degrees brought into -180..180 (std::fmod, then one turn at most).
inline double Wrap180(double x) {
  return MinusToPlus180(x);
}

}  // namespace tithi::testing
