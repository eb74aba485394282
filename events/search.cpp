// The event search of one period.
#include "ephemeris/ephemeris.h"
#include "events/report.h"

namespace tithi {

namespace {
// Divisor for the Moon's starting naksatra, degrees (twelve decimals).
constexpr double kStartNaksatraWidth = 13.333333333333;
}  // namespace

void SearchPeriodEvents(SearchContext& c) {
  PeriodState& p = c.period;
  // One ayanamsa for the whole period; outside the table the previous period's value stays.
  Ayanamsa(p.PeriodStartJd, p.PeriodAyanamsa);
  const std::string zone =
      ("     Time Zone = " + NumberText(c.TimeZone) + std::string(60, ' ')).substr(0, 60);
  c.rows.ReportRows[2] = ToDayRow(zone + "Ayanamsa: " + AyanamsaText(p.PeriodAyanamsa));

  // Sidereal starting positions, 0..360 degrees.
  double lambda = SunLongitude(p.PeriodStartJd) - p.PeriodAyanamsa;
  if (lambda < 0) lambda += 360;
  p.StartLongitude[1] = lambda;
  p.StartRasi[1] = static_cast<int16>(static_cast<int>(lambda / 30) + 1);

  lambda = MoonLongitude(p.PeriodStartJd).longitude - p.PeriodAyanamsa;
  if (lambda < 0) lambda += 360;
  p.StartLongitude[2] = lambda;
  p.StartRasi[2] = static_cast<int16>(static_cast<int>(lambda / 30) + 1);
  p.StartNaksatra = static_cast<int16>(static_cast<int>(lambda / kStartNaksatraWidth) + 1);

  FindTithiChanges(c);
  FindNaksatraChanges(c);
  FindRasiChanges(c);
  FindSankrantis(c);
  SortRowsByTime(c.rows);
  WritePeriodTable(c.rows, c.lines.BottomBorder, c.output);
}

}  // namespace tithi
