// The shared pieces of the day calendar's renderers.
#include "day_pieces.h"

#include <array>
#include <cstdio>

#include "calendar/zone.h"
#include "data/code_pages.h"
#include "data/day_names.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi::day_pieces {

namespace {

constexpr std::int64_t SecondsPerMinute = 60;
constexpr std::int64_t MinutesPerDay = 1440;

// Seconds since 1970 of the clock reading of `at`, rounded to the nearest minute.
std::int64_t LocalMinutes(const LocalInstant& at) {
  // Adding half a minute before the division below turns rounding down into rounding to the
  // nearest minute: 06:12:30 becomes 06:13, 06:12:29 stays 06:12.
  const std::int64_t seconds = UnixSeconds(at.utJd) + at.offsetSeconds + SecondsPerMinute / 2;
  // Integer division cuts toward zero, so negative values take a branch that rounds down instead:
  // -61 gives -((59 + 61) / 60) = -2, where plain division would give -1.
  return seconds >= 0 ? seconds / SecondsPerMinute : -((SecondsPerMinute - 1 - seconds) / SecondsPerMinute);
}

// `slot` without its trailing blanks.
std::string Trimmed(std::string_view slot) {
  return std::string(TrimRight(slot));
}

}  // namespace

std::string ClockText(const LocalInstant& at) {
  std::int64_t ofDay = LocalMinutes(at) % MinutesPerDay;
  // The remainder keeps the sign of the dividend, so before 1970 it can be negative: minute -1
  // becomes 1439, shown as 23:59.
  if (ofDay < 0) ofDay += MinutesPerDay;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / 60), static_cast<int>(ofDay % 60));
  return text;
}

int DaysAfter(const LocalDate& day, const LocalInstant& at) {
  // Half a minute, as a fraction of a day, moves the date on at the same point where ClockText
  // rolls over. For 23:59:40 the clock reads 00:00, and without this shift EndText would show that
  // without its "+1".
  const LocalInstant rounded{at.utJd + 30.0 / 86400.0, at.offsetSeconds};
  return static_cast<int>((SysDaysOf(LocalDateOf(rounded)) - SysDaysOf(day)).count());
}

std::string EndText(const LocalDate& day, const LocalInstant& at) {
  const int after = DaysAfter(day, at);
  std::string text = ClockText(at);
  if (after > 0) text += "+" + std::to_string(after);
  // The number brings its own minus sign; on the same date nothing is added.
  if (after < 0) text += std::to_string(after);
  return text;
}

std::string DateText(const LocalDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
  return text;
}

std::string IsoDate(const LocalDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

std::string WeekdayBytes(const DayExportContext& c, const LocalDate& d) {
  const auto& w = (*c.weekdays)[static_cast<std::size_t>(d.weekday)];
  return std::string(w.data(), w.size());
}

std::string DivisionName(const DayExportContext& c, const Division& d) {
  const auto i = static_cast<std::size_t>(d.index);
  switch (d.kind) {
    case EventKind::Tithi:
      return c.names != nullptr ? Trimmed(c.names->TithiNames[i]) : std::to_string(d.index);
    case EventKind::Naksatra:
      // A slot holds the name first and the character from NaksatraCharacterColumn on, so the name
      // is cut there before its blanks are trimmed.
      return c.names != nullptr
                 ? Trimmed(std::string_view(c.names->NaksatraNames[i]).substr(0, NaksatraCharacterColumn))
                 : std::to_string(d.index);
    case EventKind::Yoga:
      return std::string(YogaNames[i]);
    case EventKind::Karana:
      return std::string(KaranaName(d.index));
    default:
      return std::to_string(d.index);
  }
}

std::string NaksatraCharacter(const DayExportContext& c, std::int16_t index) {
  if (c.names == nullptr) return "";
  const std::string& slot = c.names->NaksatraNames[static_cast<std::size_t>(index)];
  // The length check comes first because substr throws when its start lies past the end of the
  // slot.
  return slot.size() > NaksatraCharacterColumn
             ? Trimmed(std::string_view(slot).substr(NaksatraCharacterColumn))
             : "";
}

std::string Utf8(const DayExportContext& c, std::string_view bytes) {
  return CodePageToUtf8(bytes, c.codePage);
}

std::string CodePageBytes(const DayExportContext& c, std::string_view utf8) {
  const std::array<char32_t, 256>& table = UnicodeTable(c.codePage);
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length of the sequence; 0 marks a continuation byte standing where a
    // character should start.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // A sequence cut off by the end of the text also lands here. Only one byte is skipped, so its
    // remaining continuation bytes each give their own "?".
    if (length == 0 || i + length > utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    if (length == 1) {
      out += utf8[i++];
      continue;
    }
    // The mask keeps the payload bits of the lead byte, and each further byte adds six. For D0 90:
    // D0 & 1F = 10 hex, shifted by six is 400, and 10 from the second byte makes U+0410.
    char32_t ch = lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    char byte = '?';
    // The table runs from byte to character, so the reverse needs a search. It starts at 0x80
    // because ASCII was copied above; with no match the "?" stays.
    for (std::size_t b = 0x80; b < table.size(); ++b)
      if (table[b] == ch) byte = static_cast<char>(b);
    out += byte;
  }
  return out;
}

namespace {

// The name file's name of naksatra `o.naksatra` when it was present, UTF-8; "" otherwise.
std::string NaksatraOf(const DayExportContext& c, const DayObservance& o) {
  if (!o.withNaksatra || o.naksatra <= 0) return "";
  Division d;
  d.kind = EventKind::Naksatra;
  d.index = static_cast<std::int16_t>(o.naksatra);
  // Converted to UTF-8 so that NaksatraNote can compare it with the row's own naksatraName.
  return Utf8(c, TrimRight(DivisionName(c, d)));
}

}  // namespace

const std::string& ObservanceName(const DayExportContext& c, const DayObservance& o) {
  // Both branches are strings inside `o`, so the returned reference lives only as long as `o`
  // does.
  return c.russianNames && !o.nameRu.empty() ? o.nameRu : o.name;
}

// A character of the observance's name that the code page lacks comes out as "?" here, though
// ObservanceName itself still has it.
std::string ObservanceText(const DayExportContext& c, const DayRecord& day, const DayObservance& o) {
  // The words are the edition's code page bytes, the names UTF-8: the line is composed in
  // the code page, then given as UTF-8.
  return Utf8(c, ObservanceLine(*c.words, o, CodePageBytes(c, ObservanceName(c, o)), day.date,
                                CodePageBytes(c, NaksatraOf(c, o))));
}

std::string NaksatraNote(const DayExportContext& c, const DayObservance& o) {
  const std::string naksatra = NaksatraOf(c, o);
  if (naksatra.empty()) return "";
  // The row's own name goes in front only when it differs, so the same name is not written twice.
  if (o.naksatraName.empty() || o.naksatraName == naksatra) return naksatra;
  return o.naksatraName + ": " + naksatra;
}

std::string IsoOf(const std::optional<LocalInstant>& at) {
  if (!at) return "";
  // The seconds go in as UTC, since IsoLocal adds the offset itself; they are not rounded to the
  // minute as in ClockText.
  return IsoLocal(UnixSeconds(at->utJd), at->offsetSeconds);
}

std::vector<DayGroup> GroupsOf(const DayCalendar& days) {
  std::vector<DayGroup> groups;
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    const DayRecord& d = days.days[i];
    // Only the last group is compared, so a period that returns after another opens a new group.
    // The month is checked too, which keeps equal period values of adjacent months apart.
    if (groups.empty() || groups.back().month != d.month || groups.back().period != d.period)
      groups.push_back({d.month, d.period, i, i});
    // A new group starts empty as [i, i) and takes in its first day here, so no returned group is
    // empty.
    groups.back().end = i + 1;
  }
  return groups;
}

}  // namespace tithi::day_pieces
