// The CSV export.
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

std::string RenderCsv(const Calendar& calendar, const ExportContext& context) {
  const std::vector<ExportRow> rows = ExportRows(calendar);
  std::string out =
      "month,gaurabda_year,month_number,intercalary,period,kind,index,name,start_ut,start_local,"
      "local_date,weekday,local_time\r\n";
  out.reserve(out.size() + rows.size() * 140);
  for (const ExportRow& row : rows) {
    const std::string fields[] = {
        CsvField(CodePageToUtf8(row.heading, context.codePage)),
        std::to_string(row.gaurabdaYear),
        std::to_string(row.monthNumber),
        row.intercalary ? "1" : "0",
        std::to_string(row.period),
        std::string(KindName(row.kind)),
        std::to_string(row.index),
        CsvField(CodePageToUtf8(row.name, context.codePage)),
        IsoUtc(row.startUnix),
        IsoLocal(row.startUnix, row.offsetSeconds),
        CsvField(row.localDate),
        CsvField(CodePageToUtf8(row.weekday, context.codePage)),
        CsvField(row.localTime),
    };
    bool first = true;
    for (const std::string& field : fields) {
      if (!first) out += ',';
      out += field;
      first = false;
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace tithi
