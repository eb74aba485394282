// The fasts of a day calendar.
#include "days/day_fasts.h"

#include <algorithm>
#include <cmath>

#include "data/ekadasi_names.h"

namespace tithi {

namespace {

// The text of a parana bound's reason.
std::string ReasonText(BoundReason reason) {
  switch (reason) {
    case BoundReason::Sunrise:
      return "sunrise";
    case BoundReason::EndOfEkadasi:
      return "end of Ekadasi";
    case BoundReason::EndOfHarivasara:
      return "end of Hari-vasara";
    case BoundReason::ThirdOfDaytime:
      return "one third of daytime";
    case BoundReason::FifthOfDaytime:
      return "one fifth of daytime";
    case BoundReason::EndOfDvadasi:
      return "end of Dvadasi";
  }
  return "";
}

// The kind's word in the fast line: "Vyanjuli Mahadvadasi" and so on.
std::string KindWords(FastKind kind) {
  std::string name(FastKindName(kind));
  if (!name.empty()) name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name + " Mahadvadasi";
}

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
    const bool intercalary = month.periods[ekadasiDay.period].kind == PeriodKind::IntercalaryMonth;
    const int slot = intercalary ? IntercalaryMonthSlot : month.monthIndex;
    DayFast fast;
    fast.name = std::string(EkadasiName(slot, paksa.brightPaksa).value_or(""));
    fast.kind = std::string(FastKindName(paksa.kind));
    double margin = 1e9;
    bool near = false;
    for (const RuleCheck& check : paksa.checks) {
      margin = std::min(margin, check.margin.minutes);
      near = near || check.margin.nearBoundary;
    }
    fast.marginMinutes = paksa.checks.empty() ? 0 : margin;
    fast.nearBoundary = near;
    const std::string ekadasi = fast.name + " Ekadasi";
    if (!paksa.fastDay) {
      fast.line = ekadasi + ": undetermined";
      if (paksa.undetermined) fast.line += " (" + std::string(UndeterminedReasonText(*paksa.undetermined)) + ")";
      // A day already holding a fast takes the line as a note.
      if (days.days[shownOn].fast)
        days.days[shownOn].notes.push_back(fast.line);
      else
        days.days[shownOn].fast = fast;
      continue;
    }
    switch (paksa.kind) {
      case FastKind::Ekadasi:
        fast.line = ekadasi + ": fast";
        break;
      case FastKind::Viddha:
        fast.line = ekadasi + " viddha by Dasami: fast on Dvadasi";
        break;
      default:
        fast.line = KindWords(paksa.kind) + ": fast (" + ekadasi + ")";
        break;
    }
    days.days[*paksa.fastDay].fast = fast;
    if (!paksa.parana) continue;
    const Parana& p = *paksa.parana;
    DayParana parana;
    parana.start = local(p.start.utJd);
    parana.end = local(p.end.utJd);
    parana.startReason = ReasonText(p.start.reason);
    parana.endReason = ReasonText(p.end.reason);
    parana.startReasonName = std::string(BoundReasonName(p.start.reason));
    parana.endReasonName = std::string(BoundReasonName(p.end.reason));
    parana.dvadasiEndedBeforeSunrise = p.noDvadasiBound;
    parana.empty = p.empty;
    parana.marginMinutes = std::min(p.start.margin.minutes, p.end.margin.minutes);
    parana.nearBoundary = p.start.margin.nearBoundary || p.end.margin.nearBoundary;
    days.days[p.day].parana = parana;
  }
  return std::nullopt;
}

}  // namespace tithi
