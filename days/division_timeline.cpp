// The divisions of a lunar calendar as one timeline per kind.
#include "days/division_timeline.h"

#include <algorithm>

namespace tithi {

// Sorts the events of a lunar calendar into one time-ordered list of starts per kind, from which
// the queries read divisions and their spans. A kind's position in Kinds, found by SlotOf, indexes
// both starts_ and opening_, which the constructor fills. Events of a kind outside Kinds are
// dropped.
std::optional<std::size_t> DivisionTimeline::SlotOf(EventKind kind) {
  for (std::size_t i = 0; i < Kinds.size(); ++i)
    if (Kinds[i] == kind) return i;
  return std::nullopt;
}

DivisionTimeline::DivisionTimeline(const LunarCalendar& lunar) {
  const auto add = [this](const Event& e) {
    if (const auto slot = SlotOf(e.kind)) starts_[*slot].push_back({e.instantUt, e.index});
  };
  for (const Month& month : lunar.months)
    for (const Period& period : month.periods)
      for (const Event& e : period.events) add(e);
  for (const Event& e : lunar.following) add(e);
  // At's binary search needs ascending starts; equal instants keep their calendar order.
  for (auto& list : starts_)
    std::stable_sort(list.begin(), list.end(),
                     [](const DivisionStart& a, const DivisionStart& b) { return a.utJd < b.utJd; });
  if (!lunar.months.empty() && !lunar.months.front().periods.empty()) {
    const PeriodOpening& o = lunar.months.front().periods.front().opening;
    // The values must stand in the order of Kinds, since a slot indexes them.
    opening_ = {o.tithi, o.naksatra, o.yoga, o.karana};
  }
}

std::optional<PresentDivision> DivisionTimeline::At(EventKind kind, double utJd) const {
  const auto slot = SlotOf(kind);
  if (!slot) return std::nullopt;
  const auto& list = starts_[*slot];
  // A start belongs to its own division: with starts 10 and 20, instant 20 finds the second.
  const auto after = std::upper_bound(list.begin(), list.end(), utJd,
                                      [](double t, const DivisionStart& s) { return t < s.utJd; });
  PresentDivision d;
  if (after == list.begin()) {
    d.index = opening_[*slot];  // began before the calendar opens
  } else {
    d.index = (after - 1)->index;
    d.startUtJd = (after - 1)->utJd;
  }
  if (after != list.end()) d.endUtJd = after->utJd;
  return d;
}

const std::vector<DivisionStart>& DivisionTimeline::Starts(EventKind kind) const {
  // Static, so the returned reference outlives the call.
  static const std::vector<DivisionStart> none;
  const auto slot = SlotOf(kind);
  return slot ? starts_[*slot] : none;
}

std::vector<Span> DivisionTimeline::Spans(EventKind kind) const {
  const auto& list = Starts(kind);
  std::vector<Span> out;
  // The last start has no known end, so n starts give n - 1 spans; writing i + 1 avoids unsigned
  // wraparound on an empty list.
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    out.push_back({list[i].index, list[i].utJd, list[i + 1].utJd});
  return out;
}

std::int16_t DivisionTimeline::OpeningIndex(EventKind kind) const {
  const auto slot = SlotOf(kind);
  return slot ? opening_[*slot] : std::int16_t{0};
}

}  // namespace tithi
