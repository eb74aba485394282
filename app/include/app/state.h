// Program-wide state of the interactive program: the form's texts, positions and flags, and
// one ProgramState that the main cycle owns and passes by reference (the colours and the
// layout are in app/palette.h).
#pragma once

#include <array>
#include <string>

#include "app/calculation_inputs.h"
#include "calendar/julian_day.h"
#include "events/calculation.h"
#include "events/names.h"
#include "events/progress.h"

namespace tithi {

// Number of places in the form: four fields and the Calculate button.
inline constexpr int16 FormPlaces = 5;

// Width of each field's edit buffer, 1-based (slot 0 and the button unused): date 10, time
// zone 4 (room for a half-hour zone such as -5.5), month count 2, file name 8.
inline constexpr std::array<int, 6> FieldWidth = {0, 10, 4, 2, 8, 0};

// The form's help prompts and labels, 1-based (slot 0 unused), with their NUL characters.
struct FormTexts {
  std::array<std::string, 6> FieldPrompt;
  std::array<std::string, 6> FieldLabel;
};

// The five prompts and five labels of the form.
FormTexts StandardFormTexts();

// Screen position of each place of the form, 1-based; set each time the form opens.
struct FormPositions {
  std::array<int16, 6> FieldRow{};
  std::array<int16, 6> FieldCol{};
};

// Control flags of the form (0 = false).
struct FormFlags {
  int16 LoopFlag = 0;     // the form's loop keeps going
  int16 KeepRunning = 0;  // 1 each time the form opens; 0 after Esc: the program ends
  int16 ErrorShown = 0;   // a validation message stands on the status line
  int16 NoticeShown = 0;  // a notice stands on the status line until the next key
};

// Everything that lives for the whole run of the interactive program.
struct ProgramState {
  CalculationInputs inputs;  // the form's inputs, initially 01.01.1990, 0 h, 1, T.TXT
  ProgressState progress;    // the bar's state during a calculation
  NameTables names;          // loaded once from the name file
  FormFlags flags;
  FormPositions positions;
  FormTexts texts = StandardFormTexts();
};

}  // namespace tithi
