// The rows of the observance table: on which lunar day, sign entry or Ekadasi an observance
// falls, its fast, its Smarta time of day, its place and its rule in an intercalary year. The
// rows are data read from the observance files (files/observance_file.h); the decision over a
// day timeline is in days/observance_rules.h.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/month_slots.h"

namespace tithi {

// Month slots as the name file orders them: 1 Visnu .. 12 Govinda, 13 Purusottama (the
// intercalary month); 0 stands for every month.
inline constexpr int EveryMonthSlot = 0;
// The calendar's own ASCII month names, slot i + 1 at index i.
inline constexpr std::array<std::string_view, 13> ObservanceMonthNames = {
    "Visnu",    "Madhusudana", "Trivikrama", "Vamana",  "Sridhara", "Hrsikesa",   "Padmanabha",
    "Damodara", "Kesava",      "Narayana",   "Madhava", "Govinda",  "Purusottama"};
// The signs of the Sun's entries (sankranti) 1 = Mesa .. 12 = Mina, as the name file spells them.
inline constexpr std::array<std::string_view, 12> SankrantiSignNames = {
    "Mesa", "Vrsa", "Mithun", "Karka", "Simha", "Kanya",
    "Tula", "Vrscik", "Dhanu", "Makara", "Kumbha", "Mina"};

// The fast kept for an observance.
enum class ObservanceFast {
  None,      // no fast
  Noon,      // till the middle of daytime
  Sunset,    // till sunset
  Moonrise,  // till moonrise
  Midnight,  // till the middle of the night (sunset to the next sunrise)
  Full,      // the whole day, broken the next morning in the Ekadasi parana default window
  Vow,       // a restriction for the span, no fast
};

// The times of day of the Smarta reading. The five fifths of daytime are intervals; sunrise,
// sunset and moonrise instants; pradosa the first 3 of the 15 muhurtas of the night after
// sunset; nisitha the eighth muhurta of the night.
enum class DayTime {
  Sunrise,
  Pratah,
  Sangava,
  Madhyahna,
  Aparahna,
  Sayahna,
  Sunset,
  Pradosa,
  Nisitha,
  Moonrise,
};

// Which of two days that both have the tithi at the Smarta time is taken.
enum class SmartaPrefer { First, Later };

// Whether an observance is held in the intercalary month.
enum class IntercalaryRule {
  Nija,            // only in the month's own part (default)
  AdhikaIfExists,  // in the intercalary month in place of its own part, when there is one
  Both,            // in both
};

// What fixes the first day of an observance.
enum class AnchorKind {
  MonthTithi,  // the tithi of a month (or of every month)
  Sankranti,   // the civil day whose span holds the Sun's entry into a sign
  Ekadasi,     // the fast day of a named Ekadasi
  After,       // another observance's day plus offsetDays
};

// The value names of the file and the command line.
std::string_view ObservanceFastName(ObservanceFast value);   // "none", "noon", ... "vow"
std::string_view DayTimeName(DayTime value);                 // "sunrise", "pratah", ...
std::string_view SmartaPreferName(SmartaPrefer value);       // "first", "later"
std::string_view IntercalaryRuleName(IntercalaryRule value); // "nija", "adhika-if-exists", "both"
// The value named `text` (exactly as the names above spell it); nullopt for any other text.
std::optional<ObservanceFast> ParseObservanceFast(std::string_view text);
std::optional<DayTime> ParseDayTime(std::string_view text);
std::optional<SmartaPrefer> ParseSmartaPrefer(std::string_view text);
std::optional<IntercalaryRule> ParseIntercalaryRule(std::string_view text);

// A place where an observance is decided (the Puri yatras), in decimal degrees, north and
// east positive, with the zone of its clocks.
struct ObservancePlace {
  std::string key;  // "puri", or the "LAT,LON" text of the file: the place's name in the tables
  double latitudeDegrees = 0;
  double longitudeDegrees = 0;
  std::string zoneName;
};
// Jagannatha Puri, 19.80N 85.82E, Asia/Kolkata.
ObservancePlace PuriPlace();

// Where a row was defined: its file, and the line and column (1-based) of a key.
struct SourcePosition {
  std::string file;
  int line = 0;
  int column = 0;
};

// One observance.
struct ObservanceRule {
  std::string id;      // lower case letters, digits and '-'
  std::string name;    // the English edition's name
  std::string nameRu;  // the Russian edition's name ("" when not given)
  std::string source;  // the sources of the rule ("" when not given)

  AnchorKind anchor = AnchorKind::MonthTithi;
  int month = 0;          // MonthTithi: slot 1..13, or EveryMonthSlot
  int tithi = 0;          // MonthTithi: 1..30 (1..15 dark, 16..30 bright)
  int sankranti = 0;      // Sankranti: 1 Mesa .. 12 Mina
  std::string ekadasi;    // Ekadasi: its name as data/ekadasi_names.h spells it
  std::string after;      // After: the id of the other observance
  int offsetDays = 0;     // days added to the anchor's day (any anchor; -366..366)
  std::optional<int> untilTithi;    // the span ends on the civil day of the next such tithi
  std::optional<int> durationDays;  // or lasts this many days (1..366)

  ObservanceFast fast = ObservanceFast::None;
  std::optional<DayTime> smartaAt;  // unset: sunrise
  SmartaPrefer smartaPrefer = SmartaPrefer::First;
  std::optional<ObservancePlace> place;  // unset: decided at the calendar's place
  IntercalaryRule intercalary = IntercalaryRule::Nija;
  std::optional<int> withNaksatra;  // 1..27
  std::string withNaksatraName;     // the name it adds to the day ("Jayanti")

  SourcePosition position;       // the [[observance]] header
  SourcePosition afterPosition;  // the `after` key (for the merged table's checks)
};

}  // namespace tithi
