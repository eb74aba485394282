// The fasts of a day calendar.
#include "days/day_fasts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/ekadasi_names.h"
#include "days/sankranti_marks.h"

namespace tithi {

namespace {

static_assert(IntercalaryMonthSlot == static_cast<int>(EkadasiNames.size()),
              "the intercalary month's Ekadasis are the last row of the names table");

// The index of the last day of `days` dated on or before `date`; `fallback` when `date`
// precedes them all. Dates compare as (year, month, day); a linear scan of at most
// days.size() records.
std::size_t DayOfDate(const DayCalendar& days, const LocalDate& date, std::size_t fallback) {
  const auto key = [](const LocalDate& d) { return (d.year * 100 + d.month) * 100 + d.day; };
  std::size_t found = fallback;
  for (std::size_t k = 0; k < days.days.size(); ++k)
    if (key(days.days[k].date) <= key(date)) found = k;
  return found;
}

}  // namespace

DayTimeline FastTimelineOf(const DivisionTimeline& divisions, const DayCalendar& days) {
  DayTimeline timeline;
  timeline.days.reserve(days.days.size());
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    const DayRecord& d = days.days[i];
    CivilDay day;
    if (d.sunrise) day.sunriseUtJd = d.sunrise->utJd;
    if (d.sunset) day.sunsetUtJd = d.sunset->utJd;
    if (d.nextSunrise) day.nextSunriseUtJd = d.nextSunrise->utJd;
    if (d.dateEnd) day.polarDateEndUtJd = d.dateEnd->utJd;
    if (d.moonrise) day.moonriseUtJd = d.moonrise->utJd;
    if (d.moonset) day.moonsetUtJd = d.moonset->utJd;
    if (i > 0 && d.sunrise && days.days[i - 1].nextSunrise &&
        days.days[i - 1].nextSunrise->utJd == d.sunrise->utJd)
      day.previousSunriseUtJd = days.days[i - 1].sunrise->utJd;
    timeline.days.push_back(day);
  }
  timeline.tithis = divisions.Spans(EventKind::Tithi);
  timeline.naksatras = divisions.Spans(EventKind::Naksatra);
  // The naksatra present at the opening, from the opening to the first naksatra start.
  const auto& naksatraStarts = divisions.Starts(EventKind::Naksatra);
  if (!naksatraStarts.empty() && !timeline.tithis.empty()) {
    const double opening = timeline.tithis.front().startUtJd;
    if (naksatraStarts.front().utJd > opening)
      timeline.naksatras.insert(timeline.naksatras.begin(),
                                Span{divisions.OpeningIndex(EventKind::Naksatra), opening,
                                     naksatraStarts.front().utJd});
  }
  return timeline;
}

namespace {

// The margin of a paksa's decision: the smallest of its checks' (0 without checks), and
// whether any of them lay near a boundary.
void SetMargin(const PaksaFast& paksa, DayFast& fast) {
  double margin = std::numeric_limits<double>::infinity();
  bool near = false;
  for (const RuleCheck& check : paksa.checks) {
    margin = std::min(margin, check.margin.minutes);
    near = near || check.margin.nearBoundary;
  }
  fast.marginMinutes = paksa.checks.empty() ? 0 : margin;
  fast.nearBoundary = near;
}

// The closest check of `paksa` (closestCheck set) as values on the local clock `local`, with
// the date of the alternative fast day among `days`.
template <typename Local>
NearDecision NearDecisionOf(const PaksaFast& paksa, const DayCalendar& days, const Local& local) {
  const RuleCheck& check = paksa.checks[*paksa.closestCheck];
  NearDecision near;
  near.rule = check.test;
  near.held = check.holds;
  near.minutes = check.margin.minutes;
  near.roles = check.instants;
  for (std::size_t k = 0; k < 2; ++k) near.instants[k] = local(check.instants[k].utJd);
  if (paksa.alternativeFastDay && *paksa.alternativeFastDay < days.days.size()) {
    near.alternativeDate = days.days[*paksa.alternativeFastDay].date;
    near.alternativeKind = paksa.alternativeKind;
  }
  return near;
}

// The parana window `p` on the local clock `local`.
template <typename Local>
DayParana ParanaOf(const Parana& p, const Local& local) {
  DayParana parana;
  parana.start = local(p.start.utJd);
  parana.end = local(p.end.utJd);
  parana.startReason = p.start.reason;
  parana.endReason = p.end.reason;
  parana.dvadasiEndedBeforeSunrise = p.noDvadasiBound;
  parana.empty = p.empty;
  parana.marginMinutes = std::min(p.start.margin.minutes, p.end.margin.minutes);
  parana.nearBoundary = p.start.margin.nearBoundary || p.end.margin.nearBoundary;
  return parana;
}

}  // namespace

std::optional<Fault> AttachFasts(const LunarCalendar& lunar, DayCalendar& days, const FastOptions& options,
                                 const LocalClock& clock) {
  const DayTimeline timeline = FastTimelineOf(days.divisions, days);
  const FastDecisions decisions = DecideFasts(timeline, options);
  if (decisions.fault) return decisions.fault;
  const auto local = [&clock](double utJd) { return LocalInstant{utJd, clock.OffsetSecondsAt(utJd)}; };
  for (const PaksaFast& paksa : decisions.paksas) {
    // The paksa's day d, when its span [sunrise, next sunrise) meets the Ekadasi; else (the
    // Ekadasi among days without sunrise) the day of the local date the Ekadasi begins, whose
    // month names it.
    const DayRecord& given = days.days[paksa.ekadasiDay];
    const bool spanMeetsEkadasi =
        given.sunrise && given.sunrise->utJd < paksa.ekadasi.endUtJd &&
        (given.sunrise->utJd >= paksa.ekadasi.startUtJd ||
         (given.nextSunrise && given.nextSunrise->utJd > paksa.ekadasi.startUtJd));
    const std::size_t shownOn =
        paksa.fastDay || spanMeetsEkadasi
            ? paksa.ekadasiDay
            : DayOfDate(days, LocalDateOf(local(paksa.ekadasi.startUtJd)), paksa.ekadasiDay);
    const DayRecord& ekadasiDay = days.days[shownOn];
    const Month& month = lunar.months[ekadasiDay.month];
    DayFast fast;
    fast.monthSlot = MonthSlotOf(month, month.periods[ekadasiDay.period]);
    fast.brightPaksa = paksa.brightPaksa;
    fast.kind = paksa.fastDay ? paksa.kind : FastKind::Undetermined;
    fast.undetermined = paksa.undetermined;
    SetMargin(paksa, fast);
    if (paksa.closestCheck) fast.near = NearDecisionOf(paksa, days, local);
    if (!paksa.fastDay) {
      // A day already holding a fast shows this one under it.
      if (days.days[shownOn].fast)
        days.days[shownOn].notes.push_back(fast);
      else
        days.days[shownOn].fast = fast;
      continue;
    }
    days.days[*paksa.fastDay].fast = fast;
    if (paksa.parana) days.days[paksa.parana->day].parana = ParanaOf(*paksa.parana, local);
  }
  return std::nullopt;
}

namespace {

// Whether `d` lies within `range`, both ends included.
bool InRange(const LocalDate& d, const DateRange& range) {
  const date::sys_days day = SysDaysOf(d);
  return day >= SysDaysOf(range.first) && day <= SysDaysOf(range.last);
}

// Cuts `lunar` to its months [first, end): the months before `first` dropped (the months of
// `days` renumbered to match), and those from `end` on cut off, their first events becoming
// the `following` of the last kept month.
void KeepMonths(LunarCalendar& lunar, DayCalendar& days, std::size_t first, std::size_t end) {
  if (lunar.months.size() > end) {
    // The first event of each kind in the month after the last shown ends that month's last.
    lunar.following.clear();
    for (const Event& e : lunar.months[end].periods.front().events) {
      const bool seen = std::any_of(lunar.following.begin(), lunar.following.end(),
                                    [&e](const Event& f) { return f.kind == e.kind; });
      if (!seen) lunar.following.push_back(e);
    }
    lunar.endLunation = lunar.months[end].lunation;
    lunar.months.resize(end);
  }
  std::erase_if(days.days, [first, end](const DayRecord& d) { return d.month < first || d.month >= end; });
  if (first > 0) {
    lunar.months.erase(lunar.months.begin(), lunar.months.begin() + static_cast<std::ptrdiff_t>(first));
    for (DayRecord& d : days.days) d.month -= first;
  }
  lunar.monthCount = static_cast<int16>(lunar.months.size());
}

}  // namespace

ShownDays ComputeShownDays(const LunarCalendar& computed, int shownMonths, EphemerisMethod& method,
                           const DayCalendarSettings& settings, const FastOptions& options,
                           const std::optional<DateRange>& range,
                           const ObservanceSetup* observances) {
  ShownDays shown;
  DayCalendarResult days = ComputeDayCalendar(computed, method, settings);
  if (days.fault) {
    shown.fault = days.fault;
    return shown;
  }
  if (const std::optional<Fault> fault = AttachFasts(computed, days.calendar, options, settings.clock)) {
    shown.fault = fault;
    return shown;
  }
  MarkSankrantis(computed, days.calendar, settings.clock);
  if (observances != nullptr) {
    if (const std::optional<Fault> fault =
            AttachObservances(computed, days.calendar, method, settings, observances->table,
                              observances->options, observances->places)) {
      shown.fault = fault;
      return shown;
    }
  }
  shown.lunar = computed;
  std::size_t first = 0;
  std::size_t end = static_cast<std::size_t>(std::max(shownMonths, 0));
  if (range) {
    std::erase_if(days.calendar.days, [&range](const DayRecord& d) { return !InRange(d.date, *range); });
    first = days.calendar.days.empty() ? 0 : days.calendar.days.front().month;
    end = days.calendar.days.empty() ? 0 : days.calendar.days.back().month + 1;
  }
  KeepMonths(shown.lunar, days.calendar, first, end);
  shown.days = std::move(days.calendar);
  return shown;
}

}  // namespace tithi
