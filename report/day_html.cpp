// The day calendar as printable HTML pages: one Gregorian month a page.
#include <date/date.h>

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

// English month names, January first.
constexpr std::string_view kMonthNames[] = {"January", "February", "March",     "April",
                                            "May",     "June",     "July",      "August",
                                            "September", "October", "November", "December"};
// English weekday names, Sunday first (the column headers' full names).
constexpr std::string_view kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

// The page's styles. Print: each month one landscape page (A4 297 x 210 mm or US Letter
// 279.4 x 215.9 mm): the month takes the page's width inside 10 mm margins and 188 mm of its
// height (A4 leaves 190 mm, Letter 195.9 mm), its rows sharing that height by the number of
// weeks (classes w4, w5, w6 on the table); every mark has a shape, a frame or a word beside
// its colour, so that it survives black-and-white printing. Screen: the grid from a desktop's width down to a phone's,
// where the weeks become a list of days. Text colours keep a contrast of 4.5:1 or more on
// their backgrounds.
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
.x::before{content:"\25C6\00A0"}
.m{font-style:italic}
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
 .month h2{font-size:13pt}
 .lunar,.place,.key{font-size:7pt;margin:0}
 th{font-size:7pt;padding:.3mm}
 td{padding:.4mm .6mm;overflow:hidden}
 .w4 td{height:37mm}
 .w5 td{height:30mm}
 .w6 td{height:25mm}
 .d{font-size:9pt}
 .t,.n,.r,.x,.p,.b,.m{font-size:7pt;line-height:1.2}
 .ph{width:3mm;height:3mm}
}
)css";

// `text` (UTF-8) with &, <, > and " escaped.
std::string Escaped(std::string_view text) {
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
  return CodePageToUtf8(TrimRight(slot), c.codePage);
}

// The drawn phase symbol: a filled disc for the new moon, a ring for the full moon.
std::string PhaseSymbol(bool full) {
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
  std::string en;    // ` lang="en"` on the Russian page (its labels are English), else ""
  std::map<date::sys_days, const DayRecord*> byDate;
  std::vector<std::pair<double, bool>> phases;  // each new and full moon: UT, full
  std::string placeLine;                        // the header lines but the last, escaped
  unsigned startWeekday = 0;                    // the first column: 0 Sunday, 1 Monday

  // `text` marked as English on the Russian page.
  std::string English(const std::string& text) const {
    return russian ? "<span lang=\"en\">" + text + "</span>" : text;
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
  g.en = g.russian ? " lang=\"en\"" : "";
  for (const DayRecord& d : days.days) g.byDate[SysDaysOf(d.date)] = &d;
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
    std::string text = SlotText(g.c, std::string_view(name.data(), name.size())) + ", Gaurabda " +
                       std::to_string(m.gaurabdaYear);
    if (p.kind == PeriodKind::IntercalaryMonth) text += " (intercalary)";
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
std::string NearWords(const Grid& g, bool near) {
  return near ? "<span class=\"vh\">" + std::string(g.c.words->nearBoundary) + "</span>" : "";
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
            g.English(std::string(p.kind == PeriodKind::IntercalaryMonth ? " (intercalary)" : "") +
                      " begins") +
            "</span>";
  }
  if (day.tithi && c.names != nullptr)
    body += "<span class=\"t\">" +
            Escaped(SlotText(c, c.names->TithiNames[static_cast<std::size_t>(day.tithi->index)])) +
            " <abbr lang=\"en\" title=\"" + (day.tithi->paksa == 'G' ? "Gaura" : "Krsna") + " paksa\">" +
            std::string(1, day.tithi->paksa) + "</abbr></span>";
  if (day.naksatra && c.names != nullptr)
    body += "<span class=\"n\">" + Escaped(Utf8(c, DivisionName(c, *day.naksatra))) + "</span>";
  body += day.sunrise ? "<span class=\"r\"" + g.en + ">Sunrise " + ClockText(*day.sunrise) + "</span>"
                      : "<span class=\"r\"" + g.en + ">No sunrise</span>";
  for (const Division& l : day.lost)
    if (l.kind == EventKind::Tithi && c.names != nullptr)
      body += "<span class=\"p\">" + g.English("Lost tithi:") + " " +
              Escaped(SlotText(c, c.names->TithiNames[static_cast<std::size_t>(l.index)])) + "</span>";
  if (day.fast)
    body += "<span class=\"x" + NearClass(day.fast->nearBoundary) + "\"" + g.en + ">" +
            Escaped(FastLine(*c.words, *day.fast)) + NearWords(g, day.fast->nearBoundary) + "</span>";
  if (day.parana)
    body += "<span class=\"b" + NearClass(day.parana->nearBoundary) + "\"" + g.en + ">" +
            std::string(c.words->breakFast) + " " + ClockText(day.parana->start) + "\xE2\x80\x93" +
            ClockText(day.parana->end) + NearWords(g, day.parana->nearBoundary) + "</span>";
  for (const DayFast& note : day.notes)
    body += "<span class=\"p\"" + g.en + ">" + Escaped(FastLine(*c.words, note)) + "</span>";
  // The observances, those with a fast of their own in bold.
  for (const DayObservance& o : day.observances) {
    const bool fast = o.fast != ObservanceFast::None && o.keeping == FastKeeping::Own;
    const std::string line = Escaped(ObservanceText(c, day, o));
    body += "<span class=\"p o" + NearClass(o.nearBoundary) + "\">" +
            (fast ? "<strong>" + line + "</strong>" : line) + NearWords(g, o.nearBoundary) + "</span>";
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
    if (!classes.empty()) classes.erase(0, 1);
    body += DayBody(g, *day, previous);
    previous = day;
  }
  return "<td" + (classes.empty() ? std::string() : " class=\"" + classes + "\"") + ">" + body + "</td>";
}

// The key below each month's grid.
constexpr std::string_view kKey =
    "<p class=\"key\" lang=\"en\">Key: \xE2\x97\x86 fast day (framed) \xC2\xB7 ring: full moon "
    "\xC2\xB7 disc: new moon \xC2\xB7 hatched, dashed frame: intercalary month \xC2\xB7 K: Krsna "
    "paksa (dark), G: Gaura paksa (bright) \xC2\xB7 lost tithi: begins and ends between two "
    "sunrises \xC2\xB7 * decided within 5 minutes of a boundary \xC2\xB7 tithi and naksatra at "
    "sunrise; times local, to the minute</p>\n";
static_assert(NearBoundaryMinutes == 5.0, "the key names the minutes");

// The page of Gregorian month `ym`: its title, lunar months, place, grid and key.
void AppendMonth(std::string& out, const Grid& g, date::year_month ym, const DayRecord*& previous) {
  const date::sys_days monthStart{ym / 1};
  const date::sys_days monthEnd{ym / date::last};
  const unsigned monthNumber = static_cast<unsigned>(ym.month());
  const std::string title =
      std::string(kMonthNames[monthNumber - 1]) + " " + std::to_string(static_cast<int>(ym.year()));
  out += "<section class=\"month\" aria-label=\"" + title + "\">\n<h2 lang=\"en\">" + title + "</h2>\n";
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
  out += kKey;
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
  out += "<title>" + Escaped("Vaishnava calendar: " + CodePageToUtf8(c.placeName, c.codePage)) +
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
