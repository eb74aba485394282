// The built program in a real terminal: tmux at 80 x 25 runs `tithi` in a copy of the run
// folder, the test types into it with send-keys and reads the screen with capture-pane.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;

using testing::FileBytes;
using testing::Quoted;
using testing::Shell;

// The lines of `text`.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `count` copies of the UTF-8 text `piece`.
std::string Times(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// The SGR parameters (the numbers of "ESC [ ... m") in `text`.
std::vector<std::string> SgrParameters(const std::string& text) {
  std::vector<std::string> parameters;
  for (std::size_t at = text.find("\x1b["); at != std::string::npos;
       at = text.find("\x1b[", at + 2)) {
    const std::size_t end = text.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || text[end] != 'm') continue;
    std::istringstream in(text.substr(at + 2, end - at - 2));
    for (std::string p; std::getline(in, p, ';');) parameters.push_back(p);
  }
  return parameters;
}

// True when `list` holds `item`.
bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A private tmux server with one 80 x 25 (or other size) window running the program in a
// fresh copy of the run folder. Everything is removed at the end.
class TmuxProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v tmux >/dev/null 2>&1 && echo yes") != "yes\n")
      GTEST_SKIP() << "tmux is not installed, so the program cannot be run in a terminal "
                      "here (.ci/run installs it)";
    if (Shell("command -v bash >/dev/null 2>&1 && echo yes") != "yes\n")
      GTEST_SKIP() << "bash is not installed; it keeps the tmux pane open after the program";
    std::string pattern = (fs::temp_directory_path() / "tithi_e2e_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    work_ = folder_ / "work";
    fs::create_directories(work_);
    testing::CopyDataFiles(work_);
    socket_ = "tithi-e2e-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    terminal_ = Shell("infocmp tmux-256color >/dev/null 2>&1 && echo yes") == "yes\n"
                    ? "tmux-256color"
                    : "screen";
    std::ofstream(folder_ / "tmux.conf") << "set -g default-terminal " << terminal_ << "\n"
                                         << "set -g status off\n";
    // The program runs in a UTF-8 locale unless a test chooses another.
    if (Shell("locale -a 2>/dev/null | grep -ix 'c.utf-\\?8' >/dev/null && echo yes") == "yes\n")
      locale_ = "LC_ALL=C.UTF-8";
  }

  void TearDown() override {
    StopServer();
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  // Ends the private server and moves to a new socket for the next Start: a server that is
  // still shutting down must not take the next session's client with it.
  void StopServer() {
    if (started_) Tmux("kill-server");
    started_ = false;
    socket_ += "-next";
  }

  // Runs a tmux command on the private server; returns its output.
  std::string Tmux(const std::string& arguments, int* status = nullptr) {
    return Shell("tmux -L " + Quoted(socket_) + " -f " + Quoted((folder_ / "tmux.conf").string()) +
                     " " + arguments + " 2>&1",
                 status);
  }

  // Starts the program in a window of `cols` x `rows`, with the environment settings `env`
  // ("NAME=value ..."; the UTF-8 locale when empty). A bash around it keeps the pane open
  // after the program has ended, prints "[exit N]" with its exit status, and "[tty same]"
  // when the terminal's modes are as they were before the program. `arguments` (already
  // quoted) follow the program, `program` names the edition.
  void Start(int cols = 80, int rows = 25, const std::string& env = "",
             const std::string& arguments = "", const std::string& edition = "tithi") {
    const std::string program = (fs::path(TITHI_BINARY_DIR) / edition).string();
    // No core file from a signal that would write one (SIGQUIT, SIGSEGV, ...).
    const std::string script = "ulimit -c 0 2>/dev/null; modes=$(stty -g); env " + (env.empty() ? locale_ : env) + " " +
                               Quoted(program) + (arguments.empty() ? "" : " " + arguments) +
                               "; echo \"[exit $?]\"; [ \"$(stty -g)\" = \"$modes\" ] && "
                               "echo \"[tty same]\"; exec sleep 600";
    int status = 0;
    const std::string out =
        Tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -c " +
                 Quoted(work_.string()) + " " + Quoted("exec bash -c " + Quoted(script)),
             &status);
    ASSERT_EQ(status, 0) << out;
    started_ = true;
  }

  // The pane's text (with colours when `escapes`).
  std::string Capture(bool escapes = false) {
    return Tmux(std::string("capture-pane -p") + (escapes ? " -e" : ""));
  }

  // Value of a pane format such as "#{pane_dead}".
  std::string Format(const std::string& format) {
    std::string out = Tmux("display-message -p " + Quoted(format));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  // Waits up to 10 s for `condition`; false if it never held.
  static bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
  }

  // Waits until the pane shows `text`.
  bool WaitForText(const std::string& text) {
    return WaitFor([&] { return Capture().find(text) != std::string::npos; });
  }

  // Types `text` literally.
  void Type(const std::string& text) { Tmux("send-keys -l -- " + Quoted(text)); }
  // Presses named keys ("Down", "Enter", "Escape", "C-c").
  void Press(const std::string& keys) { Tmux("send-keys " + keys); }
  // Types the form's four inputs, each followed by Down: the cursor ends on Calculate.
  void TypeRequest(const std::string& date, const std::string& zone, const std::string& months,
                   const std::string& file) {
    for (const std::string& input : {date, zone, months, file}) {
      Type(input);
      Press("Down");
    }
  }

  // Waits for the program to end; returns its exit status (-1 if it did not end).
  int WaitForExit() {
    std::string screen;
    const bool ended = WaitFor([&] {
      screen = Capture();
      return screen.find("[exit ") != std::string::npos;
    });
    if (!ended) return -1;
    const std::size_t at = screen.find("[exit ") + 6;
    return std::stoi(screen.substr(at, screen.find(']', at) - at));
  }

  // Checks that the terminal was given back: main screen, visible cursor, the terminal's
  // modes (echo, line editing, flow control) as they were.
  void ExpectTerminalRestored() {
    EXPECT_EQ(Format("#{alternate_on}"), "0");
    EXPECT_EQ(Format("#{cursor_flag}"), "1");
    EXPECT_EQ(Format("#{pane_dead}"), "0");
    EXPECT_TRUE(WaitForText("[tty same]")) << Capture();
  }

  // True while the program still runs (its bash has not printed the exit status).
  bool Running() { return Capture().find("[exit ") == std::string::npos; }

  // Sends signal `number` to the program: the child of the pane's bash.
  void Signal(int number) {
    const std::string pane = Format("#{pane_pid}");
    ASSERT_FALSE(pane.empty());
    std::string child = Shell("ps -o pid= --ppid " + Quoted(pane));
    child.erase(0, child.find_first_not_of(" \n"));
    child.erase(child.find_last_not_of(" \n") + 1);
    ASSERT_FALSE(child.empty()) << "no program under the pane's shell " << pane;
    ASSERT_EQ(child.find_first_not_of("0123456789"), std::string::npos) << child;
    ASSERT_EQ(::kill(std::stoi(child), number), 0) << child;
  }

  fs::path folder_, work_;
  std::string socket_, terminal_, locale_;
  bool started_ = false;
};

const std::string FormReady = "Enter a date from the 1st month";

TEST_F(TmuxProgram, ComputesTheSameReportAsTheBatchModeAndEndsCleanlyWithEsc) {
  Start();
  ASSERT_TRUE(WaitForText(FormReady)) << Capture();

  // Title and frame.
  const std::vector<std::string> screen = Lines(Capture());
  ASSERT_GE(screen.size(), 15u);
  EXPECT_EQ(screen[0], std::string(19, ' ') + "Soramel V1.1 (28.02.1997)");
  const std::string indent(21, ' ');
  EXPECT_EQ(screen[5], indent + "╔" + Times("═", 34) + "╗");
  EXPECT_EQ(screen[7], indent + "║      Date  01.01.1990            ║");
  EXPECT_EQ(screen[8], indent + "║      TZ    0   h                 ║");
  EXPECT_EQ(screen[9], indent + "║      For   1   months            ║");
  EXPECT_EQ(screen[10], indent + "║      File name     T             ║");
  EXPECT_EQ(screen[12], indent + "║                OK                ║");
  EXPECT_EQ(screen[14], indent + "╚" + Times("═", 34) + "╝");
  if (terminal_ == "tmux-256color") {
    // Colour 5 as the dull red of the 256-colour table.
    EXPECT_TRUE(Has(SgrParameters(Lines(Capture(true))[0]), "131")) << Lines(Capture(true))[0];
  }

  // A typical request: a half-hour zone East of Greenwich.
  TypeRequest("01.03.1997", "-5.5", "2", "cal");
  ASSERT_TRUE(WaitForText(" Calculate"));
  Press("Enter");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(work_ / "CAL.TXT"); }));
  // The form is back with its inputs, and the status line says what was written, in cyan.
  const std::string written = " Calendar of 2 months written to CAL.TXT";
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<std::string> now = Lines(Capture());
    return now.size() >= 25 && now[24] == written &&
           Capture().find("Progress") == std::string::npos;
  })) << Capture();
  EXPECT_NE(Capture().find("TZ    -5.5h"), std::string::npos) << Capture();
  EXPECT_NE(Capture().find("File name     CAL"), std::string::npos) << Capture();
  {
    const std::string line = Lines(Capture(true))[24];
    const std::vector<std::string> colours = SgrParameters(line.substr(0, line.find(" LunarCalendar")));
    EXPECT_TRUE(Has(colours, "36")) << line;
  }

  // The batch mode's report for the same inputs, in a folder of its own.
  const fs::path batch = folder_ / "batch";
  fs::create_directories(batch);
  fs::copy_file(work_ / "TITHI.NAM", batch / "TITHI.NAM");
  fs::copy_file(work_ / "TITHI.PUR", batch / "TITHI.PUR");
  int status = -1;
  const std::string out = Shell("cd " + Quoted(batch.string()) + " && " +
                                    Quoted((fs::path(TITHI_BINARY_DIR) / "tithi").string()) +
                                    " --date 01.03.1997 --tz -5.5 --months 2 --output cal 2>&1",
                                &status);
  ASSERT_EQ(status, 0) << out;
  const std::string expected = FileBytes(batch / "CAL.TXT");
  ASSERT_GT(expected.size(), 1000u);
  EXPECT_TRUE(FileBytes(work_ / "CAL.TXT") == expected) << "the reports differ";

  // A refused time zone: the message in light red on the status line.
  Press("Down");
  Type("13");
  Press("Down");
  ASSERT_TRUE(WaitForText("Error. Must not be more than +/- 12 hours")) << Capture();
  const std::vector<std::string> coloured = Lines(Capture(true));
  ASSERT_GE(coloured.size(), 25u);
  const std::string& status25 = coloured[24];
  const std::size_t message = status25.find(" Error.");
  ASSERT_NE(message, std::string::npos) << status25;
  const std::vector<std::string> sgr = SgrParameters(status25.substr(0, message));
  EXPECT_TRUE(Has(sgr, "91") || (Has(sgr, "1") && Has(sgr, "31"))) << status25;
  EXPECT_EQ(Lines(Capture())[24], " Error. Must not be more than +/- 12 hours");

  Press("Escape");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
  EXPECT_EQ(Capture().find("Soramel"), std::string::npos);  // the main screen is back
}

// `tithi --ephemeris precise` opens the form in the precise method, says so on the title
// line, and writes the batch mode's precise report without TITHI.PUR; tithi-ru does the same.
TEST_F(TmuxProgram, EphemerisPreciseOpensTheFormInThatMethod) {
  fs::remove(work_ / "TITHI.PUR");
  Start(80, 25, "", "--ephemeris precise");
  ASSERT_TRUE(WaitForText(FormReady)) << Capture();
  EXPECT_EQ(Lines(Capture())[0],
            std::string(19, ' ') + "Soramel V1.1 (28.02.1997)   precise ephemeris");
  TypeRequest("01.03.1997", "-5.5", "2", "cal");
  ASSERT_TRUE(WaitForText(" Calculate"));
  Press("Enter");
  ASSERT_TRUE(WaitForText(" Calendar of 2 months written to CAL.TXT")) << Capture();
  Press("Escape");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();

  // The batch mode's precise reports, in a folder without TITHI.PUR, from both editions.
  const fs::path batch = folder_ / "batch";
  fs::create_directories(batch / "ru");
  fs::copy_file(work_ / "TITHI.NAM", batch / "TITHI.NAM");
  std::string reports[2];
  const char* editions[2] = {"tithi", "tithi-ru"};
  for (int e = 0; e < 2; ++e) {
    int status = -1;
    const std::string out =
        Shell("cd " + Quoted(batch.string()) + " && " +
                  Quoted((fs::path(TITHI_BINARY_DIR) / editions[e]).string()) +
                  " --ephemeris precise --date 01.03.1997 --tz -5.5 --months 2 --output ru/" +
                  editions[e] + " 2>&1",
              &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "") << editions[e];  // nothing said of the missing table
    reports[e] = FileBytes(batch / "ru" / (std::string(e == 0 ? "TITHI" : "TITHI-RU") + ".TXT"));
  }
  ASSERT_GT(reports[0].size(), 1000u);
  EXPECT_TRUE(FileBytes(work_ / "CAL.TXT") == reports[0]) << "the reports differ";
  EXPECT_EQ(reports[1].size(), reports[0].size());
  EXPECT_NE(reports[1], reports[0]);  // the Russian weekdays

  // tithi-ru opens its form in the precise method too.
  StopServer();
  Start(80, 25, "", "--ephemeris=precise", "tithi-ru");
  ASSERT_TRUE(WaitForText(FormReady)) << Capture();
  EXPECT_EQ(Lines(Capture())[0],
            std::string(19, ' ') + "Soramel V1.1 (28.02.1997)   precise ephemeris");
  Press("Escape");
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(TmuxProgram, InterruptRestoresTheTerminalAndExitsWith130) {
  Start();
  ASSERT_TRUE(WaitForText(FormReady)) << Capture();
  Press("C-c");
  EXPECT_EQ(WaitForExit(), 128 + 2);
  ExpectTerminalRestored();
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(work_))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"TITHI.NAM", "TITHI.PUR"}));
}

TEST_F(TmuxProgram, SignalsThatEndTheProgramGiveTheTerminalBackFirst) {
  // Each ends the program by its default action (exit status 128 + the signal), with the
  // terminal as it was found: modes (echo, line editing), main screen, visible cursor.
  const struct {
    const char* name;
    int number;
    const char* key;  // the key that sends it, or nullptr for kill(2)
  } cases[] = {
      {"SIGQUIT", SIGQUIT, "'C-\\'"},
      {"SIGUSR1", SIGUSR1, nullptr},
      {"SIGALRM", SIGALRM, nullptr},
      {"SIGPIPE", SIGPIPE, nullptr},
      {"SIGABRT", SIGABRT, nullptr},  // not SIGSEGV, which a sanitizer build takes itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    ASSERT_TRUE(WaitForText(FormReady)) << Capture();
    ASSERT_EQ(Format("#{alternate_on}"), "1");
    Type("12");  // a half-typed input changes nothing
    if (c.key != nullptr)
      Press(c.key);
    else
      Signal(c.number);
    EXPECT_EQ(WaitForExit(), 128 + c.number) << Capture();
    ExpectTerminalRestored();
    StopServer();
  }
}

TEST_F(TmuxProgram, EscapeSequenceWhoseBytesComeSlowlyIsNotTheEscKey) {
  Start();
  ASSERT_TRUE(WaitForText(FormReady)) << Capture();
  // Esc, then the rest of the sequence 100 ms later, as over a slow link: Down (Esc "O" "B"
  // in the keypad mode) moves to the next input; an unknown Up (Esc "[" "A") is dropped.
  Press("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Type("OB");
  ASSERT_TRUE(WaitForText("Enter a Timezone")) << Capture();
  Press("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Type("[A");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_TRUE(Running()) << Capture();
  EXPECT_NE(Capture().find("Enter a Timezone"), std::string::npos) << Capture();
  // A lone Esc still ends the program.
  Press("Escape");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
}

TEST_F(TmuxProgram, SmallTerminalAsksToBeEnlargedThenShowsTheForm) {
  Start(60, 20);
  ASSERT_TRUE(WaitForText("Please enlarge the terminal to 80 x 24")) << Capture();
  Tmux("resize-window -x 80 -y 25");
  ASSERT_TRUE(WaitForText(FormReady)) << Capture();
  const std::vector<std::string> screen = Lines(Capture());
  ASSERT_GE(screen.size(), 8u);
  EXPECT_EQ(screen[0], std::string(19, ' ') + "Soramel V1.1 (28.02.1997)");
  EXPECT_EQ(screen[7], std::string(21, ' ') + "║      Date  01.01.1990            ║");
  Press("Escape");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
}

TEST_F(TmuxProgram, NameFileThatIsAFifoIsRefusedAtOnce) {
  fs::remove(work_ / "TITHI.NAM");
  ASSERT_EQ(mkfifo((work_ / "TITHI.NAM").c_str(), 0600), 0);
  Start();
  EXPECT_EQ(WaitForExit(), 1);
  EXPECT_NE(Capture().find("TITHI.NAM: not a regular file"), std::string::npos) << Capture();
  ExpectTerminalRestored();
}

TEST_F(TmuxProgram, MissingNameFileLeavesTheTerminalAloneAndSaysSo) {
  fs::remove(work_ / "TITHI.NAM");
  Start();
  EXPECT_EQ(WaitForExit(), 1);
  EXPECT_NE(Capture().find("File not found"), std::string::npos) << Capture();
  ExpectTerminalRestored();
}

TEST_F(TmuxProgram, RunsOn80x24WithTheStatusLineOnTheLastRow) {
  Start(80, 24);
  ASSERT_TRUE(WaitForText(FormReady)) << Capture();
  std::vector<std::string> screen = Lines(Capture());
  ASSERT_EQ(screen.size(), 24u) << Capture();
  EXPECT_EQ(screen[0], std::string(19, ' ') + "Soramel V1.1 (28.02.1997)");
  EXPECT_EQ(screen[5], std::string(21, ' ') + "╔" + Times("═", 34) + "╗");
  EXPECT_EQ(screen[14], std::string(21, ' ') + "╚" + Times("═", 34) + "╝");
  EXPECT_EQ(screen[23], " Enter a date from the 1st month (DD.MM.YYYY)");

  // The status line follows the focus, and a message stands on the last row too.
  Press("Down");
  Type("13");
  Press("Down");
  ASSERT_TRUE(WaitFor([&] {
    return Lines(Capture()).back() == " Error. Must not be more than +/- 12 hours";
  })) << Capture();

  // One row fewer is too few.
  Tmux("resize-window -x 80 -y 23");
  ASSERT_TRUE(WaitForText("Please enlarge the terminal to 80 x 24 (it is 80 x 23)")) << Capture();
  Tmux("resize-window -x 80 -y 24");
  ASSERT_TRUE(WaitForText(" Error. Must not be more than +/- 12 hours")) << Capture();
  EXPECT_EQ(Lines(Capture())[5], std::string(21, ' ') + "╔" + Times("═", 34) + "╗");

  // A calculation, and its notice on the last row.
  Type("1");
  Press("Down");
  Press("Down");
  Press("Down");
  ASSERT_TRUE(WaitForText(" Calculate")) << Capture();
  Press("Enter");
  ASSERT_TRUE(WaitFor([&] {
    return Lines(Capture()).back() == " Calendar of 1 month written to T.TXT";
  })) << Capture();
  EXPECT_TRUE(fs::is_regular_file(work_ / "T.TXT"));
  Press("Escape");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
}

TEST_F(TmuxProgram, ReportFileFaultKeepsTheFormOpenWithTheFaultInRed) {
  fs::create_directory(work_ / "CAL.TXT");  // a folder where the report would go
  Start();
  ASSERT_TRUE(WaitForText(FormReady)) << Capture();
  Type("01.03.1997");
  Press("Down");
  Press("Down");
  Press("Down");
  Type("cal");
  Press("Down");
  ASSERT_TRUE(WaitForText(" Calculate")) << Capture();
  Press("Enter");
  const std::string fault = " Error. CAL.TXT: Path/File access error";
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<std::string> now = Lines(Capture());
    return now.size() >= 25 && now[24] == fault;
  })) << Capture();
  EXPECT_TRUE(Running());
  const std::string line = Lines(Capture(true))[24];
  const std::vector<std::string> sgr = SgrParameters(line.substr(0, line.find(" Error.")));
  EXPECT_TRUE(Has(sgr, "91") || (Has(sgr, "1") && Has(sgr, "31"))) << line;
  EXPECT_NE(Capture().find("Date  01.03.1997"), std::string::npos) << Capture();
  EXPECT_TRUE(fs::is_directory(work_ / "CAL.TXT"));

  // The focus is on the file name: another name, and the report is written, its name in
  // UTF-8.
  Type("é1");
  Press("Down");
  ASSERT_TRUE(WaitForText(" Calculate")) << Capture();
  Press("Enter");
  ASSERT_TRUE(WaitForText(" Calendar of 1 month written to é1.TXT")) << Capture();
  EXPECT_TRUE(fs::is_regular_file(work_ / "\xC3\xA9"
                                          "1.TXT"));
  Press("Escape");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
}

TEST_F(TmuxProgram, CtrlSAndAltKeysNeitherFreezeNorEndTheForm) {
  Start();
  ASSERT_TRUE(WaitForText(FormReady)) << Capture();
  // Ctrl-S would stop the terminal's output until Ctrl-Q: the next prompt would never show.
  Press("C-s");
  Press("Down");
  ASSERT_TRUE(WaitForText("Enter a Timezone")) << Capture();
  // Alt-x arrives as Esc and "x" in one burst: not the Esc key, and not typed either.
  Press("M-x");
  Press("Down");
  ASSERT_TRUE(WaitForText("How many months")) << Capture();
  EXPECT_TRUE(Running());
  EXPECT_NE(Capture().find("TZ    0   h"), std::string::npos) << Capture();
  Press("C-q");
  Press("Down");
  ASSERT_TRUE(WaitForText("Enter name of the file")) << Capture();
  // A lone Esc still ends the program, and flow control is given back.
  Press("Escape");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
}

TEST_F(TmuxProgram, TerminalWithoutCursorAddressingIsRefused) {
  Start(80, 25, locale_ + " TERM=dumb");
  EXPECT_EQ(WaitForExit(), 1) << Capture();
  const std::string screen = Capture();
  EXPECT_NE(screen.find("The terminal \"dumb\" cannot place the cursor"), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("Soramel"), std::string::npos) << screen;
  ExpectTerminalRestored();
}

TEST_F(TmuxProgram, LocaleWithoutUtf8GetsTheTerminalsLineDrawingAndAscii) {
  Start(80, 25, "LC_ALL=C");
  ASSERT_TRUE(WaitForText(FormReady)) << Capture();
  const std::vector<std::string> screen = Lines(Capture());
  ASSERT_GE(screen.size(), 15u);
  const std::string indent(21, ' ');
  // Curses gives the terminal's line-drawing set ("l", "q", "k", ... in its alternate
  // characters) or, lacking one, "+", "-" and "|".
  const bool alternate = screen[5] == indent + "l" + std::string(34, 'q') + "k";
  const bool plain = screen[5] == indent + "+" + std::string(34, '-') + "+";
  EXPECT_TRUE(alternate || plain) << screen[5];
  const char side = alternate ? 'x' : '|';
  EXPECT_EQ(screen[7], indent + side + "      Date  01.01.1990            " + side);
  EXPECT_EQ(screen[14].substr(0, 23), indent + (alternate ? "mq" : "+-"));
  EXPECT_EQ(screen[0], std::string(19, ' ') + "Soramel V1.1 (28.02.1997)");
  for (const std::string& line : screen) {
    for (const char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << line;
  }
  Press("Escape");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectTerminalRestored();
}


// The day calendar to a terminal is written as UTF-8 (the code page's box bytes would be
// unreadable there), while a pipe still gets the report's own bytes; a report written to a
// file is named on the terminal.
TEST_F(TmuxProgram, TheDayCalendarToATerminalIsUtf8AndAWrittenFileIsNamed) {
  const std::string days = "--days --place Toronto --date 03.01.2027 --months 1";
  Start(120, 40, "", days + " --output -");
  ASSERT_EQ(WaitForExit(), 0) << Capture();
  const std::string screen = Tmux("capture-pane -p -S -");  // with the lines scrolled off
  EXPECT_NE(screen.find("Days at Toronto, Ontario, Canada"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\xE2\x94\x80"), std::string::npos) << screen;  // U+2500 of the boxes
  StopServer();

  const testing::WorkFolder folder;
  const testing::RunResult piped = folder.Run((fs::path(TITHI_BINARY_DIR) / "tithi").string(),
                                              {"--days", "--place", "Toronto", "--date",
                                               "03.01.2027", "--months", "1", "--output", "-"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_NE(piped.out.find('\xC4'), std::string::npos);  // code page 437's horizontal line
  EXPECT_EQ(piped.out.find("\xE2\x94\x80"), std::string::npos);
  EXPECT_EQ(piped.err, "");  // standard error is no terminal: nothing is said

  Start(120, 40, "", days);
  ASSERT_EQ(WaitForExit(), 0) << Capture();
  EXPECT_NE(Capture().find("tithi: wrote DAYS.TXT"), std::string::npos) << Capture();
  EXPECT_TRUE(fs::exists(work_ / "DAYS.TXT"));
}

}  // namespace
}  // namespace tithi
