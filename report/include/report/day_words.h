// The words of the day calendar's outputs, one table per edition: the model holds the fast
// kinds, the parana's bounds and the reasons as values, and the renderers word them here.
// An edition's table replaces EnglishDayWords through DayExportContext::words.
#pragma once

#include <string>
#include <string_view>

#include "data/name_table.h"
#include "days/day_calendar.h"
#include "days/fast_rules.h"

namespace tithi {

// The words of one edition. Each piece is appended as it stands (blanks and punctuation
// included), so that an edition may order and punctuate its lines as its language wants.
struct DayWords {
  std::string_view ekadasi;          // after an Ekadasi's name: " Ekadasi"
  std::string_view fast;             // after the Ekadasi of a plain fast: ": fast"
  std::string_view viddhaFast;       // after a pierced Ekadasi: " viddha by Dasami: ..."
  std::string_view mahadvadasi;      // after a Mahadvadasi's name: " Mahadvadasi"
  std::string_view mahadvadasiOpen;  // between it and its Ekadasi: ": fast ("
  std::string_view mahadvadasiClose; // after the Ekadasi: ")"
  std::string_view undetermined;     // after the Ekadasi of an undetermined fast
  std::string_view reasonOpen;       // around the reason of an undetermined fast
  std::string_view reasonClose;
  NameTable<FastKind, 11> kinds;                          // the Mahadvadasis' names
  NameTable<UndeterminedReason, 3> undeterminedReasons;   // sentences
  NameTable<BoundReason, 6> bounds;                       // a parana bound's reason
  std::string_view breakFast;        // the parana's title: "Break fast"
  std::string_view fromBound;        // before a start that is not sunrise: ", from "
  std::string_view noTimeLeft;       // an empty window, in the text: ", no time left"
  std::string_view dvadasiEnded;     // "; Dvadasi ended before sunrise"
  std::string_view nearBoundary;     // " (near a boundary)"
  std::string_view windowEmpty;      // an empty window, in the calendar file
  std::string_view from;             // the calendar file's parana: "From " START
  std::string_view to;               // " to " END
  // The calendar file's fast: LINE "; kind " KIND "; margin " MINUTES " min"
  // "; break fast " START " to " END " (" REASON ")".
  std::string_view kindLabel;
  std::string_view marginLabel;
  std::string_view minutes;
  std::string_view breakFastLabel;
  // The observances' lines: NAME [" (" WITH ": " NAKSATRA ")"] then the fast:
  // ": fast till " TIME " (" hh:mm ")", a whole day's ": fast; break fast " START "-" END,
  // a vow's ": vow", a fast on an Ekadasi fast day ": fast kept with the " EKADASI " fast",
  // a noon fast on its parana day ": fast kept the day before (" EKADASI "); feast", then a
  // span's " (until " dd.mm.yyyy ")".
  std::string_view fastTill = ": fast till ";
  std::string_view tillNoon = "noon";
  std::string_view tillSunset = "sunset";
  std::string_view tillMoonrise = "moonrise";
  std::string_view tillMidnight = "midnight";
  std::string_view noInstant = "none that day";  // inside the brackets: no moonrise that day
  std::string_view wholeDayFast = ": fast; break fast ";
  std::string_view vow = ": vow";
  std::string_view mergedOpen = ": fast kept with the ";
  std::string_view mergedClose = " fast";
  std::string_view keptOpen = ": fast kept the day before (";
  std::string_view keptClose = "); feast";
  std::string_view untilOpen = " (until ";
  std::string_view untilClose = ")";
};

inline constexpr DayWords EnglishDayWords = {
    " Ekadasi",
    ": fast",
    " viddha by Dasami: fast on Dvadasi",
    " Mahadvadasi",
    ": fast (",
    ")",
    ": undetermined",
    " (",
    ")",
    {{
        {FastKind::Ekadasi, "Ekadasi"},
        {FastKind::Viddha, "Viddha"},
        {FastKind::Unmilani, "Unmilani"},
        {FastKind::Vyanjuli, "Vyanjuli"},
        {FastKind::Trisprsa, "Trisprsa"},
        {FastKind::Paksavardhini, "Paksavardhini"},
        {FastKind::Jaya, "Jaya"},
        {FastKind::Vijaya, "Vijaya"},
        {FastKind::Jayanti, "Jayanti"},
        {FastKind::Papanasini, "Papanasini"},
        {FastKind::Undetermined, "Undetermined"},
    }},
    {{
        {UndeterminedReason::MissingSunrise, "the Sun does not rise on a day the decision needs"},
        {UndeterminedReason::MissingSunset,
         "the Sun does not set on a day whose daytime the decision needs"},
        {UndeterminedReason::MissingNaksatra,
         "no naksatra is known at a sunrise the decision needs"},
    }},
    {{
        {BoundReason::Sunrise, "sunrise"},
        {BoundReason::EndOfEkadasi, "end of Ekadasi"},
        {BoundReason::EndOfHarivasara, "end of Hari-vasara"},
        {BoundReason::ThirdOfDaytime, "one third of daytime"},
        {BoundReason::FifthOfDaytime, "one fifth of daytime"},
        {BoundReason::EndOfDvadasi, "end of Dvadasi"},
    }},
    "Break fast",
    ", from ",
    ", no time left",
    "; Dvadasi ended before sunrise",
    " (near a boundary)",
    "; the window is empty",
    "From ",
    " to ",
    "; kind ",
    "; margin ",
    " min",
    "; break fast ",
};
static_assert(ListsValuesInOrder(EnglishDayWords.kinds) &&
              ListsValuesInOrder(EnglishDayWords.undeterminedReasons) &&
              ListsValuesInOrder(EnglishDayWords.bounds));

// The Ekadasi's name of `fast` from the month table ("Saphala"); empty for a month slot
// outside 1..13.
std::string_view EkadasiNameOf(const DayFast& fast);

// The Ekadasi with its word: "Saphala Ekadasi".
std::string EkadasiTitle(const DayWords& words, const DayFast& fast);

// The line of `fast`: "Saphala Ekadasi: fast", "Saphala Ekadasi viddha by Dasami: fast on
// Dvadasi", "Vyanjuli Mahadvadasi: fast (Saphala Ekadasi)", "Saphala Ekadasi: undetermined
// (the Sun does not rise on a day the decision needs)".
std::string FastLine(const DayWords& words, const DayFast& fast);

// The line of observance `o` on civil day `day`, UTF-8: "Gaura Purnima: fast till moonrise
// (18:21)", "Krsna Janmastami (Jayanti: Rohini): fast till midnight (00:05+1)", "Varaha
// Dvadasi: fast kept the day before (Bhaimi Ekadasi); feast", "Jhulana-yatra (until
// 09.08.2025)". `name` is the edition's name of it, `naksatra` the UTF-8 name of the row's
// naksatra when it was present.
std::string ObservanceLine(const DayWords& words, const DayObservance& o, const std::string& name,
                           const LocalDate& day, const std::string& naksatra);

// The reason of a parana bound: "end of Ekadasi".
inline std::string_view BoundText(const DayWords& words, BoundReason reason) {
  return NameOf(words.bounds, reason);
}

}  // namespace tithi
