// The wording of the day calendar's values.
#include "report/day_words.h"

#include "data/ekadasi_names.h"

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

}  // namespace tithi
