// The program's colour roles and screen layout: the colours of the form, the status line and
// the progress window, the form window's origin, and the title line of the screen set-up.
#pragma once

#include <string>

#include "calendar/julian_day.h"
#include "events/lunar_calendar.h"
#include "ui/screen_kit.h"

namespace tithi {

// Colours are the 16 text colours 0..15 (backgrounds 0..7); rows 1..25, columns 1..80.
inline constexpr int16 FieldFg = 14;     // yellow: field values and the edit mark
inline constexpr int16 FieldBg = 0;      // black: background of field values
inline constexpr int16 HighlightBg = 3;  // cyan: edit mark and focused button
inline constexpr int16 PromptFg = 3;     // cyan: help prompts on the status line
inline constexpr int16 ErrorFg = 12;     // light red: error messages on the status line
inline constexpr int16 WindowFg = 15;    // white: text of the form window
inline constexpr int16 WindowBg = 1;     // blue: background of the form window
inline constexpr int16 ProgressFg = 15;  // white: text of the progress window
inline constexpr int16 ProgressBg = 3;   // cyan: background of the progress window
inline constexpr int16 OriginRow = 6;    // top row of the form window
inline constexpr int16 OriginCol = 22;   // left column of the form window

// The title line's text with its NUL characters: 3 NULs, the name, version and date, 3 NULs.
extern const std::string TitleText;

// The title line of the precise method: TitleText, then "precise ephemeris".
extern const std::string PreciseTitleText;

// The program's screen set-up: palette register 5 set to 28 (rgbRGB 011100, a dull red:
// red 2/3, green and blue 1/3), and the title of `method` (TitleText for the classical
// method, PreciseTitleText for the precise one) at row 1, column 17 in 5 on 0.
ScreenSetUp ProgramScreenSetUp(EphemerisKind method = EphemerisKind::Classical);

}  // namespace tithi
