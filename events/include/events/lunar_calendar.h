// The calculation as a value: the months, periods and events of a calendar, with everything
// the report prints and everything an export needs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calendar/julian_day.h"
#include "calendar/local_time.h"

namespace tithi {

// The method that computed a calendar's instants.
enum class EphemerisKind {
  Classical,  // the classical series (the default)
  Precise,    // the precise ephemeris
};

// What an event marks.
enum class EventKind {
  Tithi,      // the Moon's elongation from the Sun enters tithi `index` (1..30)
  Naksatra,   // the Moon enters naksatra `index` (1..27)
  Rasi,       // the Moon enters rasi `index` (1..12; never 1, 5, 9: see Event::rasi)
  Sankranti,  // the Sun enters rasi `index` (1..12)
  // The two divisions of the day, computed only when a calculation asks for them
  // (CalculationEnvironment::dayDivisions); they follow the four above on equal instants.
  Yoga,    // the sum of the Sun's and the Moon's sidereal longitudes enters yoga `index`
           // (1..27; yoga k spans (k - 1) x 40/3 to k x 40/3 degrees)
  Karana,  // the elongation enters karana `index` (1..60; karana k spans (k - 1) x 6 to
           // k x 6 degrees: half a tithi)
};

// Number of event kinds (for tables indexed by kind).
inline constexpr int EventKindCount = 6;

// Which part of a month a period is (the 0..3 codes of the search).
enum class PeriodKind {
  WholeMonth,        // 0: full moon to full moon
  FirstPiece,        // 1: the fortnight after the opening full moon of a split month
  IntercalaryMonth,  // 2: new moon to new moon, the intercalary month
  LastPiece,         // 3: the fortnight before the closing full moon of a split month
};

// Width of the name slot of an event: the widest of the tithi, naksatra and rasi names.
inline constexpr int EventNameWidth = 20;

// One row of the report.
struct Event {
  EventKind kind = EventKind::Tithi;
  int16 index = 0;  // tithi 1..30, naksatra 1..27, rasi 1..12, yoga 1..27, karana 1..60
  // For naksatra 1, 10 or 19: the Moon's rasi 1, 5 or 9 entered at the same instant (the
  // report prints both on one row); 0 otherwise.
  int16 rasi = 0;
  char paksa = ' ';           // tithis: 'K' (dark, after a full moon) or 'G' (bright)
  double instantEt = 0;       // Julian day, ephemeris time
  double instantUt = 0;       // Julian day, Universal Time
  double utcOffsetHours = 0;  // local time minus UT, hours, used for `local`
  LocalFields local{};        // the printed local date, weekday and time
  // The name slot as printed: tithi name (11), naksatra name (20) or rasi name (6), padded
  // with blanks to EventNameWidth; for a naksatra with a rasi, `rasiName` holds its name.
  // Yogas and karanas: the built-in name (data/day_names.h, ASCII), padded the same way.
  std::array<char, EventNameWidth> name{};
  std::array<char, 6> rasiName{};
};

// What is present at a period's opening instant, before the first event of each kind.
struct PeriodOpening {
  int16 tithi = 0;     // 1 (a period opening at a full moon) or 16 (at a new moon)
  int16 naksatra = 0;  // the Moon's naksatra, 1..27
  int16 yoga = 0;      // 1..27
  int16 karana = 0;    // 31 (at a full moon) or 1 (at a new moon)
  int16 moonRasi = 0;  // the Moon's rasi, 1..12
  int16 sunRasi = 0;   // the Sun's rasi, 1..12
};

// One table of the report.
struct Period {
  PeriodKind kind = PeriodKind::WholeMonth;
  double startEt = 0;         // Julian day (ephemeris time) of the phase opening the period
  double endEt = 0;           // of the phase closing it (exclusive)
  double ayanamsa = 0;        // degrees, at the opening (classical: of the whole period)
  double utcOffsetHours = 0;  // the zone line: local time minus UT, hours, positive East
  std::string zoneName;       // the zone line: a named zone's name; "" for utcOffsetHours
  PeriodOpening opening;      // the indices present at startEt
  std::vector<Event> events;  // in report order: by instant, ties in the order found
};

// One month (one pass of the month loop): one period, or three around an intercalary month.
struct Month {
  float lunation = 0;                      // lunation of the opening full moon (whole + 0.5)
  int16 gaurabdaYear = 0;                  // of the month and of its intercalary month
  int16 monthIndex = 1;                    // 1..12, the month's name slot
  bool intercalary = false;                // whether it holds an intercalary month (three periods)
  std::array<char, 23> monthName{};        // name slot `monthIndex` as read
  std::array<char, 23> intercalaryName{};  // name slot 13 (the intercalary month) as read
  std::vector<Period> periods;
};

// A whole calculation.
struct LunarCalendar {
  // The inputs it was computed from.
  int16 startDay = 1;
  int16 startMonth = 1;
  int16 startYear = 1990;
  double utcOffsetHours = 0;  // local time minus UT, hours, positive East (a fixed zone)
  std::string zoneName;  // a named zone ("Asia/Kolkata"), which then stands for utcOffsetHours
  int16 monthCount = 0;
  double startJd = 0;     // Julian day of 0 h on the start date
  float endLunation = 0;  // lunation of the full moon that closes the last month
  EphemerisKind ephemeris = EphemerisKind::Classical;  // the method that computed it
  bool dayDivisions = false;  // whether the periods hold yoga and karana events
  std::vector<Month> months;
  // The first event of each lasting kind at or after the closing full moon (the end of the
  // last period), in the order Tithi (the closing full moon itself), Naksatra, and with
  // dayDivisions Yoga, Karana (the closing full moon itself); they end the last event of
  // their kind. Empty without months.
  std::vector<Event> following;
};

}  // namespace tithi
