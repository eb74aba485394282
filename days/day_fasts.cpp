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

}  // namespace

DayTimeline FastTimelineOf(const LunarCalendar& lunar, const DayCalendar& days) {
  DayTimeline timeline;
  timeline.days.reserve(days.days.size());
  for (const DayRecord& d : days.days) {
    CivilDay day;
    if (d.sunrise) day.sunriseUtJd = d.sunrise->utJd;
    if (d.sunset) day.sunsetUtJd = d.sunset->utJd;
    timeline.days.push_back(day);
  }
  // The starts of each kind in time order; every span ends where the next begins.
  const auto spans = [&](EventKind kind, std::vector<Span>& out) {
    std::vector<std::pair<double, int>> starts;
    for (const Month& m : lunar.months)
      for (const Period& p : m.periods)
        for (const Event& e : p.events)
          if (e.kind == kind) starts.emplace_back(e.instantUt, e.index);
    for (const Event& e : lunar.following)
      if (e.kind == kind) starts.emplace_back(e.instantUt, e.index);
    std::stable_sort(starts.begin(), starts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
      out.push_back({starts[i].second, starts[i].first, starts[i + 1].first});
    return starts;
  };
  spans(EventKind::Tithi, timeline.tithis);
  const auto naksatraStarts = spans(EventKind::Naksatra, timeline.naksatras);
  // The naksatra present at the opening, from the opening to the first naksatra event.
  if (!lunar.months.empty() && !lunar.months.front().periods.empty() && !naksatraStarts.empty() &&
      !timeline.tithis.empty()) {
    const double opening = timeline.tithis.front().startUtJd;
    if (naksatraStarts.front().first > opening)
      timeline.naksatras.insert(timeline.naksatras.begin(),
                                Span{lunar.months.front().periods.front().opening.naksatra, opening,
                                     naksatraStarts.front().first});
  }
  return timeline;
}

std::optional<Fault> AttachFasts(const LunarCalendar& lunar, DayCalendar& days, const FastOptions& options,
                                 const LocalClock& clock) {
  const DayTimeline timeline = FastTimelineOf(lunar, days);
  const FastDecisions decisions = DecideFasts(timeline, options);
  if (decisions.fault) return decisions.fault;
  const auto local = [&clock](double utJd) { return LocalInstant{utJd, clock.OffsetSecondsAt(utJd)}; };
  for (const PaksaFast& paksa : decisions.paksas) {
    const DayRecord& ekadasiDay = days.days[paksa.ekadasiDay];
    const Month& month = lunar.months[ekadasiDay.month];
    const bool intercalary = month.periods[ekadasiDay.period].kind == PeriodKind::IntercalaryMonth;
    const int slot = intercalary ? 13 : month.monthIndex;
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
      days.days[paksa.ekadasiDay].fast = fast;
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
