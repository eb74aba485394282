// The tithis, naksatras, yogas and karanas of a lunar calendar as one timeline per kind, built
// once per run: which division is present at an instant, with its span.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "days/day_timeline.h"
#include "events/lunar_calendar.h"

namespace tithi {

// The instant a division begins.
struct DivisionStart {
  double utJd;         // Universal Time Julian day
  std::int16_t index;  // tithi 1..30, naksatra 1..27, yoga 1..27, karana 1..60
};

// A division present at an instant: its index and its span [startUtJd, endUtJd) in Universal
// Time Julian days; a start before the calendar's opening (or an end after its last event)
// is unknown.
struct PresentDivision {
  std::int16_t index = 0;
  std::optional<double> startUtJd;
  std::optional<double> endUtJd;
};

// The four kinds that name a day, each with its starts in time order.
class DivisionTimeline {
 public:
  // The divisions of `lunar`: every period's events of the four kinds, then the first of each
  // after the closing instant (`following`); the opening period's indices stand before the
  // first start.
  explicit DivisionTimeline(const LunarCalendar& lunar);
  DivisionTimeline() = default;  // no divisions

  // The division of `kind` (Tithi, Naksatra, Yoga or Karana) present at `utJd` (UT Julian
  // day): the last start at or before it, else the opening index. nullopt for any other
  // kind. Binary search, O(log n).
  std::optional<PresentDivision> At(EventKind kind, double utJd) const;

  // The starts of `kind` in time order; empty for any other kind.
  const std::vector<DivisionStart>& Starts(EventKind kind) const;

  // The spans of `kind` from one start to the next (the last start, whose end is unknown, has
  // none), as the fast rules take them.
  std::vector<Span> Spans(EventKind kind) const;

  // The index present at the calendar's opening for `kind`; 0 for any other kind.
  std::int16_t OpeningIndex(EventKind kind) const;

 private:
  static constexpr std::array<EventKind, 4> Kinds = {EventKind::Tithi, EventKind::Naksatra,
                                                     EventKind::Yoga, EventKind::Karana};
  // Slot of `kind` in Kinds (0..3), or nullopt.
  static std::optional<std::size_t> SlotOf(EventKind kind);

  std::array<std::vector<DivisionStart>, Kinds.size()> starts_;
  std::array<std::int16_t, Kinds.size()> opening_{};
};

}  // namespace tithi
