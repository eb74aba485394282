// Computes TITHI.PUR, the table of lunar months that hold an intercalary month, from the
// program's own ephemeris.
//
// The rule (intercalary months, lost months, the no-change month after a lost month left
// out, 112 records from the full moon of lunation -1246.5 in March 1799 on) is
// ApplyIntercalaryRule of calendar/intercalary_rule.h, which the precise method's live
// table applies too. This generator gives it the Sun's sidereal sign at each classical new
// moon: the 30-degree sign of SunLongitude less the ayanamsa at that instant.
//
// Ayanamsa is interpolated in the built-in table for 1790..2100 and keeps its last value
// outside it (an in/out argument). The whole range lies after 1790, so the starting value
// given to it is never used before the table covers the instant; after 2100 the last value
// computed (late 2099) stays, which moves the sign boundaries by well under a day there.
//
// Usage: make_intercalary_table OUTPUT [--list]
//   OUTPUT   the file to write: 112 single-precision records, least significant byte first
//   --list   also print each record with its new moon in UT, the lost months and the
//            no-change months left out, on stdout
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "calendar/gaurabda.h"
#include "calendar/intercalary_rule.h"
#include "calendar/julian_day.h"
#include "calendar/time_scales.h"
#include "data/angles.h"
#include "data/tables.h"
#include "ephemeris/ephemeris.h"
#include "files/intercalary_table.h"

namespace {

// The Sun's sidereal sign (0..11) at the new moon `k` (whole); nullopt when the Sun has no
// longitude. `ayanamsa` (degrees) is the in/out value of Ayanamsa: updated inside its
// table's years, kept outside them.
std::optional<int> SunSignAtNewMoon(float k, double& ayanamsa) {
  const double jd = tithi::NewMoon(static_cast<double>(k));  // ephemeris time
  tithi::Ayanamsa(jd, ayanamsa);
  const std::optional<double> sun = tithi::SunLongitude(jd);
  if (!sun) return std::nullopt;
  const double sidereal = tithi::ZeroTo360Truncating(*sun - ayanamsa);
  return static_cast<int>(sidereal / 30.0) % 12;
}

// Civil date (UT) of the new moon `k`, as "yyyy-mm-dd hh:mm".
std::string NewMoonText(float k) {
  const double jd = tithi::NewMoon(static_cast<double>(k));
  const tithi::CivilDate d = tithi::CalendarDate(jd - tithi::DeltaT(jd) / 24.0);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, d.hour,
                d.minute);
  return text;
}

}  // namespace

// Writes the table to argv[1]; exit status 0, or 1 when the file cannot be written or the
// rule cannot complete, 2 on a usage error.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--list")) {
    std::fprintf(stderr, "usage: make_intercalary_table OUTPUT [--list]\n");
    return 2;
  }
  double ayanamsa = tithi::AyanamsaTable.front();  // replaced at once: 1799 is in the table
  tithi::IntercalaryRuleRecords found;
  tithi::ApplyIntercalaryRule([&](float k) { return SunSignAtNewMoon(k, ayanamsa); }, found);
  if (found.fault) {
    std::fprintf(stderr, "make_intercalary_table: %s\n",
                 std::string(tithi::FaultText(*found.fault)).c_str());
    return 1;
  }
  const std::vector<float>& records = found.records;
  tithi::IntercalaryTable table{};
  for (std::size_t r = 0; r < table.size(); ++r) table[r] = records[r];
  if (const std::optional<tithi::Fault> fault = tithi::WriteIntercalaryTable(argv[1], table)) {
    std::fprintf(stderr, "make_intercalary_table: cannot write %s: %s\n", argv[1],
                 std::string(tithi::FaultText(*fault)).c_str());
    return 1;
  }
  if (argc == 3) {
    for (std::size_t r = 0; r < records.size(); ++r)
      std::printf("record %3zu  %8.1f  intercalary month from new moon %s UT\n", r + 1,
                  static_cast<double>(records[r]), NewMoonText(records[r] + 0.5f).c_str());
    for (const float k : found.lost)
      std::printf("lost month from new moon %.0f, %s UT\n", static_cast<double>(k),
                  NewMoonText(k).c_str());
    for (const float k : found.skipped)
      std::printf("no-change month from new moon %.0f, %s UT, after a lost month: not listed\n",
                  static_cast<double>(k), NewMoonText(k).c_str());
  }
  return 0;
}
