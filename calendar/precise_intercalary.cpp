// The intercalary-month table from the precise ephemeris; the rule is in
// calendar/intercalary_rule.h, the screening is described in calendar/precise_intercalary.h.
#include "calendar/precise_intercalary.h"

#include <cmath>

#include "data/angles.h"
#include "ephemeris/ephemeris.h"

namespace tithi {
namespace {

// The 30-degree sign 0..11 of a sidereal longitude in degrees (any value, reduced with fmod).
int SignOf(double sidereal) {
  return static_cast<int>(ZeroTo360(sidereal) / 30.0) % 12;
}

// Sign at new moon k: screened estimate, or precise where the estimate is near a boundary
// (always precise when `screen` is false). Counts the precise computations. nullopt when an
// ephemeris gives no value.
std::optional<int> SignAtNewMoon(PreciseEphemeris& ephemeris, float k, bool screen, int& precise) {
  if (screen) {
    const double jd = NewMoon(static_cast<double>(k));
    const double T = (jd - 2415020.0) / 36525.0;
    // The classical Sun carries the classical nutation; the true ayanamsa takes the same.
    const double ayanamsa = PreciseEphemeris::MeanAyanamsa(jd) + Nutation(T) / 3600.0;
    const std::optional<double> sun = SunLongitude(jd);
    if (!sun) return std::nullopt;
    const double sidereal = ZeroTo360(*sun - ayanamsa);
    const double fromBoundary = std::fmod(sidereal, 30.0);
    if (fromBoundary > ScreeningMargin && fromBoundary < 30.0 - ScreeningMargin)
      return SignOf(sidereal);
  }
  ++precise;
  return PreciseSunSignAtNewMoon(ephemeris, k);
}

}  // namespace

std::optional<int> PreciseSunSignAtNewMoon(PreciseEphemeris& ephemeris, float k) {
  const std::optional<double> jd = ephemeris.NewMoon(static_cast<double>(k));
  if (!jd) return std::nullopt;
  return SignOf(ephemeris.SiderealSun(*jd).longitude);
}

PreciseIntercalaryRecords ComputePreciseIntercalaryRecords(PreciseEphemeris& ephemeris,
                                                           bool screen) {
  PreciseIntercalaryRecords out;
  ApplyIntercalaryRule(
      [&](float k) { return SignAtNewMoon(ephemeris, k, screen, out.preciseNewMoons); }, out);
  return out;
}

std::optional<IntercalaryTable> PreciseIntercalaryTable(PreciseEphemeris& ephemeris) {
  const PreciseIntercalaryRecords computed = ComputePreciseIntercalaryRecords(ephemeris);
  if (computed.fault) return std::nullopt;
  IntercalaryTable table{};
  for (std::size_t r = 0; r < table.size(); ++r) table[r] = computed.records[r];
  return table;
}

std::optional<IntercalaryTable> PreciseIntercalaryTable() {
  PreciseEphemeris uncached(PreciseOptions{false, false, false});
  return PreciseIntercalaryTable(uncached);
}

}  // namespace tithi
