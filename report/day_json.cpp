// The day calendar as one JSON document: the inputs, then the months with their periods and
// days, one line a month.
#include <nlohmann/json.hpp>

#include <cstdio>

#include "calendar/utc_offset.h"
#include "day_pieces.h"
#include "report/day_exports.h"
#include "report/encoding.h"
#include "report/exports.h"

namespace tithi {

using namespace day_pieces;

namespace {

using Json = nlohmann::ordered_json;  // members in the order written

// The ISO 8601 local text of `at`, or null.
Json IsoOrNull(const std::optional<LocalInstant>& at) {
  return at ? Json(IsoOf(at)) : Json(nullptr);
}

// The inputs: the first date, the months, the edition, the method, the place, the zone, the
// sunrise definition and the fast rules.
Json InputsJson(const LunarCalendar& lunar, const DayExportContext& c) {
  Json inputs = Json::object();
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", lunar.startYear, lunar.startMonth, lunar.startDay);
  inputs["date"] = date;
  inputs["months"] = lunar.monthCount;
  inputs["edition"] = c.edition;
  inputs["ephemeris"] = c.ephemeris;
  Json place = Json::object();
  place["name"] = Utf8(c, c.placeName);
  place["latitude"] = c.latitudeDegrees;
  place["longitude"] = c.longitudeDegrees;
  place["source"] = c.placeSource;
  place["note"] = c.placeNote.empty() ? Json(nullptr) : Json(c.placeNote);
  place["near"] = c.placeNear.empty() ? Json(nullptr) : Json(c.placeNear);
  inputs["place"] = place;
  Json zone = Json::object();
  zone["name"] = c.zoneName.empty() ? Json(nullptr) : Json(c.zoneName);
  zone["hours"] = c.zoneName.empty() ? Json(-c.utcOffsetHours) : Json(nullptr);  // negative East
  // ISO 8601's offset on the first day (positive East), how the zone was chosen, and
  // whether --zone-mismatch kept it.
  zone["offset"] = c.firstDayOffsetSeconds ? Json(IsoOffsetText(*c.firstDayOffsetSeconds)) : Json(nullptr);
  zone["note"] = c.zoneNote.empty() ? Json(nullptr) : Json(c.zoneNote);
  zone["mismatch"] = c.zoneMismatch;
  inputs["zone"] = zone;
  inputs["sunrise"] = c.sunrise;
  Json rules = Json::object();
  for (const auto& [name, value] : c.rules) rules[name] = value;
  inputs["rules"] = rules;
  return inputs;
}

// A division: index, name, a tithi's paksa, a naksatra's character, end; null for none.
Json DivisionJson(const DayExportContext& c, const std::optional<Division>& d) {
  if (!d) return Json(nullptr);
  Json j = Json::object();
  j["index"] = d->index;
  j["name"] = Utf8(c, DivisionName(c, *d));
  if (d->kind == EventKind::Tithi) j["paksa"] = std::string(1, d->paksa);
  if (d->kind == EventKind::Naksatra) j["character"] = Utf8(c, NaksatraCharacter(c, d->index));
  j["end"] = IsoOrNull(d->end);
  return j;
}

// The fast: its Ekadasi's name, kind, text line and margin, and for a decision near a
// boundary the rule that was close, its two instants, the fast day of the other outcome and
// the line that says so; null for none.
Json FastJson(const DayExportContext& c, const std::optional<DayFast>& fast, const LocalDate& date) {
  if (!fast) return Json(nullptr);
  Json f = Json::object();
  f["name"] = EkadasiNameOf(*fast);
  f["kind"] = FastKindName(fast->kind);
  f["text"] = Utf8(c, FastLine(*c.words, *fast));
  f["margin_minutes"] = fast->marginMinutes;
  f["near_boundary"] = fast->nearBoundary;
  const NearDecision* near = fast->near ? &*fast->near : nullptr;
  f["near_rule"] = near ? Json(RuleTestName(near->rule)) : Json(nullptr);
  f["near_rule_held"] = near ? Json(near->held) : Json(nullptr);
  Json instants = Json::array();
  if (near)
    for (std::size_t k = 0; k < 2; ++k) {
      Json at = Json::object();
      at["role"] = NameOf(InstantRoleNames, near->roles[k].role);
      at["tithi"] = near->roles[k].tithi > 0 ? Json(near->roles[k].tithi) : Json(nullptr);
      at["at"] = IsoOf(near->instants[k]);
      instants.push_back(at);
    }
  f["near_instants"] = near ? instants : Json(nullptr);
  f["alternative_fast_date"] =
      near && near->alternativeDate ? Json(IsoDate(*near->alternativeDate)) : Json(nullptr);
  f["near_text"] = near ? Json(Utf8(c, NearLine(*c.words, c.names, *fast, date))) : Json(nullptr);
  return f;
}

// The parana window: its bounds and their reasons, marks and margin; null for none.
Json ParanaJson(const std::optional<DayParana>& parana) {
  if (!parana) return Json(nullptr);
  Json f = Json::object();
  f["start"] = IsoOf(parana->start);
  f["end"] = IsoOf(parana->end);
  f["start_reason"] = BoundReasonName(parana->startReason);
  f["end_reason"] = BoundReasonName(parana->endReason);
  f["dvadasi_ended_before_sunrise"] = parana->dvadasiEndedBeforeSunrise;
  f["empty"] = parana->empty;
  f["margin_minutes"] = parana->marginMinutes;
  f["near_boundary"] = parana->nearBoundary;
  return f;
}

// The observances of `day`: id, name, fast, its end, the rule that chose the day, the
// margin and its mark, the sources, the note (the naksatra, or how the fast is kept), and
// the line as the text shows it.
Json ObservancesJson(const DayExportContext& c, const DayRecord& day) {
  Json list = Json::array();
  for (const DayObservance& o : day.observances) {
    Json j = Json::object();
    j["id"] = o.id;
    j["name"] = ObservanceName(c, o);
    j["fast"] = ObservanceFastName(o.fast);
    j["fast_until"] = o.keeping == FastKeeping::Own ? IsoOrNull(o.fastUntil) : Json(nullptr);
    j["keeping"] = FastKeepingName(o.keeping);
    j["rule"] = o.kind == DayObservanceKind::Observance ? Json(DayChoiceName(o.choice)) : Json(nullptr);
    j["margin_minutes"] = o.marginMinutes;
    j["near_boundary"] = o.nearBoundary;
    j["source"] = o.source;
    std::string note = NaksatraNote(c, o);
    if (!o.ekadasi.empty()) note += (note.empty() ? "" : "; ") + o.ekadasi + Utf8(c, c.words->ekadasi);
    j["note"] = note.empty() ? Json(nullptr) : Json(note);
    j["first_day"] = IsoDate(o.spanFirst);
    j["last_day"] = IsoDate(o.spanLast);
    if (o.decidedAtPlace) j["decided_at"] = o.placeKey;
    j["text"] = ObservanceText(c, day, o);
    list.push_back(j);
  }
  return list;
}

// One civil day.
Json DayJson(const DayExportContext& c, const DayRecord& day) {
  Json d = Json::object();
  d["date"] = IsoDate(day.date);
  d["weekday"] = Utf8(c, WeekdayBytes(c, day.date));
  d["sunrise"] = IsoOrNull(day.sunrise);
  d["sunset"] = IsoOrNull(day.sunset);
  d["arunodaya"] = IsoOrNull(day.arunodaya);
  d["moonrise"] = IsoOrNull(day.moonrise);
  d["moonset"] = IsoOrNull(day.moonset);
  d["tithi"] = DivisionJson(c, day.tithi);
  d["naksatra"] = DivisionJson(c, day.naksatra);
  d["yoga"] = DivisionJson(c, day.yoga);
  d["karana"] = DivisionJson(c, day.karana);
  Json lost = Json::array();
  for (const Division& l : day.lost) {
    Json j = DivisionJson(c, l);
    j["kind"] = std::string(KindName(l.kind));
    j["start"] = IsoOrNull(l.start);
    lost.push_back(j);
  }
  d["lost"] = lost;
  d["fast"] = FastJson(c, day.fast, day.date);
  if (day.sankranti) {
    Json s = Json::object();
    s["rasi"] = day.sankranti->rasi;
    s["name"] = c.names != nullptr
                    ? Json(Utf8(c, TrimRight(c.names->RasiNames[static_cast<std::size_t>(day.sankranti->rasi)])))
                    : Json(nullptr);
    s["at"] = IsoOf(day.sankranti->at);
    d["sankranti"] = s;
  } else {
    d["sankranti"] = nullptr;
  }
  d["parana"] = ParanaJson(day.parana);
  Json notes = Json::array();
  for (const DayFast& note : day.notes) notes.push_back(Utf8(c, FastLine(*c.words, note)));
  d["notes"] = notes;
  if (c.observances) d["observances"] = ObservancesJson(c, day);
  return d;
}

// A lunar month without its periods yet.
Json MonthJson(const Month& month) {
  Json m = Json::object();
  m["lunation"] = month.lunation;
  m["gaurabda_year"] = month.gaurabdaYear;
  m["month_number"] = month.monthIndex;
  m["holds_intercalary"] = month.intercalary;
  m["periods"] = Json::array();
  return m;
}

// A period with its days.
Json PeriodJson(const LunarCalendar& lunar, const DayCalendar& days, const DayExportContext& c,
                const DayGroup& g) {
  const Month& month = lunar.months[g.month];
  const Period& period = month.periods[g.period];
  Json p = Json::object();
  p["period"] = static_cast<int>(g.period) + 1;
  p["heading"] = Utf8(c, ExportHeading(month, period));
  p["month_number"] = MonthSlotOf(month, period);
  p["intercalary"] = period.kind == PeriodKind::IntercalaryMonth;
  Json list = Json::array();
  for (std::size_t i = g.first; i < g.end; ++i) list.push_back(DayJson(c, days.days[i]));
  p["days"] = list;
  return p;
}

}  // namespace

std::string RenderDayJson(const LunarCalendar& lunar, const DayCalendar& days,
                          const DayExportContext& c) {
  Json months = Json::array();
  for (const DayGroup& g : GroupsOf(days)) {
    const Month& month = lunar.months[g.month];
    if (months.empty() || months.back()["lunation"] != month.lunation) months.push_back(MonthJson(month));
    months.back()["periods"].push_back(PeriodJson(lunar, days, c, g));
  }
  std::string out = "{\n  \"inputs\": " + InputsJson(lunar, c).dump() + ",\n  \"months\": [";
  for (std::size_t m = 0; m < months.size(); ++m) {
    out += m == 0 ? "\n    " : ",\n    ";
    out += months[m].dump();
  }
  out += "\n  ]\n}\n";
  return out;
}

}  // namespace tithi
