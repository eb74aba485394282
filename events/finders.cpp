// The four transition finders: tithis, naksatras, the Moon's rasis and sankrantis.
#include <cmath>

#include "ephemeris/constants.h"
#include "ephemeris/ephemeris.h"
#include "events/report.h"

namespace tithi {

namespace {

constexpr char kBar = '\xB3';

// Mean length of a tithi, days.
constexpr double kMeanTithiDays = 0.9843529666666666;
// First-guess factors: mean motions in days per degree of the Moon and of the Sun.
constexpr double kMoonDaysPerDegree = 0.0758932833333;
constexpr double kSunDaysPerDegree = 1.014561663305555;
// Refinement tolerances on the residual, degrees, as single-precision values.
constexpr double kTithiTolerance = 0.001f;
constexpr double kNaksatraTolerance = 0.0001f;
constexpr double kRasiTolerance = 0.001f;
// Days per unit of sin(residual) in the Sun's refinement step (single precision).
constexpr double kSunStepDays = 58.13f;

// Positions (0-based) of the columns of a row.
constexpr int kTimeColumn = 1;        // 19 characters
constexpr int kTithiColumn = 21;      // 11-character name and the paksa letter
constexpr int kNaksatraColumn = 34;   // number (2), blank, 20-character name
constexpr int kRasiColumn = 65;       // 6 characters
constexpr int kSankrantiColumn = 72;  // 6 characters
constexpr int kSeparators[] = {0, 20, 33, 57, 64, 71, 78};

// A row of blanks and separators with the local date and time of instant `t`.
DayRow RowAt(const SearchContext& c, double t) {
  DayRow row;
  row.fill(' ');
  for (const int column : kSeparators) row[column] = kBar;
  LocalTimeText(t, c.TimeZone, c.weekdays, row.data() + kTimeColumn);
  return row;
}

// Copies `text` into `row` from position `at` on.
void Put(DayRow& row, int at, std::string_view text) {
  std::copy(text.begin(), text.end(), row.begin() + at);
}

// Stores row (t, text) at RowCount and advances the counter through the progress step.
void StoreRow(SearchContext& c, double t, const DayRow& row) {
  c.rows.EventTimes[c.rows.RowCount] = t;
  c.rows.EventRows[c.rows.RowCount] = row;
  ProgressStep(c.rows.RowCount, c.progress, c.display);
}

// Residual brought into -180..180 degrees.
double Centred(double d) {
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The three finders that share one method, by the body and the boundaries they follow.
enum class Kind { kNaksatra, kRasi, kSankranti };

DayRow EventRow(const SearchContext& c, Kind kind, double t, int16 k) {
  const NameTables& names = c.names;
  DayRow row = RowAt(c, t);
  switch (kind) {
    case Kind::kNaksatra: {
      // The number right-aligned in two characters, a blank, the name.
      row[kNaksatraColumn] = k >= 10 ? static_cast<char>('0' + k / 10) : ' ';
      row[kNaksatraColumn + 1] = static_cast<char>('0' + k % 10);
      Put(row, kNaksatraColumn + 3, names.NaksatraNames[k]);
      // The Moon enters rasi 1, 5 or 9 together with naksatra 1, 10 or 19.
      if (k == 1 || k == 10 || k == 19) Put(row, kRasiColumn, names.RasiNames[(k / 9) * 4 + 1]);
      break;
    }
    case Kind::kRasi:
      Put(row, kRasiColumn, names.RasiNames[k]);
      break;
    case Kind::kSankranti:
      Put(row, kSankrantiColumn, names.RasiNames[k]);
      break;
  }
  return row;
}

void FindCrossings(SearchContext& c, Kind kind) {
  const PeriodState& p = c.period;
  const bool sun = kind == Kind::kSankranti;
  const int16 n = kind == Kind::kNaksatra ? 27 : 12;
  int16 k = kind == Kind::kNaksatra ? p.StartNaksatra
            : kind == Kind::kRasi   ? p.StartRasi[2]
                                    : p.StartRasi[1];
  double lambda = sun ? p.StartLongitude[1] : p.StartLongitude[2];
  const double g = sun ? kSunDaysPerDegree : kMoonDaysPerDegree;
  const double tolerance = kind == Kind::kNaksatra ? kNaksatraTolerance : kRasiTolerance;
  double t = p.PeriodStartJd;
  for (;;) {
    if (kind == Kind::kRasi && (k == 4 || k == 8 || k == 12)) {
      // Entries into rasi 5, 9 and 1 are reported with naksatras 10, 19 and 1.
      k = CyclicNext(k, 12);
      continue;
    }
    const int16 next = CyclicNext(k, n);
    const double target = kind == Kind::kNaksatra ? NaksatraStart[next] : RasiStart[next];
    double d = target - lambda;
    if (d < 0) d += 360;
    t = t + d * g;
    // Newton steps on the sidereal longitude, unreduced, until the residual is small.
    for (;;) {
      double motion = 0;
      if (sun) {
        lambda = SunLongitude(t) - p.PeriodAyanamsa;
      } else {
        const MoonPosition moon = MoonLongitude(t);
        lambda = moon.longitude - p.PeriodAyanamsa;
        motion = moon.dailyMotion;
      }
      d = Centred(target - lambda);
      if (!(std::fabs(d) > tolerance)) break;
      t += sun ? std::sin(d * DegToRad) * kSunStepDays : d / motion;
    }
    if (!(p.PeriodEndJd > t)) return;  // at or past the period's end: discarded
    k = next;
    StoreRow(c, t, EventRow(c, kind, t, k));
  }
}

}  // namespace

void AddFortnight(SearchContext& c, int16 first, double t0) {
  const char letter = first == 1 ? 'K' : 'G';
  auto tithiRow = [&](double t, int16 tithi) {
    DayRow row = RowAt(c, t);
    Put(row, kTithiColumn, c.names.TithiNames[tithi]);
    row[kTithiColumn + TithiNameWidth] = letter;
    return row;
  };
  // The opening tithi begins at the phase itself.
  StoreRow(c, t0, tithiRow(t0, first));
  double t = t0;
  for (int16 i = first; i <= first + 13; ++i) {
    t = t + kMeanTithiDays;
    // Elongation at which tithi i + 1 begins: 192..348 after a full moon, 12..168 after a
    // new moon, degrees.
    int16 elongation = static_cast<int16>((i + 15) * 12);
    if (elongation > 360) elongation = static_cast<int16>(elongation - 360);
    for (;;) {
      const double sunLongitude = SunLongitude(t);
      const MoonPosition moon = MoonLongitude(t);
      double target = sunLongitude + elongation;
      if (target > 360) target -= 360;
      const double d = Centred(target - moon.longitude);
      if (!(std::fabs(d) > kTithiTolerance)) break;
      t += d / (moon.dailyMotion - 1);
    }
    StoreRow(c, t, tithiRow(t, static_cast<int16>(i + 1)));
  }
}

void FindTithiChanges(SearchContext& c) {
  const PeriodState& p = c.period;
  switch (p.PeriodMode) {
    case 0:
      AddFortnight(c, 1, p.PeriodStartJd);
      AddFortnight(c, 16, p.PeriodMidJd);
      break;
    case 1:
      AddFortnight(c, 1, p.PeriodStartJd);
      break;
    case 2:
      AddFortnight(c, 16, p.PeriodStartJd);
      AddFortnight(c, 1, p.PeriodMidJd);
      break;
    case 3:
      AddFortnight(c, 16, p.PeriodStartJd);
      break;
    default:
      break;
  }
}

void FindNaksatraChanges(SearchContext& c) {
  FindCrossings(c, Kind::kNaksatra);
}
void FindRasiChanges(SearchContext& c) {
  FindCrossings(c, Kind::kRasi);
}
void FindSankrantis(SearchContext& c) {
  FindCrossings(c, Kind::kSankranti);
}

}  // namespace tithi
