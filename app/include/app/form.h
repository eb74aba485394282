// The input form: four fields (start date, time zone, month count, file name) and the
// Calculate button in one double frame, an overwrite editor for the fields, and the checks
// made on leaving a field.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/calculation_inputs.h"
#include "app/state.h"
#include "events/calculation.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace tithi {

// Place numbers of the form: the four fields and the Calculate button.
inline constexpr int16 DateField = 1, TimeZoneField = 2, MonthsField = 3, FileNameField = 4,
                       ButtonPlace = 5;

// What the form works on besides the inputs: the screen it draws on, the keys, and the
// program-wide flags, positions and texts.
struct FormContext {
  Screen& screen;
  KeySource& keys;
  FormFlags& flags;
  FormPositions& positions;
  const FormTexts& texts;
};

// The edit buffers of one opening of the form; each keeps its field's width while the form
// is open.
struct FormBuffers {
  std::string date;                    // 10 characters, "DD.MM.YYYY"
  std::string timeZone;                // 4 characters
  std::string months;                  // 2 characters
  std::string fileName;                // 8 characters, the name to be written at each opening
  std::array<float, 5> dateNumbers{};  // the numbers of the last parsed date text
};

// Runs the form on the six inputs (start date, time zone, month count and report file name
// of `inputs`) until Enter on the button or Esc, with the focus first on `firstField` (1..4).
// The file-name field opens showing the name that will be written (FileNameFieldText), and
// leaving it with that text unchanged keeps the name. A message that ShowStatusMessage put on
// the status line before the form opened stands in place of the first prompt. Returns true
// after Enter, with every input holding a value that passed its check (fields the user did
// not leave keep their values) and the cursor hidden; false after Esc (or a signal that ends
// the program): the program is to end.
bool InputForm(FormContext& form, CalculationInputs& inputs, int16 firstField = DateField);

// The file-name field's text for report file `outputFileName`: the name without its ".TXT",
// in code page 437, blank-padded to `width`; when it is longer than that, its last `width`
// characters (the folder part is the one cut).
std::string FileNameFieldText(const std::string& outputFileName, int width);

// How long a status-line message stands.
enum class StatusKind {
  Fault,   // in ErrorFg: until the user next leaves a field, as the form's own refusals
  Notice,  // in PromptFg: until the next key
};

// Shows `text` (code page 437, cut to the line) on the status line, in ErrorFg on 0 for a
// fault or PromptFg on 0 for a notice, and sets the flags so that the form, open or opening
// next, keeps it as `kind` says.
void ShowStatusMessage(Screen& screen, FormFlags& flags, std::string_view text, StatusKind kind);

// The overwrite editor on `buffer` (its length is the field width) for field `field` (1..4,
// by reference): returns the buffer's final text; `field` becomes the place chosen with Up
// or Down, wrapped into 1..5. Esc clears LoopFlag and KeepRunning.
std::string EditField(FormContext& form, std::string& buffer, int16& field);

// The button: highlighted while it waits for one key; Enter clears LoopFlag, Esc clears
// LoopFlag and KeepRunning, Up and Down move `field` (wrapped into 1..5).
void HandleButton(FormContext& form, const std::array<std::string, 6>& labels, int16& field);

// Rebuilds field `field`'s buffer (1..3) from `inputs`, or takes the file-name buffer as it
// is (4), prints the value at the field in FieldFg on FieldBg, and sets colours 15 on 1.
void DisplayForm(FormContext& form, int16 field, FormBuffers& buffers,
                 const CalculationInputs& inputs);

}  // namespace tithi
