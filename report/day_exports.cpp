// The day calendar's outputs: boxed text, CSV, JSON and iCalendar.
#include "calendar/number_text.h"
#include "report/day_exports.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "calendar/gaurabda.h"
#include "calendar/zone.h"
#include "data/day_names.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

namespace {

using Json = nlohmann::ordered_json;

// Code page 437 (and 866) box characters.
constexpr char kVertical = '\xB3';
constexpr char kHorizontal = '\xC4';

// Column widths of the day table: date and weekday, sunrise, sunset, tithi, naksatra.
constexpr int kColumnWidths[] = {13, 5, 5, 21, 24};
constexpr int kNoteWidth = 21 + 1 + 24;  // a note spans the tithi and naksatra columns
// A mark on a decision taken within 5 minutes of a boundary, and its key.
constexpr char kNearMark = '*';
constexpr std::string_view kNearKey =
    "* decided within 5 minutes of a boundary: within the uncertainty of sunrise itself";

// A border of the day table.
std::string Border(char left, char join, char right) {
  std::string line(1, left);
  for (std::size_t i = 0; i < std::size(kColumnWidths); ++i) {
    if (i > 0) line += join;
    line.append(static_cast<std::size_t>(kColumnWidths[i]), kHorizontal);
  }
  line += right;
  return line;
}

// `text` cut or padded with blanks to `width` bytes.
std::string Fit(std::string_view text, int width) {
  std::string out(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(width))));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// A table row of the five cells.
std::string Row(std::string_view date, std::string_view rise, std::string_view set,
                std::string_view tithi, std::string_view naksatra) {
  std::string line(1, kVertical);
  line += Fit(date, kColumnWidths[0]) + kVertical + Fit(rise, kColumnWidths[1]) + kVertical +
          Fit(set, kColumnWidths[2]) + kVertical + Fit(tithi, kColumnWidths[3]) + kVertical +
          Fit(naksatra, kColumnWidths[4]) + kVertical;
  return line;
}

// A note row: blank date, sunrise and sunset cells, the text across the last two.
std::string NoteRow(std::string_view text) {
  std::string line(1, kVertical);
  line += Fit("", kColumnWidths[0]) + kVertical + Fit("", kColumnWidths[1]) + kVertical +
          Fit("", kColumnWidths[2]) + kVertical + Fit(text, kNoteWidth) + kVertical;
  return line;
}

// `text` broken at blanks into lines of at most `width` bytes.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(pos, end - pos);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    pos = end + 1;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// Seconds since 1970 of the local clock reading of `at`.
std::int64_t LocalSeconds(const LocalInstant& at) {
  return UnixSeconds(at.utJd) + at.offsetSeconds;
}

// "hh:mm" of `at`, rounded to the nearest minute.
std::string ClockText(const LocalInstant& at) {
  const std::int64_t seconds = LocalSeconds(at);
  std::int64_t minutes = (seconds + 30) / 60;
  if (seconds + 30 < 0 && (seconds + 30) % 60 != 0) --minutes;  // floor for instants before 1970
  std::int64_t ofDay = minutes % 1440;
  if (ofDay < 0) ofDay += 1440;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / 60),
                static_cast<int>(ofDay % 60));
  return text;
}

// Days from `day` to the local date of `at` (rounded to the minute as ClockText shows it).
int DaysAfter(const LocalDate& day, const LocalInstant& at) {
  const LocalInstant rounded{at.utJd + 30.0 / 86400.0, at.offsetSeconds};
  const LocalDate date = LocalDateOf(rounded);
  const auto serial = [](const LocalDate& d) {
    // Days from civil: enough to compare two dates a few days apart.
    const int y = d.month <= 2 ? d.year - 1 : d.year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
  };
  return serial(date) - serial(day);
}

// "hh:mm", with "+N" when it falls N local dates after `day`.
std::string EndText(const LocalDate& day, const LocalInstant& at) {
  std::string text = ClockText(at);
  const int after = DaysAfter(day, at);
  if (after > 0) text += "+" + std::to_string(after);
  if (after < 0) text += std::to_string(after);
  return text;
}

// "dd.mm.yyyy".
std::string DateText(const LocalDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
  return text;
}

// "yyyy-mm-dd".
std::string IsoDate(const LocalDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

// The weekday's two bytes of the edition.
std::string WeekdayBytes(const DayExportContext& c, const LocalDate& d) {
  const auto& w = (*c.weekdays)[static_cast<std::size_t>(d.weekday)];
  return std::string(w.data(), w.size());
}

// A name slot without its trailing blanks.
std::string Trimmed(std::string_view slot) {
  return std::string(TrimRight(slot));
}

// The name of a division, code page bytes.
std::string DivisionName(const DayExportContext& c, const Division& d) {
  const auto i = static_cast<std::size_t>(d.index);
  switch (d.kind) {
    case EventKind::Tithi:
      return c.names != nullptr ? Trimmed(c.names->TithiNames[i]) : std::to_string(d.index);
    case EventKind::Naksatra:
      return c.names != nullptr ? Trimmed(std::string_view(c.names->NaksatraNames[i]).substr(0, 16))
                                : std::to_string(d.index);
    case EventKind::Yoga:
      return std::string(YogaNames[static_cast<std::size_t>(d.index)]);
    case EventKind::Karana:
      return std::string(KaranaName(d.index));
    default:
      return std::to_string(d.index);
  }
}

// The naksatra's character, the last four bytes of its name slot.
std::string NaksatraCharacter(const DayExportContext& c, std::int16_t index) {
  if (c.names == nullptr) return "";
  const std::string& slot = c.names->NaksatraNames[static_cast<std::size_t>(index)];
  return slot.size() > 16 ? Trimmed(std::string_view(slot).substr(16)) : "";
}

// The heading text of period `p` of month `m`, code page bytes, not centred.
std::string HeadingOf(const Month& month, const Period& period) {
  const auto& name = period.kind == PeriodKind::IntercalaryMonth ? month.intercalaryName
                                                                 : month.monthName;
  return Trimmed(std::string_view(name.data(), name.size())) + ", Gaurabda" +
         NumberText(month.gaurabdaYear);
}

// The month number of a period as the exports give it: 1..12, 13 for the intercalary month.
int MonthNumberOf(const Month& month, const Period& period) {
  return period.kind == PeriodKind::IntercalaryMonth ? 13 : month.monthIndex;
}

// The text of a day in the UTF-8 outputs.
std::string Utf8(const DayExportContext& c, std::string_view bytes) {
  return CodePageToUtf8(bytes, c.codePage);
}

// ISO 8601 local text of `at`, or "" when there is none.
std::string IsoOf(const std::optional<LocalInstant>& at) {
  if (!at) return "";
  return IsoLocal(UnixSeconds(at->utJd), at->offsetSeconds);
}

// The groups of days by period: [first, end) indices into days.days.
struct DayGroup {
  std::size_t month, period, first, end;
};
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

// "lost" cell texts: each lost division as "name P end" (tithis) or "name end".
std::string LostCell(const DayExportContext& c, const DayRecord& day, const Division& d) {
  std::string text = Fit(DivisionName(c, d), d.kind == EventKind::Tithi ? 11 : 16);
  if (d.kind == EventKind::Tithi) text += std::string(" ") + d.paksa;
  text += " " + EndText(day.date, *d.end);
  return text;
}


// The place in identifiers: the coordinates to four decimals, which name it for good.
std::string PlaceId(const DayExportContext& c) {
  char text[48];
  std::snprintf(text, sizeof text, "%+.4f%+.4f", c.latitudeDegrees, c.longitudeDegrees);
  return text;
}

// "yyyymmdd".
std::string CompactDate(const LocalDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
  return text;
}

// The date after the fast day `i` ends: the next day's date, or (the last day, or a next
// day on the same date) the local date a day after its sunrise.
LocalDate FastEventEnd(const DayCalendar& days, std::size_t i) {
  const DayRecord& day = days.days[i];
  if (i + 1 < days.days.size() && !(days.days[i + 1].date == day.date)) return days.days[i + 1].date;
  const LocalInstant dayLater{(day.sunrise ? day.sunrise->utJd : 0) + 1.0,
                              day.sunrise ? day.sunrise->offsetSeconds : 0};
  return LocalDateOf(dayLater);
}

// The fast of day `i` as an all-day event, its parana (on one of the next two days) in its
// description.
void AppendFastEvent(std::string& out, const DayCalendar& days, std::size_t i,
                     const std::string& placeId, std::string_view stamp, const DayExportContext& c) {
  const DayRecord& day = days.days[i];
  const DayFast& f = *day.fast;
  const DayWords& words = *c.words;
  const std::string date = CompactDate(day.date);
  const std::string uid = "fast-" + std::string(FastKindName(f.kind)) + "-" + date + placeId + "@tithi";
  const std::string start = ";VALUE=DATE:" + date;
  const std::string end = ";VALUE=DATE:" + CompactDate(FastEventEnd(days, i));
  const std::string line = FastLine(words, f);
  const std::string summary = EkadasiNameOf(f).empty() ? line : EkadasiTitle(words, f);
  std::string text = line + "; kind " + std::string(FastKindName(f.kind));
  char margin[48];
  std::snprintf(margin, sizeof margin, "; margin %.1f min", f.marginMinutes);
  text += margin;
  if (f.nearBoundary) text += words.nearBoundary;
  for (std::size_t j = i + 1; j < days.days.size() && j <= i + 2; ++j) {
    if (!days.days[j].parana) continue;
    const DayParana& p = *days.days[j].parana;
    text += "; break fast " + IsoOf(p.start) + " to " + IsoOf(p.end) + " (" +
            std::string(BoundText(words, p.endReason)) + ")";
    break;
  }
  text += "; " + c.placeName;
  AppendIcsEvent(out, {uid, start, end, summary, text, "fast"}, stamp);
}

// The parana window of `day` as a timed event in UTC.
void AppendParanaEvent(std::string& out, const DayRecord& day, const std::string& placeId,
                       std::string_view stamp, const DayExportContext& c) {
  const DayParana& p = *day.parana;
  const DayWords& words = *c.words;
  const std::string uid = "parana-" + CompactDate(day.date) + placeId + "@tithi";
  const std::string start = ":" + IcsUtc(UnixSeconds(p.start.utJd));
  const std::string end = ":" + IcsUtc(UnixSeconds(std::max(p.end.utJd, p.start.utJd)));
  std::string text = std::string(words.from) + std::string(BoundText(words, p.startReason)) +
                     std::string(words.to) + std::string(BoundText(words, p.endReason));
  if (p.dvadasiEndedBeforeSunrise) text += words.dvadasiEnded;
  if (p.empty) text += words.windowEmpty;
  text += "; " + c.placeName;
  AppendIcsEvent(out, {uid, start, end, words.breakFast, text, "parana"}, stamp);
}

}  // namespace

std::string CoordinatesText(double latitudeDegrees, double longitudeDegrees) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f%c %.4f%c", std::fabs(latitudeDegrees),
                latitudeDegrees < 0 ? 'S' : 'N', std::fabs(longitudeDegrees),
                longitudeDegrees < 0 ? 'W' : 'E');
  return text;
}

std::vector<std::string> DayHeaderLines(const DayExportContext& c) {
  std::vector<std::string> lines;
  std::string place = "Days at " + c.placeName;
  if (!c.placeNote.empty()) place += " (" + c.placeNote + ")";
  lines.push_back(place);
  const std::string zone =
      c.zoneName.empty() ? "time zone " + ShortNumberText(-c.utcOffsetHours) + " h" : "time zone " + c.zoneName;
  lines.push_back(CoordinatesText(c.latitudeDegrees, c.longitudeDegrees) + "; " + zone + "; " +
                  c.ephemeris + " ephemeris; sunrise " + c.sunrise);
  if (!c.rules.empty()) {
    std::string rules = "Fast rules:";
    for (std::size_t i = 0; i < c.rules.size(); ++i)
      rules += (i == 0 ? " " : ", ") + c.rules[i].first + " " + c.rules[i].second;
    lines.push_back(rules);
  }
  lines.push_back("Local times to the minute; an end on a later date is marked +1 (the next day).");
  return lines;
}

std::string RenderDayText(const LunarCalendar& lunar, const DayCalendar& days,
                          const DayExportContext& c) {
  std::string out;
  const auto put = [&out](std::string_view line) {
    out.append(line);
    out += "\r\n";
  };
  for (const std::string& line : DayHeaderLines(c)) put(line);
  put("");
  const std::string top = Border('\xDA', '\xC2', '\xBF');
  const std::string middle = Border('\xC3', '\xC5', '\xB4');
  const std::string bottom = Border('\xC0', '\xC1', '\xD9');
  for (const DayGroup& g : GroupsOf(days)) {
    const Month& month = lunar.months[g.month];
    const Period& period = month.periods[g.period];
    const auto& name = period.kind == PeriodKind::IntercalaryMonth ? month.intercalaryName
                                                                   : month.monthName;
    put(TrimRight(HeadingText(std::string(name.data(), name.size()), month.gaurabdaYear)));
    put(top);
    put(Row("Date       Wd", "Rise", "Set", "Tithi         P Ends", "Naksatra         Ends"));
    put(middle);
    bool marked = false;
    for (std::size_t i = g.first; i < g.end; ++i) {
      const DayRecord& day = days.days[i];
      const std::string date = DateText(day.date) + " " + WeekdayBytes(c, day.date);
      const std::string set = day.sunset ? ClockText(*day.sunset) : "  -";
      if (!day.sunrise) {
        put(Row(date, "  -", set, "no sunrise", ""));
      } else {
        const Division& t = *day.tithi;
        const Division& n = *day.naksatra;
        const std::string tithi = Fit(DivisionName(c, t), 11) + " " + t.paksa + " " +
                                  (t.end ? EndText(day.date, *t.end) : "");
        const std::string naksatra =
            Fit(DivisionName(c, n), 16) + " " + (n.end ? EndText(day.date, *n.end) : "");
        put(Row(date, ClockText(*day.sunrise), set, tithi, naksatra));
        // Lost tithis and naksatras, one row each, in time order.
        for (const Division& d : day.lost) {
          if (d.kind == EventKind::Tithi) put(Row("", "", "", LostCell(c, day, d), ""));
          if (d.kind == EventKind::Naksatra) put(Row("", "", "", "", LostCell(c, day, d)));
        }
      }
      std::vector<std::string> notes;
      const DayWords& words = *c.words;
      if (day.fast) notes.push_back(FastLine(words, *day.fast) + (day.fast->nearBoundary ? " *" : ""));
      if (day.parana) {
        std::string line = std::string(words.breakFast) + " " + ClockText(day.parana->start) + "-" +
                           ClockText(day.parana->end) + " (" +
                           std::string(BoundText(words, day.parana->endReason)) + ")";
        if (day.parana->startReason != BoundReason::Sunrise)
          line.append(words.fromBound).append(BoundText(words, day.parana->startReason));
        if (day.parana->empty) line += words.noTimeLeft;
        if (day.parana->dvadasiEndedBeforeSunrise) line += words.dvadasiEnded;
        if (day.parana->nearBoundary) line += " *";
        notes.push_back(line);
      }
      for (const DayFast& note : day.notes) notes.push_back(FastLine(words, note));
      for (const std::string& note : notes) {
        marked = marked || note.find(kNearMark) != std::string::npos;
        for (const std::string& line : Wrapped(note, kNoteWidth)) put(NoteRow(line));
      }
    }
    put(bottom);
    if (marked) put(kNearKey);
    put("");
  }
  return out;
}

std::string RenderDayCsv(const LunarCalendar& lunar, const DayCalendar& days,
                         const DayExportContext& c) {
  std::string out =
      "date,weekday,sunrise,sunset,arunodaya,tithi,tithi_name,paksa,tithi_end,naksatra,"
      "naksatra_name,naksatra_character,naksatra_end,yoga,yoga_name,yoga_end,karana,karana_name,"
      "karana_end,lost,month,gaurabda_year,month_number,intercalary,fast,fast_kind,parana_start,"
      "parana_end,parana_start_reason,parana_end_reason,margin_minutes,near_boundary\r\n";
  const auto field = [&out](std::string_view text) {
    AppendCsvField(out, text);
    out += ',';
  };
  for (const DayRecord& day : days.days) {
    const Month& month = lunar.months[day.month];
    const Period& period = month.periods[day.period];
    field(IsoDate(day.date));
    field(Utf8(c, WeekdayBytes(c, day.date)));
    field(IsoOf(day.sunrise));
    field(IsoOf(day.sunset));
    field(IsoOf(day.arunodaya));
    const auto division = [&](const std::optional<Division>& d, bool paksa, bool character) {
      field(d ? std::to_string(d->index) : "");
      field(d ? Utf8(c, DivisionName(c, *d)) : "");
      if (paksa) field(d ? std::string(1, d->paksa) : "");
      if (character) field(d ? Utf8(c, NaksatraCharacter(c, d->index)) : "");
      field(d ? IsoOf(d->end) : "");
    };
    division(day.tithi, true, false);
    division(day.naksatra, false, true);
    division(day.yoga, false, false);
    division(day.karana, false, false);
    std::string lost;
    for (const Division& d : day.lost) {
      if (!lost.empty()) lost += ';';
      lost += std::string(KindName(d.kind)) + ":" + std::to_string(d.index);
    }
    field(lost);
    field(Utf8(c, HeadingOf(month, period)));
    field(std::to_string(month.gaurabdaYear));
    field(std::to_string(MonthNumberOf(month, period)));
    field(period.kind == PeriodKind::IntercalaryMonth ? "1" : "0");
    field(day.fast ? EkadasiNameOf(*day.fast) : "");
    field(day.fast ? FastKindName(day.fast->kind) : "");
    field(day.parana ? IsoOf(day.parana->start) : "");
    field(day.parana ? IsoOf(day.parana->end) : "");
    field(day.parana ? BoundReasonName(day.parana->startReason) : "");
    field(day.parana ? BoundReasonName(day.parana->endReason) : "");
    char margin[32] = "";
    if (day.fast) std::snprintf(margin, sizeof margin, "%.1f", day.fast->marginMinutes);
    else if (day.parana) std::snprintf(margin, sizeof margin, "%.1f", day.parana->marginMinutes);
    field(margin);
    const bool near = (day.fast && day.fast->nearBoundary) || (day.parana && day.parana->nearBoundary);
    out += (day.fast || day.parana) ? (near ? "1" : "0") : "";
    out += "\r\n";
  }
  return out;
}

std::string RenderDayJson(const LunarCalendar& lunar, const DayCalendar& days,
                          const DayExportContext& c) {
  const auto isoOrNull = [](const std::optional<LocalInstant>& at) {
    return at ? Json(IsoOf(at)) : Json(nullptr);
  };
  Json inputs = Json::object();
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", lunar.startYear, lunar.startMonth,
                lunar.startDay);
  inputs["date"] = date;
  inputs["months"] = lunar.monthCount;
  inputs["edition"] = c.edition;
  inputs["ephemeris"] = c.ephemeris;
  Json place = Json::object();
  place["name"] = Utf8(c, c.placeName);
  place["latitude"] = c.latitudeDegrees;
  place["longitude"] = c.longitudeDegrees;
  place["source"] = c.placeSource;
  place["note"] = c.placeNote.empty() ? Json(nullptr) : Json(c.placeNote);
  inputs["place"] = place;
  Json zone = Json::object();
  zone["name"] = c.zoneName.empty() ? Json(nullptr) : Json(c.zoneName);
  zone["hours"] = c.zoneName.empty() ? Json(-c.utcOffsetHours) : Json(nullptr);  // negative East
  inputs["zone"] = zone;
  inputs["sunrise"] = c.sunrise;
  Json rules = Json::object();
  for (const auto& [name, value] : c.rules) rules[name] = value;
  inputs["rules"] = rules;

  const auto division = [&](const DayRecord& day, const std::optional<Division>& d) {
    if (!d) return Json(nullptr);
    Json j = Json::object();
    j["index"] = d->index;
    j["name"] = Utf8(c, DivisionName(c, *d));
    if (d->kind == EventKind::Tithi) j["paksa"] = std::string(1, d->paksa);
    if (d->kind == EventKind::Naksatra) j["character"] = Utf8(c, NaksatraCharacter(c, d->index));
    j["end"] = isoOrNull(d->end);
    (void)day;
    return j;
  };
  Json months = Json::array();
  for (const DayGroup& g : GroupsOf(days)) {
    const Month& month = lunar.months[g.month];
    const Period& period = month.periods[g.period];
    if (months.empty() || months.back()["lunation"] != month.lunation) {
      Json m = Json::object();
      m["lunation"] = month.lunation;
      m["gaurabda_year"] = month.gaurabdaYear;
      m["month_number"] = month.monthIndex;
      m["holds_intercalary"] = month.intercalary;
      m["periods"] = Json::array();
      months.push_back(m);
    }
    Json p = Json::object();
    p["period"] = static_cast<int>(g.period) + 1;
    p["heading"] = Utf8(c, HeadingOf(month, period));
    p["month_number"] = MonthNumberOf(month, period);
    p["intercalary"] = period.kind == PeriodKind::IntercalaryMonth;
    Json list = Json::array();
    for (std::size_t i = g.first; i < g.end; ++i) {
      const DayRecord& day = days.days[i];
      Json d = Json::object();
      d["date"] = IsoDate(day.date);
      d["weekday"] = Utf8(c, WeekdayBytes(c, day.date));
      d["sunrise"] = isoOrNull(day.sunrise);
      d["sunset"] = isoOrNull(day.sunset);
      d["arunodaya"] = isoOrNull(day.arunodaya);
      d["tithi"] = division(day, day.tithi);
      d["naksatra"] = division(day, day.naksatra);
      d["yoga"] = division(day, day.yoga);
      d["karana"] = division(day, day.karana);
      Json lost = Json::array();
      for (const Division& l : day.lost) {
        Json j = division(day, l);
        j["kind"] = std::string(KindName(l.kind));
        j["start"] = isoOrNull(l.start);
        lost.push_back(j);
      }
      d["lost"] = lost;
      if (day.fast) {
        Json f = Json::object();
        f["name"] = EkadasiNameOf(*day.fast);
        f["kind"] = FastKindName(day.fast->kind);
        f["text"] = FastLine(*c.words, *day.fast);
        f["margin_minutes"] = day.fast->marginMinutes;
        f["near_boundary"] = day.fast->nearBoundary;
        d["fast"] = f;
      } else {
        d["fast"] = nullptr;
      }
      if (day.parana) {
        Json f = Json::object();
        f["start"] = IsoOf(day.parana->start);
        f["end"] = IsoOf(day.parana->end);
        f["start_reason"] = BoundReasonName(day.parana->startReason);
        f["end_reason"] = BoundReasonName(day.parana->endReason);
        f["dvadasi_ended_before_sunrise"] = day.parana->dvadasiEndedBeforeSunrise;
        f["empty"] = day.parana->empty;
        f["margin_minutes"] = day.parana->marginMinutes;
        f["near_boundary"] = day.parana->nearBoundary;
        d["parana"] = f;
      } else {
        d["parana"] = nullptr;
      }
      Json notes = Json::array();
      for (const DayFast& note : day.notes) notes.push_back(FastLine(*c.words, note));
      d["notes"] = notes;
      list.push_back(d);
    }
    p["days"] = list;
    months.back()["periods"].push_back(p);
  }
  std::string out = "{\n  \"inputs\": " + inputs.dump() + ",\n  \"months\": [";
  for (std::size_t m = 0; m < months.size(); ++m) {
    out += m == 0 ? "\n    " : ",\n    ";
    out += months[m].dump();
  }
  out += "\n  ]\n}\n";
  return out;
}

std::string RenderDayIcs(const LunarCalendar& lunar, const DayCalendar& days,
                         const DayExportContext& c) {
  (void)lunar;
  std::string out;
  std::string stamp = "DTSTAMP:";
  AppendIcsUtc(stamp, c.stampUnixSeconds);
  const std::string placeId = PlaceId(c);
  AppendIcsCalendarStart(out, c.version);
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    if (days.days[i].fast) AppendFastEvent(out, days, i, placeId, stamp, c);
    if (days.days[i].parana) AppendParanaEvent(out, days.days[i], placeId, stamp, c);
  }
  AppendIcsCalendarEnd(out);
  return out;
}

}  // namespace tithi
