// The civil days of a lunar calendar at a place.
#include "days/day_calendar.h"

#include <date/date.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace tithi {

namespace {

constexpr double SecondsPerDay = 86400.0;

// One boundary of a kind: the instant a division begins.
struct Boundary {
  double utJd;
  std::int16_t index;
  char paksa;
};

// The kinds a day is named by, in the order of DayRecord's members.
constexpr std::array<EventKind, 4> DayKinds = {EventKind::Tithi, EventKind::Naksatra,
                                               EventKind::Yoga, EventKind::Karana};

// Slot of `kind` in DayKinds (0..3), or -1.
int SlotOf(EventKind kind) {
  for (std::size_t i = 0; i < DayKinds.size(); ++i)
    if (DayKinds[i] == kind) return static_cast<int>(i);
  return -1;
}

// The paksa letter of tithi `index` (1..30).
char PaksaOf(std::int16_t index) {
  return index <= 15 ? 'K' : 'G';
}

// The index present at a period's opening, for kind slot `slot`.
std::int16_t OpeningIndex(const PeriodOpening& opening, int slot) {
  switch (slot) {
    case 0:
      return opening.tithi;
    case 1:
      return opening.naksatra;
    case 2:
      return opening.yoga;
    default:
      return opening.karana;
  }
}

// Days since 1970-01-01 of the local date of `at`, and that date.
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

}  // namespace

std::int32_t LocalClock::OffsetSecondsAt(double utJd) const {
  if (zone != nullptr) return zone->OffsetSecondsAt(UnixSeconds(utJd));
  return UtcOffsetSeconds(utcOffsetHours);
}

LocalDate LocalDateOf(const LocalInstant& at) {
  const date::sys_days days = LocalDays(at);
  const date::year_month_day ymd{days};
  const date::weekday weekday{days};
  LocalDate out;
  out.year = static_cast<int>(ymd.year());
  out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  out.weekday = static_cast<int>(weekday.c_encoding());  // 0 = Sunday
  return out;
}

DayCalendarResult ComputeDayCalendar(const LunarCalendar& lunar, EphemerisMethod& method,
                                     const DayCalendarSettings& settings) {
  DayCalendarResult result;
  if (lunar.months.empty() || lunar.months.front().periods.empty()) return result;
  const LocalClock& clock = settings.clock;
  const auto local = [&clock](double utJd) { return LocalInstant{utJd, clock.OffsetSecondsAt(utJd)}; };
  const auto toUt = [&method](double etJd) { return etJd - method.DeltaTHours(etJd) / 24.0; };

  // The boundaries of each kind, in time order: every period's events, then the first of
  // each kind after the closing instant.
  std::array<std::vector<Boundary>, DayKinds.size()> boundaries;
  for (const Month& month : lunar.months)
    for (const Period& period : month.periods)
      for (const Event& e : period.events)
        if (const int slot = SlotOf(e.kind); slot >= 0)
          boundaries[static_cast<std::size_t>(slot)].push_back({e.instantUt, e.index, e.paksa});
  for (const Event& e : lunar.following)
    if (const int slot = SlotOf(e.kind); slot >= 0)
      boundaries[static_cast<std::size_t>(slot)].push_back({e.instantUt, e.index, e.paksa});
  for (auto& list : boundaries)
    std::stable_sort(list.begin(), list.end(),
                     [](const Boundary& a, const Boundary& b) { return a.utJd < b.utJd; });
  const Period& first = lunar.months.front().periods.front();
  const Period& last = lunar.months.back().periods.back();
  const double openingUt = toUt(first.startEt);
  const double closingUt = toUt(last.endEt);

  // The division of slot `slot` present at `utJd` (at or after the opening).
  const auto presentAt = [&](int slot, double utJd) {
    const auto& list = boundaries[static_cast<std::size_t>(slot)];
    const auto after = std::upper_bound(list.begin(), list.end(), utJd,
                                        [](double t, const Boundary& b) { return t < b.utJd; });
    Division d;
    d.kind = DayKinds[static_cast<std::size_t>(slot)];
    if (after == list.begin()) {
      d.index = OpeningIndex(first.opening, slot);  // began before the calendar opens
    } else {
      const Boundary& b = *(after - 1);
      d.index = b.index;
      d.start = local(b.utJd);
    }
    if (after != list.end()) d.end = local(after->utJd);
    if (d.kind == EventKind::Tithi) d.paksa = PaksaOf(d.index);
    return d;
  };

  // Every local date from before the opening to after the closing, with its sunrise.
  SunHorizon horizon(settings.sun, settings.place, settings.sunrise);
  const date::sys_days firstDay = LocalDays(local(openingUt)) - date::days{DayMarginDays};
  const date::sys_days lastDay = LocalDays(local(closingUt)) + date::days{DayMarginDays};
  struct Scanned {
    date::sys_days day;
    double midnightUt;
    std::optional<double> sunriseUt;
    std::optional<double> sunsetUt;  // the first setting after sunrise (or in the date)
  };
  std::vector<Scanned> scanned;
  scanned.reserve(static_cast<std::size_t>((lastDay - firstDay).count() + 1));
  for (date::sys_days day = firstDay; day <= lastDay; day += date::days{1}) {
    Scanned s{day, LocalMidnightUtJd(day, clock), std::nullopt, std::nullopt};
    const double nextMidnight = LocalMidnightUtJd(day + date::days{1}, clock);
    const double deltaTSeconds = method.DeltaTHours(s.midnightUt) * 3600.0;
    // The day before's sunrise a day later is the first guess (two evaluations, not three).
    std::optional<double> guess;
    if (!scanned.empty() && scanned.back().sunriseUt) guess = *scanned.back().sunriseUt + 1.0;
    const HorizonCrossing rise = horizon.Find(HorizonDirection::Rising, s.midnightUt, nextMidnight,
                                              deltaTSeconds, SunriseToleranceSeconds, guess);
    if (rise.status == CrossingStatus::NotConverged) {
      result.fault = Fault::NotConverged;
      return result;
    }
    if (rise.status == CrossingStatus::Found) s.sunriseUt = rise.utJd;
    // The sunset in the same pass, so that the ephemeris's windows are fitted once: the day
    // before's sunset a day later is the first guess.
    const double setFrom = s.sunriseUt.value_or(s.midnightUt);
    std::optional<double> setGuess;
    if (!scanned.empty() && scanned.back().sunsetUt) setGuess = *scanned.back().sunsetUt + 1.0;
    const HorizonCrossing set = horizon.Find(HorizonDirection::Setting, setFrom, setFrom + 1.0,
                                             deltaTSeconds, SunriseToleranceSeconds, setGuess);
    if (set.status == CrossingStatus::NotConverged) {
      result.fault = Fault::NotConverged;
      return result;
    }
    if (set.status == CrossingStatus::Found) s.sunsetUt = set.utJd;
    scanned.push_back(s);
  }

  // The month and period of the calendar that hold `utJd`; the days come in time order, so
  // the search goes on from where the last one stopped.
  std::size_t cursorMonth = 0, cursorPeriod = 0;
  const auto placeInMonths = [&](double utJd, DayRecord& record) {
    for (;;) {
      const Month& month = lunar.months[cursorMonth];
      const bool lastPeriod =
          cursorMonth + 1 == lunar.months.size() && cursorPeriod + 1 == month.periods.size();
      if (lastPeriod || utJd < toUt(month.periods[cursorPeriod].endEt)) break;
      if (++cursorPeriod == month.periods.size()) {
        cursorPeriod = 0;
        ++cursorMonth;
      }
    }
    record.month = cursorMonth;
    record.period = cursorPeriod;
  };

  for (std::size_t i = 0; i < scanned.size(); ++i) {
    const Scanned& s = scanned[i];
    const double noonUt = s.midnightUt + 0.5;
    const double anchor = s.sunriseUt.value_or(noonUt);
    if (anchor < openingUt || !(anchor < closingUt)) continue;
    DayRecord record;
    record.date = LocalDateOf(local(anchor));
    if (s.sunsetUt) record.sunset = local(*s.sunsetUt);
    placeInMonths(anchor, record);
    if (s.sunriseUt) {
      const double sunrise = *s.sunriseUt;
      record.sunrise = local(sunrise);
      if (i > 0 && scanned[i - 1].sunriseUt)
        record.arunodaya = local(sunrise - (sunrise - *scanned[i - 1].sunriseUt) * 4.0 / 60.0);
      std::optional<double> next;
      for (std::size_t j = i + 1; j < scanned.size() && !next; ++j) next = scanned[j].sunriseUt;
      if (next) record.nextSunrise = local(*next);
      record.tithi = presentAt(0, sunrise);
      record.naksatra = presentAt(1, sunrise);
      record.yoga = presentAt(2, sunrise);
      record.karana = presentAt(3, sunrise);
      // Divisions wholly between this sunrise and the next.
      if (next) {
        for (int slot = 0; slot < static_cast<int>(DayKinds.size()); ++slot) {
          const auto& list = boundaries[static_cast<std::size_t>(slot)];
          auto it = std::upper_bound(list.begin(), list.end(), sunrise,
                                     [](double t, const Boundary& b) { return t < b.utJd; });
          for (; it != list.end() && it + 1 != list.end() && (it + 1)->utJd <= *next; ++it) {
            Division d;
            d.kind = DayKinds[static_cast<std::size_t>(slot)];
            d.index = it->index;
            if (d.kind == EventKind::Tithi) d.paksa = PaksaOf(d.index);
            d.start = local(it->utJd);
            d.end = local((it + 1)->utJd);
            record.lost.push_back(d);
          }
        }
        std::stable_sort(record.lost.begin(), record.lost.end(), [](const Division& a, const Division& b) {
          return a.start->utJd < b.start->utJd;
        });
      }
    }
    result.calendar.days.push_back(std::move(record));
  }
  return result;
}

}  // namespace tithi
