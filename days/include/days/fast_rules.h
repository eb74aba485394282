// The Ekadasi fast and its parana, decided per paksa over a timeline of plain instants: the
// rules of arunodaya-vedha, the eight Mahadvadasis and the parana window, with the margin of
// every decision. No ephemeris here: the day calendar supplies sunrises and tithi spans.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "data/fault.h"
#include "data/name_table.h"
#include "days/day_timeline.h"

namespace tithi {

// Which presence of Dasami pierces (viddha) the Ekadasi.
enum class Vedha {
  Arunodaya,  // default: Dasami at any moment of the arunodaya (the Vaishnava rule)
  Sunrise,    // Dasami at sunrise only (the Smarta rule)
};
// The end of the parana window by the division of the daytime of the parana day.
enum class ParanaEnd {
  Third,  // default: sunrise + daytime/3 (purvahna, the forenoon)
  Fifth,  // sunrise + daytime/5 (the five-fold division of popular almanacs)
};
// Whether the parana also waits for the end of the first quarter of Dvadasi.
enum class Harivasara {
  Off,  // default
  On,   // the Smarta Hari-vasara
};
// The mapping of naksatras to the four naksatra Mahadvadasis.
enum class NaksatraMahadvadasi {
  Hemadri,        // default: Jaya Punarvasu, Vijaya Sravana, Jayanti Rohini, Papanasini Pusya
  Nirnayasindhu,  // Jaya Pusya, Vijaya Sravana, Jayanti Punarvasu, Papanasini Rohini
  Off,            // no naksatra Mahadvadasi
};

// The options of the fast rules, each at its default.
struct FastOptions {
  Vedha vedha = Vedha::Arunodaya;
  ParanaEnd paranaEnd = ParanaEnd::Third;
  Harivasara harivasara = Harivasara::Off;
  NaksatraMahadvadasi naksatraMahadvadasi = NaksatraMahadvadasi::Hemadri;
};

// The option values as the command line and the outputs name them, one table per option.
inline constexpr NameTable<Vedha, 2> VedhaNames = {{
    {Vedha::Arunodaya, "arunodaya"},
    {Vedha::Sunrise, "sunrise"},
}};
inline constexpr NameTable<ParanaEnd, 2> ParanaEndNames = {{
    {ParanaEnd::Third, "third"},
    {ParanaEnd::Fifth, "fifth"},
}};
inline constexpr NameTable<Harivasara, 2> HarivasaraNames = {{
    {Harivasara::Off, "off"},
    {Harivasara::On, "on"},
}};
inline constexpr NameTable<NaksatraMahadvadasi, 3> NaksatraMahadvadasiNames = {{
    {NaksatraMahadvadasi::Hemadri, "hemadri"},
    {NaksatraMahadvadasi::Nirnayasindhu, "nirnayasindhu"},
    {NaksatraMahadvadasi::Off, "off"},
}};
static_assert(ListsValuesInOrder(VedhaNames) && ListsValuesInOrder(ParanaEndNames) &&
              ListsValuesInOrder(HarivasaraNames) && ListsValuesInOrder(NaksatraMahadvadasiNames));

// The option value name of `value` (from the tables above).
constexpr std::string_view OptionName(Vedha value) { return NameOf(VedhaNames, value); }
constexpr std::string_view OptionName(ParanaEnd value) { return NameOf(ParanaEndNames, value); }
constexpr std::string_view OptionName(Harivasara value) { return NameOf(HarivasaraNames, value); }
constexpr std::string_view OptionName(NaksatraMahadvadasi value) {
  return NameOf(NaksatraMahadvadasiNames, value);
}
// The value named `text` (exactly as the table spells it); nullopt for any other text.
constexpr std::optional<Vedha> ParseVedha(std::string_view text) {
  return ValueNamed(VedhaNames, text);
}
constexpr std::optional<ParanaEnd> ParseParanaEnd(std::string_view text) {
  return ValueNamed(ParanaEndNames, text);
}
constexpr std::optional<Harivasara> ParseHarivasara(std::string_view text) {
  return ValueNamed(HarivasaraNames, text);
}
constexpr std::optional<NaksatraMahadvadasi> ParseNaksatraMahadvadasi(std::string_view text) {
  return ValueNamed(NaksatraMahadvadasiNames, text);
}

// What the fast of a paksa is: a pure Ekadasi, an Ekadasi pierced by Dasami (the fast moved
// to Dvadasi), one of the eight Mahadvadasis, or undetermined (a sunrise, sunset or naksatra
// the decision needs is missing).
enum class FastKind {
  Ekadasi,
  Viddha,
  Unmilani,
  Vyanjuli,
  Trisprsa,
  Paksavardhini,
  Jaya,
  Vijaya,
  Jayanti,
  Papanasini,
  Undetermined,
};
// The kinds as the exports name them (a value, not display text).
inline constexpr NameTable<FastKind, 11> FastKindNames = {{
    {FastKind::Ekadasi, "ekadasi"},
    {FastKind::Viddha, "viddha"},
    {FastKind::Unmilani, "unmilani"},
    {FastKind::Vyanjuli, "vyanjuli"},
    {FastKind::Trisprsa, "trisprsa"},
    {FastKind::Paksavardhini, "paksavardhini"},
    {FastKind::Jaya, "jaya"},
    {FastKind::Vijaya, "vijaya"},
    {FastKind::Jayanti, "jayanti"},
    {FastKind::Papanasini, "papanasini"},
    {FastKind::Undetermined, "undetermined"},
}};
static_assert(ListsValuesInOrder(FastKindNames));
constexpr std::string_view FastKindName(FastKind kind) { return NameOf(FastKindNames, kind); }
// Whether `kind` is one of the eight Mahadvadasis (after which parana on Trayodasi is allowed).
bool IsMahadvadasi(FastKind kind);

// Why a paksa's fast is undetermined.
enum class UndeterminedReason {
  MissingSunrise,   // a day the decision needs has no sunrise
  MissingSunset,    // a day whose daytime the decision needs has no sunset
  MissingNaksatra,  // no naksatra span covers a sunrise the naksatra Mahadvadasis test
};
inline constexpr NameTable<UndeterminedReason, 3> UndeterminedReasonNames = {{
    {UndeterminedReason::MissingSunrise, "missing-sunrise"},
    {UndeterminedReason::MissingSunset, "missing-sunset"},
    {UndeterminedReason::MissingNaksatra, "missing-naksatra"},
}};
static_assert(ListsValuesInOrder(UndeterminedReasonNames));
constexpr std::string_view UndeterminedReasonName(UndeterminedReason reason) {
  return NameOf(UndeterminedReasonNames, reason);
}

// The reason of a parana bound.
enum class BoundReason {
  Sunrise,          // the sunrise of the parana day
  EndOfEkadasi,     // the Ekadasi ends after that sunrise (as the rule states it; with the
                    // fast-day rules above the Ekadasi always ends at or before it)
  EndOfHarivasara,  // the first quarter of Dvadasi ends later still (option)
  ThirdOfDaytime,   // sunrise + daytime/3
  FifthOfDaytime,   // sunrise + daytime/5
  EndOfDvadasi,     // Dvadasi ends before the daytime bound
};
inline constexpr NameTable<BoundReason, 6> BoundReasonNames = {{
    {BoundReason::Sunrise, "sunrise"},
    {BoundReason::EndOfEkadasi, "end-of-ekadasi"},
    {BoundReason::EndOfHarivasara, "end-of-harivasara"},
    {BoundReason::ThirdOfDaytime, "third-of-daytime"},
    {BoundReason::FifthOfDaytime, "fifth-of-daytime"},
    {BoundReason::EndOfDvadasi, "end-of-dvadasi"},
}};
static_assert(ListsValuesInOrder(BoundReasonNames));
constexpr std::string_view BoundReasonName(BoundReason reason) {
  return NameOf(BoundReasonNames, reason);
}

// Minutes within which a decision is as uncertain as sunrise itself.
inline constexpr double NearBoundaryMinutes = 5.0;

// The margin of a decision: the minutes between its deciding instants (>= 0), and whether
// that is under NearBoundaryMinutes.
struct Margin {
  double minutes = 0;
  bool nearBoundary = false;
};

// The rule tests, in the order they are applied.
enum class RuleTest {
  Vedha,  // Dasami pierces the Ekadasi (by the Vedha option)
  Unmilani,
  Vyanjuli,
  Trisprsa,
  Paksavardhini,
  NaksatraDvadasi,  // Jaya, Vijaya, Jayanti or Papanasini (bright paksa, option not off)
};
inline constexpr NameTable<RuleTest, 6> RuleTestNames = {{
    {RuleTest::Vedha, "vedha"},
    {RuleTest::Unmilani, "unmilani"},
    {RuleTest::Vyanjuli, "vyanjuli"},
    {RuleTest::Trisprsa, "trisprsa"},
    {RuleTest::Paksavardhini, "paksavardhini"},
    {RuleTest::NaksatraDvadasi, "naksatra-dvadasi"},
}};
static_assert(ListsValuesInOrder(RuleTestNames));
constexpr std::string_view RuleTestName(RuleTest test) { return NameOf(RuleTestNames, test); }

// What an instant a test compares stands for.
enum class InstantRole {
  Sunrise,
  Sunset,
  ArunodayaStart,
  TithiStart,  // the start of the tithi the test looks at (Ekadasi, Dvadasi, the last)
  TithiEnd,
  StarStart,  // the start and end of the naksatra at a sunrise
  StarEnd,
};
inline constexpr NameTable<InstantRole, 7> InstantRoleNames = {{
    {InstantRole::Sunrise, "sunrise"},
    {InstantRole::Sunset, "sunset"},
    {InstantRole::ArunodayaStart, "arunodaya-start"},
    {InstantRole::TithiStart, "tithi-start"},
    {InstantRole::TithiEnd, "tithi-end"},
    {InstantRole::StarStart, "naksatra-start"},
    {InstantRole::StarEnd, "naksatra-end"},
}};
static_assert(ListsValuesInOrder(InstantRoleNames));

// One of the two instants whose distance is a test's margin.
struct DecidingInstant {
  InstantRole role = InstantRole::Sunrise;
  int tithi = 0;     // TithiStart, TithiEnd: the tithi's index 1..30; 0 otherwise
  double utJd = 0;   // UT Julian day
};

// One applied test: whether it holds, its margin, and the two instants that margin lies
// between, the earlier first (moving either across the other flips the test).
struct RuleCheck {
  RuleTest test;
  bool holds = false;
  Margin margin;
  std::array<DecidingInstant, 2> instants{};
};

// A bound of the parana window.
struct ParanaBound {
  double utJd = 0;
  BoundReason reason = BoundReason::Sunrise;
  Margin margin;  // to the nearest bound that did not decide
};

// The parana window on the day after the fast.
struct Parana {
  std::size_t day = 0;  // index into DayTimeline::days
  ParanaBound start;
  ParanaBound end;
  bool noDvadasiBound = false;  // Dvadasi ended before the sunrise of the parana day (the
                                // parana falls on Trayodasi); `end` is the daytime bound
  Margin dvadasiBeforeSunrise;  // end of Dvadasi vs that sunrise
  bool empty = false;           // start >= end; both bounds are still reported
};

// The decision of one paksa.
struct PaksaFast {
  bool brightPaksa = false;
  Span ekadasi{};              // E
  Span dvadasi{};              // D
  std::size_t ekadasiDay = 0;  // d: the first day whose sunrise lies in E, or for a lost
                               // Ekadasi the day whose span holds E
  bool lostEkadasi = false;    // no sunrise lies in E
  bool viddha = false;
  FastKind kind = FastKind::Undetermined;
  std::optional<std::size_t> fastDay;  // index into DayTimeline::days; nullopt: undetermined
  std::optional<Parana> parana;        // nullopt when undetermined
  std::optional<UndeterminedReason> undetermined;
  std::optional<std::size_t> missingDay;  // the day that lacks its sunrise or sunset
  std::vector<RuleCheck> checks;          // the tests applied, in order, up to the deciding one
  // A decision near a boundary: the check of the smallest margin (index into `checks`), and
  // the fast day and kind the paksa would have were that check's outcome the other one
  // (the day nullopt when that outcome decides nothing, such as another naksatra).
  std::optional<std::size_t> closestCheck;
  std::optional<std::size_t> alternativeFastDay;
  FastKind alternativeKind = FastKind::Undetermined;
};

// The decisions of a timeline, or the fault of its input.
struct FastDecisions {
  std::optional<Fault> fault;     // Fault::TimelineOutOfOrder for unordered input
  std::vector<PaksaFast> paksas;  // in time order; empty with a fault
};

// The decision of every paksa of the timeline whose Ekadasi, Dvadasi and the tithi ending the
// paksa lie within it, and the days the applied rules look at (at most from the sunrise before
// d to the first sunrise after the tithi ending the paksa, and the parana day). Paksas cut by
// either end of the timeline are left out. Linear in the number of days and spans (about 6 us a
// year, bench/). Input: days, tithis and naksatras in ascending order (UT Julian days); `options`
// the rule set. Result: one PaksaFast per decided paksa, Undetermined where the place lacks an
// instant. Method: the rules of arunodaya-vedha (Padma Purana brahma-khanda 15.32;
// Hari-bhakti-vilasa 12.202-205), the Mahadvadasis of the Brahmavaivarta verse, the parana of
// Devala's forenoon rule; choices for the cases the sources leave open are in days/RULES.md.
// Reference: P. V. Kane, History of Dharmasastra vol. V part 1, ch. on Ekadasi.
FastDecisions DecideFasts(const DayTimeline& timeline, const FastOptions& options = {});

}  // namespace tithi
