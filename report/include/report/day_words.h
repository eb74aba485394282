// The words of the day calendar's outputs, one table per edition: the model holds the fast
// kinds, the parana's bounds and the reasons as values, and the renderers word them here.
// An edition's table replaces EnglishDayWords through DayExportContext::words.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/name_table.h"
#include "days/day_calendar.h"
#include "days/fast_rules.h"
#include "events/names.h"

namespace tithi {

// How an instant of a near decision is said: `said` after a tithi's name (or alone) before
// its time ("Dvadasi ends 07:46", "sunrise 07:51"), `moved` for it moved by some minutes
// ("with a sunrise 5 min earlier").
struct InstantRoleWords {
  InstantRole role;
  std::string_view said;
  std::string_view moved;
};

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
  // A near decision: RULE HELD-OR-MISSED MINUTES " min (" FIRST ", " SECOND " on " DATE
  // "): with " MOVED MINUTES " min " EARLIER-OR-LATER " the fast would be on " DATE.
  NameTable<RuleTest, 6> rules;
  std::array<InstantRoleWords, 7> roles;
  std::string_view heldBy;
  std::string_view missedBy;
  std::string_view instantsOpen;   // " min ("
  std::string_view instantsJoin;   // ", "
  std::string_view onDate;         // " on "
  std::string_view instantsClose;  // ")"
  std::string_view with;           // ": with "
  std::string_view earlier;        // " min earlier"
  std::string_view later;          // " min later"
  std::string_view wouldBeOn;      // " the fast would be on "
  std::string_view wouldStayOn;    // " the fast would stay on "
  std::string_view underOneMinute; // the minutes of a margin under one: "<1"
  std::array<std::string_view, 7> weekdays;  // "Sun" .. "Sat"
  std::array<std::string_view, 12> months;   // "Jan" .. "Dec"
  // The calendar file: the break-fast event's title, its words for an undetermined fast and
  // an empty window, and the calendar's description of its rules.
  std::string_view breakFastFor;    // "Break fast: " EKADASI
  std::string_view undeterminedMark;  // " (undetermined)"
  std::string_view noTimeToBreak;     // ": no time to break the fast"
  std::string_view calendarName;      // "Ekadasi fasts at " PLACE
  std::string_view rulesDescription;  // "Fast rules: " RULES "; sunrise " DEFINITION ...
  std::string_view sunriseLabel;      // "; sunrise "
  std::string_view ephemerisLabel;    // "; ephemeris "
  std::string_view alarmText;         // the reminder's text: "Fast tomorrow: " EKADASI
  std::string_view todayWord;         // the mark of the day the file was made: "today"
  std::string_view sankrantiWord;     // after a sign's name: " sankranti"
  std::string_view intercalaryBegins; // the calendar file: "Intercalary month begins: "
  std::string_view intercalaryEnds;   // "Intercalary month ends: "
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
    {{
        {RuleTest::Vedha, "Dasami's vedha"},
        {RuleTest::Unmilani, "Unmilani"},
        {RuleTest::Vyanjuli, "Vyanjuli"},
        {RuleTest::Trisprsa, "Trisprsa"},
        {RuleTest::Paksavardhini, "Paksavardhini"},
        {RuleTest::NaksatraDvadasi, "the naksatra Mahadvadasi"},
    }},
    {{
        {InstantRole::Sunrise, "sunrise", "a sunrise"},
        {InstantRole::Sunset, "sunset", "a sunset"},
        {InstantRole::ArunodayaStart, "arunodaya begins", "an arunodaya"},
        {InstantRole::TithiStart, " begins", " beginning"},
        {InstantRole::TithiEnd, " ends", " ending"},
        {InstantRole::StarStart, "the naksatra begins", "the naksatra beginning"},
        {InstantRole::StarEnd, "the naksatra ends", "the naksatra ending"},
    }},
    " held by ",
    " missed by ",
    " min (",
    ", ",
    " on ",
    ")",
    ": with ",
    " min earlier",
    " min later",
    " the fast would be on ",
    " the fast would stay on ",
    "<1",
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    "Break fast: ",
    " (undetermined)",
    ": no time to break the fast",
    "Ekadasi fasts at ",
    "Fast rules: ",
    "; sunrise ",
    "; ephemeris ",
    "Fast tomorrow: ",
    "today",
    " sankranti",
    "Intercalary month begins: ",
    "Intercalary month ends: ",
};
static_assert(ListsValuesInOrder(EnglishDayWords.kinds) &&
              ListsValuesInOrder(EnglishDayWords.undeterminedReasons) &&
              ListsValuesInOrder(EnglishDayWords.bounds) &&
              ListsValuesInOrder(EnglishDayWords.rules));

// The Ekadasi's name of `fast` from the month table ("Saphala"); empty for a month slot
// outside 1..13.
std::string_view EkadasiNameOf(const DayFast& fast);

// The Ekadasi with its word: "Saphala Ekadasi".
std::string EkadasiTitle(const DayWords& words, const DayFast& fast);

// The line of `fast`: "Saphala Ekadasi: fast", "Saphala Ekadasi viddha by Dasami: fast on
// Dvadasi", "Vyanjuli Mahadvadasi: fast (Saphala Ekadasi)", "Saphala Ekadasi: undetermined
// (the Sun does not rise on a day the decision needs)".
std::string FastLine(const DayWords& words, const DayFast& fast);

// "Sun 3 Jan" (with the weekday) or "4 Jan", in the edition's words.
std::string ShortDate(const DayWords& words, const LocalDate& date, bool weekday);

// The explanation of a fast decided near a boundary (`fast.near` set), on `fastDate`, the
// tithis named from `names` (null: their numbers): "Vyanjuli missed by 5 min (Dvadasi ends
// 07:46, sunrise 07:51 on 4 Jan): with a sunrise 5 min earlier the fast would be on Sun 3
// Jan". Empty without `fast.near`.
std::string NearLine(const DayWords& words, const NameTables* names, const DayFast& fast,
                     const LocalDate& fastDate);

// The reason of a parana bound: "end of Ekadasi".
inline std::string_view BoundText(const DayWords& words, BoundReason reason) {
  return NameOf(words.bounds, reason);
}

}  // namespace tithi
