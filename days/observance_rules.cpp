// The observance decision: per row, its occurrences on the timeline, each on its civil day.
#include "days/observance_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/ekadasi_names.h"
#include "data/name_table.h"

namespace tithi {

namespace {

constexpr double MinutesPerDay = 1440.0;
constexpr double Unbounded = std::numeric_limits<double>::infinity();

// A margin of `days` (Julian days, >= 0), in minutes and marked.
Margin MarginOf(double days) {
  const double minutes = std::max(0.0, days) * MinutesPerDay;
  return {minutes, minutes < NearBoundaryMinutes};
}

// A chosen day on one timeline, or why there is none (nullopt day and gap: left out).
struct DayPick {
  std::optional<std::size_t> day;
  DayChoice choice = DayChoice::SunriseInTithi;
  Margin margin;
  std::optional<ObservanceGap> gap;
};

// The days around tithi [s, e): `before` the last day whose sunrise is before s, `after` the
// first whose sunrise is at or after e, and whether every day between has its sunrise.
struct Around {
  std::size_t before = 0, after = 0;
  bool found = false;       // both exist
  bool complete = true;     // no day between them lacks a sunrise
};

// A day index at or before every day whose sunrise is at or after `t`, near it: days are
// consecutive dates and a sunrise lies within its own date, so sunrises of days d0 and d differ
// by d - d0 days +- 1.
std::size_t ScanStart(const std::vector<ObservanceDay>& days, double t) {
  std::size_t d0 = 0;
  while (d0 < days.size() && !days[d0].sunriseUtJd) ++d0;
  if (d0 == days.size() || t <= *days[d0].sunriseUtJd) return 0;
  const double ahead = std::floor(t - *days[d0].sunriseUtJd) - 2;
  if (ahead <= 0) return d0;
  return std::min(days.size() - 1, d0 + static_cast<std::size_t>(ahead));
}

// The days around [s, e) on `days` (a scan of the few days near s and e).
Around DaysAround(const std::vector<ObservanceDay>& days, double s, double e) {
  Around out;
  std::optional<std::size_t> before, after;
  const std::size_t start = ScanStart(days, s);
  for (std::size_t d = start; d-- > 0 && !before;)  // the days of a polar night before
    if (days[d].sunriseUtJd && *days[d].sunriseUtJd < s) before = d;
  for (std::size_t d = start; d < days.size(); ++d) {
    const std::optional<double>& sunrise = days[d].sunriseUtJd;
    if (!sunrise) continue;
    if (*sunrise < s) before = d;
    if (*sunrise >= e) {
      after = d;
      break;
    }
  }
  if (!before || !after) return out;
  out.before = *before;
  out.after = *after;
  out.found = true;
  for (std::size_t d = out.before + 1; d < out.after; ++d)
    if (!days[d].sunriseUtJd) out.complete = false;
  return out;
}

// The Vaishnava day of tithi [s, e) on `days`: the first day whose sunrise lies in it, the
// first of two (the second with `later`), or the day that holds a tithi at no sunrise.
DayPick VaishnavaDay(const std::vector<ObservanceDay>& days, double s, double e, bool later) {
  DayPick pick;
  const Around around = DaysAround(days, s, e);
  if (!around.found) return pick;
  if (!around.complete) {
    pick.gap = ObservanceGap::MissingSunrise;
    return pick;
  }
  const std::size_t inside = around.after - around.before - 1;  // sunrises in [s, e)
  const std::size_t first = around.before + 1;
  if (inside == 0) {
    pick.day = around.before;
    pick.choice = DayChoice::Ksaya;
    pick.margin = MarginOf(*days[around.after].sunriseUtJd - e);
  } else if (inside == 1) {
    const double sunrise = *days[first].sunriseUtJd;
    pick.day = first;
    pick.margin = MarginOf(std::min(sunrise - s, e - sunrise));
  } else {
    pick.choice = DayChoice::Vrddhi;
    pick.day = later ? first + 1 : first;
    pick.margin = later ? MarginOf(e - *days[first + 1].sunriseUtJd)
                        : MarginOf(*days[first].sunriseUtJd - s);
  }
  return pick;
}

// The Smarta time `at` of day `day`: [start, end) in UT Julian days, equal ends for an
// instant; nullopt when the day has no such time (no moonrise) or lacks an instant it needs
// (`missing` is then set).
std::optional<std::pair<double, double>> TimeWindow(const ObservanceDay& day, DayTime at,
                                                    bool& missing) {
  const std::optional<double>& rise = day.sunriseUtJd;
  const std::optional<double>& set = day.sunsetUtJd;
  const std::optional<double>& next = day.nextSunriseUtJd;
  switch (at) {
    case DayTime::Sunrise:
      return std::pair{*rise, *rise};
    case DayTime::Moonrise:
      if (!day.moonriseUtJd) return std::nullopt;
      return std::pair{*day.moonriseUtJd, *day.moonriseUtJd};
    default:
      break;
  }
  if (!set) {
    missing = true;
    return std::nullopt;
  }
  const double daytime = *set - *rise;
  const int fifth = static_cast<int>(at) - static_cast<int>(DayTime::Pratah);
  if (fifth >= 0 && fifth < 5)
    return std::pair{*rise + daytime * fifth / 5.0, *rise + daytime * (fifth + 1) / 5.0};
  if (at == DayTime::Sunset) return std::pair{*set, *set};
  if (!next) {
    missing = true;
    return std::nullopt;
  }
  const double muhurta = (*next - *set) / 15.0;
  if (at == DayTime::Pradosa) return std::pair{*set, *set + 3 * muhurta};
  return std::pair{*set + 7 * muhurta, *set + 8 * muhurta};  // nisitha
}

// Whether tithi [s, e) covers window [a, b) (an instant when a == b), and how far (days) a
// boundary of the tithi would have to move to change that.
std::pair<bool, double> Coverage(double s, double e, double a, double b) {
  if (a == b) {
    if (s <= a && a < e) return {true, std::min(a - s, e - a)};
    return {false, a < s ? s - a : a - e};
  }
  if (s < b && e > a) return {true, std::min(b - s, e - a)};
  return {false, s >= b ? s - b : a - e};
}

// The Smarta day of tithi [s, e) at time `at`: the day whose time it covers, of two the one
// `prefer` names, of none the day that holds its middle.
DayPick SmartaDay(const std::vector<ObservanceDay>& days, double s, double e, DayTime at,
                  SmartaPrefer prefer) {
  DayPick pick;
  const Around around = DaysAround(days, s, e);
  if (!around.found) return pick;
  if (!around.complete) {
    pick.gap = ObservanceGap::MissingSunrise;
    return pick;
  }
  std::vector<std::size_t> covered;
  double slack = Unbounded;
  for (std::size_t d = around.before; d < around.after; ++d) {
    bool missing = false;
    const auto window = TimeWindow(days[d], at, missing);
    if (missing) {
      pick.gap = ObservanceGap::MissingSunrise;
      return pick;
    }
    if (!window) continue;
    const auto [holds, distance] = Coverage(s, e, window->first, window->second);
    slack = std::min(slack, distance);
    if (holds) covered.push_back(d);
  }
  if (covered.empty()) {
    const double middle = (s + e) / 2;
    std::size_t d = around.before;
    while (d + 1 < around.after && *days[d + 1].sunriseUtJd <= middle) ++d;
    pick.day = d;
    pick.choice = DayChoice::SmartaNoTime;
  } else {
    pick.day = prefer == SmartaPrefer::Later ? covered.back() : covered.front();
    pick.choice = covered.size() > 1 ? DayChoice::SmartaPreferred : DayChoice::SmartaTime;
  }
  pick.margin = MarginOf(slack == Unbounded ? 0 : slack);
  return pick;
}

// The day of `timeline` whose span [sunrise, next sunrise) holds instant `t`.
DayPick DayHolding(const std::vector<ObservanceDay>& days, double t) {
  DayPick pick;
  const std::size_t start = ScanStart(days, t);
  for (std::size_t d = start > 0 ? start - 1 : 0; d < days.size(); ++d) {
    const ObservanceDay& day = days[d];
    if (!day.sunriseUtJd || !day.nextSunriseUtJd) continue;
    if (*day.sunriseUtJd <= t && t < *day.nextSunriseUtJd) {
      pick.day = d;
      pick.choice = DayChoice::Sankranti;
      pick.margin = MarginOf(std::min(t - *day.sunriseUtJd, *day.nextSunriseUtJd - t));
      return pick;
    }
  }
  return pick;
}

// Whether the timeline's days, spans and instants are in ascending order.
bool Ordered(const ObservanceTimeline& t) {
  double last = -Unbounded;
  for (const ObservanceDay& day : t.days) {
    if (!day.sunriseUtJd) continue;
    if (!(*day.sunriseUtJd > last)) return false;
    if (day.sunsetUtJd && !(*day.sunsetUtJd > *day.sunriseUtJd)) return false;
    if (day.nextSunriseUtJd && !(*day.nextSunriseUtJd > *day.sunriseUtJd)) return false;
    last = *day.sunriseUtJd;
  }
  for (std::size_t d = 1; d < t.days.size(); ++d)
    if (t.days[d].civilDate != t.days[d - 1].civilDate + 1) return false;
  last = -Unbounded;
  for (const MonthTithiSpan& span : t.tithis) {
    if (!(span.startUtJd >= last && span.endUtJd > span.startUtJd)) return false;
    if (span.tithi < 1 || span.tithi > 30 || span.monthSlot < 1 || span.monthSlot > 13)
      return false;
    last = span.endUtJd;
  }
  last = -Unbounded;
  for (const Span& span : t.naksatras) {
    if (!(span.startUtJd >= last && span.endUtJd > span.startUtJd)) return false;
    last = span.endUtJd;
  }
  last = -Unbounded;
  for (const SankrantiInstant& s : t.sankrantis) {
    if (!(s.utJd > last)) return false;
    last = s.utJd;
  }
  for (const EkadasiFastDay& f : t.ekadasis)
    if (f.fastDay >= t.days.size() || (f.paranaDay && *f.paranaDay >= t.days.size()))
      return false;
  return true;
}

// The month an intercalary tithi's month splits: the slot of the nearest ordinary tithi
// before it (after it at the timeline's start); 0 when there is none.
int SplitMonth(const std::vector<MonthTithiSpan>& tithis, std::size_t i) {
  for (std::size_t j = i; j-- > 0;)
    if (tithis[j].monthSlot != IntercalaryMonthSlot) return tithis[j].monthSlot;
  for (std::size_t j = i + 1; j < tithis.size(); ++j)
    if (tithis[j].monthSlot != IntercalaryMonthSlot) return tithis[j].monthSlot;
  return 0;
}


// The tithis of `timeline` on which row `rule` (a MonthTithi row) falls: its month's own part,
// or the intercalary month by its intercalary rule.
std::vector<std::size_t> Occurrences(const std::vector<MonthTithiSpan>& tithis,
                                     const ObservanceRule& rule) {
  std::vector<std::size_t> out;
  const bool every = rule.month == EveryMonthSlot;
  for (std::size_t i = 0; i < tithis.size(); ++i) {
    const MonthTithiSpan& span = tithis[i];
    if (span.tithi != rule.tithi) continue;
    if (span.monthSlot == IntercalaryMonthSlot) {
      if (rule.month == IntercalaryMonthSlot) {
        out.push_back(i);
      } else if (rule.intercalary != IntercalaryRule::Nija &&
                 (every || SplitMonth(tithis, i) == rule.month)) {
        out.push_back(i);
      }
      continue;
    }
    if (!every && span.monthSlot != rule.month) continue;
    if (rule.intercalary == IntercalaryRule::AdhikaIfExists) {
      // Held in the intercalary month in place of this one when that month splits this one
      // (its tithi lies within 45 days).
      bool replaced = false;
      const auto near = std::lower_bound(
          tithis.begin(), tithis.end(), span.startUtJd - 45,
          [](const MonthTithiSpan& other, double at) { return other.startUtJd < at; });
      for (auto j = static_cast<std::size_t>(near - tithis.begin());
           j < tithis.size() && tithis[j].startUtJd < span.startUtJd + 45 && !replaced; ++j)
        replaced = tithis[j].monthSlot == IntercalaryMonthSlot && tithis[j].tithi == rule.tithi &&
                   SplitMonth(tithis, j) == span.monthSlot &&
                   std::fabs(tithis[j].startUtJd - span.startUtJd) < 45;
      if (replaced) continue;
    }
    out.push_back(i);
  }
  return out;
}

// The day of tithi `span` on `days` by the options' rule and the row's Smarta time.
DayPick TithiDay(const std::vector<ObservanceDay>& days, const MonthTithiSpan& span,
                 const ObservanceRule& rule, const ObservanceOptions& options) {
  if (options.rule == ObservanceRuleSet::Smarta)
    return SmartaDay(days, span.startUtJd, span.endUtJd, rule.smartaAt.value_or(DayTime::Sunrise),
                     rule.smartaPrefer);
  const bool later = rule.id == JanmastamiId && options.janmastamiVrddhi == JanmastamiVrddhi::Later;
  return VaishnavaDay(days, span.startUtJd, span.endUtJd, later);
}

// One occurrence as decided, before the fast: its day, span end and how it was chosen.
struct Occurrence {
  DayPick pick;
  std::optional<std::size_t> tithi;  // the tithi span it fell on (MonthTithi rows)
  std::size_t lastDay = 0;
  int caturmasyaMonth = 0;
};

// The last day of a span that starts on `day`: the day of the next `until` tithi decided on
// or after it (outside the intercalary month unless the span begins in it), or `day` +
// duration - 1 (within the timeline); `day` itself for a single day.
std::size_t SpanEnd(const ObservanceTimeline& t, const ObservanceRule& rule, std::size_t day,
                    const ObservanceOptions& options) {
  if (rule.durationDays)
    return std::min(t.days.size() - 1, day + static_cast<std::size_t>(*rule.durationDays) - 1);
  if (!rule.untilTithi || !t.days[day].sunriseUtJd) return day;
  const double sunrise = *t.days[day].sunriseUtJd;
  const auto first = std::lower_bound(
      t.tithis.begin(), t.tithis.end(), sunrise,
      [](const MonthTithiSpan& span, double at) { return span.endUtJd <= at; });
  // A span begun outside the intercalary month runs through one that falls inside it.
  const bool fromIntercalary = first != t.tithis.end() && first->startUtJd <= sunrise &&
                               first->monthSlot == IntercalaryMonthSlot;
  for (auto it = first; it != t.tithis.end(); ++it) {
    const MonthTithiSpan& span = *it;
    if (span.tithi != *rule.untilTithi) continue;
    if (span.monthSlot == IntercalaryMonthSlot && !fromIntercalary) continue;
    const DayPick end = TithiDay(t.days, span, rule, options);
    if (end.day && *end.day >= day) return *end.day;
    if (!end.day && !end.gap) break;
  }
  return day;
}

// The day of `day` + `offset`, when it lies on the timeline.
std::optional<std::size_t> Offset(std::size_t day, int offset, std::size_t dayCount) {
  const long long moved = static_cast<long long>(day) + offset;
  if (moved < 0 || moved >= static_cast<long long>(dayCount)) return std::nullopt;
  return static_cast<std::size_t>(moved);
}

// The Caturmasya month (1..4) of row `id`, or 0.
int CaturmasyaMonthOf(std::string_view id) {
  for (std::size_t k = 0; k < CaturmasyaIds.size(); ++k)
    if (CaturmasyaIds[k] == id) return static_cast<int>(k) + 1;
  return 0;
}

// The occurrences of a row anchored on a tithi, a sign entry or an Ekadasi (defined below).
std::vector<Occurrence> DecideOn(const ObservanceTimeline& t, const ObservanceRule& rule,
                                 const ObservanceOptions& options, std::vector<ObservanceGap>& gaps);

// The Ekadasi reading of Caturmasya month `month` (1..4): from the fast day of the bright
// Ekadasi of Vamana + month - 1 to the day before the next month's; the fourth month ends
// where the row's own reading ends it (Damodara 27 in the installed table).
std::vector<Occurrence> CaturmasyaByEkadasi(const ObservanceTimeline& t, const ObservanceRule& rule,
                                            int month, const ObservanceOptions& options,
                                            std::vector<ObservanceGap>& gaps) {
  std::vector<Occurrence> out;
  const int slot = 4 + month - 1;  // Vamana = 4
  const std::vector<Occurrence> own =
      month == 4 ? DecideOn(t, rule, options, gaps) : std::vector<Occurrence>{};
  for (const EkadasiFastDay& f : t.ekadasis) {
    if (f.monthSlot != slot || !f.brightPaksa) continue;
    Occurrence o;
    o.pick.day = f.fastDay;
    o.pick.choice = DayChoice::CaturmasyaEkadasi;
    o.pick.margin = f.margin;
    o.caturmasyaMonth = month;
    o.lastDay = f.fastDay;
    for (const EkadasiFastDay& next : t.ekadasis)
      if (month < 4 && next.monthSlot == slot + 1 && next.brightPaksa &&
          next.fastDay > f.fastDay && next.fastDay < f.fastDay + 45)
        o.lastDay = next.fastDay - 1;
    for (const Occurrence& reading : own)
      if (*reading.pick.day >= f.fastDay && *reading.pick.day < f.fastDay + 45)
        o.lastDay = reading.lastDay;
    out.push_back(o);
  }
  return out;
}

// The occurrences of a row anchored on a tithi, a sign entry or an Ekadasi, decided on `t`
// (day indices of `t`); the gaps met go to `gaps`.
std::vector<Occurrence> DecideOn(const ObservanceTimeline& t, const ObservanceRule& rule,
                                 const ObservanceOptions& options, std::vector<ObservanceGap>& gaps) {
  std::vector<Occurrence> out;
  const auto keep = [&](const DayPick& pick, std::optional<std::size_t> tithi) {
    if (pick.gap) gaps.push_back(*pick.gap);
    if (!pick.day) return;
    const std::optional<std::size_t> day = Offset(*pick.day, rule.offsetDays, t.days.size());
    if (!day) return;
    Occurrence o;
    o.pick = pick;
    o.pick.day = day;
    o.tithi = tithi;
    o.lastDay = SpanEnd(t, rule, *day, options);
    out.push_back(o);
  };
  switch (rule.anchor) {
    case AnchorKind::MonthTithi:
      for (const std::size_t i : Occurrences(t.tithis, rule))
        keep(TithiDay(t.days, t.tithis[i], rule, options), i);
      break;
    case AnchorKind::Sankranti:
      for (const SankrantiInstant& s : t.sankrantis)
        if (s.sign == rule.sankranti) keep(DayHolding(t.days, s.utJd), std::nullopt);
      break;
    case AnchorKind::Ekadasi:
      for (const EkadasiFastDay& f : t.ekadasis) {
        const std::optional<std::string_view> name = EkadasiName(f.monthSlot, f.brightPaksa);
        if (!name || *name != rule.ekadasi) continue;
        DayPick pick;
        pick.day = f.fastDay;
        pick.choice = DayChoice::EkadasiFast;
        pick.margin = f.margin;
        keep(pick, std::nullopt);
      }
      break;
    case AnchorKind::After:
      break;  // decided from the other row's days
  }
  return out;
}

// The day of `home` with the civil date of day `day` of `place`.
std::optional<std::size_t> SameDate(const ObservanceTimeline& home, const ObservanceTimeline& place,
                                    std::size_t day) {
  if (home.days.empty()) return std::nullopt;
  const long long d = static_cast<long long>(place.days[day].civilDate) - home.days.front().civilDate;
  if (d < 0 || d >= static_cast<long long>(home.days.size())) return std::nullopt;
  return static_cast<std::size_t>(d);
}

// Whether naksatra `n` is present at sunrise `sunrise` or during [s, e) (empty when s == e).
bool NaksatraPresent(const std::vector<Span>& naksatras, int n, std::optional<double> sunrise,
                     double s, double e) {
  for (const Span& span : naksatras) {
    if (span.index != n) continue;
    if (sunrise && span.startUtJd <= *sunrise && *sunrise < span.endUtJd) return true;
    if (s < e && span.startUtJd < e && span.endUtJd > s) return true;
  }
  return false;
}

// Fills the fast of `decision` from the instants of its day at the calendar's place and the
// Ekadasi fasts there.
void SetFast(const ObservanceTimeline& t, ObservanceDecision& decision) {
  const ObservanceFast fast = decision.fast;
  if (fast == ObservanceFast::None || fast == ObservanceFast::Vow) return;
  for (const EkadasiFastDay& f : t.ekadasis) {
    if (f.fastDay == decision.day) {
      decision.keeping = FastKeeping::MergedWithEkadasi;
      decision.fastUntilUtJd = f.paranaStartUtJd;
      decision.missingFastInstant = !f.paranaStartUtJd;
      return;
    }
    if (fast == ObservanceFast::Noon && f.paranaDay == decision.day) {
      decision.keeping = FastKeeping::KeptByEkadasiFast;
      return;
    }
  }
  const ObservanceDay& day = t.days[decision.day];
  const std::optional<double>& rise = day.sunriseUtJd;
  const std::optional<double>& set = day.sunsetUtJd;
  const std::optional<double>& next = day.nextSunriseUtJd;
  switch (fast) {
    case ObservanceFast::Noon:
      if (rise && set) decision.fastUntilUtJd = *rise + (*set - *rise) / 2;
      break;
    case ObservanceFast::Sunset:
      decision.fastUntilUtJd = set;
      break;
    case ObservanceFast::Moonrise:
      decision.fastUntilUtJd = day.moonriseUtJd;
      break;
    case ObservanceFast::Midnight:
      if (set && next) decision.fastUntilUtJd = *set + (*next - *set) / 2;
      break;
    case ObservanceFast::Full:
      if (decision.day + 1 < t.days.size()) {
        const ObservanceDay& after = t.days[decision.day + 1];
        if (after.sunriseUtJd && after.sunsetUtJd) {
          decision.breakStartUtJd = after.sunriseUtJd;
          decision.breakEndUtJd = *after.sunriseUtJd + (*after.sunsetUtJd - *after.sunriseUtJd) / 3;
          decision.fastUntilUtJd = after.sunriseUtJd;
        }
      }
      break;
    default:
      break;
  }
  decision.missingFastInstant = !decision.fastUntilUtJd;
}

// The first and last days of each intercalary month on `t` (a month cut by either end of
// the timeline keeps the mark it has).
std::vector<IntercalaryMark> IntercalaryDays(const ObservanceTimeline& t) {
  std::vector<IntercalaryMark> marks;
  const std::vector<MonthTithiSpan>& tithis = t.tithis;
  for (std::size_t i = 0; i < tithis.size(); ++i) {
    if (tithis[i].monthSlot != IntercalaryMonthSlot) continue;
    std::size_t j = i;
    while (j + 1 < tithis.size() && tithis[j + 1].monthSlot == IntercalaryMonthSlot) ++j;
    const double start = tithis[i].startUtJd, end = tithis[j].endUtJd;
    std::optional<std::size_t> first, last;
    for (std::size_t d = 0; d < t.days.size(); ++d) {
      const std::optional<double>& sunrise = t.days[d].sunriseUtJd;
      if (!sunrise || *sunrise < start || *sunrise >= end) continue;
      if (!first) first = d;
      last = d;
    }
    if (first && i > 0) marks.push_back({*first, true});
    if (last && j + 1 < tithis.size()) marks.push_back({*last, false});
    i = j;
  }
  return marks;
}

}  // namespace

// The decision names as the outputs spell them, one table per enumeration (row i holds
// value i).
constexpr NameTable<DayChoice, 10> DayChoiceNames = {{
    {DayChoice::SunriseInTithi, "sunrise-in-tithi"},
    {DayChoice::Vrddhi, "vrddhi"},
    {DayChoice::Ksaya, "ksaya"},
    {DayChoice::SmartaTime, "smarta-time"},
    {DayChoice::SmartaPreferred, "smarta-preferred"},
    {DayChoice::SmartaNoTime, "smarta-no-time"},
    {DayChoice::Sankranti, "sankranti"},
    {DayChoice::EkadasiFast, "ekadasi-fast"},
    {DayChoice::AfterObservance, "after"},
    {DayChoice::CaturmasyaEkadasi, "caturmasya-ekadasi"},
}};
constexpr NameTable<FastKeeping, 3> FastKeepingNames = {{
    {FastKeeping::Own, "own"},
    {FastKeeping::MergedWithEkadasi, "merged-with-ekadasi"},
    {FastKeeping::KeptByEkadasiFast, "kept-by-ekadasi-fast"},
}};
static_assert(ListsValuesInOrder(DayChoiceNames) && ListsValuesInOrder(FastKeepingNames));

std::string_view DayChoiceName(DayChoice choice) { return NameOf(DayChoiceNames, choice); }
std::string_view FastKeepingName(FastKeeping keeping) { return NameOf(FastKeepingNames, keeping); }

namespace {

// The decisions of row `r` (not an `after` row) as ObservanceDecisions on the calendar's days.
void DecideRow(const ObservanceTimeline& home, const PlaceTimelines& elsewhere,
               const std::vector<ObservanceRule>& table, std::size_t r,
               const ObservanceOptions& options, ObservanceDecisions& out,
               std::vector<std::vector<ObservanceDecision>>& byRule) {
  const ObservanceRule& rule = table[r];
  const int caturmasya = CaturmasyaMonthOf(rule.id);
  if (caturmasya && options.caturmasya == CaturmasyaStart::Off) return;
  const ObservanceTimeline* t = &home;
  if (rule.place) {
    const auto found = elsewhere.find(rule.place->key);
    if (found == elsewhere.end()) {
      out.undecided.push_back({r, ObservanceGap::MissingPlaceTimeline});
      return;
    }
    t = &found->second;
  }
  std::vector<ObservanceGap> gaps;
  std::vector<Occurrence> occurrences =
      caturmasya && options.caturmasya == CaturmasyaStart::Ekadasi
          ? CaturmasyaByEkadasi(*t, rule, caturmasya, options, gaps)
          : DecideOn(*t, rule, options, gaps);
  for (const ObservanceGap gap : gaps) out.undecided.push_back({r, gap});
  for (const Occurrence& o : occurrences) {
    ObservanceDecision d;
    d.rule = r;
    std::size_t day = *o.pick.day;
    std::size_t lastDay = o.lastDay;
    if (t != &home) {
      const std::optional<std::size_t> mapped = SameDate(home, *t, day);
      if (!mapped) continue;
      lastDay = std::min(home.days.size() - 1, *mapped + (lastDay - day));
      day = *mapped;
      d.decidedAtPlace = true;
    }
    d.day = day;
    d.lastDay = lastDay;
    d.choice = o.pick.choice;
    d.margin = o.pick.margin;
    d.caturmasyaMonth = caturmasya;
    d.fast = rule.fast;
    if (o.tithi) {
      const MonthTithiSpan& span = t->tithis[*o.tithi];
      d.inIntercalaryMonth = span.monthSlot == IntercalaryMonthSlot;
      if (rule.withNaksatra)
        d.withNaksatra = NaksatraPresent(t->naksatras, *rule.withNaksatra,
                                         t->days[*o.pick.day].sunriseUtJd, span.startUtJd,
                                         span.endUtJd);
    } else if (rule.withNaksatra) {
      d.withNaksatra = NaksatraPresent(t->naksatras, *rule.withNaksatra,
                                       t->days[*o.pick.day].sunriseUtJd, 0, 0);
    }
    SetFast(home, d);
    byRule[r].push_back(d);
  }
}

// The decisions of `after` row `r` from its target's (deciding the target first; `state` 1
// marks a row being decided, so that a cycle ends rather than recursing).
void DecideAfter(const ObservanceTimeline& home, const std::vector<ObservanceRule>& table,
                 std::size_t r, std::vector<std::vector<ObservanceDecision>>& byRule,
                 std::vector<int>& state, const std::map<std::string_view, std::size_t>& ids,
                 const ObservanceOptions& options) {
  if (state[r] != 0) return;
  state[r] = 1;
  const ObservanceRule& rule = table[r];
  const auto target = ids.find(rule.after);
  if (target != ids.end()) {
    if (table[target->second].anchor == AnchorKind::After)
      DecideAfter(home, table, target->second, byRule, state, ids, options);
    if (state[target->second] == 2) {
      for (const ObservanceDecision& base : byRule[target->second]) {
        const std::optional<std::size_t> day = Offset(base.day, rule.offsetDays, home.days.size());
        if (!day) continue;
        ObservanceDecision d;
        d.rule = r;
        d.day = *day;
        d.lastDay = SpanEnd(home, rule, *day, options);
        d.choice = DayChoice::AfterObservance;
        d.margin = base.margin;
        d.fast = rule.fast;
        d.caturmasyaMonth = CaturmasyaMonthOf(rule.id);
        if (rule.withNaksatra)
          d.withNaksatra = NaksatraPresent(home.naksatras, *rule.withNaksatra,
                                           home.days[*day].sunriseUtJd, 0, 0);
        SetFast(home, d);
        byRule[r].push_back(d);
      }
    }
  }
  state[r] = 2;
}

}  // namespace

ObservanceDecisions DecideObservances(const ObservanceTimeline& timeline,
                                      const PlaceTimelines& elsewhere,
                                      const std::vector<ObservanceRule>& table,
                                      const ObservanceOptions& options) {
  ObservanceDecisions out;
  bool ordered = Ordered(timeline);
  for (const auto& [key, place] : elsewhere) ordered = ordered && Ordered(place);
  if (!ordered) {
    out.fault = Fault::TimelineOutOfOrder;
    return out;
  }
  std::vector<std::vector<ObservanceDecision>> byRule(table.size());
  std::vector<int> state(table.size(), 0);
  std::map<std::string_view, std::size_t> ids;
  for (std::size_t r = 0; r < table.size(); ++r) {
    ids[table[r].id] = r;
    if (table[r].anchor == AnchorKind::After) continue;
    DecideRow(timeline, elsewhere, table, r, options, out, byRule);
    state[r] = 2;
  }
  for (std::size_t r = 0; r < table.size(); ++r)
    if (table[r].anchor == AnchorKind::After) DecideAfter(timeline, table, r, byRule, state, ids, options);
  for (const std::vector<ObservanceDecision>& decisions : byRule)
    out.observances.insert(out.observances.end(), decisions.begin(), decisions.end());
  std::stable_sort(out.observances.begin(), out.observances.end(),
                   [](const ObservanceDecision& a, const ObservanceDecision& b) {
                     return a.day < b.day;
                   });
  out.intercalaryDays = IntercalaryDays(timeline);
  return out;
}

}  // namespace tithi
