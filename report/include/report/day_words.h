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

// The reason of a parana bound: "end of Ekadasi".
inline std::string_view BoundText(const DayWords& words, BoundReason reason) {
  return NameOf(words.bounds, reason);
}

}  // namespace tithi
