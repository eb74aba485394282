// The wording of the day calendar's values.
#include "report/day_words.h"

#include "data/ekadasi_names.h"
#include "day_pieces.h"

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
