// The shared pieces of the day calendar's renderers.
#include "day_pieces.h"

#include <cstdio>

#include "calendar/zone.h"
#include "data/day_names.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi::day_pieces {

namespace {

constexpr std::int64_t SecondsPerMinute = 60;
constexpr std::int64_t MinutesPerDay = 1440;

// Seconds since 1970 of the clock reading of `at`, rounded to the nearest minute.
std::int64_t LocalMinutes(const LocalInstant& at) {
  const std::int64_t seconds = UnixSeconds(at.utJd) + at.offsetSeconds + SecondsPerMinute / 2;
  return seconds >= 0 ? seconds / SecondsPerMinute : -((SecondsPerMinute - 1 - seconds) / SecondsPerMinute);
}

// `slot` without its trailing blanks.
std::string Trimmed(std::string_view slot) {
  return std::string(TrimRight(slot));
}

}  // namespace

std::string ClockText(const LocalInstant& at) {
  std::int64_t ofDay = LocalMinutes(at) % MinutesPerDay;
  if (ofDay < 0) ofDay += MinutesPerDay;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / 60), static_cast<int>(ofDay % 60));
  return text;
}

int DaysAfter(const LocalDate& day, const LocalInstant& at) {
  const LocalInstant rounded{at.utJd + 30.0 / 86400.0, at.offsetSeconds};
  return static_cast<int>((SysDaysOf(LocalDateOf(rounded)) - SysDaysOf(day)).count());
}

std::string EndText(const LocalDate& day, const LocalInstant& at) {
  const int after = DaysAfter(day, at);
  std::string text = ClockText(at);
  if (after > 0) text += "+" + std::to_string(after);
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
  return slot.size() > NaksatraCharacterColumn
             ? Trimmed(std::string_view(slot).substr(NaksatraCharacterColumn))
             : "";
}

std::string Utf8(const DayExportContext& c, std::string_view bytes) {
  return CodePageToUtf8(bytes, c.codePage);
}

std::string IsoOf(const std::optional<LocalInstant>& at) {
  if (!at) return "";
  return IsoLocal(UnixSeconds(at->utJd), at->offsetSeconds);
}

std::vector<DayGroup> GroupsOf(const DayCalendar& days) {
  std::vector<DayGroup> groups;
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    const DayRecord& d = days.days[i];
    if (groups.empty() || groups.back().month != d.month || groups.back().period != d.period)
      groups.push_back({d.month, d.period, i, i});
    groups.back().end = i + 1;
  }
  return groups;
}

}  // namespace tithi::day_pieces
