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

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The last two characters of the number text of `n` (1..27): " 5", "12".
std::string TwoDigits(int16 n) {
  const std::string text = NumberText(n);
  return text.substr(text.size() - 2);
}

// Stores row (t, text) at RowCount and advances the counter through the progress step.
void StoreRow(SearchContext& c, double t, const std::string& text) {
  c.rows.EventTimes[c.rows.RowCount] = t;
  c.rows.EventRows[c.rows.RowCount] = ToDayRow(text);
  ProgressStep(c.rows.RowCount, c.progress, c.display);
}

std::string TimeColumn(const SearchContext& c, double t) {
  return kBar + LocalTimeText(t, c.TimeZone, c.weekdays) + kBar;
}

// Residual brought into -180..180 degrees.
double Centred(double d) {
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The three finders that share one method, by the body and the boundaries they follow.
enum class Kind { kNaksatra, kRasi, kSankranti };

std::string EventText(const SearchContext& c, Kind kind, double t, int16 k) {
  const NameTables& names = c.names;
  std::string text = TimeColumn(c, t) + Blanks(12) + kBar;
  switch (kind) {
    case Kind::kNaksatra:
      text += TwoDigits(k) + " " + names.NaksatraNames[k] + kBar + Blanks(6) + kBar;
      if (k == 1 || k == 10 || k == 19) {
        // The Moon enters rasi 1, 5 or 9 together with naksatra 1, 10 or 19.
        text += names.RasiNames[(k / 9) * 4 + 1];
      } else {
        text += Blanks(6);
      }
      text += kBar + Blanks(6) + kBar;
      break;
    case Kind::kRasi:
      text += Blanks(23) + kBar + Blanks(6) + kBar + names.RasiNames[k] + kBar + Blanks(6) + kBar;
      break;
    case Kind::kSankranti:
      text += Blanks(23) + kBar + Blanks(6) + kBar + Blanks(6) + kBar + names.RasiNames[k] + kBar;
      break;
  }
  return text;
}

void FindCrossings(SearchContext& c, Kind kind) {
  const PeriodState& p = c.period;
  const bool sun = kind == Kind::kSankranti;
  const int16 n = kind == Kind::kNaksatra ? 27 : 12;
  int16 k = kind == Kind::kNaksatra ? p.StartNaksatra : kind == Kind::kRasi ? p.StartRasi[2]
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
    StoreRow(c, t, EventText(c, kind, t, k));
  }
}

}  // namespace

void AddFortnight(SearchContext& c, int16 first, double t0) {
  const char letter = first == 1 ? 'K' : 'G';
  auto tithiRow = [&](double t, int16 tithi) {
    return TimeColumn(c, t) + c.names.TithiNames[tithi] + letter + kBar + Blanks(23) + kBar +
           Blanks(6) + kBar + Blanks(6) + kBar + Blanks(6) + kBar;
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

void FindNaksatraChanges(SearchContext& c) { FindCrossings(c, Kind::kNaksatra); }
void FindRasiChanges(SearchContext& c) { FindCrossings(c, Kind::kRasi); }
void FindSankrantis(SearchContext& c) { FindCrossings(c, Kind::kSankranti); }

}  // namespace tithi
