// The civil days of a lunar calendar at a place.
#include "days/day_calendar.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>

#include "days/division_timeline.h"

namespace tithi {

namespace {

constexpr double SecondsPerDay = 86400.0;
// The next rising is searched from this long after a sunrise, days: two risings lie more than
// half a day apart (a maximum and a minimum of the Sun's altitude lie between them), and the
// search's test for a crossing earlier than its first solution looks 0.1 day before the
// window's start.
constexpr double NextRisingFromDays = 0.25;
// A sunrise search's window after that start, days: a regular next sunrise lies about 0.75 day
// in; a sunrise not found in it is searched a day at a time (a polar day or night).
constexpr double NextRisingWindowDays = 1.25;
constexpr double MaxCivilDayDays = MaxCivilDayHours / 24.0;

// The kinds a day is named by, in the order of DayRecord's members.
constexpr std::array<EventKind, 4> DayKinds = {EventKind::Tithi, EventKind::Naksatra,
                                               EventKind::Yoga, EventKind::Karana};

// The paksa letter of tithi `index` (1..30).
char PaksaOf(std::int16_t index) {
  return index <= 15 ? 'K' : 'G';
}

// Days since 1970-01-01 of the local date of `at`.
date::sys_days LocalDays(const LocalInstant& at) {
  const double localSeconds =
      (at.utJd - UnixEpochJd) * SecondsPerDay + static_cast<double>(at.offsetSeconds);
  const auto days = static_cast<std::int64_t>(std::floor(localSeconds / SecondsPerDay));
  return date::sys_days{date::days{days}};
}

// Julian day (UT) of the local midnight that begins day `day` on `clock`: the offset is the
// one in force at that midnight (asked twice, so that a change during the night is met).
double LocalMidnightUtJd(date::sys_days day, const LocalClock& clock) {
  const double localJd =
      UnixEpochJd + static_cast<double>(day.time_since_epoch().count());  // as if UT
  double ut = localJd - clock.OffsetSecondsAt(localJd) / SecondsPerDay;
  ut = localJd - clock.OffsetSecondsAt(ut) / SecondsPerDay;
  return ut;
}

// A sunrise and the first sunset after it (within a day).
struct Rising {
  double sunriseUt;
  std::optional<double> sunsetUt;
};

// The searches of a run: the horizon, Delta T and the local dates of the clock.
class SunSearch {
 public:
  SunSearch(const DayCalendarSettings& settings, EphemerisMethod& method)
      : horizon_(HorizonFor(method, settings.sun, settings.place, settings.sunrise)), method_(method),
        clock_(settings.clock) {}

  // The local date of `utJd` on the clock.
  date::sys_days DayOf(double utJd) const {
    return LocalDays({utJd, clock_.OffsetSecondsAt(utJd)});
  }
  double MidnightUtJd(date::sys_days day) const { return LocalMidnightUtJd(day, clock_); }

  // TT - UT in seconds for a search about `utJd`: Delta T at the local midnight that begins
  // its date, so that each date's searches share one value.
  double DeltaTSeconds(double utJd) const {
    return method_.DeltaTHours(MidnightUtJd(DayOf(utJd))) * 3600.0;
  }

  // The first crossing of `direction` in [fromUtJd, toUtJd) (UT), to SunriseToleranceSeconds,
  // with Delta T for `deltaTAtUtJd`; `guess` as SunHorizon::Find takes it.
  HorizonCrossing Find(HorizonDirection direction, double fromUtJd, double toUtJd,
                       double deltaTAtUtJd, std::optional<double> guess) {
    return horizon_.Find(direction, fromUtJd, toUtJd, DeltaTSeconds(deltaTAtUtJd),
                         SunriseToleranceSeconds, guess);
  }

 private:
  SunHorizon horizon_;
  EphemerisMethod& method_;
  const LocalClock& clock_;
};

// Every sunrise from `fromUtJd` to `toUtJd` (UT; the first one after it too), in time order,
// each with its sunset. Each search starts NextRisingFromDays after the sunrise before, its
// first guess that sunrise a day later; without a sunrise before, the search runs a local date
// at a time. At most four searches a day of the span; NotConverged when a search passes its
// cap.
std::optional<Fault> FindRisings(SunSearch& search, date::sys_days firstDay, double toUtJd,
                                 std::vector<Rising>& out) {
  double from = search.MidnightUtJd(firstDay);
  double to = search.MidnightUtJd(firstDay + date::days{1});
  const auto cap = static_cast<std::int64_t>(4 * (toUtJd - from) + 8);
  std::optional<double> guess, setGuess;
  for (std::int64_t step = 0; from < toUtJd; ++step) {
    if (step > cap) return Fault::NotConverged;
    const double deltaTAt = guess.value_or(from);
    const HorizonCrossing rise = search.Find(HorizonDirection::Rising, from, to, deltaTAt, guess);
    if (rise.status == CrossingStatus::NotConverged) return Fault::NotConverged;
    if (rise.status == CrossingStatus::None) {
      from = to;
      to = search.MidnightUtJd(search.DayOf(from + 0.5) + date::days{1});
      guess.reset();
      continue;
    }
    // The sunset in the same pass, so that the ephemeris's windows are fitted once: the sunset
    // before a day later is the first guess.
    const HorizonCrossing set = search.Find(HorizonDirection::Setting, rise.utJd, rise.utJd + 1.0,
                                            deltaTAt, setGuess);
    if (set.status == CrossingStatus::NotConverged) return Fault::NotConverged;
    Rising r{rise.utJd, std::nullopt};
    if (set.status == CrossingStatus::Found) r.sunsetUt = set.utJd;
    out.push_back(r);
    guess = rise.utJd + 1.0;
    setGuess = r.sunsetUt ? std::optional<double>(*r.sunsetUt + 1.0) : std::nullopt;
    from = rise.utJd + NextRisingFromDays;
    to = from + NextRisingWindowDays;
  }
  return std::nullopt;
}

// One row of the calendar before it is named: a sunrise day or a date without a sunrise, and
// the window [listFromUt, listToUt) in which the divisions it lists begin.
struct SunriseRow {
  date::sys_days day;
  std::optional<std::size_t> rising;  // index into the risings; none: no sunrise
  std::optional<double> sunsetUt;
  double anchorUt;    // the sunrise, or the local noon of a date without one
  double listFromUt;  // the sunrise, or the local midnight after a polar stretch
  double listToUt;    // the next sunrise, or the local midnight ending the date
};

// The rows of the risings from `firstDay` to `lastDay`: a row per sunrise, and a row per local
// date without a sunrise inside a stretch of more than MaxCivilDayDays between two sunrises
// (or the bounds of the search). A row without a sunrise gets the first setting in its date.
std::optional<Fault> RowsOf(SunSearch& search, const std::vector<Rising>& risings,
                            date::sys_days firstDay, date::sys_days lastDay,
                            std::vector<SunriseRow>& rows) {
  std::optional<double> setGuess;
  const auto noSunrise = [&](date::sys_days from, date::sys_days to) -> std::optional<Fault> {
    for (date::sys_days day = from; day < to; day += date::days{1}) {
      const double midnight = search.MidnightUtJd(day);
      const double next = search.MidnightUtJd(day + date::days{1});
      const HorizonCrossing set =
          search.Find(HorizonDirection::Setting, midnight, midnight + 1.0, midnight, setGuess);
      if (set.status == CrossingStatus::NotConverged) return Fault::NotConverged;
      SunriseRow row{day, std::nullopt, std::nullopt, midnight + 0.5, midnight, next};
      if (set.status == CrossingStatus::Found) row.sunsetUt = set.utJd;
      setGuess = row.sunsetUt ? std::optional<double>(*row.sunsetUt + 1.0) : std::nullopt;
      rows.push_back(row);
    }
    return std::nullopt;
  };
  const double searchFrom = search.MidnightUtJd(firstDay);
  const date::sys_days endDay = lastDay + date::days{1};
  const double searchTo = search.MidnightUtJd(endDay);
  if (risings.empty()) return noSunrise(firstDay, endDay);
  if (risings.front().sunriseUt - searchFrom > MaxCivilDayDays)
    if (auto fault = noSunrise(firstDay, search.DayOf(risings.front().sunriseUt))) return fault;
  for (std::size_t i = 0; i < risings.size(); ++i) {
    const double rise = risings[i].sunriseUt;
    const date::sys_days day = search.DayOf(rise);
    const bool polarBefore = i > 0 && rise - risings[i - 1].sunriseUt > MaxCivilDayDays;
    const double next = i + 1 < risings.size() ? risings[i + 1].sunriseUt : searchTo;
    const bool polarAfter = next - rise > MaxCivilDayDays;
    SunriseRow row{day, i, risings[i].sunsetUt, rise,
               polarBefore ? std::min(rise, search.MidnightUtJd(day)) : rise,
               polarAfter ? search.MidnightUtJd(day + date::days{1}) : next};
    rows.push_back(row);
    setGuess = row.sunsetUt ? std::optional<double>(*row.sunsetUt + 1.0) : std::nullopt;
    if (polarAfter) {
      const date::sys_days until = i + 1 < risings.size() ? search.DayOf(next) : endDay;
      if (auto fault = noSunrise(day + date::days{1}, until)) return fault;
    }
  }
  return std::nullopt;
}

// The first moonrise and moonset of each day's span, [fromUt, toUt) (UT), chained: a search's
// first guess is the crossing of the day before plus MoonDayDays, the mean lunar day.
class MoonSearch {
 public:
  MoonSearch(const DayCalendarSettings& settings, EphemerisMethod& method)
      : horizon_(MoonHorizonFor(method, settings.sun, settings.place)) {}

  // The day's moonrise and moonset in [fromUt, toUt) into `record`, on `clock`.
  // NotConverged when a search passes its cap.
  std::optional<Fault> Fill(DayRecord& record, double fromUt, double toUt, double deltaTSeconds,
                            const LocalClock& clock) {
    std::optional<double> rise, set;
    if (auto fault = Find(HorizonDirection::Rising, fromUt, toUt, deltaTSeconds, rise)) return fault;
    if (auto fault = Find(HorizonDirection::Setting, fromUt, toUt, deltaTSeconds, set)) return fault;
    if (rise) record.moonrise = LocalInstant{*rise, clock.OffsetSecondsAt(*rise)};
    if (set) record.moonset = LocalInstant{*set, clock.OffsetSecondsAt(*set)};
    return std::nullopt;
  }

 private:
  // The first crossing of `direction` in [fromUt, toUt), to SunriseToleranceSeconds, with
  // `deltaTSeconds` = TT - UT; nullopt in `out` when there is none. NotConverged when the
  // search passes its cap.
  std::optional<Fault> Find(HorizonDirection direction, double fromUt, double toUt,
                            double deltaTSeconds, std::optional<double>& out) {
    std::optional<double>& guess = guesses_[direction == HorizonDirection::Rising ? 0 : 1];
    // A guess outside the window (after a day without the crossing) is no guess.
    if (guess && !(*guess >= fromUt && *guess < toUt)) guess.reset();
    const HorizonCrossing c =
        horizon_.Find(direction, fromUt, toUt, deltaTSeconds, SunriseToleranceSeconds, guess);
    if (c.status == CrossingStatus::NotConverged) return Fault::NotConverged;
    out.reset();
    guess.reset();
    if (c.status == CrossingStatus::Found) {
      out = c.utJd;
      guess = c.utJd + MoonDayDays;
    }
    return std::nullopt;
  }

  // The mean interval between two moonrises (or moonsets), days: 24 h 50 min.
  static constexpr double MoonDayDays = 1.035;
  MoonHorizon horizon_;
  std::optional<double> guesses_[2];  // rising, setting
};

// The divisions of `timeline` that begin in [fromUt, toUt) and end before the first sunrise at
// or after their start (no sunrise lies in them: lost), in time order.
std::vector<Division> LostIn(const DivisionTimeline& timeline, const std::vector<Rising>& risings,
                             double fromUt, double toUt, const LocalClock& clock) {
  const auto local = [&clock](double utJd) { return LocalInstant{utJd, clock.OffsetSecondsAt(utJd)}; };
  std::vector<Division> lost;
  for (const EventKind kind : DayKinds) {
    const auto& starts = timeline.Starts(kind);
    auto it = std::lower_bound(starts.begin(), starts.end(), fromUt,
                               [](const DivisionStart& s, double t) { return s.utJd < t; });
    for (; it != starts.end() && it + 1 != starts.end() && it->utJd < toUt; ++it) {
      const auto sunrise = std::lower_bound(risings.begin(), risings.end(), it->utJd,
                                            [](const Rising& r, double t) { return r.sunriseUt < t; });
      const double end = (it + 1)->utJd;
      if (sunrise != risings.end() && end > sunrise->sunriseUt) continue;
      Division d;
      d.kind = kind;
      d.index = it->index;
      if (kind == EventKind::Tithi) d.paksa = PaksaOf(d.index);
      d.start = local(it->utJd);
      d.end = local(end);
      lost.push_back(d);
    }
  }
  std::stable_sort(lost.begin(), lost.end(),
                   [](const Division& a, const Division& b) { return a.start->utJd < b.start->utJd; });
  return lost;
}

// The month and period of a calendar that hold each of a run of instants in time order:
// the search goes on from where the last one stopped (every step at most the calendar's
// periods in all).
class MonthCursor {
 public:
  MonthCursor(const LunarCalendar& lunar, EphemerisMethod& method) : lunar_(lunar), method_(method) {}

  // Sets `record`'s month, period and month slot from the period holding `utJd` (the last
  // period for an instant after the calendar).
  void Place(double utJd, DayRecord& record) {
    for (;;) {
      const Month& month = lunar_.months[month_];
      const bool lastPeriod = month_ + 1 == lunar_.months.size() && period_ + 1 == month.periods.size();
      const double endEt = month.periods[period_].endEt;
      if (lastPeriod || utJd < endEt - method_.DeltaTHours(endEt) / 24.0) break;
      if (++period_ == month.periods.size()) {
        period_ = 0;
        ++month_;
      }
    }
    record.month = month_;
    record.period = period_;
    record.monthSlot = MonthSlotOf(lunar_.months[month_], lunar_.months[month_].periods[period_]);
  }

 private:
  const LunarCalendar& lunar_;
  EphemerisMethod& method_;
  std::size_t month_ = 0;   // index into lunar_.months
  std::size_t period_ = 0;  // index into that month's periods
};

// The division of `kind` present at `utJd` (at or after the timeline's opening), its
// instants on `clock`.
Division DivisionAt(const DivisionTimeline& timeline, EventKind kind, double utJd,
                    const LocalClock& clock) {
  const PresentDivision p = *timeline.At(kind, utJd);
  Division d;
  d.kind = kind;
  d.index = p.index;
  if (p.startUtJd) d.start = LocalInstant{*p.startUtJd, clock.OffsetSecondsAt(*p.startUtJd)};
  if (p.endUtJd) d.end = LocalInstant{*p.endUtJd, clock.OffsetSecondsAt(*p.endUtJd)};
  if (kind == EventKind::Tithi) d.paksa = PaksaOf(d.index);
  return d;
}

// Fills `record` from sunrise `i` of `risings`: the sunrise, the arunodaya from the sunrise
// before and the next sunrise (each when it lies within MaxCivilDayDays: not across a
// polar stretch), and what is present at the sunrise.
void FillSunriseDay(DayRecord& record, const std::vector<Rising>& risings, std::size_t i,
                    const DivisionTimeline& timeline, const LocalClock& clock) {
  const auto local = [&clock](double utJd) { return LocalInstant{utJd, clock.OffsetSecondsAt(utJd)}; };
  const double sunrise = risings[i].sunriseUt;
  record.sunrise = local(sunrise);
  if (i > 0 && sunrise - risings[i - 1].sunriseUt <= MaxCivilDayDays)
    record.arunodaya = local(ArunodayaUtJd(risings[i - 1].sunriseUt, sunrise));
  if (i + 1 < risings.size() && risings[i + 1].sunriseUt - sunrise <= MaxCivilDayDays)
    record.nextSunrise = local(risings[i + 1].sunriseUt);
  record.tithi = DivisionAt(timeline, EventKind::Tithi, sunrise, clock);
  record.naksatra = DivisionAt(timeline, EventKind::Naksatra, sunrise, clock);
  record.yoga = DivisionAt(timeline, EventKind::Yoga, sunrise, clock);
  record.karana = DivisionAt(timeline, EventKind::Karana, sunrise, clock);
}

}  // namespace

std::int32_t LocalClock::OffsetSecondsAt(double utJd) const {
  if (zone != nullptr) return zone->OffsetSecondsAt(UnixSeconds(utJd));
  return UtcOffsetSeconds(utcOffsetHours);
}

LocalDate LocalDateOf(date::sys_days days) {
  const date::year_month_day ymd{days};
  const date::weekday weekday{days};
  LocalDate out;
  out.year = static_cast<int>(ymd.year());
  out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  out.weekday = static_cast<int>(weekday.c_encoding());  // 0 = Sunday
  return out;
}

LocalDate LocalDateOf(const LocalInstant& at) {
  return LocalDateOf(LocalDays(at));
}

date::sys_days SysDaysOf(const LocalDate& d) {
  return date::sys_days{date::year{d.year} / date::month{static_cast<unsigned>(d.month)} /
                        date::day{static_cast<unsigned>(d.day)}};
}

int MonthSlotOf(const Month& month, const Period& period) {
  return period.kind == PeriodKind::IntercalaryMonth ? IntercalaryMonthSlot : month.monthIndex;
}

DayCalendarResult ComputeDayCalendar(const LunarCalendar& lunar, EphemerisMethod& method,
                                     const DayCalendarSettings& settings) {
  DayCalendarResult result;
  if (lunar.months.empty() || lunar.months.front().periods.empty()) return result;
  const LocalClock& clock = settings.clock;
  const auto local = [&clock](double utJd) { return LocalInstant{utJd, clock.OffsetSecondsAt(utJd)}; };
  const auto toUt = [&method](double etJd) { return etJd - method.DeltaTHours(etJd) / 24.0; };

  result.calendar.divisions = DivisionTimeline(lunar);
  const DivisionTimeline& timeline = result.calendar.divisions;
  const double openingUt = toUt(lunar.months.front().periods.front().startEt);
  const double closingUt = toUt(lunar.months.back().periods.back().endEt);

  // The sunrises from before the opening to after the closing, and the rows they make.
  SunSearch search(settings, method);
  const date::sys_days firstDay = search.DayOf(openingUt) - date::days{DayMarginDays};
  const date::sys_days lastDay = search.DayOf(closingUt) + date::days{DayMarginDays};
  std::vector<Rising> risings;
  std::vector<SunriseRow> rows;
  if (auto fault = FindRisings(search, firstDay, search.MidnightUtJd(lastDay + date::days{1}), risings);
      fault || (fault = RowsOf(search, risings, firstDay, lastDay, rows))) {
    result.fault = fault;
    return result;
  }

  MonthCursor months(lunar, method);
  std::optional<MoonSearch> moon;
  if (settings.moonInstants) moon.emplace(settings, method);
  for (const SunriseRow& row : rows) {
    if (row.anchorUt < openingUt || !(row.anchorUt < closingUt)) continue;
    DayRecord record;
    record.date = LocalDateOf(row.day);
    if (row.sunsetUt) record.sunset = local(*row.sunsetUt);
    months.Place(row.anchorUt, record);
    if (row.rising) {
      FillSunriseDay(record, risings, *row.rising, timeline, clock);
    } else {
      record.dateEnd = local(row.listToUt);
    }
    record.lost = LostIn(timeline, risings, row.listFromUt, row.listToUt, clock);
    // The Moon's span: from sunrise (a date without one: its local midnight) to the end of
    // the day's list window, the next sunrise or the midnight ending the date.
    if (moon) {
      const double moonFrom = record.sunrise ? record.sunrise->utJd : row.listFromUt;
      if (auto fault = moon->Fill(record, moonFrom, row.listToUt, search.DeltaTSeconds(moonFrom), clock)) {
        result.calendar.days.clear();
        result.fault = fault;
        return result;
      }
    }
    result.calendar.days.push_back(std::move(record));
  }
  return result;
}

}  // namespace tithi
