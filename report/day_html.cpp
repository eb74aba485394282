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

namespace tithi {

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

// "hh:mm" of an instant on its clock, rounded to the minute.
std::string Clock(const LocalInstant& at) {
  const std::int64_t seconds = UnixSeconds(at.utJd) + at.offsetSeconds + 30;
  std::int64_t minutes = seconds >= 0 ? seconds / 60 : -((59 - seconds) / 60);
  std::int64_t ofDay = minutes % 1440;
  if (ofDay < 0) ofDay += 1440;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / 60),
                static_cast<int>(ofDay % 60));
  return text;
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

}  // namespace

std::string RenderDayHtml(const LunarCalendar& lunar, const DayCalendar& days,
                          const DayExportContext& c, WeekStart weekStart) {
  const bool russian = c.codePage == CodePage::Cp866;
  const std::string lang = russian ? "ru" : "en";
  // The labels are English in both editions; the Russian page marks them as such.
  const std::string en = russian ? " lang=\"en\"" : "";
  const auto english = [russian](const std::string& text) {
    return russian ? "<span lang=\"en\">" + text + "</span>" : text;
  };
  // The days by their local date.
  std::map<date::sys_days, const DayRecord*> byDate;
  for (const DayRecord& d : days.days) {
    const date::year_month_day ymd{date::year{d.date.year}, date::month{static_cast<unsigned>(d.date.month)},
                                   date::day{static_cast<unsigned>(d.date.day)}};
    byDate[date::sys_days{ymd}] = &d;
  }
  // The phases: each new moon (tithi 16 begins) and full moon (tithi 1 begins), UT.
  std::vector<std::pair<double, bool>> phases;  // instant, full
  for (const Month& m : lunar.months)
    for (const Period& p : m.periods)
      for (const Event& e : p.events)
        if (e.kind == EventKind::Tithi && (e.index == 1 || e.index == 16))
          phases.emplace_back(e.instantUt, e.index == 1);
  for (const Event& e : lunar.following)
    if (e.kind == EventKind::Tithi && (e.index == 1 || e.index == 16))
      phases.emplace_back(e.instantUt, e.index == 1);

  const std::vector<std::string> header = DayHeaderLines(c);
  std::string placeLine;
  for (std::size_t i = 0; i + 1 < header.size(); ++i) {
    if (i > 0) placeLine += " \xC2\xB7 ";
    placeLine += Escaped(CodePageToUtf8(header[i], c.codePage));
  }

  std::string out;
  out.reserve(days.days.size() * 900 + 8192);
  out += "<!DOCTYPE html>\n<html lang=\"" + lang + "\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>" + Escaped("Vaishnava calendar: " + CodePageToUtf8(c.placeName, c.codePage)) +
         "</title>\n<style>";
  out += kStyles;
  out += "</style>\n</head>\n<body>\n";
  if (days.days.empty()) {
    out += "<p>" + placeLine + "</p>\n<p lang=\"en\">No days in this calendar.</p>\n</body>\n</html>\n";
    return out;
  }
  const auto toDays = [](const LocalDate& d) {
    return date::sys_days{date::year{d.year} / static_cast<int>(d.month) / static_cast<int>(d.day)};
  };
  const date::sys_days firstDay = toDays(days.days.front().date);
  const date::sys_days lastDay = toDays(days.days.back().date);
  const date::year_month firstMonth{date::year_month_day{firstDay}.year(),
                                    date::year_month_day{firstDay}.month()};
  const date::year_month lastMonth{date::year_month_day{lastDay}.year(),
                                   date::year_month_day{lastDay}.month()};
  const unsigned startWeekday = weekStart == WeekStart::Monday ? 1 : 0;
  const DayRecord* previous = nullptr;
  bool anyNear = false;
  for (date::year_month ym = firstMonth; ym <= lastMonth; ym += date::months{1}) {
    const date::sys_days monthStart{ym / 1};
    const date::sys_days monthEnd{ym / date::last};
    // The lunar months and years the Gregorian month's days lie in.
    std::vector<std::string> lunarNames;
    for (date::sys_days d = monthStart; d <= monthEnd; d += date::days{1}) {
      const auto it = byDate.find(d);
      if (it == byDate.end()) continue;
      const Month& m = lunar.months[it->second->month];
      const Period& p = m.periods[it->second->period];
      const auto& name = p.kind == PeriodKind::IntercalaryMonth ? m.intercalaryName : m.monthName;
      std::string text = SlotText(c, std::string_view(name.data(), name.size())) +
                         ", Gaurabda " + std::to_string(m.gaurabdaYear);
      if (p.kind == PeriodKind::IntercalaryMonth) text += " (intercalary)";
      if (lunarNames.empty() || lunarNames.back() != text) lunarNames.push_back(text);
    }
    const unsigned monthNumber = static_cast<unsigned>(ym.month());
    const std::string title = std::string(kMonthNames[monthNumber - 1]) + " " +
                              std::to_string(static_cast<int>(ym.year()));
    out += "<section class=\"month\" aria-label=\"" + title + "\">\n<h2 lang=\"en\">" + title + "</h2>\n";
    out += "<p class=\"lunar\">";
    for (std::size_t i = 0; i < lunarNames.size(); ++i) {
      if (i > 0) out += " \xE2\x80\x93 ";
      out += Escaped(lunarNames[i]);
    }
    out += "</p>\n<p class=\"place\">" + placeLine + "</p>\n";
    const unsigned firstColumn =
        (date::weekday{monthStart}.c_encoding() + 7 - startWeekday) % 7;
    const date::sys_days gridStart = monthStart - date::days{firstColumn};
    const int weeks = static_cast<int>(((monthEnd - gridStart).count()) / 7 + 1);
    out += "<table class=\"w" + std::to_string(weeks) + "\">\n<thead><tr>";
    for (unsigned i = 0; i < 7; ++i) {
      const unsigned w = (startWeekday + i) % 7;
      const auto& abbr = (*c.weekdays)[w];
      out += "<th scope=\"col\" abbr=\"" + std::string(kWeekdayNames[w]) + "\"><span lang=\"" + lang +
             "\">" + Escaped(CodePageToUtf8(std::string_view(abbr.data(), abbr.size()), c.codePage)) +
             "</span><span class=\"vh\" lang=\"en\"> " + std::string(kWeekdayNames[w]) + "</span></th>";
    }
    out += "</tr></thead>\n<tbody>\n";

    for (int w = 0; w < weeks; ++w) {
      out += "<tr>";
      for (int col = 0; col < 7; ++col) {
        const date::sys_days d = gridStart + date::days{w * 7 + col};
        const date::year_month_day ymd{d};
        const bool inMonth = ymd.month() == ym.month();
        const auto it = byDate.find(d);
        const DayRecord* day = it != byDate.end() ? it->second : nullptr;
        if (!inMonth) {
          out += "<td class=\"out\"></td>";
          continue;
        }
        std::string classes;
        if (day == nullptr) classes += " out";
        // The weekday beside the date, shown where the column headers are not (a phone):
        // the English name, or the Russian edition's abbreviation.
        const unsigned weekday = date::weekday{d}.c_encoding();
        const auto& abbr = (*c.weekdays)[weekday];
        std::string body = "<span class=\"d\">" + std::to_string(static_cast<unsigned>(ymd.day())) +
                           "</span><span class=\"wd\"" + (russian ? "" : " lang=\"en\"") + "> " +
                           (russian ? Escaped(CodePageToUtf8(std::string_view(abbr.data(), abbr.size()), c.codePage))
                                    : std::string(kWeekdayNames[weekday])) +
                           "</span>";
        if (day != nullptr) {
          const Month& m = lunar.months[day->month];
          const Period& p = m.periods[day->period];
          if (p.kind == PeriodKind::IntercalaryMonth) classes += " adhika";
          if (day->fast) classes += " fast";
          // Phase symbols of the phases in this day's span.
          if (day->sunrise) {
            const double from = day->sunrise->utJd;
            const double to = day->nextSunrise ? day->nextSunrise->utJd : from + 1.0;
            for (const auto& [at, full] : phases)
              if (at >= from && at < to) body += PhaseSymbol(full);
          }
          if (previous == nullptr || previous->month != day->month || previous->period != day->period) {
            const auto& name = p.kind == PeriodKind::IntercalaryMonth ? m.intercalaryName : m.monthName;
            body += "<span class=\"m\">" +
                    Escaped(SlotText(c, std::string_view(name.data(), name.size()))) +
                    english(std::string(p.kind == PeriodKind::IntercalaryMonth ? " (intercalary)" : "") +
                            " begins") +
                    "</span>";
          }
          if (day->tithi && c.names != nullptr) {
            body += "<span class=\"t\">" +
                    Escaped(SlotText(c, c.names->TithiNames[static_cast<std::size_t>(day->tithi->index)])) +
                    " <abbr lang=\"en\" title=\"" + (day->tithi->paksa == 'G' ? "Gaura" : "Krsna") +
                    " paksa\">" + std::string(1, day->tithi->paksa) + "</abbr></span>";
          }
          if (day->naksatra && c.names != nullptr) {
            body += "<span class=\"n\">" +
                    Escaped(SlotText(c, std::string_view(c.names->NaksatraNames[static_cast<std::size_t>(
                                                             day->naksatra->index)])
                                            .substr(0, 16))) +
                    "</span>";
          }
          body += day->sunrise ? "<span class=\"r\"" + en + ">Sunrise " + Clock(*day->sunrise) + "</span>"
                               : "<span class=\"r\"" + en + ">No sunrise</span>";
          for (const Division& l : day->lost) {
            if (l.kind != EventKind::Tithi || c.names == nullptr) continue;
            body += "<span class=\"p\">" + english("Lost tithi:") + " " +
                    Escaped(SlotText(c, c.names->TithiNames[static_cast<std::size_t>(l.index)])) + "</span>";
          }
          if (day->fast) {
            const bool near = day->fast->nearBoundary;
            anyNear = anyNear || near;
            body += "<span class=\"x" + std::string(near ? " near" : "") + "\"" + en + ">" +
                    Escaped(FastLine(*c.words, *day->fast)) + (near ? "<span class=\"vh\"> (near a boundary)</span>" : "") +
                    "</span>";
          }
          if (day->parana) {
            const bool near = day->parana->nearBoundary;
            anyNear = anyNear || near;
            body += "<span class=\"b" + std::string(near ? " near" : "") + "\"" + en +
                    ">" + std::string(c.words->breakFast) + " " + Clock(day->parana->start) + "\xE2\x80\x93" + Clock(day->parana->end) +
                    (near ? "<span class=\"vh\"> (near a boundary)</span>" : "") + "</span>";
          }
          for (const DayFast& note : day->notes)
            body += "<span class=\"p\"" + en + ">" + Escaped(FastLine(*c.words, note)) + "</span>";
          previous = day;
        }
        if (!classes.empty() && classes.front() == ' ') classes.erase(0, 1);
        out += "<td" + (classes.empty() ? std::string() : " class=\"" + classes + "\"") + ">" + body + "</td>";
      }
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
    out += "<p class=\"key\" lang=\"en\">Key: \xE2\x97\x86 fast day (framed) \xC2\xB7 ring: full moon "
           "\xC2\xB7 disc: new moon \xC2\xB7 hatched, dashed frame: intercalary month \xC2\xB7 K: Krsna "
           "paksa (dark), G: Gaura paksa (bright) \xC2\xB7 lost tithi: begins and ends between two "
           "sunrises \xC2\xB7 * decided within 5 minutes of a boundary \xC2\xB7 tithi and naksatra at "
           "sunrise; times local, to the minute</p>\n</section>\n";
  }
  (void)anyNear;
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace tithi
