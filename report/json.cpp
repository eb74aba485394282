// The JSON export, written with nlohmann-json.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

std::string RenderJson(const Calendar& calendar, const ExportContext& context) {
  using json = nlohmann::ordered_json;  // keys in the order written
  const auto utf8 = [&context](std::string_view bytes) {
    return CodePageToUtf8(bytes, context.codePage);
  };
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", static_cast<int>(calendar.startYear),
                static_cast<int>(calendar.startMonth), static_cast<int>(calendar.startDay));
  json zone = json::object();
  const bool named = !calendar.zoneName.empty();
  zone["name"] = named ? json(calendar.zoneName) : json(nullptr);
  zone["hours"] = named ? json(nullptr) : json(calendar.zoneHours);
  json months = json::array();
  std::vector<ExportRow> rows;
  for (const Month& month : calendar.months) {
    json periods = json::array();
    int periodNumber = 0;
    for (const Period& period : month.periods) {
      rows.clear();
      AppendPeriodRows(month, period, ++periodNumber, rows);
      json events = json::array();
      for (const ExportRow& row : rows) {
        json event = {
            {"kind", KindName(row.kind)},
            {"index", row.index},
            {"name", utf8(row.name)},
            {"start_ut", IsoUtc(row.startUnix)},
            {"start_local", IsoLocal(row.startUnix, row.offsetSeconds)},
            {"utc_offset_seconds", row.offsetSeconds},
            {"local_date", row.localDate},
            {"weekday", utf8(row.weekday)},
            {"local_time", row.localTime},
        };
        if (row.kind == EventKind::Tithi) event["paksa"] = std::string(1, row.paksa);
        events.push_back(std::move(event));
      }
      const bool intercalary = period.kind == PeriodKind::IntercalaryMonth;
      periods.push_back({
          {"period", periodNumber},
          {"heading", utf8(PeriodHeading(month, period))},
          {"month_number", intercalary ? 13 : static_cast<int>(month.monthIndex)},
          {"intercalary", intercalary},
          {"ayanamsa", period.ayanamsa},
          {"events", std::move(events)},
      });
    }
    months.push_back({
        {"gaurabda_year", month.gaurabdaYear},
        {"month_number", month.monthIndex},
        {"holds_intercalary", month.intercalary},
        {"periods", std::move(periods)},
    });
  }
  const json document = {
      {"inputs",
       {{"date", date},
        {"zone", zone},
        {"months", calendar.monthCount},
        {"edition", context.edition},
        {"ephemeris", context.ephemeris}}},
      {"months", std::move(months)},
  };
  return document.dump(2) + "\n";
}

}  // namespace tithi
