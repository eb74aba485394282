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
// so the rule only needs the Sun's sign at each precise new moon. Screening: the sign is
// first estimated from the classical new moon and Sun (ephemeris.h) on the precise
// ayanamsa; only where that estimate lies within ScreeningMargin of a sign boundary are the
// precise new moon and the precise Sun computed. The estimate's error stays under 0.02
// degree over 1799-2102 (tests/calendar/test_precise_intercalary.cpp measures it), so the
// screened table equals the one computed precisely at every new moon, which the same test
// checks.
#pragma once

#include <optional>
#include <vector>

#include "calendar/gaurabda.h"
#include "calendar/intercalary_rule.h"
#include "ephemeris/precise.h"

namespace tithi {

// Degrees from a sign boundary within which the screening computes the precise sign.
inline constexpr double ScreeningMargin = 0.1;

// The computed records and what the rule found on the way.
// (records, lost, skipped and fault as IntercalaryRuleRecords.)
struct PreciseIntercalaryRecords : IntercalaryRuleRecords {
  int preciseNewMoons = 0;  // new moons computed precisely (the rest were screened)
};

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
// than it saves. About 2 ms; what the precise mode passes where TITHI.PUR's table goes.
std::optional<IntercalaryTable> PreciseIntercalaryTable();

}  // namespace tithi
