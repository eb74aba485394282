// The civil day of each observance at a place, decided over a timeline of plain instants like
// the fast rules: the Vaishnava rule (the tithi at sunrise, never pierced by the one before)
// or the Smarta reading (the tithi at the observance's own time of day), the spans, the
// intercalary month, the Puri yatras decided at Puri, and each fast with the instant it ends.
// No ephemeris here: the day calendar supplies the instants.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/fault.h"
#include "days/day_timeline.h"
#include "days/fast_rules.h"
#include "days/observance_table.h"

namespace tithi {

// One civil day at the place. Instants are Universal Time Julian days; a missing one is
// nullopt (polar days and nights; a day on which the Moon does not rise).
struct ObservanceDay {
  std::int32_t civilDate = 0;  // the local date of its sunrise, days since 1970-01-01
  std::optional<double> sunriseUtJd;
  std::optional<double> sunsetUtJd;
  std::optional<double> nextSunriseUtJd;  // the sunrise that ends the day
  std::optional<double> moonriseUtJd;     // the Moon's rise from sunrise to the next sunrise
};

// A tithi [startUtJd, endUtJd) with the month slot that holds it: 1..12 by the name file's
// order, IntercalaryMonthSlot for the tithis of the intercalary month (inserted between the
// dark and the bright half of the month it splits, which keep that month's slot).
struct MonthTithiSpan {
  int tithi = 0;      // 1..30
  int monthSlot = 0;  // 1..13
  double startUtJd = 0;
  double endUtJd = 0;
};

// The Sun's entry into sign 1 (Mesa) .. 12 (Mina), Universal Time Julian day.
struct SankrantiInstant {
  int sign = 0;
  double utJd = 0;
};

// An Ekadasi's fast as the fast rules decided it (DecideFasts).
struct EkadasiFastDay {
  int monthSlot = 0;        // 1..13, the month whose Ekadasi it is (names: data/ekadasi_names.h)
  bool brightPaksa = false;
  std::size_t fastDay = 0;  // index into ObservanceTimeline::days
  std::optional<std::size_t> paranaDay;  // the day the fast is broken
  std::optional<double> paranaStartUtJd;
  std::optional<double> paranaEndUtJd;
  Margin margin;  // of the fast's decision (the smallest of its deciding checks)
};

// The days at a place with what the observances are decided on. Days are consecutive local
// dates; tithis, naksatras and sankrantis in ascending order of time; tithis contiguous.
struct ObservanceTimeline {
  std::vector<ObservanceDay> days;
  std::vector<MonthTithiSpan> tithis;
  std::vector<Span> naksatras;  // index 1..27; may be empty (no naksatra is then noted)
  std::vector<SankrantiInstant> sankrantis;
  std::vector<EkadasiFastDay> ekadasis;
};

// The day rule.
enum class ObservanceRuleSet {
  Vaishnava,  // default: the first civil day whose sunrise lies in the tithi
  Smarta,     // the tithi at each row's smarta_at time, smarta_prefer on two days
};
// Janmastami's Astami present at two sunrises.
enum class JanmastamiVrddhi { Earlier, Later };
// Where Caturmasya's four months begin.
enum class CaturmasyaStart {
  Purnima,  // default: the rows as the table anchors them (the day after each Purnima)
  Ekadasi,  // on the fast day of the bright Ekadasi of Vamana, Sridhara, Hrsikesa, Padmanabha
  Off,      // not shown
};

// The options of the observance decision, each at its default.
struct ObservanceOptions {
  ObservanceRuleSet rule = ObservanceRuleSet::Vaishnava;
  JanmastamiVrddhi janmastamiVrddhi = JanmastamiVrddhi::Earlier;
  CaturmasyaStart caturmasya = CaturmasyaStart::Purnima;
};

// The option values as the command line and the outputs name them, one table per option
// (row i holds value i).
inline constexpr NameTable<ObservanceRuleSet, 2> ObservanceRuleSetNames = {{
    {ObservanceRuleSet::Vaishnava, "vaishnava"},
    {ObservanceRuleSet::Smarta, "smarta"},
}};
inline constexpr NameTable<JanmastamiVrddhi, 2> JanmastamiVrddhiNames = {{
    {JanmastamiVrddhi::Earlier, "earlier"},
    {JanmastamiVrddhi::Later, "later"},
}};
inline constexpr NameTable<CaturmasyaStart, 3> CaturmasyaStartNames = {{
    {CaturmasyaStart::Purnima, "purnima"},
    {CaturmasyaStart::Ekadasi, "ekadasi"},
    {CaturmasyaStart::Off, "off"},
}};
static_assert(ListsValuesInOrder(ObservanceRuleSetNames) &&
              ListsValuesInOrder(JanmastamiVrddhiNames) && ListsValuesInOrder(CaturmasyaStartNames));

// The option value name of `value` (from the tables above).
constexpr std::string_view OptionName(ObservanceRuleSet value) {
  return NameOf(ObservanceRuleSetNames, value);
}
constexpr std::string_view OptionName(JanmastamiVrddhi value) {
  return NameOf(JanmastamiVrddhiNames, value);
}
constexpr std::string_view OptionName(CaturmasyaStart value) {
  return NameOf(CaturmasyaStartNames, value);
}

// The ids the decision knows by name: the Janmastami of the vrddhi option and the four
// months of Caturmasya (their names and vows come from the table).
inline constexpr std::string_view JanmastamiId = "janmastami";
inline constexpr std::array<std::string_view, 4> CaturmasyaIds = {
    "caturmasya-1", "caturmasya-2", "caturmasya-3", "caturmasya-4"};

// How a day was chosen.
enum class DayChoice {
  SunriseInTithi,    // the first civil day whose sunrise lies in the tithi
  Vrddhi,            // the tithi at two sunrises: the first (or Janmastami's `later`)
  Ksaya,             // the tithi at no sunrise: the day that holds it
  SmartaTime,        // the only day whose Smarta time the tithi covers
  SmartaPreferred,   // the tithi covers the Smarta time on two days: by smarta_prefer
  SmartaNoTime,      // it covers it on no day: the day that holds its middle
  Sankranti,         // the day whose span holds the sign entry
  EkadasiFast,       // the fast day of the named Ekadasi
  AfterObservance,   // another observance's day plus the offset
  CaturmasyaEkadasi, // the Ekadasi reading of Caturmasya
};
// "sunrise-in-tithi", "vrddhi", "ksaya", "smarta-time", "smarta-preferred", "smarta-no-time",
// "sankranti", "ekadasi-fast", "after", "caturmasya-ekadasi".
std::string_view DayChoiceName(DayChoice choice);

// How the observance's fast is kept.
enum class FastKeeping {
  Own,                 // its own fast, until fastUntilUtJd
  MergedWithEkadasi,   // on an Ekadasi fast day: one fast, ended by the Ekadasi's parana
  KeptByEkadasiFast,   // a noon fast on an Ekadasi's parana day: kept the day before; a feast
};
// "own", "merged-with-ekadasi", "kept-by-ekadasi-fast".
std::string_view FastKeepingName(FastKeeping keeping);

// One observance on one civil day (a span from `day` to `lastDay`).
struct ObservanceDecision {
  std::size_t rule = 0;   // index into the table given
  std::size_t day = 0;    // index into ObservanceTimeline::days (of the calendar's place)
  std::size_t lastDay = 0;  // the span's last day (== day for one day)
  DayChoice choice = DayChoice::SunriseInTithi;
  Margin margin;          // minutes between the deciding instant and the nearest boundary
  bool decidedAtPlace = false;  // decided on the row's place's timeline (Puri)
  bool inIntercalaryMonth = false;
  bool withNaksatra = false;    // the row's naksatra at the day's sunrise or during its tithi
  ObservanceFast fast = ObservanceFast::None;  // the row's fast
  FastKeeping keeping = FastKeeping::Own;
  std::optional<double> fastUntilUtJd;  // when the fast ends; nullopt: none, or the instant
                                        // it needs is missing (missingFastInstant)
  bool missingFastInstant = false;      // e.g. no moonrise on that day
  std::optional<double> breakStartUtJd, breakEndUtJd;  // Full: the next morning's window
  int caturmasyaMonth = 0;  // 1..4 for the Caturmasya rows, else 0
};

// Why a row's occurrence is not decided.
enum class ObservanceGap {
  MissingSunrise,       // a day the rule reads has no sunrise (or no sunset, no next sunrise)
  MissingPlaceTimeline, // the row's place has no timeline in the input
};
struct UndecidedObservance {
  std::size_t rule = 0;
  ObservanceGap gap = ObservanceGap::MissingSunrise;
};

// The first or last civil day of the intercalary month.
struct IntercalaryMark {
  std::size_t day = 0;
  bool first = true;
};

// The observances of a timeline, or the fault of its input.
struct ObservanceDecisions {
  std::optional<Fault> fault;  // Fault::TimelineOutOfOrder for unordered input
  std::vector<ObservanceDecision> observances;  // ordered by day, then by table order
  std::vector<UndecidedObservance> undecided;  // occurrences cut by the timeline's ends are
                                              // left out, as the fast rules leave them
  std::vector<IntercalaryMark> intercalaryDays;
};

// The timelines of the places rows are decided at, by ObservancePlace::key ("puri").
using PlaceTimelines = std::map<std::string, ObservanceTimeline, std::less<>>;

// Decides every occurrence of every row of `table` whose day lies on `timeline`'s days.
// Input: the timeline at the calendar's place; `elsewhere` the timelines of the rows' places
// (same dates or wider); `table` the merged rows, whose `after` ids name rows of the table
// without a cycle (files/observance_file.h checks it); `options` the readings. Result: the
// decisions by day, with their margins in minutes (marked under NearBoundaryMinutes), the
// occurrences that could not be decided, the intercalary month's first and last days.
// Method: Hari-bhakti-vilasa 15.361-374 and 14.253 (the tithi at sunrise, never pierced; the
// first of two; a lost tithi on the day that holds it); the Smarta times after Kane.
// Choices for the cases the sources leave open are in days/RULES.md.
// Reference: P. V. Kane, History of Dharmasastra vol. V part 1 (vratas and utsavas).
ObservanceDecisions DecideObservances(const ObservanceTimeline& timeline,
                                      const PlaceTimelines& elsewhere,
                                      const std::vector<ObservanceRule>& table,
                                      const ObservanceOptions& options = {});

}  // namespace tithi
