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
  // The month grid's and the text table's own words.
  std::string_view language;          // the words' language tag: "en", "ru"
  std::string_view sunriseWord;       // "Sunrise" HH:MM
  std::string_view noSunrise;         // "No sunrise"
  std::string_view begins;            // after a month's name: " begins"
  std::string_view ends;              // " ends"
  std::string_view intercalaryMark;   // " (intercalary)"
  std::string_view lostTithi;         // "Lost tithi:"
  std::string_view columnDate;        // the text table's column headings, each within its
  std::string_view columnRise;        // column: 13, 5, 5, 21 and 24 bytes
  std::string_view columnSet;
  std::string_view columnTithi;
  std::string_view columnNaksatra;
  std::string_view nearKey;           // the text's key of the near-boundary mark
  std::string_view asKind;            // an alternative on the same day as another kind:
                                      // ", as " KIND
  std::string_view gaurabda;          // a lunar month's heading: NAME ", " "Gaurabda" YEAR
  std::array<std::string_view, 12> monthNames;  // the grid's page titles: "January" ..
  std::string_view keyLabel;                    // "Key:"
  std::array<std::string_view, 8> keyItems;     // the key's items, the first the fast's
  std::string_view calendarTitle;               // the page's title: "Vaishnava calendar: "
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
    "en",
    "Sunrise",
    "No sunrise",
    " begins",
    " ends",
    " (intercalary)",
    "Lost tithi:",
    "Date       Wd",
    "Rise",
    "Set",
    "Tithi         P Ends",
    "Naksatra         Ends",
    "* decided within 5 minutes of a boundary: within the uncertainty of sunrise itself",
    ", as ",
    "Gaurabda",
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    "Key:",
    {"fast day (framed)",
     "ring: full moon",
     "disc: new moon",
     "hatched, dashed frame: intercalary month",
     "K: Krsna paksa (dark), G: Gaura paksa (bright)",
     "lost tithi: begins and ends between two sunrises",
     "* decided within 5 minutes of a boundary",
     "tithi and naksatra at sunrise; times local, to the minute"},
    "Vaishnava calendar: ",
};
static_assert(ListsValuesInOrder(EnglishDayWords.kinds) &&
              ListsValuesInOrder(EnglishDayWords.undeterminedReasons) &&
              ListsValuesInOrder(EnglishDayWords.bounds) &&
              ListsValuesInOrder(EnglishDayWords.rules));

// The Russian edition's words, in code page 866 (the bytes of its reports); each line's
// text follows it.
inline constexpr DayWords RussianDayWords = {
    " \x9D\xAA\xA0\xA4\xA0\xE8\xA8",  //  Экадаши
    ": \xAF\xAE\xE1\xE2",  // : пост
    " \xAF\xE0\xAE\xAD\xA7\xA5\xAD\xA0 \x84\xA0\xE8\xA0\xAC\xA8: \xAF\xAE\xE1\xE2 \xA2 \x84\xA2\xA0\xA4\xA0\xE8\xA8",  //  пронзена Дашами: пост в Двадаши
    " \x8C\xA0\xE5\xA0\xA4\xA2\xA0\xA4\xA0\xE8\xA8",  //  Махадвадаши
    ": \xAF\xAE\xE1\xE2 (",  // : пост (
    ")",  // )
    ": \xAD\xA5 \xAE\xAF\xE0\xA5\xA4\xA5\xAB\xA5\xAD\xAE",  // : не определено
    " (",  //  (
    ")",  // )
    {{
        {FastKind::Ekadasi, "\x9D\xAA\xA0\xA4\xA0\xE8\xA8"}, // Экадаши
        {FastKind::Viddha, "\x82\xA8\xA4\xA4\xE5\xA0"}, // Виддха
        {FastKind::Unmilani, "\x93\xAD\xAC\xA8\xAB\xA0\xAD\xA8"}, // Унмилани
        {FastKind::Vyanjuli, "\x82\xEC\xEF\xAD\xA4\xA6\xE3\xAB\xA8"}, // Вьянджули
        {FastKind::Trisprsa, "\x92\xE0\xA8\xE8\xAF\xA0\xE0\xE8\xA0"}, // Тришпарша
        {FastKind::Paksavardhini, "\x8F\xA0\xAA\xE8\xA0\xA2\xA0\xE0\xA4\xE5\xA8\xAD\xA8"}, // Пакшавардхини
        {FastKind::Jaya, "\x84\xA6\xA0\xEF"}, // Джая
        {FastKind::Vijaya, "\x82\xA8\xA4\xA6\xA0\xEF"}, // Виджая
        {FastKind::Jayanti, "\x84\xA6\xA0\xEF\xAD\xE2\xA8"}, // Джаянти
        {FastKind::Papanasini, "\x8F\xA0\xAF\xA0\xAD\xA0\xE8\xA8\xAD\xA8"}, // Папанашини
        {FastKind::Undetermined, "\x8D\xA5 \xAE\xAF\xE0\xA5\xA4\xA5\xAB\xA5\xAD\xAE"}, // Не определено
    }},
    {{
        {UndeterminedReason::MissingSunrise, "\x91\xAE\xAB\xAD\xE6\xA5 \xAD\xA5 \xA2\xAE\xE1\xE5\xAE\xA4\xA8\xE2 \xA2 \xA4\xA5\xAD\xEC, \xAD\xE3\xA6\xAD\xEB\xA9 \xA4\xAB\xEF \xE0\xA5\xE8\xA5\xAD\xA8\xEF"},  // Солнце не восходит в день, нужный для решения
        {UndeterminedReason::MissingSunset, "\x91\xAE\xAB\xAD\xE6\xA5 \xAD\xA5 \xA7\xA0\xE5\xAE\xA4\xA8\xE2 \xA2 \xA4\xA5\xAD\xEC, \xE7\xEC\xA5 \xA4\xAD\xA5\xA2\xAD\xAE\xA5 \xA2\xE0\xA5\xAC\xEF \xAD\xE3\xA6\xAD\xAE \xA4\xAB\xEF \xE0\xA5\xE8\xA5\xAD\xA8\xEF"},  // Солнце не заходит в день, чье дневное время нужно для решения
        {UndeterminedReason::MissingNaksatra, "\xAD\xA5\xA8\xA7\xA2\xA5\xE1\xE2\xAD\xA0 \xAD\xA0\xAA\xE8\xA0\xE2\xE0\xA0 \xAD\xA0 \xA2\xAE\xE1\xE5\xAE\xA4\xA5, \xAD\xE3\xA6\xAD\xAE\xAC \xA4\xAB\xEF \xE0\xA5\xE8\xA5\xAD\xA8\xEF"},  // неизвестна накшатра на восходе, нужном для решения
    }},
    {{
        {BoundReason::Sunrise, "\xA2\xAE\xE1\xE5\xAE\xA4"},  // восход
        {BoundReason::EndOfEkadasi, "\xAA\xAE\xAD\xA5\xE6 \x9D\xAA\xA0\xA4\xA0\xE8\xA8"},  // конец Экадаши
        {BoundReason::EndOfHarivasara, "\xAA\xAE\xAD\xA5\xE6 \x95\xA0\xE0\xA8-\xA2\xA0\xE1\xA0\xE0\xEB"},  // конец Хари-васары
        {BoundReason::ThirdOfDaytime, "\xE2\xE0\xA5\xE2\xEC \xE1\xA2\xA5\xE2\xAE\xA2\xAE\xA3\xAE \xA4\xAD\xEF"},  // треть светового дня
        {BoundReason::FifthOfDaytime, "\xAF\xEF\xE2\xA0\xEF \xE7\xA0\xE1\xE2\xEC \xE1\xA2\xA5\xE2\xAE\xA2\xAE\xA3\xAE \xA4\xAD\xEF"},  // пятая часть светового дня
        {BoundReason::EndOfDvadasi, "\xAA\xAE\xAD\xA5\xE6 \x84\xA2\xA0\xA4\xA0\xE8\xA8"},  // конец Двадаши
    }},
    "\x8F\xE0\xA5\xE0\xA2\xA0\xE2\xEC \xAF\xAE\xE1\xE2",  // Прервать пост
    ", \xAD\xA0\xE7\xA0\xAB\xAE: ",  // , начало: 
    ", \xA2\xE0\xA5\xAC\xA5\xAD\xA8 \xAD\xA5\xE2",  // , времени нет
    "; \x84\xA2\xA0\xA4\xA0\xE8\xA8 \xAE\xAA\xAE\xAD\xE7\xA8\xAB\xA0\xE1\xEC \xA4\xAE \xA2\xAE\xE1\xE5\xAE\xA4\xA0",  // ; Двадаши окончилась до восхода
    " (\xE3 \xA3\xE0\xA0\xAD\xA8\xE6\xEB)",  //  (у границы)
    "; \xAE\xAA\xAD\xAE \xAF\xE3\xE1\xE2\xAE",  // ; окно пусто
    "",  // 
    " - ",  //  - 
    "; \xA2\xA8\xA4 ",  // ; вид 
    "; \xA7\xA0\xAF\xA0\xE1 ",  // ; запас 
    " \xAC\xA8\xAD",  //  мин
    "; \xAF\xE0\xA5\xE0\xA2\xA0\xE2\xEC \xAF\xAE\xE1\xE2 ",  // ; прервать пост 
    {{
        {RuleTest::Vedha, "\x82\xA5\xA4\xA0 \x84\xA0\xE8\xA0\xAC\xA8"},  // Веда Дашами
        {RuleTest::Unmilani, "\x93\xAD\xAC\xA8\xAB\xA0\xAD\xA8"},  // Унмилани
        {RuleTest::Vyanjuli, "\x82\xEC\xEF\xAD\xA4\xA6\xE3\xAB\xA8"},  // Вьянджули
        {RuleTest::Trisprsa, "\x92\xE0\xA8\xE8\xAF\xA0\xE0\xE8\xA0"},  // Тришпарша
        {RuleTest::Paksavardhini, "\x8F\xA0\xAA\xE8\xA0\xA2\xA0\xE0\xA4\xE5\xA8\xAD\xA8"},  // Пакшавардхини
        {RuleTest::NaksatraDvadasi, "\x8D\xA0\xAA\xE8\xA0\xE2\xE0\xA0-\xAC\xA0\xE5\xA0\xA4\xA2\xA0\xA4\xA0\xE8\xA8"},  // Накшатра-махадвадаши
    }},
    {{
        {InstantRole::Sunrise, "\xA2\xAE\xE1\xE5\xAE\xA4", "\xA2\xAE\xE1\xE5\xAE\xA4\xA5 \xAD\xA0"},  // восход / восходе на
        {InstantRole::Sunset, "\xA7\xA0\xAA\xA0\xE2", "\xA7\xA0\xAA\xA0\xE2\xA5 \xAD\xA0"},  // закат / закате на
        {InstantRole::ArunodayaStart, "\xAD\xA0\xE7\xA0\xAB\xAE \xA0\xE0\xE3\xAD\xAE\xA4\xEB", "\xAD\xA0\xE7\xA0\xAB\xA5 \xA0\xE0\xE3\xAD\xAE\xA4\xEB \xAD\xA0"},  // начало аруноды / начале аруноды на
        {InstantRole::TithiStart, " \xAD\xA0\xE7\xA8\xAD\xA0\xA5\xE2\xE1\xEF", " \xA2 \xAD\xA0\xE7\xA0\xAB\xA5 \xAD\xA0"},  //  начинается /  в начале на
        {InstantRole::TithiEnd, " \xAA\xAE\xAD\xE7\xA0\xA5\xE2\xE1\xEF", " \xA2 \xAA\xAE\xAD\xE6\xA5 \xAD\xA0"},  //  кончается /  в конце на
        {InstantRole::StarStart, "\xAD\xA0\xAA\xE8\xA0\xE2\xE0\xA0 \xAD\xA0\xE7\xA8\xAD\xA0\xA5\xE2\xE1\xEF", "\xAD\xA0\xE7\xA0\xAB\xA5 \xAD\xA0\xAA\xE8\xA0\xE2\xE0\xEB \xAD\xA0"},  // накшатра начинается / начале накшатры на
        {InstantRole::StarEnd, "\xAD\xA0\xAA\xE8\xA0\xE2\xE0\xA0 \xAA\xAE\xAD\xE7\xA0\xA5\xE2\xE1\xEF", "\xAA\xAE\xAD\xE6\xA5 \xAD\xA0\xAA\xE8\xA0\xE2\xE0\xEB \xAD\xA0"},  // накшатра кончается / конце накшатры на
    }},
    ": \xA2\xEB\xAF\xAE\xAB\xAD\xA5\xAD\xAE, \xA7\xA0\xAF\xA0\xE1 ",  // : выполнено, запас 
    ": \xAD\xA5 \xA2\xEB\xAF\xAE\xAB\xAD\xA5\xAD\xAE, \xAD\xA5\xA4\xAE\xE1\xE2\xA0\xA5\xE2 ",  // : не выполнено, недостает 
    " \xAC\xA8\xAD (",  //  мин (
    ", ",  // , 
    " ",  //  
    ")",  // )
    ": \xAF\xE0\xA8 ",  // : при 
    " \xAC\xA8\xAD \xE0\xA0\xAD\xEC\xE8\xA5",  //  мин раньше
    " \xAC\xA8\xAD \xAF\xAE\xA7\xA6\xA5",  //  мин позже
    " \xAF\xAE\xE1\xE2 \xA1\xEB\xAB \xA1\xEB ",  //  пост был бы 
    " \xAF\xAE\xE1\xE2 \xAE\xE1\xE2\xA0\xAB\xE1\xEF \xA1\xEB ",  //  пост остался бы 
    "<1",  // <1
    {"\x82\xE1", "\x8F\xAD", "\x82\xE2", "\x91\xE0", "\x97\xE2", "\x8F\xE2", "\x91\xA1"},  // Вс Пн Вт Ср Чт Пт Сб
    {"\xEF\xAD\xA2", "\xE4\xA5\xA2", "\xAC\xA0\xE0", "\xA0\xAF\xE0", "\xAC\xA0\xEF", "\xA8\xEE\xAD", "\xA8\xEE\xAB", "\xA0\xA2\xA3", "\xE1\xA5\xAD", "\xAE\xAA\xE2", "\xAD\xAE\xEF", "\xA4\xA5\xAA"},  // янв фев мар апр мая июн июл авг сен окт ноя дек
    "\x8F\xE0\xA5\xE0\xA2\xA0\xE2\xEC \xAF\xAE\xE1\xE2: ",  // Прервать пост: 
    " (\xAD\xA5 \xAE\xAF\xE0\xA5\xA4\xA5\xAB\xA5\xAD\xAE)",  //  (не определено)
    ": \xAD\xA5\xE2 \xA2\xE0\xA5\xAC\xA5\xAD\xA8 \xAF\xE0\xA5\xE0\xA2\xA0\xE2\xEC \xAF\xAE\xE1\xE2",  // : нет времени прервать пост
    "\x8F\xAE\xE1\xE2\xEB \x9D\xAA\xA0\xA4\xA0\xE8\xA8: ",  // Посты Экадаши: 
    "\x8F\xE0\xA0\xA2\xA8\xAB\xA0 \xAF\xAE\xE1\xE2\xA0: ",  // Правила поста: 
    "; \xA2\xAE\xE1\xE5\xAE\xA4 ",  // ; восход 
    "; \xED\xE4\xA5\xAC\xA5\xE0\xA8\xA4\xEB ",  // ; эфемериды 
    "\x87\xA0\xA2\xE2\xE0\xA0 \xAF\xAE\xE1\xE2: ",  // Завтра пост: 
    "\xE1\xA5\xA3\xAE\xA4\xAD\xEF",  // сегодня
    " \xE1\xA0\xAD\xAA\xE0\xA0\xAD\xE2\xA8",  //  санкранти
    "\x8D\xA0\xE7\xA0\xAB\xAE \xA4\xAE\xA1\xA0\xA2\xAE\xE7\xAD\xAE\xA3\xAE \xAC\xA5\xE1\xEF\xE6\xA0: ",  // Начало добавочного месяца: 
    "\x8A\xAE\xAD\xA5\xE6 \xA4\xAE\xA1\xA0\xA2\xAE\xE7\xAD\xAE\xA3\xAE \xAC\xA5\xE1\xEF\xE6\xA0: ",  // Конец добавочного месяца: 
    "ru",  // ru
    "\x82\xAE\xE1\xE5\xAE\xA4",  // Восход
    "\x8D\xA5\xE2 \xA2\xAE\xE1\xE5\xAE\xA4\xA0",  // Нет восхода
    " \xAD\xA0\xE7\xA8\xAD\xA0\xA5\xE2\xE1\xEF",  //  начинается
    " \xAA\xAE\xAD\xE7\xA0\xA5\xE2\xE1\xEF",  //  кончается
    " (\xA4\xAE\xA1\xA0\xA2\xAE\xE7\xAD\xEB\xA9)",  //  (добавочный)
    "\x8F\xAE\xE2\xA5\xE0\xEF\xAD\xAD\xA0\xEF \xE2\xA8\xE2\xE5\xA8:",  // Потерянная титхи:
    "\x84\xA0\xE2\xA0       \x84\xAD",  // Дата       Дн
    "\x82\xAE\xE1",  // Вос
    "\x87\xA0\xAA",  // Зак
    "\x92\xA8\xE2\xE5\xA8         \x8F \x8A\xAE\xAD\xA5\xE6",  // Титхи         П Конец
    "\x8D\xA0\xAA\xE8\xA0\xE2\xE0\xA0         \x8A\xAE\xAD\xA5\xE6",  // Накшатра         Конец
    "* \xE0\xA5\xE8\xA5\xAD\xAE \xA2 \xAF\xE0\xA5\xA4\xA5\xAB\xA0\xE5 5 \xAC\xA8\xAD\xE3\xE2 \xAE\xE2 \xA3\xE0\xA0\xAD\xA8\xE6\xEB: \xA2 \xAF\xE0\xA5\xA4\xA5\xAB\xA0\xE5 \xAD\xA5\xE2\xAE\xE7\xAD\xAE\xE1\xE2\xA8 \xE1\xA0\xAC\xAE\xA3\xAE \xA2\xAE\xE1\xE5\xAE\xA4\xA0",  // * решено в пределах 5 минут от границы: в пределах неточности самого восхода
    ", \xAA\xA0\xAA ",  // , как
    "\x83\xA0\xE3\xE0\xA0\xA1\xA4\xA0",  // Гаурабда
    {"\x9F\xAD\xA2\xA0\xE0\xEC", "\x94\xA5\xA2\xE0\xA0\xAB\xEC", "\x8C\xA0\xE0\xE2", "\x80\xAF\xE0\xA5\xAB\xEC", "\x8C\xA0\xA9", "\x88\xEE\xAD\xEC", "\x88\xEE\xAB\xEC", "\x80\xA2\xA3\xE3\xE1\xE2", "\x91\xA5\xAD\xE2\xEF\xA1\xE0\xEC", "\x8E\xAA\xE2\xEF\xA1\xE0\xEC", "\x8D\xAE\xEF\xA1\xE0\xEC", "\x84\xA5\xAA\xA0\xA1\xE0\xEC"},  // Январь Февраль Март Апрель Май Июнь Июль Август Сентябрь Октябрь Ноябрь Декабрь
    "\x8E\xA1\xAE\xA7\xAD\xA0\xE7\xA5\xAD\xA8\xEF:",  // Обозначения:
    {
        "\xA4\xA5\xAD\xEC \xAF\xAE\xE1\xE2\xA0 (\xA2 \xE0\xA0\xAC\xAA\xA5)",  // день поста (в рамке)
        "\xAA\xAE\xAB\xEC\xE6\xAE: \xAF\xAE\xAB\xAD\xAE\xAB\xE3\xAD\xA8\xA5",  // кольцо: полнолуние
        "\xA4\xA8\xE1\xAA: \xAD\xAE\xA2\xAE\xAB\xE3\xAD\xA8\xA5",  // диск: новолуние
        "\xE8\xE2\xE0\xA8\xE5\xAE\xA2\xAA\xA0, \xAF\xE3\xAD\xAA\xE2\xA8\xE0\xAD\xA0\xEF \xE0\xA0\xAC\xAA\xA0: \xA4\xAE\xA1\xA0\xA2\xAE\xE7\xAD\xEB\xA9 \xAC\xA5\xE1\xEF\xE6",  // штриховка, пунктирная рамка: добавочный месяц
        "K: \x8A\xE0\xA8\xE8\xAD\xA0-\xAF\xA0\xAA\xE8\xA0 (\xE2\xA5\xAC\xAD\xA0\xEF), G: \x83\xA0\xE3\xE0\xA0-\xAF\xA0\xAA\xE8\xA0 (\xE1\xA2\xA5\xE2\xAB\xA0\xEF)",  // K: Кришна-пакша (темная), G: Гаура-пакша (светлая)
        "\xAF\xAE\xE2\xA5\xE0\xEF\xAD\xAD\xA0\xEF \xE2\xA8\xE2\xE5\xA8: \xAD\xA0\xE7\xA8\xAD\xA0\xA5\xE2\xE1\xEF \xA8 \xAA\xAE\xAD\xE7\xA0\xA5\xE2\xE1\xEF \xAC\xA5\xA6\xA4\xE3 \xA4\xA2\xE3\xAC\xEF \xA2\xAE\xE1\xE5\xAE\xA4\xA0\xAC\xA8",  // потерянная титхи: начинается и кончается между двумя восходами
        "* \xE0\xA5\xE8\xA5\xAD\xAE \xA2 \xAF\xE0\xA5\xA4\xA5\xAB\xA0\xE5 5 \xAC\xA8\xAD\xE3\xE2 \xAE\xE2 \xA3\xE0\xA0\xAD\xA8\xE6\xEB",  // * решено в пределах 5 минут от границы
        "\xE2\xA8\xE2\xE5\xA8 \xA8 \xAD\xA0\xAA\xE8\xA0\xE2\xE0\xA0 \xAD\xA0 \xA2\xAE\xE1\xE5\xAE\xA4\xA5; \xA2\xE0\xA5\xAC\xEF \xAC\xA5\xE1\xE2\xAD\xAE\xA5, \xE1 \xE2\xAE\xE7\xAD\xAE\xE1\xE2\xEC\xEE \xA4\xAE \xAC\xA8\xAD\xE3\xE2\xEB",  // титхи и накшатра на восходе; время местное, с точностью до минуты
    },
    "\x82\xA0\xA9\xE8\xAD\xA0\xA2\xE1\xAA\xA8\xA9 \xAA\xA0\xAB\xA5\xAD\xA4\xA0\xE0\xEC: ",  // Вайшнавский календарь: 
};
static_assert(ListsValuesInOrder(RussianDayWords.kinds) &&
              ListsValuesInOrder(RussianDayWords.undeterminedReasons) &&
              ListsValuesInOrder(RussianDayWords.bounds) && ListsValuesInOrder(RussianDayWords.rules));
static_assert(NearBoundaryMinutes == 5.0, "the keys name the minutes");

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
