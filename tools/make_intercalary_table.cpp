// Computes TITHI.PUR, the table of lunar months that hold an intercalary month, from the
// program's own ephemeris.
//
// A lunar month here runs from new moon k to new moon k + 1 (NewMoon lunation numbers, k
// whole). The Sun's sidereal sign at an instant is the 30-degree sign of SunLongitude less
// the ayanamsa at that instant. A month in which that sign does not change (the same sign at
// both new moons: the Sun moves less than 30 degrees in a month, so the same sign means no
// sign entry at all) is an intercalary month. It lies inside the calendar month that opens
// at the full moon k - 0.5, and k - 0.5 is the record written for it.
//
// Lost months: now and then the Sun enters two signs within one month (its sign at the
// closing new moon is two signs on). The year around such a month holds two months without
// a sign change, one before and one after it. The calendar's month count (intercalary
// months passed, subtracted from the lunation) cannot represent a lost month, so only one of
// the two is listed: the one before the lost month. The names then stay right up to that
// intercalary month, are one month off only from it to the lost month, and are right again
// after it; listing both would put every later month name one month off for good. The
// no-change month that follows a lost month is therefore left out.
//
// The table starts with the first intercalary month after the full moon of lunation
// -1246.5 (March 1799, where the Gaurabda count starts) and holds the first 112 such months,
// which reach into 2102.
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
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/gaurabda.h"
#include "ephemeris/ephemeris.h"
#include "files/intercalary_table.h"

namespace {

using tithi::IntercalaryRecords;

// Lunation number of the full moon that opens the first month the Gaurabda count covers.
constexpr float FirstOpeningLunation = -1246.5f;

// The Sun's sidereal sign (0..11) at the new moon `k` (whole). `ayanamsa` (degrees) is the
// in/out value of Ayanamsa: updated inside its table's years, kept outside them.
int SunSignAtNewMoon(float k, double& ayanamsa) {
  const double jd = tithi::NewMoon(k);  // ephemeris time
  tithi::Ayanamsa(jd, ayanamsa);
  double sidereal = tithi::SunLongitude(jd) - ayanamsa;
  sidereal -= 360.0 * std::trunc(sidereal / 360.0);
  if (sidereal < 0) sidereal += 360.0;
  return static_cast<int>(sidereal / 30.0) % 12;
}

// A month between two new moons, classified by the Sun's sign entries within it.
struct MonthClass {
  float k;    // lunation of its opening new moon
  int steps;  // signs entered: 0 intercalary, 1 ordinary, 2 lost
};

// Civil date (UT) of the new moon `k`, as "yyyy-mm-dd hh:mm".
std::string NewMoonText(float k) {
  const double jd = tithi::NewMoon(k);
  const tithi::CivilDate d = tithi::CalendarDate(jd - tithi::DeltaT(jd) / 24.0);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, d.hour,
                d.minute);
  return text;
}

// Collects the records: the intercalary months from the first full moon on, leaving out
// each no-change month that follows a lost month. Stops at 112. `lost` and `skipped`
// receive the opening new moons of the lost months and of the no-change months left out.
std::vector<float> IntercalaryRecordsFrom(float firstOpening, std::vector<float>& lost,
                                          std::vector<float>& skipped) {
  std::vector<float> records;
  double ayanamsa = tithi::AyanamsaTable.front();  // replaced at once: 1799 is in the table
  float k = firstOpening + 0.5f;                   // the new moon inside the first month
  int sign = SunSignAtNewMoon(k, ayanamsa);
  bool skipNextIntercalary = false;
  while (static_cast<int>(records.size()) < IntercalaryRecords) {
    const int next = SunSignAtNewMoon(k + 1.0f, ayanamsa);
    const MonthClass month{k, (next - sign + 12) % 12};
    if (month.steps == 0) {
      if (skipNextIntercalary) {
        skipNextIntercalary = false;  // the partner after a lost month: not listed
        skipped.push_back(month.k);
      } else {
        records.push_back(month.k - 0.5f);
      }
    } else if (month.steps == 2) {
      lost.push_back(month.k);
      skipNextIntercalary = true;
    }
    sign = next;
    k += 1.0f;
  }
  return records;
}

}  // namespace

// Writes the table to argv[1]; exit status 0, or 1 when the file cannot be written, 2 on a
// usage error.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--list")) {
    std::fprintf(stderr, "usage: make_intercalary_table OUTPUT [--list]\n");
    return 2;
  }
  std::vector<float> lost, skipped;
  const std::vector<float> records = IntercalaryRecordsFrom(FirstOpeningLunation, lost, skipped);
  tithi::IntercalaryTable table{};
  for (std::size_t r = 0; r < table.size(); ++r) table[r] = records[r];
  if (!tithi::WriteIntercalaryTable(argv[1], table)) {
    std::fprintf(stderr, "make_intercalary_table: cannot write %s\n", argv[1]);
    return 1;
  }
  if (argc == 3) {
    for (std::size_t r = 0; r < records.size(); ++r)
      std::printf("record %3zu  %8.1f  intercalary month from new moon %s UT\n", r + 1,
                  static_cast<double>(records[r]), NewMoonText(records[r] + 0.5f).c_str());
    for (const float k : lost)
      std::printf("lost month from new moon %.0f, %s UT\n", static_cast<double>(k),
                  NewMoonText(k).c_str());
    for (const float k : skipped)
      std::printf("no-change month from new moon %.0f, %s UT, after a lost month: not listed\n",
                  static_cast<double>(k), NewMoonText(k).c_str());
  }
  return 0;
}
