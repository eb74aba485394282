// The day calendar as printable HTML pages: one Gregorian month a page.
#include <date/date.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

#include "calendar/gaurabda.h"
#include "calendar/zone.h"
#include "report/day_exports.h"
#include "report/encoding.h"
#include "report/exports.h"
#include "day_pieces.h"

namespace tithi {

using namespace day_pieces;

namespace {

// English weekday names, Sunday first (the column headers' full names).
constexpr std::string_view kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

// The page's styles. Print: each month one landscape page (A4 297 x 210 mm or US Letter
// 279.4 x 215.9 mm): the month takes the page's width inside 10 mm margins and 188 mm of its
// height (A4 leaves 190 mm, Letter 195.9 mm); its rows have a least height by the number of
// weeks (classes w4, w5, w6 on the table) and grow with a cell that needs more, within the
// page. Printed text is read from a metre away: the cells' text at 10 pt or more, the
// fast's name (class xn, bold) and the parana window at 12 pt. Every mark has a shape, a
// frame or a word beside its colour, so that it survives black-and-white printing; the day
// the file was made is framed thick and says so. Screen: the grid from a desktop's width
// down to a phone's, where the weeks become a list of days. Text colours keep a contrast of
// 4.5:1 or more on their backgrounds.
constexpr std::string_view kStyles = R"css(
:root{--ink:#111;--muted:#4a4a4a;--rule:#767676;--fast:#fff2b3;--adhika:#e8eef8}
*{box-sizing:border-box}
body{margin:0;padding:1rem;font:14px/1.3 "DejaVu Sans",Arial,Helvetica,sans-serif;color:var(--ink);background:#fff}
.month{margin:0 auto 2rem;max-width:72rem}
.month h2{margin:0;font-size:1.5rem}
.lunar{margin:.1rem 0 .4rem;color:var(--muted)}
.place{margin:0 0 .3rem;font-size:.8rem;color:var(--muted)}
table{width:100%;border-collapse:collapse;table-layout:fixed}
th{font-size:.85rem;padding:.2rem;border:1px solid var(--rule);background:#f2f2f2}
td{vertical-align:top;border:1px solid var(--rule);padding:.2rem .25rem;height:7.5rem;overflow-wrap:anywhere}
td.out{background:#fafafa;color:var(--muted)}
td.adhika{background:var(--adhika);background-image:repeating-linear-gradient(135deg,transparent 0 6px,rgba(0,0,0,.07) 6px 7px);outline:1px dashed var(--ink);outline-offset:-4px}
td.fast{background:var(--fast);outline:2px solid var(--ink);outline-offset:-3px}
td.fast.adhika{background-image:repeating-linear-gradient(135deg,transparent 0 6px,rgba(0,0,0,.07) 6px 7px)}
td,th{-webkit-print-color-adjust:exact;print-color-adjust:exact}
.d{font-weight:bold;font-size:1rem}
.t,.n,.r,.x,.p,.b,.m{display:block;font-size:.78rem}
.n,.r{color:var(--muted)}
.x{font-weight:bold}
.xn{font-size:1.1em}
.x::before{content:"\25C6\0020"}
.m{font-style:italic}
td.today{box-shadow:inset 0 0 0 4px var(--ink)}
.today-mark{display:inline;font-weight:bold;font-size:.78rem;margin-left:.3em}
.s{display:block;font-size:.78rem}
.b{font-weight:bold}
abbr{text-decoration:none}
.ph{float:right;width:1rem;height:1rem}
.near::after{content:"\00A0*"}
.key{font-size:.8rem;color:var(--muted);margin:.4rem 0 0}
.vh{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
@media (max-width:40rem){
 body{padding:.5rem}
 thead{display:none}
 table,tbody,tr,td{display:block;width:100%}
 td{height:auto;min-height:0;border-width:0 0 1px 0}
 td.out{display:none}
 td .wd{display:inline}
}
@media (min-width:40.01rem){td .wd{display:none}}
@page{size:landscape;margin:10mm}
@media print{
 body{padding:0;font-size:7.2pt}
 .month{width:100%;height:188mm;max-width:none;margin:0;overflow:hidden;break-after:page;page-break-after:always;break-inside:avoid}
 .month:last-child{break-after:auto;page-break-after:auto}
 .month h2{font-size:13pt;line-height:1.1}
 .lunar,.place,.key{font-size:7pt;margin:0;line-height:1.15}
 th{font-size:10pt;padding:0 .3mm;line-height:1.1}
 td{padding:.2mm .5mm;overflow:hidden}
 .w4 td{height:34mm}
 .w5 td{height:27mm}
 .w6 td{height:20mm}
 .d{font-size:12pt;line-height:1.05}
 .t,.n,.r,.p,.m,.s,.today-mark,.x{font-size:10pt;line-height:1}
 .r{display:inline;margin-left:.4em}
 .xn,.b{font-size:12pt;line-height:1}
 .ph{width:4mm;height:4mm}
}
)css";

// `text` (UTF-8) with &, <, > and " escaped.
std::string Escaped(std::string_view text) {
  // Works on single bytes, which suits UTF-8: the bytes of a multibyte character are all 0x80 or
  // above, so none can match the four ASCII cases. The single quote passes through unchanged, so
  // the result fits element text and double-quoted attributes, not single-quoted ones.
  std::string out;
  out.reserve(text.size() + 8);
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A name slot's text without trailing blanks, as UTF-8.
std::string SlotText(const DayExportContext& c, std::string_view slot) {
  // The result is not yet escaped; callers pass it through Escaped before it enters the page.
  return CodePageToUtf8(TrimRight(slot), c.codePage);
}

// The drawn phase symbol: a filled disc for the new moon, a ring for the full moon.
std::string PhaseSymbol(bool full) {
  // Returns finished markup, so it must be appended as it is and not passed to Escaped. The two
  // symbols differ only in their fill and in the words of the label and title.
  std::string svg = "<svg class=\"ph\" viewBox=\"0 0 20 20\" role=\"img\" aria-label=\"";
  svg += full ? "Full moon" : "New moon";
  svg += "\"><title>";
  svg += full ? "Full moon" : "New moon";
  svg += "</title><circle cx=\"10\" cy=\"10\" r=\"8\" stroke=\"#111\" stroke-width=\"2\" fill=\"";
  svg += full ? "#fff" : "#111";
  svg += "\"/></svg>";
  return svg;
}

// What every page of the grid shares: the edition's language, the days by their local
// date, the phases and the place line.
struct Grid {
  Grid(const LunarCalendar& lunarCalendar, const DayExportContext& context)
      : lunar(lunarCalendar), c(context) {}

  const LunarCalendar& lunar;
  const DayExportContext& c;
  bool russian = false;
  std::string lang;  // "en" or "ru"
  std::map<date::sys_days, const DayRecord*> byDate;
  std::vector<const DayRecord*> intercalaryEnds;  // the last day of each intercalary month
  std::vector<std::pair<double, bool>> phases;  // each new and full moon: UT, full
  std::string placeLine;                        // the header lines but the last, escaped
  unsigned startWeekday = 0;                    // the first column: 0 Sunday, 1 Monday

  // ` lang="en"` where the day words are English on the Russian page, else "".
  std::string wordsLang;

  // `text` of the day words (code page bytes) as escaped UTF-8, marked as English where they
  // are English on the Russian page.
  std::string Words(const std::string& text) const {
    const std::string utf8 = Escaped(CodePageToUtf8(text, c.codePage));
    return wordsLang.empty() ? utf8 : "<span lang=\"en\">" + utf8 + "</span>";
  }
  // The edition's weekday abbreviation of `weekday` (0 Sunday), escaped UTF-8.
  std::string WeekdayAbbreviation(unsigned weekday) const {
    const auto& abbr = (*c.weekdays)[weekday];
    return Escaped(CodePageToUtf8(std::string_view(abbr.data(), abbr.size()), c.codePage));
  }
};

// The phases: each new moon (tithi 16 begins) and full moon (tithi 1 begins), UT.
std::vector<std::pair<double, bool>> PhasesOf(const LunarCalendar& lunar) {
  std::vector<std::pair<double, bool>> phases;
  const auto add = [&phases](const Event& e) {
    if (e.kind == EventKind::Tithi && (e.index == 1 || e.index == 16))
      phases.emplace_back(e.instantUt, e.index == 1);
  };
  for (const Month& m : lunar.months)
    for (const Period& p : m.periods)
      for (const Event& e : p.events) add(e);
  for (const Event& e : lunar.following) add(e);
  return phases;
}

// The grid's shared parts for `days`.
Grid GridOf(const LunarCalendar& lunar, const DayCalendar& days, const DayExportContext& c,
            WeekStart weekStart) {
  Grid g(lunar, c);
  g.russian = c.codePage == CodePage::Cp866;
  g.lang = g.russian ? "ru" : "en";
  g.wordsLang = g.russian && c.words->language == "en" ? " lang=\"en\"" : "";
  for (const DayRecord& d : days.days) g.byDate[SysDaysOf(d.date)] = &d;
  for (std::size_t i = 0; i < days.days.size(); ++i) {
    const DayRecord& d = days.days[i];
    const Period& period = lunar.months[d.month].periods[d.period];
    // The last day shown ends its period when the next day is of another, or (the last day
    // of all) when its span reaches the period's end (Delta T, a minute, is within the
    // tolerance of the sunrise itself); a period cut by the end of the days shown goes on.
    const bool lastOfPeriod =
        i + 1 < days.days.size()
            ? days.days[i + 1].month != d.month || days.days[i + 1].period != d.period
            : d.nextSunrise && d.nextSunrise->utJd >= period.endEt;
    if (lastOfPeriod && period.kind == PeriodKind::IntercalaryMonth)
      g.intercalaryEnds.push_back(&d);
  }
  g.phases = PhasesOf(lunar);
  const std::vector<std::string> header = DayHeaderLines(c);
  for (std::size_t i = 0; i + 1 < header.size(); ++i) {
    if (i > 0) g.placeLine += " \xC2\xB7 ";
    g.placeLine += Escaped(CodePageToUtf8(header[i], c.codePage));
  }
  g.startWeekday = weekStart == WeekStart::Monday ? 1 : 0;
  return g;
}

// The lunar months and years the days of Gregorian month `ym` lie in, in order.
std::string LunarLine(const Grid& g, date::year_month ym) {
  std::vector<std::string> names;
  for (date::sys_days d{ym / 1}; d <= date::sys_days{ym / date::last}; d += date::days{1}) {
    const auto it = g.byDate.find(d);
    if (it == g.byDate.end()) continue;
    const Month& m = g.lunar.months[it->second->month];
    const Period& p = m.periods[it->second->period];
    const auto& name = PeriodNameSlot(m, p);
    std::string text = SlotText(g.c, std::string_view(name.data(), name.size())) + ", " +
                       Utf8(g.c, g.c.words->gaurabda) + " " + std::to_string(m.gaurabdaYear);
    if (p.kind == PeriodKind::IntercalaryMonth) text += Utf8(g.c, g.c.words->intercalaryMark);
    if (names.empty() || names.back() != text) names.push_back(text);
  }
  std::string line;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) line += " \xE2\x80\x93 ";
    line += Escaped(names[i]);
  }
  return line;
}

// The column headers: the edition's abbreviations, the English names for screen readers.
std::string WeekdayHeader(const Grid& g) {
  std::string out = "<thead><tr>";
  for (unsigned i = 0; i < 7; ++i) {
    const unsigned w = (g.startWeekday + i) % 7;
    out += "<th scope=\"col\" abbr=\"" + std::string(kWeekdayNames[w]) + "\"><span lang=\"" + g.lang +
           "\">" + g.WeekdayAbbreviation(w) + "</span><span class=\"vh\" lang=\"en\"> " +
           std::string(kWeekdayNames[w]) + "</span></th>";
  }
  return out + "</tr></thead>\n";
}

// The marks of a decision near a boundary: the class and the words for screen readers.
std::string NearClass(bool near) {
  return near ? " near" : "";
}
// `explanation`: which rule was close and what the other outcome would be (code page bytes).
std::string NearWords(const Grid& g, bool near, const std::string& explanation = {}) {
  if (!near) return "";
  std::string words(g.c.words->nearBoundary);
  if (!explanation.empty()) words += ": " + explanation;
  return "<span class=\"vh\">" + Escaped(Utf8(g.c, words)) + "</span>";
}

// The fast's line, escaped, its Ekadasi's title set apart (class xn) as the name to read.
std::string FastMarkup(const DayExportContext& c, const DayFast& fast) {
  const std::string line = Utf8(c, FastLine(*c.words, fast));
  const std::string title = Utf8(c, EkadasiTitle(*c.words, fast));
  const std::size_t at = EkadasiNameOf(fast).empty() ? std::string::npos : line.find(title);
  if (at == std::string::npos) return Escaped(line);
  return Escaped(line.substr(0, at)) + "<span class=\"xn\">" + Escaped(title) + "</span>" +
         Escaped(line.substr(at + title.size()));
}

// The contents of the cell of `day` below its date: phase symbols, the month's beginning,
// the tithi and naksatra, the sunrise, lost tithis, the fast, the parana and further fasts.
std::string DayBody(const Grid& g, const DayRecord& day, const DayRecord* previous) {
  const DayExportContext& c = g.c;
  const Month& m = g.lunar.months[day.month];
  const Period& p = m.periods[day.period];
  std::string body;
  if (day.sunrise) {
    const double from = day.sunrise->utJd;
    const double to = day.nextSunrise ? day.nextSunrise->utJd : from + 1.0;
    for (const auto& [at, full] : g.phases)
      if (at >= from && at < to) body += PhaseSymbol(full);
  }
  if (previous == nullptr || previous->month != day.month || previous->period != day.period) {
    const auto& name = PeriodNameSlot(m, p);
    body += "<span class=\"m\">" + Escaped(SlotText(c, std::string_view(name.data(), name.size()))) +
            g.Words(std::string(p.kind == PeriodKind::IntercalaryMonth ? c.words->intercalaryMark : "") +
                    std::string(c.words->begins)) +
            "</span>";
  }
  if (day.tithi && c.names != nullptr)
    body += "<span class=\"t\">" +
            Escaped(SlotText(c, c.names->TithiNames[static_cast<std::size_t>(day.tithi->index)])) +
            " <abbr lang=\"en\" title=\"" + (day.tithi->paksa == 'G' ? "Gaura" : "Krsna") + " paksa\">" +
            std::string(1, day.tithi->paksa) + "</abbr></span>";
  if (day.naksatra && c.names != nullptr)
    body += "<span class=\"n\">" + Escaped(Utf8(c, DivisionName(c, *day.naksatra))) + "</span>";
  body += day.sunrise ? "<span class=\"r\"" + g.wordsLang + ">" + Escaped(Utf8(c, c.words->sunriseWord)) + " " +
                            ClockText(*day.sunrise) + "</span>"
                      : "<span class=\"r\"" + g.wordsLang + ">" + Escaped(Utf8(c, c.words->noSunrise)) + "</span>";
  for (const Division& l : day.lost)
    if (l.kind == EventKind::Tithi && c.names != nullptr)
      body += "<span class=\"p\">" + g.Words(std::string(c.words->lostTithi)) + " " +
              Escaped(SlotText(c, c.names->TithiNames[static_cast<std::size_t>(l.index)])) + "</span>";
  if (day.fast)
    body += "<span class=\"x" + NearClass(day.fast->nearBoundary) + "\"" + g.wordsLang + ">" +
            FastMarkup(c, *day.fast) + NearWords(g, day.fast->nearBoundary, NearLine(*c.words, c.names, *day.fast, day.date)) +
            "</span>";
  if (day.parana)
    body += "<span class=\"b" + NearClass(day.parana->nearBoundary) + "\"" + g.wordsLang + ">" +
            Escaped(Utf8(c, c.words->breakFast)) + " " + ClockText(day.parana->start) + "\xE2\x80\x93" +
            ClockText(day.parana->end) + NearWords(g, day.parana->nearBoundary) + "</span>";
  for (const DayFast& note : day.notes)
    body += "<span class=\"p\"" + g.wordsLang + ">" + Escaped(Utf8(c, FastLine(*c.words, note))) + "</span>";
  // The observances, those with a fast of their own in bold.
  for (const DayObservance& o : day.observances) {
    if (o.kind != DayObservanceKind::Observance) continue;  // the month's own marks below
    const bool fast = o.fast != ObservanceFast::None && o.keeping == FastKeeping::Own;
    // The grid's cell holds the line without the span's last day (a cell has little room;
    // the text, the exports and the calendar file give it); a row of the Sun's entry into a
    // sign shows the instant of the entry.
    DayObservance inCell = o;
    inCell.spanLast = inCell.spanFirst;
    // A fast kept with the Ekadasi's is that fast, shown in the cell (or the one before).
    if (o.keeping != FastKeeping::Own) inCell.fast = ObservanceFast::None;
    std::string line = Escaped(ObservanceText(c, day, inCell));
    if (o.sunEntry && day.sankranti) line += " " + ClockText(day.sankranti->at);
    body += "<span class=\"p o" + NearClass(o.nearBoundary) + "\">" +
            (fast ? "<strong>" + line + "</strong>" : line) + NearWords(g, o.nearBoundary) + "</span>";
  }
  // The Sun's entry, where no observance table names it, and the intercalary month's end.
  if (!c.observances && day.sankranti && c.names != nullptr)
    body += "<span class=\"s\">" +
            Escaped(SlotText(c, c.names->RasiNames[static_cast<std::size_t>(day.sankranti->rasi)])) +
            Escaped(Utf8(c, c.words->sankrantiWord)) + " " + ClockText(day.sankranti->at) + "</span>";
  if (std::find(g.intercalaryEnds.begin(), g.intercalaryEnds.end(), &day) != g.intercalaryEnds.end()) {
    const auto& name = PeriodNameSlot(m, p);
    body += "<span class=\"m\">" + Escaped(SlotText(c, std::string_view(name.data(), name.size()))) +
            g.Words(std::string(c.words->intercalaryMark) + std::string(c.words->ends)) + "</span>";
  }
  return body;
}

// The cell of date `d` of month `ym`; `previous` the last day shown before it (updated).
std::string Cell(const Grid& g, date::year_month ym, date::sys_days d, const DayRecord*& previous) {
  const date::year_month_day ymd{d};
  if (ymd.month() != ym.month()) return "<td class=\"out\"></td>";
  const auto it = g.byDate.find(d);
  const DayRecord* day = it != g.byDate.end() ? it->second : nullptr;
  // The weekday beside the date, shown where the column headers are not (a phone): the
  // English name, or the Russian edition's abbreviation.
  const unsigned weekday = date::weekday{d}.c_encoding();
  std::string body = "<span class=\"d\">" + std::to_string(static_cast<unsigned>(ymd.day())) +
                     "</span><span class=\"wd\"" + (g.russian ? "" : " lang=\"en\"") + "> " +
                     (g.russian ? g.WeekdayAbbreviation(weekday) : std::string(kWeekdayNames[weekday])) +
                     "</span>";
  std::string classes;
  if (day == nullptr) {
    classes = "out";
  } else {
    const Period& p = g.lunar.months[day->month].periods[day->period];
    if (p.kind == PeriodKind::IntercalaryMonth) classes += " adhika";
    if (day->fast) classes += " fast";
    if (g.c.today && *g.c.today == day->date) {
      classes += " today";
      body += "<span class=\"today-mark\"" + g.wordsLang + ">" + Escaped(Utf8(g.c, g.c.words->todayWord)) + "</span>";
    }
    if (!classes.empty()) classes.erase(0, 1);
    body += DayBody(g, *day, previous);
    previous = day;
  }
  return "<td" + (classes.empty() ? std::string() : " class=\"" + classes + "\"") + ">" + body + "</td>";
}

// The key below each month's grid, in the day words' language: its items joined by middle
// dots, the first after the fast's mark.
std::string Key(const Grid& g) {
  std::string key = "<p class=\"key\" lang=\"" + std::string(g.c.words->language) + "\">" +
                    Escaped(Utf8(g.c, g.c.words->keyLabel)) + " \xE2\x97\x86 ";
  for (std::size_t i = 0; i < g.c.words->keyItems.size(); ++i)
    key += (i == 0 ? "" : " \xC2\xB7 ") + Escaped(Utf8(g.c, g.c.words->keyItems[i]));
  return key + "</p>\n";
}

// The page of Gregorian month `ym`: its title, lunar months, place, grid and key.
void AppendMonth(std::string& out, const Grid& g, date::year_month ym, const DayRecord*& previous) {
  const date::sys_days monthStart{ym / 1};
  const date::sys_days monthEnd{ym / date::last};
  const unsigned monthNumber = static_cast<unsigned>(ym.month());
  const std::string title = Escaped(Utf8(g.c, g.c.words->monthNames[monthNumber - 1])) + " " +
                            std::to_string(static_cast<int>(ym.year()));
  out += "<section class=\"month\" aria-label=\"" + title + "\">\n<h2 lang=\"" +
         std::string(g.c.words->language) + "\">" + title + "</h2>\n";
  out += "<p class=\"lunar\">" + LunarLine(g, ym) + "</p>\n<p class=\"place\">" + g.placeLine + "</p>\n";
  const unsigned firstColumn = (date::weekday{monthStart}.c_encoding() + 7 - g.startWeekday) % 7;
  const date::sys_days gridStart = monthStart - date::days{firstColumn};
  const int weeks = static_cast<int>(((monthEnd - gridStart).count()) / 7 + 1);
  out += "<table class=\"w" + std::to_string(weeks) + "\">\n" + WeekdayHeader(g) + "<tbody>\n";
  for (int w = 0; w < weeks; ++w) {
    out += "<tr>";
    for (int col = 0; col < 7; ++col) out += Cell(g, ym, gridStart + date::days{w * 7 + col}, previous);
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
  out += Key(g);
  out += "</section>\n";
}

}  // namespace

std::string RenderDayHtml(const LunarCalendar& lunar, const DayCalendar& days,
                          const DayExportContext& c, WeekStart weekStart) {
  const Grid g = GridOf(lunar, days, c, weekStart);
  std::string out;
  out.reserve(days.days.size() * 900 + 8192);
  out += "<!DOCTYPE html>\n<html lang=\"" + g.lang + "\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>" + Escaped(Utf8(c, std::string(c.words->calendarTitle) + c.placeName)) +
         "</title>\n<style>";
  out += kStyles;
  out += "</style>\n</head>\n<body>\n";
  if (days.days.empty()) {
    out += "<p>" + g.placeLine + "</p>\n<p lang=\"en\">No days in this calendar.</p>\n</body>\n</html>\n";
    return out;
  }
  const date::year_month_day first{SysDaysOf(days.days.front().date)};
  const date::year_month_day last{SysDaysOf(days.days.back().date)};
  const DayRecord* previous = nullptr;
  for (date::year_month ym = first.year() / first.month(); ym <= last.year() / last.month();
       ym += date::months{1})
    AppendMonth(out, g, ym, previous);
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace tithi
