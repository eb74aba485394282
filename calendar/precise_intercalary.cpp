// The intercalary-month table from the precise ephemeris; the rule and the screening are
// described in calendar/precise_intercalary.h.
#include "calendar/precise_intercalary.h"

#include <cmath>

#include "ephemeris/ephemeris.h"

namespace tithi {
namespace {

int SignOf(double sidereal) {
  sidereal = std::fmod(sidereal, 360.0);
  if (sidereal < 0) sidereal += 360.0;
  return static_cast<int>(sidereal / 30.0) % 12;
}

// Sign at new moon k: screened estimate, or precise where the estimate is near a boundary
// (always precise when `screen` is false). Counts the precise computations.
int SignAtNewMoon(PreciseEphemeris& ephemeris, float k, bool screen, int& precise) {
  if (screen) {
    const double jd = NewMoon(k);
    const double T = (jd - 2415020.0) / 36525.0;
    // The classical Sun carries the classical nutation; the true ayanamsa takes the same.
    const double ayanamsa = PreciseEphemeris::MeanAyanamsa(jd) + Nutation(T) / 3600.0;
    double sidereal = std::fmod(SunLongitude(jd) - ayanamsa, 360.0);
    if (sidereal < 0) sidereal += 360.0;
    const double fromBoundary = std::fmod(sidereal, 30.0);
    if (fromBoundary > ScreeningMargin && fromBoundary < 30.0 - ScreeningMargin)
      return SignOf(sidereal);
  }
  ++precise;
  return PreciseSunSignAtNewMoon(ephemeris, k);
}

}  // namespace

int PreciseSunSignAtNewMoon(PreciseEphemeris& ephemeris, float k) {
  const double jd = ephemeris.NewMoon(k);
  return SignOf(ephemeris.SiderealSun(jd).longitude);
}

PreciseIntercalaryRecords ComputePreciseIntercalaryRecords(PreciseEphemeris& ephemeris,
                                                           bool screen) {
  PreciseIntercalaryRecords out;
  float k = GaurabdaFirstLunation + 0.5f;  // the new moon inside the first month
  int sign = SignAtNewMoon(ephemeris, k, screen, out.preciseNewMoons);
  bool skipNext = false;
  while (static_cast<int>(out.records.size()) < IntercalaryRecords) {
    const int next = SignAtNewMoon(ephemeris, k + 1.0f, screen, out.preciseNewMoons);
    const int steps = (next - sign + 12) % 12;  // sankrantis in the month from k to k + 1
    if (steps == 0) {
      if (skipNext) {
        skipNext = false;
        out.skipped.push_back(k);
      } else {
        out.records.push_back(k - 0.5f);
      }
    } else if (steps == 2) {
      out.lost.push_back(k);
      skipNext = true;
    }
    sign = next;
    k += 1.0f;
  }
  return out;
}

IntercalaryTable PreciseIntercalaryTable(PreciseEphemeris& ephemeris) {
  const PreciseIntercalaryRecords computed = ComputePreciseIntercalaryRecords(ephemeris);
  IntercalaryTable table{};
  for (std::size_t r = 0; r < table.size(); ++r) table[r] = computed.records[r];
  return table;
}

IntercalaryTable PreciseIntercalaryTable() {
  PreciseEphemeris uncached(PreciseOptions{false, false, false});
  return PreciseIntercalaryTable(uncached);
}

}  // namespace tithi
