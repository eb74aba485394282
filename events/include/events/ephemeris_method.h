// The ephemeris calls of the event search, behind one seam, so that a second method can be
// slotted in beside the classical one.
#pragma once

#include "ephemeris/ephemeris.h"

namespace tithi {

// The five quantities the search asks of an ephemeris, for instants in ephemeris time.
struct EphemerisMethod {
  // Apparent tropical longitude of the Sun, degrees 0..360; NaN when it cannot be computed.
  double (*sunLongitude)(double jd);
  // The Moon's tropical longitude (degrees 0..360) and daily motion (degrees per day).
  MoonPosition (*moonLongitude)(double jd);
  // Ayanamsa in degrees; in and out: left as it was where the method has no value.
  void (*ayanamsa)(double jd, double& ayanamsa);
  // Instant of the new moon k (whole k) or full moon (k + 0.5).
  double (*newMoon)(double k);
  // Ephemeris time minus Universal Time, hours.
  double (*deltaT)(double jd);
};

// The classical method: SunLongitude, MoonLongitude, Ayanamsa, NewMoon and DeltaT.
const EphemerisMethod& ClassicalEphemeris();

}  // namespace tithi
