// The event search of one period.
#include "events/search.h"

#include <algorithm>
#include <cmath>

#include "data/angles.h"

namespace tithi {

namespace {
// Divisor for the Moon's starting naksatra, degrees (twelve decimals).
constexpr double kStartNaksatraWidth = 13.333333333333;
}  // namespace

void SortEventsByTime(std::vector<Event>& events) {
  // Strict comparison, stable: equal instants keep their stored order.
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.instantEt < b.instantEt; });
}

std::optional<Fault> SearchPeriodEvents(SearchContext& c, Period& out) {
  PeriodState& p = c.period;
  EphemerisMethod& eph = c.ephemeris;
  // The period's ayanamsa, as the report prints it; where the classical table has no value
  // the previous period's stays.
  eph.Ayanamsa(p.PeriodStartJd, p.PeriodAyanamsa);

  // Sidereal starting positions, 0..360 degrees.
  const std::optional<double> sun = eph.SunLongitude(p.PeriodStartJd);
  if (!sun) return Fault::NotConverged;
  const double ayanamsa = eph.CrossingAyanamsa(p.PeriodStartJd, p.PeriodAyanamsa);
  double lambda = TurnAddedIfNegative(*sun - ayanamsa);
  p.SunStartLongitude = lambda;
  p.SunStartRasi = static_cast<int16>(static_cast<int>(lambda / 30) + 1);

  lambda = TurnAddedIfNegative(eph.MoonLongitude(p.PeriodStartJd).longitude - ayanamsa);
  p.MoonStartLongitude = lambda;
  p.MoonStartRasi = static_cast<int16>(static_cast<int>(lambda / 30) + 1);
  p.StartNaksatra = static_cast<int16>(static_cast<int>(lambda / kStartNaksatraWidth) + 1);

  out.kind = p.kind;
  out.startEt = p.PeriodStartJd;
  out.endEt = p.PeriodEndJd;
  out.ayanamsa = p.PeriodAyanamsa;
  out.zoneHours = c.TimeZone;
  if (c.zone != nullptr) out.zoneName = c.zone->Name();
  c.events.clear();
  c.events.reserve(80);
  if (auto fault = FindTithiChanges(c)) return fault;
  if (auto fault = FindNaksatraChanges(c)) return fault;
  if (auto fault = FindRasiChanges(c)) return fault;
  if (auto fault = FindSankrantis(c)) return fault;
  SortEventsByTime(c.events);
  out.events.swap(c.events);
  return std::nullopt;
}

}  // namespace tithi
