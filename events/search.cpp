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

namespace {

// The period's ayanamsa and the sidereal start positions of the Sun and the Moon, with
// their rasis and the Moon's naksatra, into `c.period`. NotConverged without a Sun.
std::optional<Fault> SetStartPositions(SearchContext& c) {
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
  return std::nullopt;
}

// Whether a period of kind `kind` opens at a full moon (else at a new moon).
bool OpensAtFullMoon(PeriodKind kind) {
  return kind == PeriodKind::WholeMonth || kind == PeriodKind::FirstPiece;
}

}  // namespace

PeriodOpening OpeningOf(const PeriodState& p) {
  constexpr double kYogaDegrees = 40.0 / 3.0;
  const bool full = OpensAtFullMoon(p.kind);
  const double sum = std::fmod(p.SunStartLongitude + p.MoonStartLongitude, 360.0);
  PeriodOpening opening;
  opening.tithi = full ? 1 : 16;
  opening.naksatra = p.StartNaksatra;
  opening.yoga = static_cast<int16>(std::min(static_cast<int>(sum / kYogaDegrees), 26) + 1);
  opening.karana = full ? 31 : 1;
  opening.moonRasi = p.MoonStartRasi;
  opening.sunRasi = p.SunStartRasi;
  return opening;
}

std::optional<Fault> SearchPeriodEvents(SearchContext& c, Period& out) {
  PeriodState& p = c.period;
  if (auto fault = SetStartPositions(c)) return fault;

  out.kind = p.kind;
  out.startEt = p.PeriodStartJd;
  out.endEt = p.PeriodEndJd;
  out.ayanamsa = p.PeriodAyanamsa;
  out.utcOffsetHours = c.utcOffsetHours;
  if (c.zone != nullptr) out.zoneName = c.zone->Name();
  out.opening = OpeningOf(p);
  c.events.clear();
  c.events.reserve(c.dayDivisions ? 180 : 80);
  if (auto fault = FindTithiChanges(c)) return fault;
  if (auto fault = FindNaksatraChanges(c)) return fault;
  if (auto fault = FindRasiChanges(c)) return fault;
  if (auto fault = FindSankrantis(c)) return fault;
  if (c.dayDivisions) {
    if (auto fault = FindYogaChanges(c)) return fault;
    if (auto fault = FindKaranaChanges(c)) return fault;
  }
  SortEventsByTime(c.events);
  out.events.swap(c.events);
  return std::nullopt;
}

std::optional<Fault> FollowingEvents(SearchContext& c, double endJd, double periodAyanamsa,
                                     std::vector<Event>& out) {
  // A period of three days opening at the closing full moon: longer than any naksatra or
  // yoga (at most 1.3 days), searched apart from the calculation's own period and events.
  constexpr double kSearchDays = 3;
  PeriodState p;
  p.PeriodStartJd = endJd;
  p.PeriodEndJd = endJd + kSearchDays;
  p.kind = PeriodKind::WholeMonth;
  p.PeriodAyanamsa = periodAyanamsa;
  std::vector<Event> found;
  SearchContext f{p, c.names, c.utcOffsetHours, c.weekdays, c.ephemeris, nullptr, found, c.zone,
                  c.dayDivisions};
  if (auto fault = SetStartPositions(f)) return fault;
  const auto firstOf = [&found](EventKind kind) -> std::optional<Event> {
    for (const Event& e : found)
      if (e.kind == kind) return e;
    return std::nullopt;
  };
  Event tithi = MakeEvent(f, EventKind::Tithi, 1, endJd);
  tithi.paksa = 'K';
  out.push_back(tithi);
  if (auto fault = FindNaksatraChanges(f)) return fault;
  const std::optional<Event> naksatra = firstOf(EventKind::Naksatra);
  if (!naksatra) return Fault::NotConverged;
  out.push_back(*naksatra);
  if (c.dayDivisions) {
    found.clear();
    if (auto fault = FindYogaChanges(f)) return fault;
    const std::optional<Event> yoga = firstOf(EventKind::Yoga);
    if (!yoga) return Fault::NotConverged;
    out.push_back(*yoga);
    out.push_back(MakeEvent(f, EventKind::Karana, 31, endJd));
  }
  return std::nullopt;
}

}  // namespace tithi
