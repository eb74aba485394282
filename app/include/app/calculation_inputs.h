// The form's inputs (also what the batch options replace), and their one conversion into
// the engine's CalendarRequest.
#pragma once

#include <string>

#include "calendar/julian_day.h"
#include "events/calculation.h"

namespace tithi {

// The form's inputs; they keep their last accepted values for the whole run.
struct CalculationInputs {
  int16 StartDay = 1;      // day of a date in the first month, 1..31
  int16 StartMonth = 1;    // 1..12
  int16 StartYear = 1990;  // 1800..2099
  double TimeZone = 0.0;   // the form's hours, negative East of Greenwich, -12..12
  int16 MonthCount = 1;    // passes of the month loop, 0..99
  std::string OutputFileName = "T.TXT";
};

// The calculation that `inputs` ask for: the same date and month count, the offset as
// local time minus UT in hours, positive East (-TimeZone; negation is exact, so the report
// prints the form's hours back unchanged). The file name stays with the caller.
inline CalendarRequest CalendarRequestOf(const CalculationInputs& inputs) {
  CalendarRequest request;
  request.startDay = inputs.StartDay;
  request.startMonth = inputs.StartMonth;
  request.startYear = inputs.StartYear;
  request.monthCount = inputs.MonthCount;
  request.utcOffsetHours = -inputs.TimeZone;
  return request;
}

}  // namespace tithi
