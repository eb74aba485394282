// The wording of the day calendar's values.
#include "report/day_words.h"

#include <cmath>

#include "data/ekadasi_names.h"
#include "day_pieces.h"
#include "report/encoding.h"

namespace tithi {

std::string_view EkadasiNameOf(const DayFast& fast) {
  return EkadasiName(fast.monthSlot, fast.brightPaksa).value_or("");
}

std::string EkadasiTitle(const DayWords& words, const DayFast& fast) {
  std::string title(EkadasiNameOf(fast));
  title += words.ekadasi;
  return title;
}

std::string FastLine(const DayWords& words, const DayFast& fast) {
  std::string line = EkadasiTitle(words, fast);
  switch (fast.kind) {
    case FastKind::Undetermined:
      line += words.undetermined;
      if (fast.undetermined)
        line.append(words.reasonOpen)
            .append(NameOf(words.undeterminedReasons, *fast.undetermined))
            .append(words.reasonClose);
      return line;
    case FastKind::Ekadasi:
      return line.append(words.fast);
    case FastKind::Viddha:
      return line.append(words.viddhaFast);
    default:
      return std::string(NameOf(words.kinds, fast.kind))
          .append(words.mahadvadasi)
          .append(words.mahadvadasiOpen)
          .append(line)
          .append(words.mahadvadasiClose);
  }
}

namespace {

// The words of `role` in `words`.
const InstantRoleWords& RoleWords(const DayWords& words, InstantRole role) {
  for (const InstantRoleWords& w : words.roles)
    if (w.role == role) return w;
  return words.roles.front();
}

// Whether instant `role` is one of the day's own (sunrise, sunset, arunodaya): the one said
// to move, as the less certain.
bool OfTheDay(InstantRole role) {
  return role == InstantRole::Sunrise || role == InstantRole::Sunset || role == InstantRole::ArunodayaStart;
}

// The tithi name of `instant` (code page bytes, trailing blanks cut), or its number.
std::string TithiOf(const NameTables* names, const DecidingInstant& instant) {
  if (instant.tithi < 1 || instant.tithi > 30) return "";
  if (names == nullptr) return std::to_string(instant.tithi);
  return std::string(TrimRight(names->TithiNames[static_cast<std::size_t>(instant.tithi)]));
}

// `minutes` rounded to a whole minute, or the words of one under a minute.
std::string MinutesText(const DayWords& words, double minutes) {
  const long whole = std::lround(minutes);
  return whole < 1 ? std::string(words.underOneMinute) : std::to_string(whole);
}

// The word of the time a fast of kind `fast` lasts until; "" for the kinds without one.
std::string_view TillWord(const DayWords& words, ObservanceFast fast) {
  switch (fast) {
    case ObservanceFast::Noon: return words.tillNoon;
    case ObservanceFast::Sunset: return words.tillSunset;
    case ObservanceFast::Moonrise: return words.tillMoonrise;
    case ObservanceFast::Midnight: return words.tillMidnight;
    case ObservanceFast::None:
    case ObservanceFast::Full:
    case ObservanceFast::Vow: break;
  }
  return "";
}

// The fast part of the line of `o` on `day`.
std::string FastPart(const DayWords& words, const DayObservance& o, const LocalDate& day) {
  using day_pieces::EndText;
  std::string text;
  if (o.fast == ObservanceFast::None) return text;
  if (o.keeping == FastKeeping::MergedWithEkadasi)
    return text.append(words.mergedOpen).append(o.ekadasi).append(words.ekadasi).append(words.mergedClose);
  if (o.keeping == FastKeeping::KeptByEkadasiFast)
    return text.append(words.keptOpen).append(o.ekadasi).append(words.ekadasi).append(words.keptClose);
  if (o.fast == ObservanceFast::Vow) return text.append(words.vow);
  if (o.fast == ObservanceFast::Full) {
    text.append(words.wholeDayFast);
    if (o.breakStart && o.breakEnd)
      text.append(EndText(day, *o.breakStart)).append("-").append(EndText(day, *o.breakEnd));
    return text;
  }
  text.append(words.fastTill).append(TillWord(words, o.fast)).append(" (");
  text.append(o.fastUntil ? EndText(day, *o.fastUntil) : std::string(words.noInstant));
  return text.append(")");
}

}  // namespace

std::string ShortDate(const DayWords& words, const LocalDate& date, bool weekday) {
  std::string text;
  if (weekday && date.weekday >= 0 && date.weekday < 7)
    text.append(words.weekdays[static_cast<std::size_t>(date.weekday)]).append(" ");
  text += std::to_string(date.day);
  if (date.month >= 1 && date.month <= 12)
    text.append(" ").append(words.months[static_cast<std::size_t>(date.month - 1)]);
  return text;
}

std::string NearLine(const DayWords& words, const NameTables* names, const DayFast& fast,
                     const LocalDate& fastDate) {
  if (!fast.near) return "";
  const NearDecision& n = *fast.near;
  const std::string minutes = MinutesText(words, n.minutes);
  std::string line(NameOf(words.rules, n.rule));
  line.append(n.held ? words.heldBy : words.missedBy).append(minutes).append(words.instantsOpen);
  const LocalDate secondDate = LocalDateOf(n.instants[1]);
  for (std::size_t k = 0; k < 2; ++k) {
    if (k > 0) line += words.instantsJoin;
    line += TithiOf(names, n.roles[k]);
    line.append(RoleWords(words, n.roles[k].role).said).append(" ");
    line += day_pieces::ClockText(n.instants[k]);
    const LocalDate date = LocalDateOf(n.instants[k]);
    if (k == 1 || !(date == secondDate)) line.append(words.onDate).append(ShortDate(words, date, false));
  }
  line += words.instantsClose;
  if (!n.alternativeDate) return line;
  // The instant said to move: the day's own when there is one (the later first), else the
  // later; moving the later one earlier (or the earlier one later) flips the rule.
  const std::size_t moved = OfTheDay(n.roles[1].role) || !OfTheDay(n.roles[0].role) ? 1 : 0;
  line.append(words.with)
      .append(TithiOf(names, n.roles[moved]))
      .append(RoleWords(words, n.roles[moved].role).moved)
      .append(" ")
      .append(minutes)
      .append(moved == 1 ? words.earlier : words.later);
  const bool same = *n.alternativeDate == fastDate;
  line.append(same ? words.wouldStayOn : words.wouldBeOn).append(ShortDate(words, *n.alternativeDate, true));
  if (same && n.alternativeKind != fast.kind) line.append(words.asKind).append(NameOf(words.kinds, n.alternativeKind));
  return line;
}

std::string ObservanceLine(const DayWords& words, const DayObservance& o, const std::string& name,
                           const LocalDate& day, const std::string& naksatra) {
  std::string line = name;
  if (o.withNaksatra && !naksatra.empty()) {
    line += " (";
    if (!o.naksatraName.empty() && o.naksatraName != naksatra) line += o.naksatraName + ": ";
    line += naksatra + ")";
  }
  line += FastPart(words, o, day);
  if (!(o.spanLast == o.spanFirst))
    line.append(words.untilOpen).append(day_pieces::DateText(o.spanLast)).append(words.untilClose);
  return line;
}

}  // namespace tithi
