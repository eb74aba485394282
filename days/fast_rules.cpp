// The Ekadasi fast and its parana over a timeline of plain instants.
#include "days/fast_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace tithi {

namespace {

constexpr double MinutesPerDay = 1440.0;
// Hari-vasara: the first quarter of Dvadasi.
constexpr double HarivasaraFraction = 1.0 / 4.0;
constexpr int TithisPerMonth = 30;
constexpr int NaksatraCount = 27;
// Tithis from an Ekadasi to the tithi that ends its paksa (11 to 15 Amavasya, 26 to 30 Purnima).
constexpr std::size_t EkadasiToPaksaEnd = 4;
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The naksatra of each naksatra Mahadvadasi, in the order Jaya, Vijaya, Jayanti, Papanasini;
// one row per mapping (Kane, History of Dharmasastra V, n. 308; Nirnayasindhu).
struct NaksatraKindRow {
  FastKind kind;
  int hemadriNaksatra;
  int nirnayasindhuNaksatra;
};
constexpr std::array<NaksatraKindRow, 4> NaksatraKinds = {{
    {FastKind::Jaya, PunarvasuNaksatra, PusyaNaksatra},
    {FastKind::Vijaya, SravanaNaksatra, SravanaNaksatra},
    {FastKind::Jayanti, RohiniNaksatra, PunarvasuNaksatra},
    {FastKind::Papanasini, PusyaNaksatra, RohiniNaksatra},
}};

// The margin of a difference of `days` (either sign): its minutes and the near-boundary mark.
Margin MarginOf(double days) {
  const double minutes = std::fabs(days) * MinutesPerDay;
  return {minutes, minutes < NearBoundaryMinutes};
}

// A condition, the days its deciding instants lie apart (how far one must move to flip it),
// and those two instants, the earlier first.
struct Condition {
  bool holds;
  double apartDays;
  std::array<DecidingInstant, 2> instants{};
};

// The pair `a`, `b` in time order.
std::array<DecidingInstant, 2> Ordered(DecidingInstant a, DecidingInstant b) {
  if (b.utJd < a.utJd) return {b, a};
  return {a, b};
}

// The start and end of tithi `span` as deciding instants.
DecidingInstant TithiStartOf(const Span& span) {
  return {InstantRole::TithiStart, span.index, span.startUtJd};
}
DecidingInstant TithiEndOf(const Span& span) {
  return {InstantRole::TithiEnd, span.index, span.endUtJd};
}
DecidingInstant SunriseAt(double utJd) { return {InstantRole::Sunrise, 0, utJd}; }

// Whether tithi `span` is present at sunrise `t` (start <= t < end); apart: to the nearer
// bound.
Condition Present(const Span& span, double t) {
  if (t < span.startUtJd) return {false, span.startUtJd - t, Ordered(SunriseAt(t), TithiStartOf(span))};
  if (t >= span.endUtJd) return {false, t - span.endUtJd, Ordered(TithiEndOf(span), SunriseAt(t))};
  if (t - span.startUtJd <= span.endUtJd - t)
    return {true, t - span.startUtJd, Ordered(TithiStartOf(span), SunriseAt(t))};
  return {true, span.endUtJd - t, Ordered(SunriseAt(t), TithiEndOf(span))};
}

// Whether instant `a` is at or before instant `b`.
Condition AtOrBefore(DecidingInstant a, DecidingInstant b) {
  return {a.utJd <= b.utJd, std::fabs(b.utJd - a.utJd), Ordered(a, b)};
}

// All of `parts`. Holding, its margin is the smallest part's (any part flipping undoes it);
// failing, the largest of the failing parts' (every failing part must flip to make it hold).
RuleCheck AllOf(RuleTest test, std::initializer_list<Condition> parts) {
  bool holds = true;
  for (const Condition& part : parts) holds = holds && part.holds;
  double apart = holds ? Infinity : -1.0;
  std::array<DecidingInstant, 2> instants{};
  for (const Condition& part : parts) {
    if (holds ? part.apartDays < apart : !part.holds && part.apartDays > apart) {
      apart = part.apartDays;
      instants = part.instants;
    }
  }
  return {test, holds, MarginOf(apart), instants};
}

// The decision of one paksa. The accessors give nullopt for an instant the timeline lacks and
// note the first such lack: a missing sunrise or sunset makes the paksa undetermined, a day
// beyond the timeline leaves the paksa out.
class PaksaDecider {
 public:
  // `flip`: a test whose outcome is taken as the other one (the alternative of a decision
  // near a boundary).
  PaksaDecider(const DayTimeline& timeline, const FastOptions& options, PaksaFast& out,
               std::optional<RuleTest> flip = std::nullopt)
      : timeline_(timeline), options_(options), out_(out), flip_(flip) {}

  bool Lacking() const { return lack_ != Lack::None; }
  bool Outside() const { return lack_ == Lack::Outside; }

  // Sunrise of day `k` (UT Julian day); nullopt, noting the lack, when there is none.
  std::optional<double> Sunrise(std::size_t k) {
    if (k >= timeline_.days.size()) return Note(Lack::Outside, k, {});
    if (!timeline_.days[k].sunriseUtJd)
      return Note(Lack::Missing, k, UndeterminedReason::MissingSunrise);
    return timeline_.days[k].sunriseUtJd;
  }
  // Sunset of day `k` (UT Julian day); nullopt, noting the lack, when there is none.
  std::optional<double> Sunset(std::size_t k) {
    if (k >= timeline_.days.size()) return Note(Lack::Outside, k, {});
    if (!timeline_.days[k].sunsetUtJd)
      return Note(Lack::Missing, k, UndeterminedReason::MissingSunset);
    return timeline_.days[k].sunsetUtJd;
  }
  // The start of the arunodaya of day `k`: sunrise(k) - (sunrise(k) - sunrise(k-1)) x 4/60;
  // nullopt when either sunrise is lacking.
  std::optional<double> ArunodayaStart(std::size_t k) {
    if (k == 0) return Note(Lack::Outside, k, {});
    const std::optional<double> previous = Sunrise(k - 1);
    const std::optional<double> sunrise = Sunrise(k);
    if (!previous || !sunrise) return std::nullopt;
    return ArunodayaUtJd(*previous, *sunrise);
  }
  // Marks the paksa undetermined for lack of a naksatra at `day`'s sunrise.
  void NoNaksatra(std::size_t day) {
    Note(Lack::Missing, day, UndeterminedReason::MissingNaksatra);
  }

  // Fills in the undetermined result after a missing instant.
  void MarkUndetermined() {
    out_.kind = FastKind::Undetermined;
    out_.fastDay.reset();
    out_.parana.reset();
    out_.undetermined = reason_;
    out_.missingDay = lackDay_;
  }

  void Decide(std::size_t paksaEnd) {
    const Span& e = out_.ekadasi;
    const Span& dv = out_.dvadasi;
    const std::size_t d = out_.ekadasiDay;

    // 1. Vedha: Dasami (ending at e.start) present at a moment of [arunodaya start, sunrise)
    // of d, or at the sunrise of d under the Smarta option.
    const std::optional<double> sunriseD = Sunrise(d);
    if (!sunriseD) return;
    // The instants are asked for in the order the rules use them: the first lacking one
    // decides whether the paksa is undetermined or left out.
    const std::optional<double> piercingFrom =
        options_.vedha == Vedha::Arunodaya ? ArunodayaStart(d) : sunriseD;
    if (!piercingFrom) return;
    out_.viddha = (e.startUtJd > *piercingFrom) != (flip_ == RuleTest::Vedha);
    out_.checks.push_back(
        {RuleTest::Vedha, out_.viddha, MarginOf(e.startUtJd - *piercingFrom),
         Ordered({options_.vedha == Vedha::Arunodaya ? InstantRole::ArunodayaStart : InstantRole::Sunrise, 0,
                  *piercingFrom},
                 TithiStartOf(e))});

    // 2. The Mahadvadasis, the first that holds names the fast. A viddha Ekadasi moves the
    // fast to d + 1 as well; a Mahadvadasi that holds with it names the fast (every one of
    // them but Trisprsa also fasts on d + 1, and Trisprsa needs the Ekadasi over the whole
    // arunodaya, which a pierced Ekadasi does not have).
    const std::optional<double> sunrise1 = Sunrise(d + 1);
    if (!sunrise1) return;
    if (Try(AllOf(RuleTest::Unmilani, {Present(e, *sunriseD), Present(e, *sunrise1)}),
            FastKind::Unmilani, d + 1))
      return;

    const std::optional<double> sunrise2 = Sunrise(d + 2);
    if (!sunrise2) return;
    if (Try(AllOf(RuleTest::Vyanjuli, {Present(dv, *sunrise1), Present(dv, *sunrise2)}),
            FastKind::Vyanjuli, d + 1))
      return;

    // Trisprsa: the Ekadasi over the whole arunodaya of d (under either Vedha option), and
    // Dvadasi gone by the sunrise of d + 1.
    const std::optional<double> arunodayaD = ArunodayaStart(d);
    if (!arunodayaD) return;
    if (Try(AllOf(RuleTest::Trisprsa,
                  {AtOrBefore(TithiStartOf(e), {InstantRole::ArunodayaStart, 0, *arunodayaD}),
                   AtOrBefore(TithiEndOf(dv), SunriseAt(*sunrise1))}),
            FastKind::Trisprsa, d))
      return;

    if (TryPaksavardhini(timeline_.tithis[paksaEnd], d)) return;
    if (Lacking()) return;

    if (out_.brightPaksa && options_.naksatraMahadvadasi != NaksatraMahadvadasi::Off) {
      if (TryNaksatraDvadasi(d, *sunrise1, *sunrise2)) return;
      if (Lacking()) return;
    }

    // 3. No Mahadvadasi: the pierced Ekadasi is kept on d + 1, the pure one on d.
    Settle(out_.viddha ? FastKind::Viddha : FastKind::Ekadasi, out_.viddha ? d + 1 : d);
  }

 private:
  enum class Lack { None, Missing, Outside };

  // Notes the first lack; the instant it stands for is none. Rare: kept out of the way of
  // the accessors' common path.
  [[gnu::cold]] [[gnu::noinline]] std::optional<double> Note(Lack lack, std::size_t day, std::optional<UndeterminedReason> reason) {
    if (lack_ == Lack::None) {
      lack_ = lack;
      lackDay_ = day;
      reason_ = reason;
    }
    return std::nullopt;
  }

  // Records `check` (its outcome flipped when it is the flipped test); when it holds,
  // settles the fast as `kind` on `day`.
  bool Try(RuleCheck check, FastKind kind, std::size_t day) {
    if (flip_ == check.test) check.holds = !check.holds;
    out_.checks.push_back(check);
    if (!check.holds) return false;
    Settle(kind, day);
    return true;
  }

  // Paksavardhini: the tithi ending the paksa present at two sunrises. Scans the sunrises from
  // d to the first at or after that tithi's end; a date of a polar day or night holds no
  // sunrise to count, and one ending at or after the tithi's end ends the scan.
  bool TryPaksavardhini(const Span& last, std::size_t d) {
    double before = 0;  // the last sunrise before the tithi
    double after = 0;   // the first sunrise at or after its end (or the polar date's end)
    double first = 0;   // the first and last sunrise inside it
    double lastInside = 0;
    int inside = 0;
    for (std::size_t k = d; k < timeline_.days.size() + 1; ++k) {
      if (k < timeline_.days.size() && !timeline_.days[k].sunriseUtJd &&
          timeline_.days[k].polarDateEndUtJd) {
        if (*timeline_.days[k].polarDateEndUtJd < last.endUtJd) continue;
        after = *timeline_.days[k].polarDateEndUtJd;
        break;
      }
      const std::optional<double> at = Sunrise(k);
      if (!at) return false;
      const double sunrise = *at;
      if (sunrise < last.startUtJd) {
        before = sunrise;
      } else if (sunrise < last.endUtJd) {
        if (inside == 0) first = sunrise;
        lastInside = sunrise;
        ++inside;
      } else {
        after = sunrise;
        break;
      }
    }
    // The margin and its instants: to the nearer bound that would lose (two sunrises inside)
    // or gain (one) a sunrise, the farther when none is inside.
    const Condition atStart{false, 0, Ordered(TithiStartOf(last), SunriseAt(inside >= 2 ? first : before))};
    const Condition atEnd{false, 0, Ordered(TithiEndOf(last), SunriseAt(inside >= 2 ? lastInside : after))};
    double startApart = 0, endApart = 0;
    if (inside >= 2) {
      startApart = first - last.startUtJd;
      endApart = last.endUtJd - lastInside;
    } else {
      startApart = last.startUtJd - before;
      endApart = after - last.endUtJd;
    }
    const bool startDecides = inside == 0 ? startApart >= endApart : startApart <= endApart;
    const Condition& decides = startDecides ? atStart : atEnd;
    const RuleCheck check{RuleTest::Paksavardhini, inside >= 2,
                          MarginOf(startDecides ? startApart : endApart), decides.instants};
    return Try(check, FastKind::Paksavardhini, d + 1);
  }

  // Jaya, Vijaya, Jayanti, Papanasini: Dvadasi from the sunrise of d + 1 to at least its
  // sunset, and the mapped naksatra from that sunrise to the next.
  bool TryNaksatraDvadasi(std::size_t d, double sunrise1, double sunrise2) {
    const std::optional<double> sunset1 = Sunset(d + 1);
    if (!sunset1) return false;
    const std::vector<Span>& naksatras = timeline_.naksatras;
    auto it = std::upper_bound(naksatras.begin(), naksatras.end(), sunrise1,
                               [](double t, const Span& s) { return t < s.startUtJd; });
    if (it == naksatras.begin() || sunrise1 >= std::prev(it)->endUtJd) {
      NoNaksatra(d + 1);
      return false;
    }
    const Span& star = *std::prev(it);
    const bool hemadri = options_.naksatraMahadvadasi == NaksatraMahadvadasi::Hemadri;
    for (const NaksatraKindRow& row : NaksatraKinds) {
      if (star.index != (hemadri ? row.hemadriNaksatra : row.nirnayasindhuNaksatra)) continue;
      return Try(AllOf(RuleTest::NaksatraDvadasi,
                       {AtOrBefore(TithiStartOf(out_.dvadasi), SunriseAt(sunrise1)),
                        AtOrBefore({InstantRole::Sunset, 0, *sunset1}, TithiEndOf(out_.dvadasi)),
                        AtOrBefore(SunriseAt(sunrise2), {InstantRole::StarEnd, 0, star.endUtJd})}),
                 row.kind, d + 1);
    }
    // Another naksatra at that sunrise: the margin is to the nearer of its bounds (its
    // flip names no kind, so it is not flipped).
    const bool nearStart = sunrise1 - star.startUtJd <= star.endUtJd - sunrise1;
    out_.checks.push_back(
        {RuleTest::NaksatraDvadasi, false,
         MarginOf(std::min(sunrise1 - star.startUtJd, star.endUtJd - sunrise1)),
         nearStart ? Ordered({InstantRole::StarStart, 0, star.startUtJd}, SunriseAt(sunrise1))
                   : Ordered(SunriseAt(sunrise1), {InstantRole::StarEnd, 0, star.endUtJd})});
    return false;
  }

  // The fast of `kind` on `day` and its parana on the day after.
  void Settle(FastKind kind, std::size_t day) {
    const std::size_t p = day + 1;
    const std::optional<double> sunriseP = Sunrise(p);
    const std::optional<double> sunsetP = Sunset(p);
    if (!sunriseP || !sunsetP) return;
    const double sunrise = *sunriseP;
    const double sunset = *sunsetP;
    const Span& e = out_.ekadasi;
    const Span& dv = out_.dvadasi;

    // Start: the latest of sunrise, the end of Ekadasi and (option) the end of Hari-vasara;
    // on a tie the earlier-listed reason is kept. Margin: to the runner-up.
    struct Candidate {
      double utJd;
      BoundReason reason;
    };
    std::array<Candidate, 3> starts = {
        {{sunrise, BoundReason::Sunrise},
         {e.endUtJd, BoundReason::EndOfEkadasi},
         {dv.startUtJd + (dv.endUtJd - dv.startUtJd) * HarivasaraFraction,
          BoundReason::EndOfHarivasara}}};
    const std::size_t startCount = options_.harivasara == Harivasara::On ? 3 : 2;
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < startCount; ++i)
      if (starts[i].utJd > starts[chosen].utJd) chosen = i;
    double runnerUp = -Infinity;
    for (std::size_t i = 0; i < startCount; ++i)
      if (i != chosen) runnerUp = std::max(runnerUp, starts[i].utJd);

    Parana parana;
    parana.day = p;
    parana.start = {starts[chosen].utJd, starts[chosen].reason,
                    MarginOf(starts[chosen].utJd - runnerUp)};

    // End: the daytime bound, or the end of Dvadasi when that comes first (and after the
    // sunrise). Dvadasi gone by the sunrise leaves the daytime bound alone; the margin is
    // then from the end of Dvadasi to the sunrise, the comparison that removed its bound.
    const bool third = options_.paranaEnd == ParanaEnd::Third;
    const double daytimeBound = sunrise + (sunset - sunrise) / (third ? 3.0 : 5.0);
    const BoundReason daytimeReason =
        third ? BoundReason::ThirdOfDaytime : BoundReason::FifthOfDaytime;
    parana.dvadasiBeforeSunrise = MarginOf(dv.endUtJd - sunrise);
    if (dv.endUtJd <= sunrise) {
      parana.noDvadasiBound = true;
      parana.end = {daytimeBound, daytimeReason, MarginOf(sunrise - dv.endUtJd)};
    } else if (dv.endUtJd < daytimeBound) {
      parana.end = {dv.endUtJd, BoundReason::EndOfDvadasi, MarginOf(daytimeBound - dv.endUtJd)};
    } else {
      parana.end = {daytimeBound, daytimeReason, MarginOf(dv.endUtJd - daytimeBound)};
    }
    parana.empty = parana.start.utJd >= parana.end.utJd;

    out_.kind = kind;
    out_.fastDay = day;
    out_.parana = parana;
  }

  const DayTimeline& timeline_;
  const FastOptions& options_;
  PaksaFast& out_;
  std::optional<RuleTest> flip_;
  Lack lack_ = Lack::None;
  std::size_t lackDay_ = 0;
  std::optional<UndeterminedReason> reason_;
};

// Whether the spans run in time order, each starting where the one before started or later and
// ending after its start, their indices in sequence (1..`count`, then 1 again).
bool InOrder(const std::vector<Span>& spans, int count) {
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Span& s = spans[i];
    if (!(s.startUtJd < s.endUtJd) || s.index < 1 || s.index > count) return false;
    if (i == 0) continue;
    const Span& previous = spans[i - 1];
    if (s.startUtJd < previous.endUtJd || s.index != previous.index % count + 1) return false;
  }
  return true;
}

// Whether the known sunrises ascend and every sunset follows its sunrise.
bool DaysInOrder(const std::vector<CivilDay>& days) {
  std::optional<double> last;
  for (const CivilDay& day : days) {
    if (!day.sunriseUtJd) continue;
    if (last && !(*day.sunriseUtJd > *last)) return false;
    if (day.sunsetUtJd && !(*day.sunsetUtJd > *day.sunriseUtJd)) return false;
    last = day.sunriseUtJd;
  }
  return true;
}

// For a decided `paksa` whose closest check lies near a boundary: that check, and the fast
// the paksa would have with its outcome flipped, decided again over `timeline`
// (`paksaEnd` the index of the tithi ending the paksa). Runs only for the few near ones.
void ExplainNearDecision(const DayTimeline& timeline, const FastOptions& options, PaksaFast& paksa,
                         std::size_t paksaEnd) {
  if (!paksa.fastDay || paksa.checks.empty()) return;
  std::size_t closest = 0;
  for (std::size_t k = 1; k < paksa.checks.size(); ++k)
    if (paksa.checks[k].margin.minutes < paksa.checks[closest].margin.minutes) closest = k;
  const RuleCheck& check = paksa.checks[closest];
  if (!check.margin.nearBoundary) return;
  paksa.closestCheck = closest;
  // Another naksatra at the sunrise (a failing check with no kind to flip to) has no other
  // outcome to show.
  PaksaFast other;
  other.brightPaksa = paksa.brightPaksa;
  other.ekadasi = paksa.ekadasi;
  other.dvadasi = paksa.dvadasi;
  other.ekadasiDay = paksa.ekadasiDay;
  other.lostEkadasi = paksa.lostEkadasi;
  PaksaDecider decider(timeline, options, other, check.test);
  decider.Decide(paksaEnd);
  if (decider.Lacking() || !other.fastDay) return;
  const bool flipped = std::any_of(other.checks.begin(), other.checks.end(), [&check](const RuleCheck& c) {
    return c.test == check.test && c.holds != check.holds;
  });
  if (!flipped) return;
  paksa.alternativeFastDay = other.fastDay;
  paksa.alternativeKind = other.kind;
}

}  // namespace

bool IsMahadvadasi(FastKind kind) {
  return kind != FastKind::Ekadasi && kind != FastKind::Viddha && kind != FastKind::Undetermined;
}

FastDecisions DecideFasts(const DayTimeline& timeline, const FastOptions& options) {
  FastDecisions result;
  if (!DaysInOrder(timeline.days) || !InOrder(timeline.tithis, TithisPerMonth) ||
      !InOrder(timeline.naksatras, NaksatraCount)) {
    result.fault = Fault::TimelineOutOfOrder;
    return result;
  }
  const std::vector<CivilDay>& days = timeline.days;
  const std::vector<Span>& tithis = timeline.tithis;
  // A cursor over the days, moving forward only: `scan` is the first day with a sunrise at or
  // after the start of the Ekadasi; `firstMissing` the first day without a sunrise passed
  // since the last day with one, when `missingRun`.
  std::size_t scan = 0;
  std::size_t firstMissing = 0;
  bool missingRun = false;
  for (std::size_t i = 0; i + EkadasiToPaksaEnd < tithis.size(); ++i) {
    const Span& e = tithis[i];
    if (e.index != DarkEkadasi && e.index != BrightEkadasi) continue;
    while (scan < days.size() &&
           (!days[scan].sunriseUtJd || *days[scan].sunriseUtJd < e.startUtJd)) {
      if (!days[scan].sunriseUtJd && !missingRun) firstMissing = scan;
      missingRun = !days[scan].sunriseUtJd;
      ++scan;
    }
    PaksaFast paksa;
    paksa.brightPaksa = e.index == BrightEkadasi;
    paksa.ekadasi = e;
    paksa.dvadasi = tithis[i + 1];
    PaksaDecider decider(timeline, options, paksa);
    if (scan >= days.size()) {
      // No sunrise at or after the Ekadasi's start: past the timeline, unless the timeline
      // ends in days without sunrise, among which the Ekadasi may lie.
      if (!missingRun) continue;
      decider.Sunrise(firstMissing);
    } else if (*days[scan].sunriseUtJd < e.endUtJd) {
      // d: the first day whose sunrise lies in E (days without a sunrise cannot be it).
      paksa.ekadasiDay = scan;
      decider.Decide(i + EkadasiToPaksaEnd);
    } else {
      // E lost between two sunrises: d is the day whose span holds E, the one before, which
      // must have its sunrise.
      if (scan == 0) continue;
      paksa.lostEkadasi = true;
      paksa.ekadasiDay = scan - 1;
      decider.Sunrise(scan - 1);
      if (!decider.Lacking()) decider.Decide(i + EkadasiToPaksaEnd);
    }
    if (decider.Outside()) continue;
    if (decider.Lacking())
      decider.MarkUndetermined();
    else
      ExplainNearDecision(timeline, options, paksa, i + EkadasiToPaksaEnd);
    result.paksas.push_back(std::move(paksa));
  }
  return result;
}

}  // namespace tithi
