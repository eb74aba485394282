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

// True when sidereal longitude `sidereal` (degrees, any value) lies more than `margin`
// degrees from every sign boundary.
bool ClearOfBoundary(double sidereal, double margin) {
  const double fromBoundary = std::fmod(ZeroTo360(sidereal), 30.0);
  return fromBoundary > margin && fromBoundary < 30.0 - margin;
}

// Sign at new moon k: the coarse estimate, else the classical estimate, else the precise
// sign, each taken only where the one before lies within its margin of a sign boundary
// (always precise when `screen` is false). Counts the classical and the precise
// computations. nullopt when an ephemeris gives no value.
std::optional<int> SignAtNewMoon(PreciseEphemeris& ephemeris, float k, bool screen,
                                 PreciseIntercalaryRecords& counts) {
  if (screen) {
    const double jd = NewMoon(static_cast<double>(k));
    const double coarse = CoarseSiderealSun(jd);
    if (ClearOfBoundary(coarse, CoarseScreeningMargin)) return SignOf(coarse);
    ++counts.classicalEstimates;
    const double T = (jd - 2415020.0) / 36525.0;
    // The classical Sun carries the classical nutation; the true ayanamsa takes the same.
    const double ayanamsa = PreciseEphemeris::MeanAyanamsa(jd) + Nutation(T) / 3600.0;
    const std::optional<double> sun = SunLongitude(jd);
    if (!sun) return std::nullopt;
    const double sidereal = ZeroTo360(*sun - ayanamsa);
    if (ClearOfBoundary(sidereal, ScreeningMargin)) return SignOf(sidereal);
  }
  ++counts.preciseNewMoons;
  return PreciseSunSignAtNewMoon(ephemeris, k);
}

}  // namespace

double CoarseSiderealSun(double jd) {
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  const double n = jd - 2451545.0;
  const double g = (357.528 + 0.9856003 * n) * kRadiansPerDegree;
  const double longitude = 280.460 + 0.9856474 * n + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g);
  return longitude - PreciseEphemeris::MeanAyanamsa(jd);
}

std::optional<int> PreciseSunSignAtNewMoon(PreciseEphemeris& ephemeris, float k) {
  const std::optional<double> jd = ephemeris.NewMoon(static_cast<double>(k));
  if (!jd) return std::nullopt;
  return SignOf(ephemeris.SiderealSun(*jd).longitude);
}

PreciseIntercalaryRecords ComputePreciseIntercalaryRecords(PreciseEphemeris& ephemeris,
                                                           bool screen) {
  PreciseIntercalaryRecords out;
  ApplyIntercalaryRule([&](float k) { return SignAtNewMoon(ephemeris, k, screen, out); }, out);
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
