// Angle helpers shared by the ephemeris tests and the accuracy tool's reference test; no
// other header, so that a test built outside tests/ can include it.
#pragma once

#include <cmath>

namespace tithi::testing {

// `x` degrees brought into -180..180.
inline double Wrap180(double x) {
  x = std::fmod(x, 360.0);
  if (x > 180) x -= 360;
  if (x < -180) x += 360;
  return x;
}

}  // namespace tithi::testing
