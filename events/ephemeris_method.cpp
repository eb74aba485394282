// The classical ephemeris behind the search's seam.
#include "events/ephemeris_method.h"

#include "calendar/calendar.h"

namespace tithi {

const EphemerisMethod& ClassicalEphemeris() {
  static const EphemerisMethod method{&SunLongitude, &MoonLongitude, &Ayanamsa, &NewMoon, &DeltaT};
  return method;
}

}  // namespace tithi
