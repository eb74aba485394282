// The choice of renderer for a format.
#include "report/render_choice.h"

#include "report/encoding.h"
#include "report/text_report.h"

namespace tithi {

// Turns an export format into a callable that renders an already computed calendar to text. Both
// functions switch on the format and return a lambda; nothing is rendered until the caller invokes
// it. The lambdas hold copies of the settings they need, so they stay usable after the referenced
// context is gone.
TransitionRenderer TransitionRendererFor(ExportFormat format, const ExportContext& context) {
  switch (format) {
    case ExportFormat::Utf8:
      return [page = context.codePage](const LunarCalendar& computed) {
        // Converted only after layout: the table is placed by byte position, and a one-byte box
        // character such as 0xB3 takes three bytes in UTF-8.
        return RenderUtf8(RenderTextReport(computed), page);
      };
    case ExportFormat::Csv:
      return [context](const LunarCalendar& computed) { return RenderCsv(computed, context); };
    case ExportFormat::Json:
      return [context](const LunarCalendar& computed) { return RenderJson(computed, context); };
    case ExportFormat::Ics:
      return [context](const LunarCalendar& computed) { return RenderIcs(computed, context); };
    case ExportFormat::Text:
    case ExportFormat::Html:  // the month grid is the day calendar's
      break;
  }
  // Text, Html and a value matching no case end here, so Html yields the plain report, not an
  // error.
  return [](const LunarCalendar& computed) { return RenderTextReport(computed); };
}

DayRenderer DayRendererFor(ExportFormat format, const DayExportContext& context,
                           WeekStart weekStart) {
  switch (format) {
    case ExportFormat::Utf8:
      return [context](const LunarCalendar& lunar, const DayCalendar& days) {
        return ReportToUtf8(RenderDayText(lunar, days, context), context.codePage);
      };
    case ExportFormat::Csv:
      return [context](const LunarCalendar& lunar, const DayCalendar& days) {
        return RenderDayCsv(lunar, days, context);
      };
    case ExportFormat::Json:
      return [context](const LunarCalendar& lunar, const DayCalendar& days) {
        return RenderDayJson(lunar, days, context);
      };
    case ExportFormat::Ics:
      return [context](const LunarCalendar& lunar, const DayCalendar& days) {
        return RenderDayIcs(lunar, days, context);
      };
    case ExportFormat::Html:
      // The week start affects this format only; the other cases ignore it.
      return [context, weekStart](const LunarCalendar& lunar, const DayCalendar& days) {
        return RenderDayHtml(lunar, days, context, weekStart);
      };
    case ExportFormat::Text:
      break;
  }
  // Unlike the transition text, the day text needs the context, hence the copy.
  return [context](const LunarCalendar& lunar, const DayCalendar& days) {
    return RenderDayText(lunar, days, context);
  };
}

}  // namespace tithi
