// The input form against the screen model with scripted keys: the field editor, the checks
// of each field, the file-name rule, Esc everywhere, focus movement, and what is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/palette.h"
#include "app/state.h"
#include "support/screens.h"
#include "support/support.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/screen_kit.h"

namespace tithi {
namespace {

// `text` followed by `nuls` NUL characters and then `tail`.
std::string Nuls(const std::string& text, int nuls, const std::string& tail = "") {
  return text + std::string(static_cast<std::size_t>(nuls), '\0') + tail;
}

// The status-line texts, as the user sees them.
const std::string DateError = Nuls(" Date Error", 3, " ");
const std::string YearError =
    Nuls(" Error. Date must be in the interval from 1800 to 2099 year", 17, " ");
const std::string ZoneError = Nuls(" Error. Must not be more than +/- 12 hours", 23, " ");
const std::string CountError = Nuls(" Error. Must be a positive value", 21, " ");
const std::string NameError = Nuls(" Error. Enter a file name", 1, " ");
const std::string ZoneNotDecimal = " Error. Enter hours as a decimal number";
const std::string Prompts[6] = {
    "",
    Nuls(" Enter a date from the 1st month (DD.MM.YYYY)", 15),
    Nuls(" Enter a Timezone (\"-\" for East, \"+\" for West)", 10),
    Nuls(" How many months do you want to include?", 2),
    Nuls(" Enter name of the file to write the calendar on", 1),
    Nuls(" Calculate", 4),
};

using testing::WatchingKeys;

// A set-up screen, the program state at start-up and a key script for one form.
class FormTest : public ::testing::Test {
 protected:
  FormTest() { SetUpScreen(screen, ProgramScreenSetUp()); }

  // Runs InputForm on the program's inputs with the scripted keys, the focus first on
  // `firstField`; true after Enter.
  bool RunForm(int16 firstField = tithi::DateField) {
    WatchingKeys watching(screen, keys);
    FormContext form{screen, watching, state.flags, state.positions, state.texts};
    const bool entered = InputForm(form, state.inputs, firstField);
    seen = std::move(watching.seen);
    EXPECT_FALSE(keys.Overrun()) << "the form wanted more keys than the script holds";
    return entered;
  }

  // Row 25 holds `text` and blanks after it.
  static void ExpectStatus(const Screen& s, const std::string& text, int fg) {
    EXPECT_EQ(s.TextAt(25, 1, static_cast<int>(text.size())), text);
    EXPECT_EQ(s.TextAt(25, static_cast<int>(text.size()) + 1, 80 - static_cast<int>(text.size())),
              std::string(80 - text.size(), ' '));
    EXPECT_EQ(s.CellAt(25, 1).fg, fg);
    EXPECT_EQ(s.CellAt(25, 1).bg, 0);
  }

  Screen screen;
  ScriptedKeys keys;
  ProgramState state;
  std::vector<Screen> seen;  // the screen at each key read
};

// The four input fields: where each is drawn (row, first column, width), how many Down
// keys reach it from the date, and the value it stores, as text.
enum class Field { Date, Zone, Count, Name };

struct FieldPlace {
  int row, column, width;
  int downs;      // Down keys from the date field
  int nextField;  // the field whose prompt follows (Prompts)
  char unit;      // the character drawn after the field ('\0': none checked)
};

FieldPlace PlaceOf(Field field) {
  switch (field) {
    case Field::Date:
      return {8, 35, 10, 0, 2, '\0'};
    case Field::Zone:
      return {9, 35, 4, 1, 3, 'h'};
    case Field::Count:
      return {10, 35, 2, 2, 4, '\0'};
    case Field::Name:
      return {11, 43, 8, 3, 5, '\0'};
  }
  return {};
}

// The value `field` stored in `inputs`: the date as D.M.YYYY, the zone in hours, the month
// count, the report's file name.
std::string StoredValue(Field field, const CalculationInputs& inputs) {
  std::ostringstream out;
  switch (field) {
    case Field::Date:
      out << inputs.StartDay << '.' << inputs.StartMonth << '.' << inputs.StartYear;
      break;
    case Field::Zone:
      out << inputs.TimeZone;
      break;
    case Field::Count:
      out << inputs.MonthCount;
      break;
    case Field::Name:
      out << inputs.OutputFileName;
      break;
  }
  return out.str();
}

// One entry in a field and what leaving the field makes of it.
struct FieldCase {
  Field field;
  const char* name;
  std::function<void(ScriptedKeys&)> edit;  // keys typed in the field
  std::string shown;                        // the field's cells after leaving
  std::string message;                      // "" when the entry is accepted
  std::string stored;                       // the field's value afterwards (StoredValue)
};

// Prints a case's name in test output.
void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << c.name;
}

// Keys typing `text`.
std::function<void(ScriptedKeys&)> Typing(const std::string& text) {
  return [text](ScriptedKeys& k) { k.Type(text); };
}

class FieldEntry : public FormTest, public ::testing::WithParamInterface<FieldCase> {};

// The form opens with the start-up inputs and the file name OLD.TXT; the case's keys are
// typed in its field, which is then left with Down, and the form ended with Esc.
TEST_P(FieldEntry, LeavingTheFieldChecksAndStoresTheEntry) {
  const FieldCase& c = GetParam();
  const FieldPlace place = PlaceOf(c.field);
  state.inputs.OutputFileName = "OLD.TXT";
  keys.Down(place.downs);
  c.edit(keys);
  keys.Down().Add(KeyEsc);
  EXPECT_FALSE(RunForm());
  EXPECT_EQ(screen.TextAt(place.row, place.column, place.width), c.shown);
  if (place.unit != '\0') {
    EXPECT_EQ(screen.CharAt(place.row, place.column + place.width), place.unit);
  }
  // The status line: the message, or the next field's prompt.
  const std::string status = c.message.empty() ? Prompts[place.nextField] : c.message;
  EXPECT_EQ(screen.TextAt(25, 1, static_cast<int>(status.size())), status);
  EXPECT_EQ(screen.CellAt(25, 1).fg, c.message.empty() ? 3 : 12);
  EXPECT_EQ(StoredValue(c.field, state.inputs), c.stored);
}

// The name of each case: its field and what it shows.
std::string CaseName(const ::testing::TestParamInfo<FieldCase>& param) {
  static const char* const fields[] = {"Date", "Zone", "Count", "Name"};
  return std::string(fields[static_cast<int>(param.param.field)]) + param.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Form, FieldEntry,
    ::testing::ValuesIn(std::vector<FieldCase>{
        {Field::Date, "RightThreeTimesReplacesOnlyTheFourthCharacter",
         [](ScriptedKeys& k) { k.Right(3).Type("1"); }, "01.11.1990", "", "1.11.1990"},
        {Field::Date, "RightTwiceReplacesTheSeparator",
         [](ScriptedKeys& k) { k.Right(2).Type("5"); }, "01501.1990", DateError, "1.1.1990"},
        {Field::Date, "TypingAtTheFirstPositionStartsAfresh", Typing("3"), "3         ", DateError,
         "1.1.1990"},
        {Field::Date, "FirstThreeOfMoreNumbers", Typing("1.2.1991.7"), "01.02.1991", "",
         "1.2.1991"},
        {Field::Date, "SlashesSeparate", Typing("5/3/1997"), "05.03.1997", "", "5.3.1997"},
        {Field::Date, "BlanksSeparate", Typing("05 03 1997"), "05.03.1997", "", "5.3.1997"},
        {Field::Date, "MinusRestartsTheNumber", Typing("5-3-1990"), "5-3-1990  ", DateError,
         "1.1.1990"},
        {Field::Date, "Year1799Refused", Typing("31.12.1799"), "31.12.1799", YearError, "1.1.1990"},
        {Field::Date, "Year1800Accepted", Typing("01.01.1800"), "01.01.1800", "", "1.1.1800"},
        {Field::Date, "Year2099Accepted", Typing("31.12.2099"), "31.12.2099", "", "31.12.2099"},
        {Field::Date, "Year2100Refused", Typing("01.01.2100"), "01.01.2100", YearError, "1.1.1990"},
        {Field::Date, "February31Accepted", Typing("31.02.1997"), "31.02.1997", "", "31.2.1997"},
        {Field::Date, "DayZeroRefused", Typing("00.01.1990"), "00.01.1990", DateError, "1.1.1990"},
        {Field::Date, "Day32Refused", Typing("32.01.1990"), "32.01.1990", DateError, "1.1.1990"},
        {Field::Date, "Month13Refused", Typing("01.13.1990"), "01.13.1990", DateError, "1.1.1990"},
        {Field::Date, "LeftFromTheFirstGoesToTheLast", [](ScriptedKeys& k) { k.Left().Type("5"); },
         "01.01.1995", "", "1.1.1995"},
        {Field::Date, "RightFromTheLastGoesToTheFirst",
         [](ScriptedKeys& k) { k.Right(10).Type("7"); }, "7         ", DateError, "1.1.1990"},
        {Field::Date, "TypingTheLastPositionWrapsToTheFirst", Typing("05.03.19972"), "2         ",
         DateError, "1.1.1990"},
        {Field::Date, "ControlAndOtherKeysIgnored",
         [](ScriptedKeys& k) {
           k.Add(KeyEnter).Add(KeyTab).Add(KeyBackspace).Add(1).Add(31).Add(240).Add(255);
           k.Add(KeyExtended).Add(59);  // F1
           k.Type("4");
         },
         "4         ", DateError, "1.1.1990"},
        {Field::Date, "Codes128To239AreTyped", [](ScriptedKeys& k) { k.Add(128).Add(239); },
         "\x80\xEF        ", DateError, "1.1.1990"},
        {Field::Date, "SixNumberSlotsAreHarmless", Typing("1.2.3.4.5."), "1.2.3.4.5.", YearError,
         "1.1.1990"},
        {Field::Zone, "Minus12Accepted", Typing("-12"), "-12 ", "", "-12"},
        {Field::Zone, "Plus12Accepted", Typing("12"), "12  ", "", "12"},
        {Field::Zone, "Plus13RefusedButKept", Typing("13"), "13  ", ZoneError, "13"},
        {Field::Zone, "Minus13RefusedButKept", Typing("-13"), "-13 ", ZoneError, "-13"},
        {Field::Zone, "HalfHourEastFitsTheField", Typing("-5.5"), "-5.5", "", "-5.5"},
        {Field::Zone, "PointFiveShownWithoutZero", Typing(".5"), ".5  ", "", "0.5"},
        {Field::Zone, "LeadingZeroDropped", Typing("0.5"), ".5  ", "", "0.5"},
        {Field::Zone, "PlusSignDropped", Typing("+5"), "5   ", "", "5"},
        {Field::Zone, "TwelveAndAHalfRefused", Typing("12.5"), "12.5", ZoneError, "12.5"},
        // A text that is no plain decimal is refused, with the number it
        // would once have read kept until it is corrected.
        {Field::Zone, "LettersRefused", Typing("abc"), "abc ", ZoneNotDecimal, "0"},
        {Field::Zone, "CommaRefused", Typing("5,5"), "5,5 ", ZoneNotDecimal, "5"},
        {Field::Zone, "ExponentRefused", Typing("1e1"), "1e1 ", ZoneNotDecimal, "1"},
        {Field::Zone, "SignAloneRefused", Typing("-"), "-   ", ZoneNotDecimal, "0"},
        {Field::Zone, "BlanksAroundAccepted", Typing(" 5 "), "5   ", "", "5"},
        {Field::Zone, "TrailingPointAccepted", Typing("5."), "5   ", "", "5"},
        {Field::Zone, "BlankFieldIsZero", Typing("    "), "0   ", "", "0"},
        {Field::Count, "ZeroAccepted", Typing("0"), "0 ", "", "0"},
        {Field::Count, "PointFiveRoundsToZero", Typing(".5"), "0 ", "", "0"},
        {Field::Count, "MinusOneRefused", Typing("-1"), "-1", CountError, "-1"},
        {Field::Count, "TwelveShownWhole", Typing("12"), "12", "", "12"},
        {Field::Count, "NinetyNineAccepted", Typing("99"), "99", "", "99"},
        {Field::Count, "MinusZeroIsZero", Typing("-0"), "0 ", "", "0"},
        {Field::Name, "UpperCasedWithExtension", Typing("cal"), "CAL     ", "", "CAL.TXT"},
        {Field::Name, "CutAtTheFirstPoint", Typing("a.b.c"), "A.B.C   ", "", "A.TXT"},
        // An empty stem would write a hidden ".TXT": refused like a blank name.
        {Field::Name, "PointFirstRefused", Typing(".x"), ".x      ", NameError, "OLD.TXT"},
        {Field::Name, "DotDotRefused", Typing(".."), "..      ", NameError, "OLD.TXT"},
        {Field::Name, "FolderAndPointRefused", Typing("r/.cal"), "r/.cal  ", NameError, "OLD.TXT"},
        {Field::Name, "LeadingBlanksDropped", Typing(" ab"), "AB      ", "", "AB.TXT"},
        {Field::Name, "BlankNameRefused", Typing(" "), "        ", NameError, "OLD.TXT"},
        // Code page 437 alpha and e acute: shown as typed, written in UTF-8.
        {Field::Name, "OnlyLettersAToZAreUpperCasedAndTheNameIsUtf8",
         [](ScriptedKeys& k) { k.Add(224).Add(130).Type("z1"); }, "\xE0\x82Z1    ", "",
         "\xCE\xB1\xC3\xA9Z1.TXT"},
        {Field::Name, "NinthCharacterStartsAfresh", Typing("abcdefghij"), "IJ      ", "", "IJ.TXT"},
        {Field::Name, "LeftWithoutTypingKeepsTheNameShown", [](ScriptedKeys&) {}, "OLD     ", "",
         "OLD.TXT"},
        {Field::Name, "FolderKeptAsTyped", Typing("r/x"), "r/X     ", "", "r/X.TXT"},
        {Field::Name, "PointOnlyCutsTheLastPart", Typing("r.d/x.y"), "r.d/X.Y ", "", "r.d/X.TXT"},
        {Field::Name, "LastSlashCounts", Typing("a/b/cd"), "a/b/CD  ", "", "a/b/CD.TXT"},
        {Field::Name, "FolderWithoutNameRefused", Typing("r/"), "r/      ", NameError, "OLD.TXT"},
    }),
    CaseName);

TEST_F(FormTest, OpensWithTheStartUpInputsInsideTheDoubleFrame) {
  keys.Add(KeyEsc);
  EXPECT_FALSE(RunForm());
  ASSERT_EQ(seen.size(), 1u);
  const Screen& s = seen[0];
  EXPECT_EQ(s.ShownPage(), s.DrawingPage());  // shown once drawn
  EXPECT_FALSE(s.CursorVisible());
  const struct {
    int row, col;
    std::string text;
    int fg, bg;
  } cells[] = {
      {6, 22, "\xC9" + std::string(34, '\xCD') + "\xBB", 15, 1},
      {15, 22, "\xC8" + std::string(34, '\xCD') + "\xBC", 15, 1},
      {7, 22, "\xBA" + std::string(34, ' ') + "\xBA", 15, 1},
      {8, 29, "Date  ", 15, 1},
      {8, 36, "1.01.1990", 14, 0},  // column 35 holds the mark
      {9, 29, Nuls("TZ", 2), 15, 1},
      {9, 33, "  ", 15, 1},
      {9, 35, "0   ", 14, 0},
      {9, 39, Nuls("h", 3), 15, 1},
      {10, 29, Nuls("For", 2), 15, 1},
      {10, 35, "1 ", 14, 0},
      {10, 37, "  months", 15, 1},
      {11, 29, Nuls("File name", 3, "  "), 15, 1},
      {11, 43, "T       ", 14, 0},
      {13, 37, Nuls("  OK", 2), 15, 1},
      {1, 20, "Soramel V1.1 (28.02.1997)", 5, 0},
  };
  for (const auto& c : cells) {
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      const ScreenCell& cell = s.CellAt(c.row, c.col + static_cast<int>(i));
      SCOPED_TRACE("row " + std::to_string(c.row) + " col " + std::to_string(c.col + i));
      EXPECT_EQ(cell.ch, static_cast<unsigned char>(c.text[i]));
      EXPECT_EQ(cell.fg, c.fg);
      EXPECT_EQ(cell.bg, c.bg);
    }
  }
  // The mark on the date's first cell, the date's prompt in cyan.
  EXPECT_EQ(s.CellAt(8, 35).ch, '0');
  EXPECT_EQ(s.CellAt(8, 35).fg, 14);
  EXPECT_EQ(s.CellAt(8, 35).bg, 3);
  ExpectStatus(s, Prompts[1], 3);
}

TEST_F(FormTest, MarkFollowsTheEditPositionInYellowOnCyan) {
  keys.Right(3).Add(KeyEsc);
  RunForm();
  ASSERT_EQ(seen.size(), 7u);  // 0 77 0 77 0 77 Esc
  const Screen& s = seen[6];
  for (int col = 35; col <= 44; ++col) {
    const ScreenCell& cell = s.CellAt(8, col);
    EXPECT_EQ(cell.fg, 14) << col;
    EXPECT_EQ(cell.bg, col == 38 ? 3 : 0) << col;
  }
  // Leaving removes the mark.
  for (int col = 35; col <= 44; ++col) EXPECT_EQ(screen.CellAt(8, col).bg, 0) << col;
}

TEST_F(FormTest, ErrorStaysWhileTheFieldIsEditedAgainAndGoesWhenItIsLeft) {
  keys.Type("3").Down().Type("05.03.1997").Down().Add(KeyEsc);
  RunForm();
  // While the date is typed again, the error stands in light red, not the prompt.
  ExpectStatus(seen[5], DateError, 12);
  ExpectStatus(screen, Prompts[2], 3);
  EXPECT_EQ(state.inputs.StartDay, 5);
  EXPECT_EQ(state.flags.ErrorShown, 0);
}

TEST_F(FormTest, ErrorWipedOnLeavingEvenWhenTheNextCheckFailsAgain) {
  keys.Type("3").Down();  // error
  keys.Type("4").Up();    // wiped on leaving, then shown again by the check
  keys.Add(KeyEsc);
  RunForm();
  ExpectStatus(screen, DateError, 12);
  EXPECT_EQ(screen.TextAt(8, 35, 10), "4         ");
}

struct FocusCase {
  const char* name;
  std::function<void(ScriptedKeys&)> moves;
  int place;  // the place that has the focus afterwards
};

// Prints a case's name in test output.
void PrintTo(const FocusCase& c, std::ostream* out) {
  *out << c.name;
}

class Focus : public FormTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(Focus, UpAndDownMoveBetweenTheFivePlacesAndEscEndsFromAny) {
  const FocusCase& c = GetParam();
  c.moves(keys);
  keys.Add(KeyEsc);
  EXPECT_FALSE(RunForm());
  EXPECT_EQ(state.flags.KeepRunning, 0);
  EXPECT_EQ(state.flags.LoopFlag, 0);
  ExpectStatus(screen, Prompts[c.place], 3);
  // The screen when Esc was read: the button is highlighted only while it has the focus.
  EXPECT_EQ(seen.back().CellAt(13, 39).bg, c.place == 5 ? 3 : 1);
  EXPECT_EQ(seen.back().CellAt(13, 39).fg, c.place == 5 ? 14 : 15);
}

INSTANTIATE_TEST_SUITE_P(
    Form, Focus,
    ::testing::Values(
        FocusCase{"EscInTheDate", [](ScriptedKeys&) {}, 1},
        FocusCase{"EscInTheTimeZone", [](ScriptedKeys& k) { k.Down(); }, 2},
        FocusCase{"EscInTheMonthCount", [](ScriptedKeys& k) { k.Down(2); }, 3},
        FocusCase{"EscInTheFileName", [](ScriptedKeys& k) { k.Down(3); }, 4},
        FocusCase{"EscOnTheButton", [](ScriptedKeys& k) { k.Down(4); }, 5},
        FocusCase{"UpFromTheDateGoesToTheButton", [](ScriptedKeys& k) { k.Up(); }, 5},
        FocusCase{"DownFromTheButtonGoesToTheDate", [](ScriptedKeys& k) { k.Up().Down(); }, 1},
        FocusCase{"UpFromTheButtonGoesToTheFileName", [](ScriptedKeys& k) { k.Up(2); }, 4},
        FocusCase{"UpFromTheTimeZoneGoesToTheDate", [](ScriptedKeys& k) { k.Down().Up(); }, 1},
        FocusCase{"LeftAndRightDoNotLeaveAField",
                  [](ScriptedKeys& k) { k.Down().Left(5).Right(7); }, 2},
        FocusCase{"EnterInAFieldDoesNothing", [](ScriptedKeys& k) { k.Down(2).Add(KeyEnter); }, 3},
        FocusCase{"OtherKeysOnTheButtonDoNothing",
                  [](ScriptedKeys& k) { k.Up().Type("x").Add(KeyTab).Left().Right(); }, 5}),
    [](const ::testing::TestParamInfo<FocusCase>& param) { return std::string(param.param.name); });

TEST_F(FormTest, EnterOnTheButtonReturnsWithTheCursorHidden) {
  keys.Type("01.03.1997").Down().Type("-5.5").Down().Type("2").Down().Type("cal").Down();
  keys.Add(KeyEnter);
  EXPECT_TRUE(RunForm());
  EXPECT_EQ(state.flags.KeepRunning, 1);
  EXPECT_EQ(state.flags.LoopFlag, 0);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(state.inputs.StartDay, 1);
  EXPECT_EQ(state.inputs.StartMonth, 3);
  EXPECT_EQ(state.inputs.StartYear, 1997);
  EXPECT_EQ(state.inputs.TimeZone, -5.5);
  EXPECT_EQ(state.inputs.MonthCount, 2);
  EXPECT_EQ(state.inputs.OutputFileName, "CAL.TXT");
  // The button is drawn in white on blue again.
  EXPECT_EQ(screen.CellAt(13, 39).fg, 15);
  EXPECT_EQ(screen.CellAt(13, 39).bg, 1);
  ExpectStatus(screen, Prompts[5], 3);
}

TEST_F(FormTest, ReopensWithTheLastInputsAndTheNameThatWillBeWritten) {
  keys.Type("05.03.1997").Down().Type("-5.5").Down().Type("3").Down().Type("cal").Down();
  keys.Add(KeyEnter);
  ASSERT_TRUE(RunForm());
  // Up from the date straight to the button: the file-name field is never left.
  keys.Up().Add(KeyEnter);
  ASSERT_TRUE(RunForm());
  EXPECT_EQ(seen[0].TextAt(8, 35, 10), "05.03.1997");
  EXPECT_EQ(seen[0].TextAt(9, 35, 4), "-5.5");
  EXPECT_EQ(seen[0].TextAt(10, 35, 2), "3 ");
  EXPECT_EQ(seen[0].TextAt(11, 43, 8), "CAL     ");
  EXPECT_EQ(state.inputs.OutputFileName, "CAL.TXT");
  // Passing through the file-name field without typing keeps the name it shows.
  keys.Down(4).Add(KeyEnter);
  ASSERT_TRUE(RunForm());
  EXPECT_EQ(seen[0].TextAt(11, 43, 8), "CAL     ");
  EXPECT_EQ(state.inputs.OutputFileName, "CAL.TXT");
  EXPECT_EQ(state.inputs.StartDay, 5);
  EXPECT_EQ(state.inputs.TimeZone, -5.5);
  EXPECT_EQ(state.inputs.MonthCount, 3);
}

TEST_F(FormTest, FileNameFieldOpensWithTheNameThatWillBeWrittenAndKeepsItUnchanged) {
  const struct {
    std::string outputFileName;  // before the form opens
    std::string shown;           // the field at the opening
  } cases[] = {
      {"T.TXT", "T       "},
      {"r/X.TXT", "r/X     "},
      {"ABCDEFGH.TXT", "ABCDEFGH"},
      {".TXT", "        "},                          // the extension alone, from ".x"
      {"\xCE\xB1\xC3\xA9Z1.TXT", "\xE0\x82Z1    "},  // UTF-8 on disk, code page 437 on screen
      // Longer than the field (only a folder name can make it so): the field shows the end.
      {"reports/CALENDAR.TXT", "CALENDAR"},
      {"older/r/X.TXT", "lder/r/X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outputFileName);
    state.inputs.OutputFileName = c.outputFileName;
    keys.Down(3).Down().Add(KeyEnter);
    ASSERT_TRUE(RunForm());
    ASSERT_EQ(seen.size(), 9u);  // a code read each: 3 x 2 to the field, 2 to leave it, Enter
    EXPECT_EQ(seen[6].TextAt(11, 43, 8), c.shown);
    EXPECT_EQ(seen[8].TextAt(11, 43, 8), c.shown);
    ExpectStatus(seen[8], Prompts[5], PromptFg);  // accepted, not refused as blank
    EXPECT_EQ(state.inputs.OutputFileName, c.outputFileName);
  }
  // Typing over the end of a long name gives the name typed.
  state.inputs.OutputFileName = "reports/CALENDAR.TXT";
  keys.Down(3).Right(7).Type("S").Down().Add(KeyEnter);
  ASSERT_TRUE(RunForm());
  EXPECT_EQ(state.inputs.OutputFileName, "CALENDAS.TXT");
}

TEST_F(FormTest, StatusMessagesShownBeforeTheFormStandAsTheirKindSays) {
  // A notice stands until the next key, then the field's prompt is back.
  ShowStatusMessage(screen, state.flags, " Calendar of 1 month written to CAL.TXT",
                    StatusKind::Notice);
  keys.Right().Add(KeyEnter).Add(KeyEsc);
  EXPECT_FALSE(RunForm());
  ASSERT_EQ(seen.size(), 4u);  // at each code read: Right is two
  ExpectStatus(seen[0], " Calendar of 1 month written to CAL.TXT", PromptFg);
  ExpectStatus(seen[1], " Calendar of 1 month written to CAL.TXT", PromptFg);
  ExpectStatus(seen[2], Prompts[1], PromptFg);
  ExpectStatus(seen[3], Prompts[1], PromptFg);

  // A fault stands while the field is edited and goes when the field is left; the form
  // opens on the field given.
  ShowStatusMessage(screen, state.flags, " Error. CAL.TXT: Path/File access error",
                    StatusKind::Fault);
  keys.Type("ok").Down().Add(KeyEnter);
  EXPECT_TRUE(RunForm(tithi::FileNameField));
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].CellAt(11, 43).bg, HighlightBg);  // the mark on the file name
  ExpectStatus(seen[0], " Error. CAL.TXT: Path/File access error", ErrorFg);
  ExpectStatus(seen[2], " Error. CAL.TXT: Path/File access error", ErrorFg);
  EXPECT_EQ(seen[2].TextAt(11, 43, 8), "ok      ");
  ExpectStatus(seen[4], Prompts[5], PromptFg);
  EXPECT_EQ(state.inputs.OutputFileName, "OK.TXT");
}

TEST_F(FormTest, InterruptedKeyWaitEndsTheFormLikeEsc) {
  keys.Down().Add(KeyInterrupted);
  EXPECT_FALSE(RunForm());
  EXPECT_EQ(state.flags.KeepRunning, 0);
  keys.Up().Add(KeyExtended).Add(KeyInterrupted);  // on the button, inside an extended key
  EXPECT_FALSE(RunForm());
  EXPECT_EQ(state.flags.KeepRunning, 0);
}

}  // namespace
}  // namespace tithi
