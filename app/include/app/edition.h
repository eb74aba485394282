// The two editions of the program, built from the same sources: the English one and the
// Russian one, which differ in their name, their weekday abbreviations and the folder of
// their installed data files (and the code page their weekdays are written in).
#pragma once

#include <string_view>

#include "data/code_pages.h"
#include "data/tables.h"
#include "report/day_words.h"

namespace tithi {

struct Edition {
  std::string_view programName;     // "tithi" or "tithi-ru", as messages name the program
  const WeekdayTable* weekdays;     // the weekday abbreviations of the report, Sunday first
  std::string_view nameFileFolder;  // folder of the edition's name file under the installed
                                    // data folder: "" or "ru/"
  CodePage codePage;                // of the report's weekdays and names: 437 or 866
  const DayWords* dayWords;         // the day calendar's words
};

inline constexpr Edition EnglishEdition{"tithi", &WeekdayNamesEnglish, "", CodePage::Cp437, &EnglishDayWords};
inline constexpr Edition RussianEdition{"tithi-ru", &WeekdayNamesRussian, "ru/", CodePage::Cp866,
                                        &RussianDayWords};

}  // namespace tithi
