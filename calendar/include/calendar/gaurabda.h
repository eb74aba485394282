// Gaurabda year and month of a lunar month, and the table of months holding an
// intercalary month.
#pragma once

#include <array>
#include <string>

#include "calendar/julian_day.h"

namespace tithi {

// Lunation of the full moon that opens the first month of the Gaurabda count: month 1 of
// Gaurabda year 313, March 1799.
inline constexpr float GaurabdaFirstLunation = -1246.5f;

// Number of records in the intercalary table file.
inline constexpr int IntercalaryRecords = 112;

// Lunation numbers (whole + 0.5, single precision) of the full moons that open a month
// holding an intercalary month, ascending; missing records read as 0.0.
using IntercalaryTable = std::array<float, IntercalaryRecords>;

// Outcome of scanning the table for the month that opens at full moon `lunation`.
struct IntercalaryScan {
  int16 IntercalaryCount;  // entries below the month's lunation: intercalary months passed
  int16 PeriodMode;        // 0 ordinary month, 1 the month holds an intercalary month
  float Lunation;          // the month's lunation, lowered by 1 when the run began in the
                           // second lunation of a month holding an intercalary month
  bool lowered;            // whether Lunation was lowered
};

// Scans `table` in record order against `lunation` (single against single): an entry equal
// to it marks a split month; an entry equal to lunation - 1 means the month began one
// lunation earlier (lower it and split); the first entry above it ends the scan.
IntercalaryScan ScanIntercalaryTable(const IntercalaryTable& table, float lunation);

// Year (UT, 1799..2102 for a checked table) in which the intercalary month of the last record
// of `table` begins: the new moon half a lunation after that record (the classical series,
// ephemeris time) less Delta T, as a civil date. 2102 for the generated table.
int LastIntercalaryYear(const IntercalaryTable& table);

struct GaurabdaMonth {
  int16 GaurabdaYear;     // Gaurabda year of the month
  int16 GaurabdaMonthNo;  // 1..12, also the index of its name in the month names
};

// Gaurabda year and month for the month opening at full moon `lunation` after
// `intercalaryCount` intercalary months: n = lunation - count - GaurabdaFirstLunation months
// since month 1 of Gaurabda year 313 (n = 0 at the full moon of lunation -1246.5). The
// month number is 1..12 for any input (a negative n counts back into earlier years).
GaurabdaMonth GaurabdaNumbers(float lunation, int16 intercalaryCount);

// The 79-character heading line: `monthName` without its trailing blanks, ", Gaurabda" and
// the number text of `gaurabdaYear`, centred (left margin (79 - length) / 2 rounded, halves
// to even).
std::string HeadingText(const std::string& monthName, int16 gaurabdaYear);

}  // namespace tithi
