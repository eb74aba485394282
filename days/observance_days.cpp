// The observances of a day calendar.
#include "days/observance_days.h"

#include <date/date.h>

#include <algorithm>
#include <cmath>

#include "data/ekadasi_names.h"

namespace tithi {

namespace {

// Days since 1970-01-01 of local date `d`.
std::int32_t CivilDateOf(const LocalDate& d) {
  return static_cast<std::int32_t>(SysDaysOf(d).time_since_epoch().count());
}

// The days of `days` as observance days.
std::vector<ObservanceDay> ObservanceDaysOf(const DayCalendar& days) {
  std::vector<ObservanceDay> out;
  out.reserve(days.days.size());
  for (const DayRecord& r : days.days) {
    ObservanceDay day;
    day.civilDate = CivilDateOf(r.date);
    if (r.sunrise) day.sunriseUtJd = r.sunrise->utJd;
    if (r.sunset) day.sunsetUtJd = r.sunset->utJd;
    if (r.nextSunrise) day.nextSunriseUtJd = r.nextSunrise->utJd;
    if (r.moonrise) day.moonriseUtJd = r.moonrise->utJd;
    out.push_back(day);
  }
  return out;
}

// The Ekadasi fasts written on `days`: each decided fast day with the first later day that
// holds a parana (within three days: a Mahadvadasi's parana is the next day).
std::vector<EkadasiFastDay> EkadasiFastsOf(const DayCalendar& days) {
  std::vector<EkadasiFastDay> out;
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    const std::optional<DayFast>& fast = days.days[i].fast;
    if (!fast || fast->kind == FastKind::Undetermined) continue;
    EkadasiFastDay e;
    e.monthSlot = fast->monthSlot;
    e.brightPaksa = fast->brightPaksa;
    e.fastDay = i;
    e.margin = {fast->marginMinutes, fast->nearBoundary};
    for (std::size_t k = i + 1; k < days.days.size() && k <= i + 3; ++k) {
      if (!days.days[k].parana) continue;
      e.paranaDay = k;
      e.paranaStartUtJd = days.days[k].parana->start.utJd;
      e.paranaEndUtJd = days.days[k].parana->end.utJd;
      break;
    }
    out.push_back(e);
  }
  return out;
}

// A start of a tithi or naksatra with the month slot holding it (0 outside the months).
struct Start {
  int index = 0;
  int slot = 0;
  double utJd = 0;
};

}  // namespace

ObservanceTimeline ObservanceTimelineOf(const LunarCalendar& lunar, const DayCalendar& days,
                                        EphemerisMethod& method) {
  ObservanceTimeline t;
  t.days = ObservanceDaysOf(days);
  std::vector<Start> tithis, naksatras;
  const auto toUt = [&method](double et) { return et - method.DeltaTHours(et) / 24.0; };
  for (const Month& month : lunar.months)
    for (const Period& period : month.periods) {
      const int slot = MonthSlotOf(month, period);
      // A microsecond's slack: the phase opening a period and the tithi it begins are one
      // instant, converted along two paths.
      const double start = toUt(period.startEt) - 1e-6, end = toUt(period.endEt) - 1e-6;
      for (const Event& e : period.events) {
        if (e.kind == EventKind::Sankranti) t.sankrantis.push_back({e.index, e.instantUt});
        if (e.kind == EventKind::Naksatra) naksatras.push_back({e.index, 0, e.instantUt});
        if (e.kind == EventKind::Tithi)
          tithis.push_back({e.index, e.instantUt >= start && e.instantUt < end ? slot : 0, e.instantUt});
      }
    }
  for (const Event& e : lunar.following) {
    if (e.kind == EventKind::Tithi) tithis.push_back({e.index, 0, e.instantUt});
    if (e.kind == EventKind::Naksatra) naksatras.push_back({e.index, 0, e.instantUt});
  }
  for (std::size_t i = 0; i + 1 < tithis.size(); ++i)
    t.tithis.push_back({tithis[i].index, tithis[i].slot, tithis[i].utJd, tithis[i + 1].utJd});
  for (std::size_t i = 0; i + 1 < naksatras.size(); ++i)
    t.naksatras.push_back({naksatras[i].index, naksatras[i].utJd, naksatras[i + 1].utJd});
  t.ekadasis = EkadasiFastsOf(days);
  return t;
}

ObservancePlaceClock ClockOfPlace(const ObservancePlace& place, const ZoneRule* zone) {
  ObservancePlaceClock out{place, {}};
  out.clock.zone = zone;
  if (zone == nullptr)
    out.clock.utcOffsetHours = place.key == PuriPlace().key ? 5.5 : place.longitudeDegrees / 15.0;
  return out;
}

namespace {

// The months [first, end) of `lunar` the rows at place `key` are decided in: a month either
// side of each month a row names (its spans reach into the next, its first day may lie in
// the one before at the place); all of them when a row there names every month or another
// anchor than a month's tithi.
std::pair<std::size_t, std::size_t> MonthsAtPlace(const LunarCalendar& lunar,
                                                  const std::vector<ObservanceRule>& table,
                                                  const std::string& key) {
  std::size_t first = lunar.months.size(), end = 0;
  for (const ObservanceRule& rule : table) {
    if (!rule.place || rule.place->key != key) continue;
    if (rule.anchor != AnchorKind::MonthTithi || rule.month == EveryMonthSlot ||
        rule.month == IntercalaryMonthSlot)
      return {0, lunar.months.size()};
    for (std::size_t m = 0; m < lunar.months.size(); ++m) {
      if (lunar.months[m].monthIndex != rule.month) continue;
      first = std::min(first, m == 0 ? 0 : m - 1);
      end = std::max(end, std::min(lunar.months.size(), m + 2));
    }
  }
  if (first >= end) return {0, 0};
  return {first, end};
}

// Months [first, end) of `lunar` as a calendar of their own: the first events of the month
// after them (of each kind) end their last events, as the whole calendar's `following` does.
LunarCalendar MonthsOf(const LunarCalendar& lunar, std::size_t first, std::size_t end) {
  LunarCalendar part;
  part.startDay = lunar.startDay;
  part.startMonth = lunar.startMonth;
  part.startYear = lunar.startYear;
  part.utcOffsetHours = lunar.utcOffsetHours;
  part.zoneName = lunar.zoneName;
  part.startJd = lunar.startJd;
  part.ephemeris = lunar.ephemeris;
  part.dayDivisions = lunar.dayDivisions;
  part.monthCount = static_cast<int16>(end - first);
  part.months.assign(lunar.months.begin() + static_cast<std::ptrdiff_t>(first),
                     lunar.months.begin() + static_cast<std::ptrdiff_t>(end));
  if (end >= lunar.months.size()) {
    part.endLunation = lunar.endLunation;
    part.following = lunar.following;
    return part;
  }
  part.endLunation = lunar.months[end].lunation;
  for (const Event& e : lunar.months[end].periods.front().events) {
    const bool seen = std::any_of(part.following.begin(), part.following.end(),
                                  [&e](const Event& f) { return f.kind == e.kind; });
    if (!seen) part.following.push_back(e);
  }
  return part;
}

// The day entry of decision `d` of row `rule`, on the calendar of `days` and `clock`.
DayObservance EntryOf(const ObservanceDecision& d, const ObservanceRule& rule, const DayCalendar& days,
                      const ObservanceTimeline& timeline, const LocalClock& clock) {
  const auto local = [&clock](double utJd) { return LocalInstant{utJd, clock.OffsetSecondsAt(utJd)}; };
  DayObservance o;
  o.id = rule.id;
  o.name = rule.name;
  o.sunEntry = rule.anchor == AnchorKind::Sankranti;
  o.nameRu = rule.nameRu;
  o.source = rule.source;
  o.file = rule.position.file;
  o.fast = d.fast;
  o.keeping = d.keeping;
  if (d.fastUntilUtJd) o.fastUntil = local(*d.fastUntilUtJd);
  o.missingFastInstant = d.missingFastInstant;
  if (d.breakStartUtJd) o.breakStart = local(*d.breakStartUtJd);
  if (d.breakEndUtJd) o.breakEnd = local(*d.breakEndUtJd);
  if (d.keeping != FastKeeping::Own) {
    // The Ekadasi whose fast day (merged) or parana day (kept) this is.
    for (const EkadasiFastDay& e : timeline.ekadasis) {
      const bool match = d.keeping == FastKeeping::MergedWithEkadasi ? e.fastDay == d.day
                                                                    : e.paranaDay == d.day;
      if (match) o.ekadasi = std::string(EkadasiName(e.monthSlot, e.brightPaksa).value_or(""));
    }
  }
  o.choice = d.choice;
  o.marginMinutes = d.margin.minutes;
  o.nearBoundary = d.margin.nearBoundary;
  o.decidedAtPlace = d.decidedAtPlace;
  if (rule.place) o.placeKey = rule.place->key;
  o.withNaksatra = d.withNaksatra;
  if (d.withNaksatra) o.naksatraName = rule.withNaksatraName;
  o.naksatra = rule.withNaksatra.value_or(0);
  o.caturmasyaMonth = d.caturmasyaMonth;
  o.spanFirst = days.days[d.day].date;
  o.spanLast = days.days[std::min(d.lastDay, days.days.size() - 1)].date;
  return o;
}

// The mark of the intercalary month's first or last day on day `day`.
DayObservance MarkOf(const IntercalaryMark& mark, const DayCalendar& days) {
  DayObservance o;
  o.kind = mark.first ? DayObservanceKind::IntercalaryFirst : DayObservanceKind::IntercalaryLast;
  o.id = mark.first ? "purusottama-begins" : "purusottama-ends";
  o.name = mark.first ? "Purusottama month begins" : "Purusottama month ends";
  o.nameRu = mark.first ? "Начало месяца Пурушоттама" : "Конец месяца Пурушоттама";
  o.spanFirst = o.spanLast = days.days[mark.day].date;
  return o;
}

}  // namespace

std::optional<Fault> AttachObservances(const LunarCalendar& lunar, DayCalendar& days,
                                       EphemerisMethod& method, const DayCalendarSettings& settings,
                                       const std::vector<ObservanceRule>& table,
                                       const ObservanceOptions& options,
                                       const std::vector<ObservancePlaceClock>& places) {
  if (table.empty() || days.days.empty()) return std::nullopt;
  const ObservanceTimeline home = ObservanceTimelineOf(lunar, days, method);
  // A second day calendar at each place a row names, from the same lunar months.
  PlaceTimelines elsewhere;
  for (const ObservanceRule& rule : table) {
    if (!rule.place || elsewhere.count(rule.place->key)) continue;
    ObservancePlaceClock at = ClockOfPlace(*rule.place);
    for (const ObservancePlaceClock& given : places)
      if (given.place.key == rule.place->key) at = given;
    DayCalendarSettings there = settings;
    there.place = GeoPlace{at.place.latitudeDegrees, at.place.longitudeDegrees};
    there.clock = at.clock;
    // Moonrises at the place only for a row there that reads them.
    there.moonInstants = std::any_of(table.begin(), table.end(), [&](const ObservanceRule& r) {
      return r.place && r.place->key == rule.place->key &&
             (r.fast == ObservanceFast::Moonrise || r.smartaAt == DayTime::Moonrise);
    });
    // Only the months its rows fall in: a second day calendar of the whole span would cost
    // as much again as the sunrises at the calendar's place.
    const auto [first, end] = MonthsAtPlace(lunar, table, rule.place->key);
    if (first >= end) continue;
    const LunarCalendar part = first == 0 && end == lunar.months.size() ? LunarCalendar{} : MonthsOf(lunar, first, end);
    const LunarCalendar& months = part.months.empty() ? lunar : part;
    DayCalendarResult result = ComputeDayCalendar(months, method, there);
    if (result.fault) return result.fault;
    elsewhere.emplace(rule.place->key, ObservanceTimelineOf(months, result.calendar, method));
  }
  const ObservanceDecisions decisions = DecideObservances(home, elsewhere, table, options);
  if (decisions.fault) return decisions.fault;
  for (const ObservanceDecision& d : decisions.observances)
    days.days[d.day].observances.push_back(EntryOf(d, table[d.rule], days, home, settings.clock));
  for (const IntercalaryMark& mark : decisions.intercalaryDays)
    days.days[mark.day].observances.push_back(MarkOf(mark, days));
  return std::nullopt;
}

}  // namespace tithi
