// The input form and its field editor.
#include "app/form.h"

#include <algorithm>

#include "app/input_rules.h"
#include "app/palette.h"
#include "calendar/number_text.h"
#include "ui/cp437.h"
#include "ui/screen_kit.h"

namespace tithi {

namespace {

// `text` followed by `nuls` NUL characters.
std::string WithNuls(std::string_view text, int nuls) {
  // The NULs are added by count because a string built from a plain literal would stop at its
  // first NUL.
  return std::string(text) + std::string(static_cast<std::size_t>(nuls), '\0');
}

// Prints `text` at (row, col) of the screen in the current colours.
void PrintAt(Screen& screen, int row, int col, std::string_view text) {
  screen.MoveTo(row, col);
  screen.Print(text);
}

// Re-prints the character stored at (row, col) in fg on bg (the mark, or its removal).
void RepaintCell(Screen& screen, int row, int col, int fg, int bg) {
  // Reading the character back from the screen lets the mark move without the caller passing the
  // field's text.
  const unsigned char ch = screen.CharAt(row, col);
  screen.SetColours(fg, bg);
  screen.MoveTo(row, col);
  screen.PrintChar(ch);
}

// Shows `message` on the status line in the error colours and keeps the focus on `field`.
void ShowError(FormContext& form, const std::string& message, int16 field, int16& current) {
  form.screen.SetColours(ErrorFg, 0);
  StatusLine(form.screen, message);
  // Overrides the move EditField has already made in this variable, so the refused field is edited
  // again.
  current = field;
  // Keeps the next EditField from covering the message with its prompt; that call clears the flag
  // when it returns.
  form.flags.ErrorShown = 1;
}

// A key that ends the program: Esc, or a wait cut short by a signal.
bool EndsProgram(const KeyStroke& key) {
  return key.Is(KeyEsc) || key.code == KeyInterrupted;
}

}  // namespace

// Entries are numbered by form place, 1 to 4 for the fields and 5 for the button, so index 0 stays
// empty.
FormTexts StandardFormTexts() {
  FormTexts texts;
  texts.FieldLabel[1] = "Date  ";
  texts.FieldLabel[2] = WithNuls("TZ", 2) + WithNuls("      h", 3);
  texts.FieldLabel[3] = WithNuls("For", 2) + WithNuls("     months", 1);
  texts.FieldLabel[4] = WithNuls("File name", 3) + "  ";
  texts.FieldLabel[5] = WithNuls("  OK", 2);
  texts.FieldPrompt[1] = WithNuls(" Enter a date from the 1st month (DD.MM.YYYY)", 15);
  texts.FieldPrompt[2] = WithNuls(" Enter a Timezone (\"-\" for East, \"+\" for West)", 10);
  texts.FieldPrompt[3] = WithNuls(" How many months do you want to include?", 2);
  texts.FieldPrompt[4] = WithNuls(" Enter name of the file to write the calendar on", 1);
  texts.FieldPrompt[5] = WithNuls(" Calculate", 4);
  return texts;
}

// Redraws one field from the stored inputs, which brings an accepted entry into its regular form:
// day 1, month 3, year 1997 show as "01.03.1997". The first three fields also get their buffers
// refilled; the file name is drawn from its buffer, which is left as it is.
void DisplayForm(FormContext& form, int16 field, FormBuffers& buffers,
                 const CalculationInputs& inputs) {
  Screen& screen = form.screen;
  const int row = form.positions.FieldRow[static_cast<std::size_t>(field)];
  const int col = form.positions.FieldCol[static_cast<std::size_t>(field)];
  screen.SetColours(FieldFg, FieldBg);
  switch (field) {
    case DateField:
      buffers.date = ZeroPad("0", inputs.StartDay, 2) + "." + ZeroPad("0", inputs.StartMonth, 2) +
                     "." + FitSlot(std::to_string(inputs.StartYear), 4);
      PrintAt(screen, row, col, buffers.date);
      break;
    case TimeZoneField:
      buffers.timeZone = FitSlot(ShortNumberText(inputs.TimeZone), FieldWidth[TimeZoneField]);
      PrintAt(screen, row, col, buffers.timeZone);
      break;
    case MonthsField:
      buffers.months = FitSlot(std::to_string(inputs.MonthCount), FieldWidth[MonthsField]);
      PrintAt(screen, row, col, buffers.months);
      break;
    case FileNameField: {
      const auto first = buffers.fileName.find_first_not_of(' ');
      std::string shown = FitSlot(first == std::string::npos ? "" : buffers.fileName.substr(first),
                                  FieldWidth[FileNameField]);
      // Only the name after the last "/" is upper-cased, as the report name is.
      const auto slash = shown.rfind('/');
      // In "sub/cal" the slash is at index 3, so the name starts at 4 and the field shows
      // "sub/CAL"; without a slash it starts at 0.
      std::string name = shown.substr(slash == std::string::npos ? 0 : slash + 1);
      UpperCaseLetters(name);
      shown.replace(slash == std::string::npos ? 0 : slash + 1, std::string::npos, name);
      PrintAt(screen, row, col, shown);
      break;
    }
    default:
      break;
  }
  screen.SetColours(15, 1);
}

// Runs the key loop for one field, editing `buffer` in place and returning a copy. Up, Down or a
// key that ends the program closes the loop; `field` then holds the place to visit next, which the
// caller sets back when it refuses the text.
std::string EditField(FormContext& form, std::string& buffer, int16& field) {
  Screen& screen = form.screen;
  const std::string& prompt = form.texts.FieldPrompt[static_cast<std::size_t>(field)];
  if (form.flags.ErrorShown == 0 && form.flags.NoticeShown == 0) {
    screen.SetColours(PromptFg, 0);
    StatusLine(screen, prompt);
  }
  // The buffer's length serves as the field's width, so the buffer must be filled before editing
  // starts. InputForm does that for the four fields before its loop.
  const int16 n = static_cast<int16>(buffer.size());
  const int row = form.positions.FieldRow[static_cast<std::size_t>(field)];
  const int col = form.positions.FieldCol[static_cast<std::size_t>(field)];
  // Counts from 1: the mark stands at col + p - 1 and the character at buffer[p - 1].
  int16 p = 1;
  int markCol = col;
  screen.MoveTo(row, col);
  screen.ShowCursor(false);
  for (bool editing = true; editing;) {
    RepaintCell(screen, row, markCol, FieldFg, HighlightBg);
    screen.SetColours(FieldFg, FieldBg);
    screen.MoveTo(row, markCol);
    // The key may move the mark, so the old column is kept for taking the highlight off
    // afterwards.
    const int oldMarkCol = markCol;
    const KeyStroke key = ReadKeyStroke(form.keys);
    if (form.flags.NoticeShown != 0) {  // a notice stands until the next key
      form.flags.NoticeShown = 0;
      screen.SetColours(PromptFg, 0);
      StatusLine(screen, prompt);
      screen.SetColours(FieldFg, FieldBg);
      screen.MoveTo(row, markCol);
    }
    if (key.IsExtended(ScanUp)) {
      --field;
      editing = false;
    } else if (key.IsExtended(ScanDown)) {
      ++field;
      editing = false;
    } else if (key.IsExtended(ScanLeft) || key.IsExtended(ScanRight)) {
      // Left from the first column gives 0 and Right from the last gives n + 1; both must come
      // back into 1..n, because p - 1 indexes the buffer.
      p = CyclicWrap(static_cast<int16>(p + (key.scan == ScanLeft ? -1 : 1)), n);
      markCol = col + p - 1;
    } else if (EndsProgram(key)) {
      // InputForm still checks the text once after this, but with KeepRunning at 0 it returns
      // false whatever the check finds.
      form.flags.LoopFlag = 0;
      form.flags.KeepRunning = 0;
      editing = false;
    } else if (key.code >= 32 && key.code <= 239) {
      // A character typed in the first column starts the entry afresh: "5" there turns a
      // ten-character date into "5" and nine blanks. After the tenth character p wraps to 1, so an
      // eleventh clears the field again. Moving off the first column before typing keeps the old
      // text.
      if (p == 1) buffer.assign(static_cast<std::size_t>(n), ' ');
      buffer[static_cast<std::size_t>(p - 1)] = static_cast<char>(key.code);
      p = CyclicWrap(static_cast<int16>(p + 1), n);
      screen.SetColours(FieldFg, FieldBg);
      PrintAt(screen, row, col, buffer);
      markCol = col + p - 1;
    }
    // Enter, Tab, Backspace, other extended keys and codes 1..31, 240..255: ignored.
    if (editing) {
      RepaintCell(screen, row, oldMarkCol, FieldFg, FieldBg);
      screen.MoveTo(row, markCol);
    }
  }
  RepaintCell(screen, row, markCol, FieldFg, FieldBg);
  // Up from the date gives 0, which wraps round to the button, the last place.
  field = CyclicWrap(field, FormPlaces);
  // Unlike a notice, which goes at the next key, an error stays during the whole edit and is wiped
  // on leaving the field, just before InputForm checks the new text.
  if (form.flags.ErrorShown == 1) {
    form.flags.ErrorShown = 0;
    screen.SetColours(0, 0);
    StatusLine(screen, " ");
  }
  return buffer;
}

// Handles a single key. One that has no meaning here leaves `field` on the button, so InputForm's
// loop calls this again.
void HandleButton(FormContext& form, const std::array<std::string, 6>& labels, int16& field) {
  Screen& screen = form.screen;
  const int row = form.positions.FieldRow[ButtonPlace];
  const int col = form.positions.FieldCol[ButtonPlace];
  screen.SetColours(FieldFg, HighlightBg);
  screen.ShowCursor(false);
  PrintAt(screen, row, col, labels[ButtonPlace]);
  const KeyStroke key = ReadKeyStroke(form.keys);
  if (EndsProgram(key)) {
    form.flags.LoopFlag = 0;
    form.flags.KeepRunning = 0;
  } else if (key.Is(KeyEnter)) {
    // KeepRunning stays 1, which is how InputForm tells acceptance from Esc. Nothing is checked
    // here: a refused field holds the focus until its text passes, and fields not visited keep the
    // values passed in.
    form.flags.LoopFlag = 0;
  } else if (key.IsExtended(ScanUp)) {
    --field;
  } else if (key.IsExtended(ScanDown)) {
    ++field;
  }
  screen.SetColours(15, 1);
  screen.ShowCursor(false);
  PrintAt(screen, row, col, labels[ButtonPlace]);
  // Down from the button gives 6, which wraps to the date.
  field = CyclicWrap(field, FormPlaces);
}

std::string FileNameFieldText(const std::string& outputFileName, int width) {
  const std::string_view extension = ".TXT";
  std::string_view name = outputFileName;
  if (name.size() >= extension.size() && name.substr(name.size() - extension.size()) == extension)
    name.remove_suffix(extension.size());
  // Converted before the width is measured, since a letter of several UTF-8 bytes takes one byte,
  // and one screen cell, in code page 437.
  std::string text = Utf8ToCp437(name);
  const auto fits = static_cast<std::size_t>(width);
  // The front is cut so that the file's own name stays visible: at width 8, "reports/CAL" becomes
  // "orts/CAL".
  if (text.size() > fits) text.erase(0, text.size() - fits);
  return FitSlot(text, width);
}

// Sets one flag and clears the other, so a message shown before InputForm opens outlasts the first
// prompt: a fault until the field is left, a notice until the next key.
void ShowStatusMessage(Screen& screen, FormFlags& flags, std::string_view text, StatusKind kind) {
  const bool fault = kind == StatusKind::Fault;
  screen.SetColours(fault ? ErrorFg : PromptFg, 0);
  StatusLine(screen, text.substr(0, ScreenCols));
  flags.ErrorShown = fault ? 1 : 0;
  flags.NoticeShown = fault ? 0 : 1;
}

namespace {

// Draws the form's window on `form`'s screen: its box, the labels and fields of
// `buffers` showing `inputs`, and the button, and records where each field stands.
void DrawForm(FormContext& form, FormBuffers& buffers, const CalculationInputs& inputs) {
  Screen& screen = form.screen;
  screen.SetColours(WindowFg, WindowBg);
  FormPositions& at = form.positions;
  at.FieldRow = {0, OriginRow + 2, OriginRow + 3, OriginRow + 4, OriginRow + 5, OriginRow + 7};
  at.FieldCol = {0, OriginCol + 13, OriginCol + 13, OriginCol + 13, OriginCol + 21, OriginCol + 15};
  DoubleBox(screen, OriginRow, OriginCol, OriginRow + 9, OriginCol + 35);
  for (int16 i = 1; i <= 4; ++i) {
    PrintAt(screen, OriginRow + 1 + i, OriginCol + 7,
            form.texts.FieldLabel[static_cast<std::size_t>(i)]);
    DisplayForm(form, i, buffers, inputs);
  }
  PrintAt(screen, at.FieldRow[ButtonPlace], at.FieldCol[ButtonPlace],
          form.texts.FieldLabel[ButtonPlace]);
  ShowDrawingPage(screen);
}

// Edits field `field` (DateField..FileNameField, else the button) once: the text edited in
// `buffers`, checked with the form's rule and taken into `inputs`, or refused with the
// form's message; `field` becomes the field edited next. `openingFileName` is the file
// name field as the form opened.
void EditFormField(FormContext& form, FormBuffers& buffers, CalculationInputs& inputs, int16& field,
                   const std::string& openingFileName) {
  switch (field) {
    case DateField: {
      const std::string text = EditField(form, buffers.date, field);
      buffers.dateNumbers = ParseNumbers(text);
      const DateCheck check = CheckDate(buffers.dateNumbers);
      if (check.error) return ShowError(form, RefusalMessage(*check.error), DateField, field);
      inputs.StartDay = check.day;
      inputs.StartMonth = check.month;
      inputs.StartYear = check.year;
      return DisplayForm(form, DateField, buffers, inputs);
    }
    case TimeZoneField: {
      // Stored before the check: a refused zone stays until it is corrected. A text that
      // is no plain decimal is refused before its number is judged.
      const ZoneFieldRead read = ReadZoneField(EditField(form, buffers.timeZone, field));
      inputs.TimeZone = read.hours;
      if (const auto error = read.error ? read.error : CheckTimeZone(inputs.TimeZone))
        return ShowError(form, RefusalMessage(*error), TimeZoneField, field);
      return DisplayForm(form, TimeZoneField, buffers, inputs);
    }
    case MonthsField: {
      inputs.MonthCount = MonthCountFor(EditField(form, buffers.months, field));
      if (const auto error = CheckMonthCount(inputs.MonthCount))
        return ShowError(form, RefusalMessage(*error), MonthsField, field);
      return DisplayForm(form, MonthsField, buffers, inputs);
    }
    case FileNameField: {
      EditField(form, buffers.fileName, field);
      if (buffers.fileName == openingFileName) {
        // Unchanged: the name the field showed stays, even where the field shows only its end.
        return DisplayForm(form, FileNameField, buffers, inputs);
      }
      if (const auto name = OutputFileNameFor(buffers.fileName)) {
        // The field holds code page 437; the file system takes the name in UTF-8.
        inputs.OutputFileName = Cp437ToUtf8(*name);
        return DisplayForm(form, FileNameField, buffers, inputs);
      }
      return ShowError(form, RefusalMessage(InputRefusal::FileNameBlank), FileNameField, field);
    }
    default:
      form.screen.SetColours(PromptFg, 0);
      StatusLine(form.screen, form.texts.FieldPrompt[ButtonPlace]);
      HandleButton(form, form.texts.FieldLabel, field);
      return;
  }
}

}  // namespace

bool InputForm(FormContext& form, CalculationInputs& inputs, int16 firstField) {
  FormBuffers buffers;
  buffers.dateNumbers = {};
  buffers.fileName = FileNameFieldText(inputs.OutputFileName, FieldWidth[FileNameField]);
  const std::string openingFileName = buffers.fileName;
  DrawForm(form, buffers, inputs);
  // A message shown before the form opened (ShowStatusMessage) keeps its flag.
  int16 field = std::clamp<int16>(firstField, DateField, FileNameField);
  form.flags.LoopFlag = 1;
  form.flags.KeepRunning = 1;
  while (form.flags.LoopFlag != 0) EditFormField(form, buffers, inputs, field, openingFileName);
  if (form.flags.KeepRunning == 0) return false;
  form.screen.ShowCursor(false);
  return true;
}

}  // namespace tithi
