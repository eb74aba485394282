// The rule that finds the months holding an intercalary month, shared by the generator of
// TITHI.PUR (classical ephemeris) and the precise method's live table (precise ephemeris).
//
// A lunar month runs from new moon k to new moon k + 1 (NewMoon lunation numbers, k whole).
// The number of sankrantis in it (the Sun's entries into a sidereal sign) is the step of the
// Sun's sidereal sign from the one new moon to the other, 0..11 (the Sun moves under 31
// degrees in a lunar month, so the step is 0, 1 or 2):
// - no sankranti: an intercalary month. It lies inside the calendar month that opens at the
//   full moon k - 0.5, and k - 0.5 is its record;
// - two sankrantis: a lost month. The year around it holds two months without a sankranti,
//   one before and one after it. The calendar's month count (intercalary months passed,
//   subtracted from the lunation) cannot represent a lost month, so only the one before it
//   is listed: the names stay right up to that intercalary month, are one month off only
//   from it to the lost month, and are right again after it. The first month without a
//   sankranti after a lost month is therefore left out.
// Records start with the month whose full moon is GaurabdaFirstLunation (March 1799) and the
// first IntercalaryRecords (112) are kept, reaching into 2102.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "calendar/gaurabda.h"
#include "data/fault.h"

namespace tithi {

// Lunar months the rule may pass before its IntercalaryRecords records are found: the 112
// records take about 3750 months from March 1799; 4000 months reach 2122.
inline constexpr int IntercalaryRuleMonthCap = 4000;

// What the rule found.
struct IntercalaryRuleRecords {
  std::vector<float> records;  // the first 112 records (lunation numbers, whole + 0.5)
  std::vector<float> lost;     // opening new moon k of each lost month passed
  std::vector<float> skipped;  // opening new moon k of each month without a sankranti that
                               // follows a lost month and is left out
  std::optional<Fault> fault;  // NotConverged: a sign could not be computed, or the cap was
                               // passed; the records are then incomplete
};

// The Sun's sidereal sign, 0 (Mesa) .. 11 (Mina), at new moon k (whole); nullopt when the
// ephemeris could not give it. Called for k, k + 1, k + 2 ... in that order, once each.
using SunSignAtNewMoon = std::function<std::optional<int>(float k)>;

// Applies the rule from the month opening at full moon GaurabdaFirstLunation on, until 112
// records are found (at most IntercalaryRuleMonthCap months), into `out` (emptied first).
// Method: the sankranti count of each lunar month as the step of the Sun's sign between
// its new moons (see above).
void ApplyIntercalaryRule(const SunSignAtNewMoon& signAt, IntercalaryRuleRecords& out);

}  // namespace tithi
