// The JSON export. nlohmann-json serializes the inputs, the month and period members and
// every text that comes from the name file or the edition's tables (names, headings,
// weekdays: any byte may need escaping there); the members that are fixed ASCII (the event
// members' names, the kinds, the ISO 8601 times, the printed local date and time, the paksa
// letter) and the integers are written as they are, one line per event, so that the
// document reads well and no tree of all the events is built.
#include <array>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "calendar/zone.h"
#include "events/ephemeris_method.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

namespace {

using Json = nlohmann::ordered_json;  // members in the order written

// `object` (not empty) serialized on one line and opened again: without its closing brace,
// so that the caller can add a member (an array it writes itself) and close it.
std::string Reopened(const Json& object) {
  std::string text = object.dump();
  text.pop_back();
  return text;
}

// Appends `"key":` for a member name that needs no escaping.
void AppendKey(std::string& out, std::string_view key) {
  out += '"';
  out += key;
  out += "\":";
}

// Appends a string value that is printable ASCII without '"' or '\' (a kind, an ISO time,
// a printed date or time, a paksa letter), which JSON takes as it is. Reference: RFC 8259,
// section 7.
void AppendPlain(std::string& out, std::string_view text) {
  out += '"';
  out += text;
  out += '"';
}

// The inputs: the date used and as given, the zone, the months, the edition, the method and
// whether the day divisions were computed.
Json InputsJson(const LunarCalendar& calendar, const ExportContext& context) {
  const bool named = !calendar.zoneName.empty();
  Json zone = Json::object();
  zone["name"] = named ? Json(calendar.zoneName) : Json(nullptr);
  // zone.hours keeps the form's convention, negative East.
  zone["hours"] = named ? Json(nullptr) : Json(-calendar.utcOffsetHours);
  // The civil date the calculation used (a day past the month's end runs on into the next
  // month, as the Julian day counts it), and the day, month and year as given.
  const CivilSeconds used = CivilFromUnixSeconds(UnixSeconds(calendar.startJd));
  std::string date = std::to_string(used.year);
  for (const int part : {used.month, used.day}) date += (part < 10 ? "-0" : "-") + std::to_string(part);
  Json given = Json::object();
  given["day"] = calendar.startDay;
  given["month"] = calendar.startMonth;
  given["year"] = calendar.startYear;
  Json inputs = Json::object();
  inputs["date"] = date;
  inputs["date_as_given"] = std::move(given);
  inputs["zone"] = std::move(zone);
  inputs["months"] = calendar.monthCount;
  inputs["edition"] = context.edition;
  inputs["ephemeris"] = std::string(EphemerisKindName(calendar.ephemeris));
  inputs["day_divisions"] = calendar.dayDivisions;
  return inputs;
}

// Every name-file text serialized by the library, once per text: the names by kind and index
// (a calendar has at most 30 + 27 + 12 + 12 + 27 + 11 of them) and the naksatras' character
// codes by index, the weekdays by their bytes.
class SerializedTexts {
 public:
  explicit SerializedTexts(CodePage page) : page_(page) {}

  const std::string& Name(const ExportRow& r) {
    std::string& name = names_[static_cast<std::size_t>(r.kind)][static_cast<std::size_t>(r.index)];
    if (name.empty()) name = Serialized(r.Name());
    return name;
  }
  // A naksatra's character code; "" (serialized) for the other kinds.
  std::string_view Character(const ExportRow& r) {
    if (r.kind != EventKind::Naksatra) return "\"\"";
    std::string& character = characters_[static_cast<std::size_t>(r.index)];
    if (character.empty()) character = Serialized(r.Character());
    return character;
  }
  const std::string& Weekday(std::string_view bytes) {
    for (const auto& [key, value] : weekdays_)
      if (key == bytes) return value;
    weekdays_.emplace_back(std::string(bytes), Serialized(bytes));
    return weekdays_.back().second;
  }

 private:
  std::string Serialized(std::string_view bytes) const {
    return Json(CodePageToUtf8(bytes, page_)).dump();
  }
  CodePage page_;
  std::array<std::array<std::string, 61>, EventKindCount> names_;
  std::array<std::string, 28> characters_;
  std::vector<std::pair<std::string, std::string>> weekdays_;
};

// Appends the event of row `r` as one object on one line.
void AppendEvent(std::string& out, const ExportRow& r, SerializedTexts& texts) {
  out += '{';
  AppendKey(out, "kind");
  AppendPlain(out, KindName(r.kind));
  out += ',';
  AppendKey(out, "index");
  out += std::to_string(r.index);
  out += ',';
  AppendKey(out, "name");
  out += texts.Name(r);
  out += ',';
  AppendKey(out, "character");
  out += texts.Character(r);
  out += ',';
  AppendKey(out, "start_ut");
  out += '"';
  AppendIsoUtc(out, r.startUnix);
  out += "\",";
  AppendKey(out, "start_local");
  out += '"';
  AppendIsoLocal(out, r.startUnix, r.offsetSeconds);
  out += "\",";
  AppendKey(out, "utc_offset_seconds");
  out += std::to_string(r.offsetSeconds);
  out += ',';
  AppendKey(out, "local_date");
  AppendPlain(out, r.LocalDate());
  out += ',';
  AppendKey(out, "weekday");
  out += texts.Weekday(r.Weekday());
  out += ',';
  AppendKey(out, "local_time");
  AppendPlain(out, r.LocalTime());
  if (r.kind == EventKind::Tithi) {
    out += ',';
    AppendKey(out, "paksa");
    AppendPlain(out, std::string_view(&r.event->paksa, 1));  // 'K' or 'G'
  }
  out += '}';
}

// Appends period `periodIndex` of `table` (the period `period` of its month) with its
// events, the rows from `row` on that belong to it; returns the row after them.
std::size_t AppendPeriod(std::string& out, const ExportTable& table, std::size_t periodIndex,
                         const Period& period, std::size_t row, SerializedTexts& texts,
                         CodePage page) {
  const ExportPeriod& p = table.periods[periodIndex];
  Json periodJson = Json::object();
  periodJson["period"] = p.period;
  periodJson["heading"] = CodePageToUtf8(p.heading, page);
  periodJson["month_number"] = p.monthNumber;
  periodJson["intercalary"] = p.intercalary;
  periodJson["ayanamsa"] = period.ayanamsa;
  out += Reopened(periodJson) + ",\"events\":[";
  bool first = true;
  for (; row < table.rows.size() && table.rows[row].period == periodIndex; ++row) {
    out += first ? "\n        " : ",\n        ";
    first = false;
    AppendEvent(out, table.rows[row], texts);
  }
  out += "\n      ]}";
  return row;
}

}  // namespace

std::string RenderJson(const LunarCalendar& calendar, const ExportContext& context) {
  const ExportTable table = ExportRows(calendar);
  std::string out;
  out.reserve(table.rows.size() * 400 + 4096);  // about 380 bytes an event
  out += "{\n  \"inputs\": " + InputsJson(calendar, context).dump() + ",\n  \"months\": [";
  SerializedTexts texts(context.codePage);
  std::size_t row = 0;
  std::size_t periodIndex = 0;
  for (std::size_t m = 0; m < calendar.months.size(); ++m) {
    const Month& month = calendar.months[m];
    Json monthJson = Json::object();
    monthJson["gaurabda_year"] = month.gaurabdaYear;
    monthJson["month_number"] = month.monthIndex;
    monthJson["holds_intercalary"] = month.intercalary;
    out += m == 0 ? "\n    " : ",\n    ";
    out += Reopened(monthJson) + ",\"periods\":[";
    for (std::size_t k = 0; k < month.periods.size(); ++k, ++periodIndex) {
      out += k == 0 ? "\n      " : ",\n      ";
      row = AppendPeriod(out, table, periodIndex, month.periods[k], row, texts, context.codePage);
    }
    out += "\n    ]}";
  }
  out += "\n  ]\n}\n";
  return out;
}

}  // namespace tithi
