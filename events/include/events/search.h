// The event search of one period and its four transition finders.
#pragma once

#include <optional>
#include <vector>

#include "calendar/zone.h"
#include "data/fault.h"
#include "data/tables.h"
#include "events/ephemeris_method.h"
#include "events/lunar_calendar.h"
#include "events/names.h"
#include "events/progress.h"

namespace tithi {

// Iteration caps of the finders' Newton loops (refinement steps after the first guess), each
// well above the largest count measured over 1800-2099 in both methods (every event of
// BM_WholeRange's 99-month runs; the time zone does not enter the search). Passing one is
// NotConverged.
inline constexpr int TithiIterationCap = 50;     // largest measured: 2 steps (precise 3)
inline constexpr int CrossingIterationCap = 50;  // largest measured: naksatra 2, rasi 2,
                                                 // sankranti 3 steps (precise 2, 3, 5)
inline constexpr int DivisionIterationCap = 50;  // largest measured (every start of
                                                 // 99-month runs): yoga 2, karana 2 steps
                                                 // (precise 3, 3)
// Cap of the events of one kind in one period (a month holds at most 32 yogas and 60
// karanas, an intercalary month the same).
inline constexpr int PeriodEventCap = 80;
// Cap of the boundaries one crossing finder passes in a period (each boundary found, the
// one past the period's end and, for rasis, the signs reported with naksatras): a period
// spans at most one lunation, 29.9 days, which holds at most 31 naksatra boundaries and
// 14 rasi boundaries with their 4 skipped signs. Passing it is NotConverged.
inline constexpr int CrossingBoundaryCap = 40;

// The period being searched: set by the month step, completed by the event search.
struct PeriodState {
  double PeriodStartJd = 0;  // Julian day (ephemeris time) of the phase opening the period
  double PeriodEndJd = 0;    // of the phase closing it (exclusive)
  double PeriodMidJd = 0;    // of the opposite phase inside it (whole and intercalary only)
  PeriodKind kind = PeriodKind::WholeMonth;
  double PeriodAyanamsa = 0;      // degrees; kept from period to period
  double SunStartLongitude = 0;   // sidereal degrees at PeriodStartJd, 0..360
  double MoonStartLongitude = 0;  // sidereal degrees at PeriodStartJd, 0..360
  int16 SunStartRasi = 0;         // 1..12
  int16 MoonStartRasi = 0;        // 1..12
  int16 StartNaksatra = 0;        // the Moon's naksatra, 1..27
};

// Everything the search of one period reads and writes.
struct SearchContext {
  PeriodState& period;
  const NameTables& names;
  double utcOffsetHours;         // local time minus UT, hours, positive East (fixed zone)
  const WeekdayTable& weekdays;  // the edition's weekday abbreviations
  EphemerisMethod& ephemeris;
  CalculationProgress* progress;   // may be null
  std::vector<Event>& events;      // found events are appended, in the order found
  const ZoneRule* zone = nullptr;  // a named zone, whose offset each event takes at its
                                   // instant; null: the fixed utcOffsetHours
  bool dayDivisions = false;       // whether the yogas and karanas are searched as well
};

// An event of `kind` and `index` at instant `t` (ephemeris time) with its printed fields:
// Universal Time, the local fields in the context's zone, and the name slot(s).
Event MakeEvent(const SearchContext& context, EventKind kind, int16 index, double t);

// Tithi events of the period by its kind: whole fortnights of 15 events each.
std::optional<Fault> FindTithiChanges(SearchContext& context);
// The 15 tithi events of the fortnight opening at phase `t0`: first = 1 after a full moon
// (paksa "K"), 16 after a new moon ("G").
std::optional<Fault> AddFortnight(SearchContext& context, int16 first, double t0);
// The Moon's entries into naksatras, rasis, and the Sun's into rasis, before PeriodEndJd.
std::optional<Fault> FindNaksatraChanges(SearchContext& context);
std::optional<Fault> FindRasiChanges(SearchContext& context);
std::optional<Fault> FindSankrantis(SearchContext& context);

// The yogas entered before PeriodEndJd: Newton steps on the sum of the sidereal longitudes
// (rate: the Moon's daily motion plus the Sun's mean motion), residual the method's tithi
// tolerance. Not counted by the progress.
std::optional<Fault> FindYogaChanges(SearchContext& context);
// The karanas of the period: the one beginning with each tithi event already found (at
// that tithi's instant, so the karanas at elongations 0 and 180 carry the phase instants
// exactly) and the one beginning at the tithi's middle (elongation + 6 degrees, Newton
// steps as the tithi finder's). Call after FindTithiChanges. Not counted by the progress.
std::optional<Fault> FindKaranaChanges(SearchContext& context);

// The indices present at the period's opening, from the start positions the search set
// (the sum of longitudes for the yoga; the phase for the tithi and the karana).
PeriodOpening OpeningOf(const PeriodState& period);

// The first naksatra (and with dayDivisions the first yoga) after `endJd` (ephemeris
// time), with the tithi and the karana that begin at `endJd` (a full moon) itself, in the
// order Tithi, Naksatra, Yoga, Karana, searched as a period opening at `endJd` would be
// (its own ayanamsa); `periodAyanamsa` in: the last period's (kept where the method has
// none). Not counted by the progress.
std::optional<Fault> FollowingEvents(SearchContext& context, double endJd, double periodAyanamsa,
                                     std::vector<Event>& out);

// The events in report order: by instant, equal instants in the order found.
void SortEventsByTime(std::vector<Event>& events);

// The whole period: ayanamsa, start positions, the four finders and the sort, into `out`
// (its kind, ayanamsa, zone, opening and events); with dayDivisions the yogas and karanas
// as well, after the four others on equal instants. NotConverged when a finder passes its
// cap.
std::optional<Fault> SearchPeriodEvents(SearchContext& context, Period& out);

}  // namespace tithi
