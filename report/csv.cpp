// The CSV export.
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

// Takes the rows from ExportRows and writes one CRLF-ended line for each, in the column order of
// the header. Names and headings are turned from the code page into UTF-8 first and only then
// written as CSV fields. A column added to the header needs its field at the same place in the
// loop.
std::string RenderCsv(const LunarCalendar& calendar, const ExportContext& context) {
  const ExportTable table = ExportRows(calendar);
  std::string out =
      "month,gaurabda_year,month_number,intercalary,period,kind,index,name,character,start_ut,"
      "start_local,utc_offset_seconds,local_date,weekday,local_time\r\n";
  out.reserve(out.size() + table.rows.size() * 160);  // about 140 bytes a row
  // Each period's first five fields, written once.
  std::vector<std::string> periodFields;
  periodFields.reserve(table.periods.size());
  for (const ExportPeriod& p : table.periods) {
    std::string fields;
    AppendCsvField(fields, CodePageToUtf8(p.heading, context.codePage));
    fields += ',' + std::to_string(p.gaurabdaYear) + ',' + std::to_string(p.monthNumber) +
              (p.intercalary ? ",1," : ",0,") + std::to_string(p.period) + ',';
    // The text ends with a comma, so a row's kind can follow directly. The order must stay that of
    // table.periods, since each row finds its text by row.period.
    periodFields.push_back(std::move(fields));
  }
  std::string field;
  for (const ExportRow& row : table.rows) {
    out += periodFields[row.period];
    out += KindName(row.kind);
    out += ',';
    out += std::to_string(row.index);
    out += ',';
    // `field` is one buffer for all converted texts; without the clear it would still hold the
    // previous text.
    field.clear();
    AppendCodePageUtf8(field, row.Name(), context.codePage);
    AppendCsvField(out, field);
    out += ',';
    field.clear();
    AppendCodePageUtf8(field, row.Character(), context.codePage);
    AppendCsvField(out, field);
    out += ',';
    AppendIsoUtc(out, row.startUnix);
    out += ',';
    AppendIsoLocal(out, row.startUnix, row.offsetSeconds);
    out += ',';
    out += std::to_string(row.offsetSeconds);
    out += ',';
    AppendCsvField(out, row.LocalDate());
    out += ',';
    field.clear();
    AppendCodePageUtf8(field, row.Weekday(), context.codePage);
    AppendCsvField(out, field);
    out += ',';
    AppendCsvField(out, row.LocalTime());
    out += "\r\n";
  }
  return out;
}

}  // namespace tithi
