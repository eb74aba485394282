// The table of months that hold an intercalary month, computed live from the precise
// ephemeris: the precise method's replacement for TITHI.PUR.
//
// The rule is ApplyIntercalaryRule (calendar/intercalary_rule.h), which the generator of
// TITHI.PUR applies too: a lunar month from new moon k to new moon k + 1 in which the Sun
// enters no sidereal sign (no sankranti) is an intercalary month, listed as the record
// k - 0.5 (the full moon that opens the calendar month holding it); a month in which the Sun
// enters two signs is a lost month, and the first month without a sankranti after a lost
// month is left out (the one before it is kept). Records start after the full moon of
// lunation -1246.5 (March 1799) and the first 112 are kept, reaching into 2102.
//
// The number of sankrantis between new moons k and k + 1 is the step of the Sun's sidereal
// sign from the one instant to the other (the Sun moves under 31 degrees in a lunar month),
// so the rule only needs the Sun's sign at each precise new moon. Screening, in three
// steps: the sign is first estimated at the classical new moon from the low-precision Sun
// of the Astronomical Almanac on the mean ayanamsa; where that lies within
// CoarseScreeningMargin of a sign boundary (about one month in a hundred), from the classical
// Sun (ephemeris.h) on the precise ayanamsa; only where that one lies within
// ScreeningMargin of a boundary are the precise new moon and the precise Sun computed (a few
// months in 1799-2102). The estimates' errors stay under a fifth of their margins over
// 1799-2102 (tests/calendar/test_precise_intercalary.cpp measures both), so the screened
// table equals the one computed precisely at every new moon, which the same test checks.
#pragma once

#include <optional>
#include <vector>

#include "calendar/gaurabda.h"
#include "calendar/intercalary_rule.h"
#include "ephemeris/precise.h"

namespace tithi {

// Degrees from a sign boundary within which the screening takes the classical estimate
// (the coarse one stays within 0.02 degree).
inline constexpr double CoarseScreeningMargin = 0.2;
// Degrees from a sign boundary within which the screening computes the precise sign (the
// classical estimate stays within 0.005 degree).
inline constexpr double ScreeningMargin = 0.04;

// The computed records and what the rule found on the way.
// (records, lost, skipped and fault as IntercalaryRuleRecords.)
struct PreciseIntercalaryRecords : IntercalaryRuleRecords {
  int classicalEstimates = 0;  // new moons the coarse estimate left to the classical one
  int preciseNewMoons = 0;     // new moons computed precisely (the rest were screened)
};

// The Sun's sidereal longitude, degrees (any value, not reduced), at `jd` (TT; meant for a
// classical new moon): the low-precision apparent Sun on the mean equinox of date,
// L + 1.915 sin g + 0.020 sin 2g with L = 280.460 + 0.9856474 n and g = 357.528 + 0.9856003 n
// degrees, n days from J2000, less the mean ayanamsa. At the classical new moon it stays
// within 0.02 degree of the precise Sun at the precise new moon over 1799-2102 (the test
// ScreeningChangesNothing measures it), for a tenth of the classical estimate's cost.
// Reference: The Astronomical Almanac, low-precision formulas for the Sun (section C).
double CoarseSiderealSun(double jd);

// The Sun's Lahiri sidereal sign, 0 (Mesa) .. 11 (Mina), at the precise new moon k (whole);
// nullopt when the precise new moon does not converge.
std::optional<int> PreciseSunSignAtNewMoon(PreciseEphemeris& ephemeris, float k);

// The records, screened (see above) or, with `screen` false, precise at every new moon.
PreciseIntercalaryRecords ComputePreciseIntercalaryRecords(PreciseEphemeris& ephemeris,
                                                           bool screen = true);

// The records as the 112-entry table that ReadIntercalaryTable gives for TITHI.PUR; nullopt
// when the rule ends with a fault (Fault::NotConverged).
std::optional<IntercalaryTable> PreciseIntercalaryTable(PreciseEphemeris& ephemeris);

// The same with an evaluator of its own without caches (PreciseOptions all false): the few
// new moons screening leaves are far apart, so fitting windows for them would cost more
// than it saves. About 1 ms; what the precise mode passes where TITHI.PUR's table goes.
std::optional<IntercalaryTable> PreciseIntercalaryTable();

}  // namespace tithi
