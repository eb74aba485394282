// The day calendar's header, boxed text and CSV.
#include "report/day_exports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "calendar/gaurabda.h"
#include "calendar/number_text.h"
#include "calendar/utc_offset.h"
#include "day_pieces.h"
#include "report/encoding.h"
#include "report/exports.h"
#include "report/text_report.h"

namespace tithi {

using namespace day_pieces;

namespace {

// Code page 437 (and 866) box characters.
constexpr char kVertical = '\xB3';

// Column widths of the day table: date and weekday, sunrise, sunset, tithi, naksatra.
using ColumnWidths = std::array<int, 5>;
constexpr ColumnWidths kColumnWidths = {13, 5, 5, 21, 24};
// The sunset column of a table holding a sunset on another date than its day ("hh:mm+1").
constexpr int kMarkedSetWidth = 7;
constexpr int kNoteWidth = 21 + 1 + 24;  // a note spans the tithi and naksatra columns
// Widths of a division's name before its end, in the tithi and naksatra cells.
constexpr int kTithiNameWidth = 11;
constexpr int kNaksatraNameWidth = static_cast<int>(NaksatraCharacterColumn);  // the name part
// A mark on a decision taken within NearBoundaryMinutes of a boundary (its key is the
// edition's, DayWords::nearKey).
constexpr std::string_view kNearMark = " *";

// `text` cut or padded with blanks to `width` bytes.
std::string Fit(std::string_view text, int width) {
  // Bytes count as columns, which holds for a single-byte code page but not for UTF-8, so the
  // table is laid out in code page bytes. Longer text is cut without a sign.
  std::string out(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(width))));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// A table row of the five cells, columns `widths`.
std::string Row(const ColumnWidths& widths, std::string_view date, std::string_view rise,
                std::string_view set, std::string_view tithi, std::string_view naksatra) {
  std::string line(1, kVertical);
  line += Fit(date, widths[0]) + kVertical + Fit(rise, widths[1]) + kVertical +
          Fit(set, widths[2]) + kVertical + Fit(tithi, widths[3]) + kVertical +
          Fit(naksatra, widths[4]) + kVertical;
  return line;
}

// A note row: blank date, sunrise and sunset cells, the text across the last two.
std::string NoteRow(const ColumnWidths& widths, std::string_view text) {
  std::string line(1, kVertical);
  line += Fit("", widths[0]) + kVertical + Fit("", widths[1]) + kVertical +
          Fit("", widths[2]) + kVertical + Fit(text, kNoteWidth) + kVertical;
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
    // The 1 is the blank that would join the word to the line. A word longer than `width` is not
    // broken but gets a line to itself, which Fit then cuts in a note row.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    pos = end + 1;
  }
  // An empty text still gives one empty line, so the result is never empty.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// A division's cell: "name P end" (tithis) or "name end", the end "" when unknown. The name
// is cut to its width, and further where the end's day marker needs the room, so that the
// end and its marker ("+10") are never cut.
std::string DivisionCell(const DayExportContext& c, const DayRecord& day, const Division& d) {
  const bool tithi = d.kind == EventKind::Tithi;
  const std::string end = d.end ? EndText(day.date, *d.end) : "";
  const int cell = kColumnWidths[tithi ? 3 : 4];
  const int room = cell - static_cast<int>(end.size()) - (tithi ? 3 : 1);
  std::string text =
      Fit(DivisionName(c, d), std::min(tithi ? kTithiNameWidth : kNaksatraNameWidth, std::max(room, 0)));
  if (tithi) text += std::string(" ") + d.paksa;
  return text + " " + end;
}

// The parana line of the text: "Break fast 06:31-09:54 (one third of daytime)", with the
// start's reason when it is not sunrise and the marks of an empty window and of a Dvadasi
// gone before sunrise.
// Both bounds carry the day marker of a later local date than the day's `date`.
std::string ParanaLine(const DayWords& words, const LocalDate& date, const DayParana& p) {
  std::string line = std::string(words.breakFast) + " " + EndText(date, p.start) + "-" +
                     EndText(date, p.end) + " (" + std::string(BoundText(words, p.endReason)) + ")";
  if (p.startReason != BoundReason::Sunrise)
    line.append(words.fromBound).append(BoundText(words, p.startReason));
  if (p.empty) line += words.noTimeLeft;
  if (p.dvadasiEndedBeforeSunrise) line += words.dvadasiEnded;
  if (p.nearBoundary) line += kNearMark;
  return line;
}

// The heading of a lunar month, centred in 79 columns as the report centres its own:
// "Narayana, Gaurabda 540" in the edition's words (code page bytes).
std::string DayHeading(const DayWords& words, std::string name, int16 gaurabdaYear) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const std::string s = name + ", " + std::string(words.gaurabda) + NumberText(gaurabdaYear);
  const int margin = std::max(0, static_cast<int>(std::nearbyint((79 - static_cast<int>(s.size())) / 2.0)));
  std::string line = std::string(static_cast<std::size_t>(margin), ' ') + s;
  line.resize(std::max<std::size_t>(line.size(), 79), ' ');
  return line;
}

// Appends `line` and CR LF.
void Put(std::string& out, std::string_view line) {
  out.append(line);
  out += "\r\n";
}

// The rows of one day: its cells, its lost tithis and naksatras (one row each, in time
// order), then its notes (the fast, the parana, further fasts) wrapped across the last two
// cells. Whether a note carries the near-boundary mark.
bool AppendDayRows(std::string& out, const DayExportContext& c, const ColumnWidths& widths,
                   const DayRecord& day) {
  const std::string date = DateText(day.date) + " " + WeekdayBytes(c, day.date);
  const std::string set = day.sunset ? EndText(day.date, *day.sunset) : "  -";
  if (!day.sunrise) {
    Put(out, Row(widths, date, "  -", set, "no sunrise", ""));
  } else {
    Put(out, Row(widths, date, ClockText(*day.sunrise), set, DivisionCell(c, day, *day.tithi),
                 DivisionCell(c, day, *day.naksatra)));
  }
  // Lost tithis and naksatras (on a date without sunrise, those that begin on it).
  for (const Division& d : day.lost) {
    if (d.kind == EventKind::Tithi) Put(out, Row(widths, "", "", "", DivisionCell(c, day, d), ""));
    if (d.kind == EventKind::Naksatra) Put(out, Row(widths, "", "", "", "", DivisionCell(c, day, d)));
  }
  const DayWords& words = *c.words;
  std::vector<std::string> notes;
  if (day.fast) notes.push_back(FastLine(words, *day.fast).append(day.fast->nearBoundary ? kNearMark : ""));
  if (day.parana) notes.push_back(ParanaLine(words, day.date, *day.parana));
  for (const DayFast& note : day.notes) notes.push_back(FastLine(words, note));
  for (const DayObservance& o : day.observances)
    notes.push_back(CodePageBytes(c, ObservanceText(c, day, o)).append(o.nearBoundary ? kNearMark : ""));
  bool marked = false;
  for (const std::string& note : notes) {
    marked = marked || note.find('*') != std::string::npos;
    for (const std::string& line : Wrapped(note, kNoteWidth)) Put(out, NoteRow(widths, line));
  }
  return marked;
}

// A CSV field and its comma.
void Field(std::string& out, std::string_view text) {
  AppendCsvField(out, text);
  out += ',';
}

// The CSV fields of a division present at sunrise (empty ones on a day without it): index,
// name, a tithi's paksa, a naksatra's character, end.
void DivisionFields(std::string& out, const DayExportContext& c, const std::optional<Division>& d,
                    bool paksa, bool character) {
  Field(out, d ? std::to_string(d->index) : "");
  Field(out, d ? Utf8(c, DivisionName(c, *d)) : "");
  if (paksa) Field(out, d ? std::string(1, d->paksa) : "");
  if (character) Field(out, d ? Utf8(c, NaksatraCharacter(c, d->index)) : "");
  Field(out, d ? IsoOf(d->end) : "");
}

// The CSV fields of a day's fast and parana: fast name and kind, the parana's bounds and
// their reasons, the margin (the fast's, else the parana's) and the near-boundary mark.
void FastFields(std::string& out, const DayRecord& day) {
  Field(out, day.fast ? EkadasiNameOf(*day.fast) : "");
  Field(out, day.fast ? FastKindName(day.fast->kind) : "");
  Field(out, day.parana ? IsoOf(day.parana->start) : "");
  Field(out, day.parana ? IsoOf(day.parana->end) : "");
  Field(out, day.parana ? BoundReasonName(day.parana->startReason) : "");
  Field(out, day.parana ? BoundReasonName(day.parana->endReason) : "");
  char margin[32] = "";
  if (day.fast)
    std::snprintf(margin, sizeof margin, "%.1f", day.fast->marginMinutes);
  else if (day.parana)
    std::snprintf(margin, sizeof margin, "%.1f", day.parana->marginMinutes);
  Field(out, margin);
  const bool near = (day.fast && day.fast->nearBoundary) || (day.parana && day.parana->nearBoundary);
  out += (day.fast || day.parana) ? (near ? "1" : "0") : "";
}

// The CSV fields of a fast decided near a boundary, after a comma: the rule that was close,
// its two instants ("ROLE=ISO;ROLE=ISO", a tithi's role with its index: "tithi-end:12=..."),
// and the fast day of the other outcome; empty for other days.
void NearFields(std::string& out, const DayRecord& day) {
  const NearDecision* near = day.fast && day.fast->near ? &*day.fast->near : nullptr;
  out += ',';
  AppendCsvField(out, near ? RuleTestName(near->rule) : "");
  out += ',';
  std::string instants;
  if (near)
    for (std::size_t k = 0; k < 2; ++k) {
      if (k > 0) instants += ';';
      instants += NameOf(InstantRoleNames, near->roles[k].role);
      if (near->roles[k].tithi > 0) instants += ":" + std::to_string(near->roles[k].tithi);
      instants += "=" + IsoOf(near->instants[k]);
    }
  AppendCsvField(out, instants);
  out += ',';
  AppendCsvField(out, near && near->alternativeDate ? IsoDate(*near->alternativeDate) : "");
}

// The CSV fields that tell the rule set and the sunrise definition of the file, after a
// comma, the same on every row: rule_vedha, rule_parana_end, rule_harivasara,
// rule_naksatra_mahadvadasi, sunrise_definition.
void RuleFields(std::string& out, const DayExportContext& c) {
  for (const auto& [option, value] : c.rules) {
    out += ',';
    AppendCsvField(out, value);
  }
  out += ',';
  AppendCsvField(out, c.sunrise);
}

// The CSV fields of a day's observances, each after a comma: their names joined by "; ",
// their ids joined by ";", and the latest end of their own fasts (ISO 8601; "" if none).
void ObservanceFields(std::string& out, const DayExportContext& c, const DayRecord& day) {
  std::string names, ids;
  std::optional<LocalInstant> until;
  for (const DayObservance& o : day.observances) {
    names += (names.empty() ? "" : "; ") + ObservanceName(c, o);
    ids += (ids.empty() ? "" : ";") + o.id;
    if (o.keeping == FastKeeping::Own && o.fastUntil && (!until || o.fastUntil->utJd > until->utJd))
      until = o.fastUntil;
  }
  out += ',';
  Field(out, names);
  Field(out, ids);
  AppendCsvField(out, IsoOf(until));
}

// The CSV row of `day` with its CR LF.
void AppendCsvDay(std::string& out, const LunarCalendar& lunar, const DayExportContext& c,
                  const DayRecord& day) {
  const Month& month = lunar.months[day.month];
  const Period& period = month.periods[day.period];
  Field(out, IsoDate(day.date));
  Field(out, Utf8(c, WeekdayBytes(c, day.date)));
  Field(out, IsoOf(day.sunrise));
  Field(out, IsoOf(day.sunset));
  Field(out, IsoOf(day.arunodaya));
  DivisionFields(out, c, day.tithi, true, false);
  DivisionFields(out, c, day.naksatra, false, true);
  DivisionFields(out, c, day.yoga, false, false);
  DivisionFields(out, c, day.karana, false, false);
  std::string lost;
  for (const Division& d : day.lost) {
    if (!lost.empty()) lost += ';';
    lost += std::string(KindName(d.kind)) + ":" + std::to_string(d.index);
  }
  Field(out, lost);
  Field(out, Utf8(c, ExportHeading(month, period)));
  Field(out, std::to_string(month.gaurabdaYear));
  Field(out, std::to_string(MonthSlotOf(month, period)));
  Field(out, period.kind == PeriodKind::IntercalaryMonth ? "1" : "0");
  FastFields(out, day);
  out += ',';
  Field(out, IsoOf(day.moonrise));
  AppendCsvField(out, IsoOf(day.moonset));
  NearFields(out, day);
  RuleFields(out, c);
  if (c.observances) ObservanceFields(out, c, day);
  out += "\r\n";
}

}  // namespace

// The letters carry the sign, so the numbers are printed without one: -33.5 and 151.25 give
// "33.5000S 151.2500E". Zero counts as N and E.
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
  if (!c.placeNear.empty()) place += " (" + c.placeNear + ")";
  lines.push_back(place);
  // The hours as given (negative East), with the zero before the point that the classical
  // report's zone line leaves out: "-0.01 h", not "-.01 h".
  std::string hours = ShortNumberText(-c.utcOffsetHours);
  if (hours.starts_with(".") || hours.starts_with("-."))
    hours.insert(hours.find('.'), "0");
  std::string zone =
      c.zoneName.empty() ? "time zone " + hours + " h" : "time zone " + c.zoneName;
  // The offset as ISO 8601 writes it (positive East); a named zone's on the first day.
  if (c.firstDayOffsetSeconds)
    zone += " (" + IsoOffsetText(*c.firstDayOffsetSeconds) +
            (c.zoneName.empty() ? ")" : " on the first day)");
  lines.push_back(CoordinatesText(c.latitudeDegrees, c.longitudeDegrees) + "; " + zone + "; " +
                  c.ephemeris + " ephemeris; sunrise " + c.sunrise);
  if (!c.zoneNote.empty()) lines.push_back("Time zone: " + c.zoneNote);
  if (c.zoneMismatch)
    lines.push_back(
        "Time zone kept with --zone-mismatch: it is not the place's own zone, or lies over 4 h "
        "from its mean solar time");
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
  for (const std::string& line : DayHeaderLines(c)) Put(out, line);
  Put(out, "");
  // A sunset on another date than its day widens the sunset column for its "+1".
  ColumnWidths widths = kColumnWidths;
  for (const DayRecord& day : days.days)
    if (day.sunset && DaysAfter(day.date, *day.sunset) != 0) widths[2] = kMarkedSetWidth;
  const std::string top = BoxBorder(widths, '\xDA', '\xC2', '\xBF');
  const std::string middle = BoxBorder(widths, '\xC3', '\xC5', '\xB4');
  const std::string bottom = BoxBorder(widths, '\xC0', '\xC1', '\xD9');
  for (const DayGroup& g : GroupsOf(days)) {
    const Month& month = lunar.months[g.month];
    const auto& name = PeriodNameSlot(month, month.periods[g.period]);
    Put(out, TrimRight(DayHeading(*c.words, std::string(name.data(), name.size()), month.gaurabdaYear)));
    Put(out, top);
    const DayWords& words = *c.words;
    Put(out, Row(widths, words.columnDate, words.columnRise, words.columnSet, words.columnTithi,
                 words.columnNaksatra));
    Put(out, middle);
    bool marked = false;
    for (std::size_t i = g.first; i < g.end; ++i) marked = AppendDayRows(out, c, widths, days.days[i]) || marked;
    Put(out, bottom);
    if (marked) Put(out, words.nearKey);
    // Which rule was close, its instants and the other outcome, for each such fast.
    for (std::size_t i = g.first; i < g.end; ++i) {
      const DayRecord& day = days.days[i];
      if (day.fast && day.fast->near)
        Put(out, "* " + DateText(day.date) + ": " + NearLine(*c.words, c.names, *day.fast, day.date));
    }
    Put(out, "");
  }
  return out;
}

std::string RenderDayCsv(const LunarCalendar& lunar, const DayCalendar& days,
                         const DayExportContext& c) {
  std::string out =
      "date,weekday,sunrise,sunset,arunodaya,tithi,tithi_name,paksa,tithi_end,naksatra,"
      "naksatra_name,naksatra_character,naksatra_end,yoga,yoga_name,yoga_end,karana,karana_name,"
      "karana_end,lost,month,gaurabda_year,month_number,intercalary,fast,fast_kind,parana_start,"
      "parana_end,parana_start_reason,parana_end_reason,margin_minutes,near_boundary";
  // Added after the first columns, so that readers of those keep their places.
  out += ",moonrise,moonset,near_rule,near_instants,alternative_fast_date";
  for (const auto& [option, value] : c.rules) {
    std::string column = "rule_" + option;
    std::replace(column.begin(), column.end(), '-', '_');
    out += "," + column;
  }
  out += ",sunrise_definition";
  if (c.observances) out += ",observances,observance_ids,observance_fast_until";
  out += "\r\n";
  for (const DayRecord& day : days.days) AppendCsvDay(out, lunar, c, day);
  return out;
}

}  // namespace tithi
