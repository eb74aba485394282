// The choice of renderer: which of the report's renderers writes a calendar in a format.
#pragma once

#include <functional>
#include <string>

#include "days/day_calendar.h"
#include "events/lunar_calendar.h"
#include "report/day_exports.h"
#include "report/exports.h"

namespace tithi {

// The formats a calendar is written in.
enum class ExportFormat { Text, Utf8, Csv, Json, Ics, Html };

// The bytes of a computed calendar of transitions.
using TransitionRenderer = std::function<std::string(const LunarCalendar&)>;
// The bytes of the civil days computed over a calendar of transitions.
using DayRenderer = std::function<std::string(const LunarCalendar&, const DayCalendar&)>;

// The renderer of the transitions in `format`, keeping a copy of `context`: the classical
// text report (Text, and Html, which only the day calendar has), the report as UTF-8 text,
// or the CSV, JSON or iCalendar export.
TransitionRenderer TransitionRendererFor(ExportFormat format, const ExportContext& context);

// The renderer of the civil days in `format`, keeping a copy of `context` (whose name
// tables the caller keeps alive): the boxed day text, as UTF-8 text, the CSV, JSON or
// iCalendar export, or the month grid whose weeks begin on `weekStart`.
DayRenderer DayRendererFor(ExportFormat format, const DayExportContext& context,
                           WeekStart weekStart);

}  // namespace tithi
