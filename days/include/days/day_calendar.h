// The civil days of a lunar calendar at a place: each day runs from one sunrise to the next,
// is dated by the local date of its sunrise, and is named by the tithi, naksatra, yoga and
// karana present at that sunrise.
#pragma once

#include <date/date.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/zone.h"
#include "data/fault.h"
#include "data/month_slots.h"
#include "days/division_timeline.h"
#include "days/fast_rules.h"
#include "days/observance_rules.h"
#include "ephemeris/sunrise.h"
#include "events/ephemeris_method.h"
#include "events/lunar_calendar.h"

namespace tithi {

// The clock of the place: a fixed offset from Universal Time, or a named zone whose offset
// follows its daylight-saving rules.
struct LocalClock {
  const ZoneRule* zone = nullptr;  // a named zone; null: the fixed offset
  double utcOffsetHours = 0;       // local time minus UT, hours, positive East (fixed offset)

  // Local time minus UT in seconds at `utJd` (Universal Time Julian day): the zone's offset
  // then, or the fixed offset rounded to the second.
  std::int32_t OffsetSecondsAt(double utJd) const;
};

// An instant with the offset of the place's clock in force at it.
struct LocalInstant {
  double utJd = 0;                // Universal Time, Julian day
  std::int32_t offsetSeconds = 0;  // local time minus UT at utJd
};

// A local civil date, proleptic Gregorian.
struct LocalDate {
  int year = 0;
  int month = 0;    // 1..12
  int day = 0;      // 1..31
  int weekday = 0;  // 0 = Sunday .. 6 = Saturday

  bool operator==(const LocalDate&) const = default;
};

// The local date of instant `at` on its clock.
LocalDate LocalDateOf(const LocalInstant& at);
// The date `days` after 1970-01-01, with its weekday.
LocalDate LocalDateOf(date::sys_days days);
// The days from 1970-01-01 to `d` (its weekday is not read).
date::sys_days SysDaysOf(const LocalDate& d);

// The name slot of `period` of `month`: its month index 1..12, or IntercalaryMonthSlot.
int MonthSlotOf(const Month& month, const Period& period);

// One tithi, naksatra, yoga or karana of a day: its index and the instants it begins and
// ends (a begin before the calendar's opening is unknown).
struct Division {
  EventKind kind = EventKind::Tithi;
  std::int16_t index = 0;  // tithi 1..30, naksatra 1..27, yoga 1..27, karana 1..60
  char paksa = ' ';        // tithis: 'K' (1..15) or 'G' (16..30)
  std::optional<LocalInstant> start;
  std::optional<LocalInstant> end;  // known for every division of a computed day
};

// The closest check of a fast decided near a boundary, as values: the rule, its outcome, the
// two instants it compared (the earlier first, with what each stands for) and the fast day the
// other outcome would give.
struct NearDecision {
  RuleTest rule = RuleTest::Vedha;
  bool held = false;       // the rule held (else it was missed)
  double minutes = 0;      // between the two instants
  std::array<DecidingInstant, 2> roles{};  // what each instant is (utJd as in `instants`)
  std::array<LocalInstant, 2> instants{};
  std::optional<LocalDate> alternativeDate;  // the fast day with the other outcome
  FastKind alternativeKind = FastKind::Undetermined;
};

// The Ekadasi fast kept on a day, as values: the renderers word it for their edition.
struct DayFast {
  int monthSlot = 0;         // the Ekadasi's month: 1..12 (Visnu .. Govinda), 13 intercalary
  bool brightPaksa = false;  // the Ekadasi of the bright paksa (else the dark one)
  FastKind kind = FastKind::Undetermined;
  std::optional<UndeterminedReason> undetermined;  // kind Undetermined: why, when known
  double marginMinutes = 0;   // minutes between the instants that decided it
  bool nearBoundary = false;  // margin under NearBoundaryMinutes
  std::optional<NearDecision> near;  // nearBoundary: which rule was close, and its other outcome
};

// The window for breaking the fast, on the day after it.
struct DayParana {
  LocalInstant start;
  LocalInstant end;
  BoundReason startReason = BoundReason::Sunrise;
  BoundReason endReason = BoundReason::ThirdOfDaytime;
  bool dvadasiEndedBeforeSunrise = false;  // no Dvadasi bound: it ended before this sunrise
  bool empty = false;                      // the end is not after the start
  double marginMinutes = 0;   // minutes to the nearest bound that did not decide
  bool nearBoundary = false;  // margin under NearBoundaryMinutes
};

// The Sun's entry into a sign within a day.
struct SankrantiMark {
  int rasi = 0;  // the sign entered, 1..12
  LocalInstant at;
};

// What a day's observance entry is.
enum class DayObservanceKind {
  Observance,       // a row of the table
  IntercalaryFirst, // the first day of the intercalary month
  IntercalaryLast,  // its last day
};

// One observance on a day, as values.
struct DayObservance {
  DayObservanceKind kind = DayObservanceKind::Observance;
  std::string id;      // the row's id; "purusottama-begins" / "purusottama-ends" for the marks
  std::string name;    // the English name
  std::string nameRu;  // the Russian name ("" when the row gives none)
  std::string source;  // the row's sources; the file it came from is in `file`
  std::string file;
  ObservanceFast fast = ObservanceFast::None;
  FastKeeping keeping = FastKeeping::Own;
  std::optional<LocalInstant> fastUntil;  // the fast's end; none without a fast or instant
  bool missingFastInstant = false;        // the fast's instant is missing (no moonrise)
  std::optional<LocalInstant> breakStart, breakEnd;  // Full: the window the next morning
  std::string ekadasi;  // MergedWithEkadasi / KeptByEkadasiFast: the Ekadasi's name
  DayChoice choice = DayChoice::SunriseInTithi;
  double marginMinutes = 0;
  bool nearBoundary = false;
  bool decidedAtPlace = false;  // decided at the row's place (Puri) and shown on its date
  std::string placeKey;         // that place's key ("puri")
  bool withNaksatra = false;    // the row's naksatra was there: `naksatraName` adds to the day
  std::string naksatraName;
  int naksatra = 0;             // the row's naksatra, 1..27 (0: none)
  int caturmasyaMonth = 0;      // 1..4 for the Caturmasya rows
  LocalDate spanFirst, spanLast;  // the span's first and last civil days (equal for one day)
  bool sunEntry = false;        // a row anchored on the Sun's entry into a sign (sankranti)
};

// One civil day at the place.
struct DayRecord {
  LocalDate date;                          // the local date of its sunrise (or of its noon)
  std::optional<LocalInstant> sunrise;     // none: a date of a polar day or night
  std::optional<LocalInstant> sunset;      // the first setting after sunrise (or in the date)
  std::optional<LocalInstant> arunodaya;   // the last 4/60 of the night before sunrise
  // The sunrise that ends the day; none when it is more than MaxCivilDayHours away (the day
  // then ends with its local date).
  std::optional<LocalInstant> nextSunrise;
  // A date without sunrise (a polar day or night): the local midnight ending it.
  std::optional<LocalInstant> dateEnd;
  // The first moonrise and moonset in the day's span, [sunrise, the sunrise ending the day)
  // or, on a date without sunrise, its local date; none when the Moon does not rise (set) in
  // it (about once a month each) or when the calendar was computed without them.
  std::optional<LocalInstant> moonrise;
  std::optional<LocalInstant> moonset;
  // Present at sunrise; none on a day without sunrise.
  std::optional<Division> tithi, naksatra, yoga, karana;
  // Divisions that begin and end between this sunrise and the next (a lost tithi), in time
  // order.
  std::vector<Division> lost;
  std::optional<DayFast> fast;      // the fast kept on this day
  std::optional<DayParana> parana;  // the fast broken on this day
  std::vector<DayFast> notes;       // further fasts shown under the day: an undetermined
                                    // paksa's, on a day that already holds a fast
  std::optional<SankrantiMark> sankranti;  // the Sun enters a sign between this sunrise and
                                          // the next (MarkSankrantis)
  // The observances falling on this day (AttachObservances), in table order; empty without
  // an observance table.
  std::vector<DayObservance> observances;
  std::size_t month = 0;   // index into LunarCalendar::months of the month holding the day
  std::size_t period = 0;  // index into that month's periods
  int monthSlot = 0;       // that period's name slot, MonthSlotOf
};

// What the day calendar is computed for.
struct DayCalendarSettings {
  GeoPlace place{};
  SunriseDefinition sunrise = SunriseDefinition::UpperLimb;
  SunEphemerisKind sun = SunEphemerisKind::Precise;
  LocalClock clock;
  // Whether the days get their moonrise and moonset (the Moon of `sun`'s kind).
  bool moonInstants = true;
};

// The civil days of a calendar.
struct DayCalendar {
  std::vector<DayRecord> days;  // in the order of their sunrises (of their noons)
  DivisionTimeline divisions;   // the calendar's divisions, for the queries of later steps
};

// Days searched beyond the calendar's span at each end, for the sunrise before the first
// day and after the last.
inline constexpr int DayMarginDays = 2;
// Sunrises and sunsets are fixed to this, seconds.
inline constexpr double SunriseToleranceSeconds = 0.5;

// The civil days whose sunrise lies from the opening full moon of `lunar` to its closing
// full moon (exclusive), with what is present at each sunrise. The days come from the run of
// real sunrises, each searched from a quarter day after the one before (two risings lie more
// than half a day apart, a maximum and a minimum of the altitude between them), so that none
// is skipped or found twice whatever the clock: a day runs from a sunrise to the next and is
// dated by its sunrise's local date (two days may share a date; a date may have none).
// Where the next sunrise is more than MaxCivilDayHours away (a polar day or night), the day
// ends with its local date and each following date without a sunrise is a day without
// sunrise, kept when its local noon lies in the span; the divisions wholly in such a
// stretch are listed on the date each begins. `lunar` must have been computed with its day
// divisions (yogas and karanas) and `method` is the method that computed it (its Delta T
// turns ephemeris time into Universal Time). With settings.moonInstants, each day gets the
// first moonrise and moonset in its span, fixed to SunriseToleranceSeconds. NotConverged when
// a sunrise, moonrise or moonset search passes its cap.
struct DayCalendarResult {
  DayCalendar calendar;
  std::optional<Fault> fault;
};
DayCalendarResult ComputeDayCalendar(const LunarCalendar& lunar, EphemerisMethod& method,
                                     const DayCalendarSettings& settings);

}  // namespace tithi
