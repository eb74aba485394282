// The ncursesw terminal: presenter of the screen model and keyboard reader.
#include "ui/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/end_signals.h"
#include "ui/cp437.h"

namespace tithi {

namespace {

// Number of the signal that asked the program to end, 0 while none did. It is written by
// the signal handler and read by the key wait, which is why it is a mutable global: a
// handler can reach nothing else safely.
volatile std::sig_atomic_t EndSignal = 0;

// Notes the signal; the key wait (or the end of a calculation) acts on it.
extern "C" void NoteEndSignal(int signal) {
  EndSignal = signal;
}

// The signals besides EndSignals whose default action ends the program (with or without a
// core file). While the form is open a handler gives the terminal back and then lets the
// signal end the program as it would have: the real-time signals SIGRTMIN..SIGRTMAX as well.
constexpr int CrashSignals[] = {
    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGPOLL
    SIGPOLL,  // SIGIO on Linux
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGSYS,  SIGTRAP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE,  SIGILL,
};

// Room for the escape sequences that give the terminal back (bytes).
constexpr std::size_t RestoreBytesCap = 256;

// What the crash handler needs to give the terminal back: the terminal's modes as found and
// the bytes that reset the attributes (sgr0), show the cursor (cnorm), leave the keypad
// mode (rmkx) and leave the alternate screen (rmcup), from the terminal's description. A
// handler may read only static storage, hence a global: Open writes it while no crash
// handler is installed, before it installs them, and nothing writes it while they are
// installed (Close takes them out first), so that for the handler it is read-only.
struct CrashRestore {
  termios modes{};
  bool haveModes = false;
  char bytes[RestoreBytesCap] = {};
  std::size_t size = 0;
};
CrashRestore Restore;

// Gives the terminal back (modes, then the escape sequences) and ends the program by
// `signal` with its default action: the disposition is reset, the signal unblocked and
// raised again. Async-signal-safe: tcsetattr, write, sigaction, sigprocmask and raise only.
extern "C" void RestoreTerminalAndEnd(int signal) {
  if (Restore.haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &Restore.modes);
  // Each pass writes at least one byte or ends the loop.
  for (std::size_t done = 0; done < Restore.size;) {
    const ssize_t n = write(STDOUT_FILENO, Restore.bytes + done, Restore.size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

// Appends the terminal's string capability `name` to the restore bytes, if it has one and
// there is room.
void AppendCapability(CrashRestore& restore, const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  const std::size_t length = std::strlen(value);
  if (restore.size + length > sizeof restore.bytes) return;
  std::memcpy(restore.bytes + restore.size, value, length);
  restore.size += length;
}

// Curses colour numbers of the text colours 0..7: black, blue, green, cyan, red, magenta,
// brown, light grey.
constexpr int CursesBase[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The 256-colour entry nearest the dull red of palette value 28 (#AA5555): #AF5F5F.
constexpr int DullRedEntry = 131;
constexpr int DullRedPalette = 28;

// Milliseconds a key wait sleeps before it looks at the signal flag again.
constexpr int KeyPollMs = 100;
// Milliseconds ncurses waits after Esc for the rest of an escape sequence (an arrow key is
// Esc "[" "A"). Over a slow remote link the bytes of one sequence may come in separate
// packets, 100-300 ms apart on a congested mobile or satellite link; 400 ms waits those out,
// so that only a lone Esc counts as the Esc key, which then acts within half a second.
constexpr int EscDelayMs = 400;
// Key waits that end at once with nothing, in a row, after which the keyboard counts as
// gone (a terminal that hung up while SIGHUP was ignored).
constexpr int DeadKeyboardWaits = 50;

// Codes that may follow Esc in one burst, after which the burst counts as one key that the
// form does not use (Alt with a key, or a function key the terminal description lacks).
constexpr int EscBurstCap = 16;

// The terminal's own character for a line-drawing shape; 0 for LineGlyph::None. Curses
// falls back to "+", "-" and "|" where the terminal has no line-drawing set.
chtype TerminalLineGlyph(LineGlyph glyph) {
  switch (glyph) {
    case LineGlyph::Vertical:
      return ACS_VLINE;
    case LineGlyph::Horizontal:
      return ACS_HLINE;
    case LineGlyph::TopLeft:
      return ACS_ULCORNER;
    case LineGlyph::TopRight:
      return ACS_URCORNER;
    case LineGlyph::BottomLeft:
      return ACS_LLCORNER;
    case LineGlyph::BottomRight:
      return ACS_LRCORNER;
    case LineGlyph::TeeRight:
      return ACS_LTEE;
    case LineGlyph::TeeLeft:
      return ACS_RTEE;
    case LineGlyph::TeeDown:
      return ACS_TTEE;
    case LineGlyph::TeeUp:
      return ACS_BTEE;
    case LineGlyph::Cross:
      return ACS_PLUS;
    case LineGlyph::Block:
      return ACS_BLOCK;
    case LineGlyph::Shade:
      return ACS_CKBOARD;
    case LineGlyph::None:
      break;
  }
  return 0;
}

// True when the character set of the current locale (LC_CTYPE) is UTF-8.
bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

TerminalColour MapTextColour(int pc, int colours, int palette5, bool foreground) {
  pc &= foreground ? 15 : 7;
  const int base = pc & 7;
  // Palette register 5 recolours colour 5 only; 13 stays light magenta.
  if (pc == 5 && palette5 == DullRedPalette) {
    return {colours >= 256 ? DullRedEntry : COLOR_RED, false};
  }
  if (pc < 8) return {CursesBase[base], false};
  if (colours >= 16) return {CursesBase[base] + 8, false};
  return {CursesBase[base], true};
}

std::string EnlargeRequest(int rows, int cols) {
  return "Please enlarge the terminal to " + std::to_string(MinTerminalCols) + " x " +
         std::to_string(MinTerminalRows) + " (it is " + std::to_string(cols) + " x " +
         std::to_string(rows) + ")";
}

std::string NoCursorAddressing(const std::string& terminalName) {
  return "The terminal \"" + terminalName +
         "\" cannot place the cursor, which the form needs; run the program in another "
         "terminal, or give it the batch options (--help)";
}

std::string TerminalFaultText(const TerminalFault& fault) {
  switch (fault.reason) {
    case TerminalRefusal::NotATerminal:
      return "Not a terminal";
    case TerminalRefusal::UnknownType:
      return "Unknown terminal type \"" + fault.terminalName + "\"";
    case TerminalRefusal::NoCursorAddressing:
      break;
  }
  return NoCursorAddressing(fault.terminalName);
}

struct Terminal::Impl {
  explicit Impl(const Screen& s) : screen(s) {}

  // Colour pair for the terminal colours fg on bg, made on first use; 0 when out of pairs.
  short PairFor(int fg, int bg) {
    const int key = fg * 4096 + bg;
    if (const auto found = pairs.find(key); found != pairs.end()) return found->second;
    short pair = 0;
    if (nextPair < COLOR_PAIRS && nextPair < 32767) {
      pair = static_cast<short>(nextPair++);
      init_pair(pair, static_cast<short>(fg), static_cast<short>(bg));
    }
    pairs.emplace(key, pair);
    return pair;
  }

  // Draws the cell at 0-based (row, col) of the terminal from the model's `cell`.
  void DrawCell(int row, int col, const ScreenCell& cell) {
    const int value5 = screen.Palette(5);
    const TerminalColour fg = MapTextColour(cell.fg, colours, value5, true);
    const TerminalColour bg = MapTextColour(cell.bg, colours, value5, false);
    // Text in its own background colour is invisible: a blank shows it (and needs no pair
    // with equal colours, which 8-colour terminals may not have).
    const bool hidden = fg.index == bg.index && !fg.bold;
    attr_t attributes = fg.bold ? A_BOLD : A_NORMAL;
    short pair = 0;
    if (hasColours) {
      pair = PairFor(hidden ? COLOR_WHITE : fg.index, bg.index);
    } else if (cell.bg != 0) {
      attributes |= A_REVERSE;
    }
    if (!utf8) {
      // The locale cannot encode the code page's characters: lines and blocks in the
      // terminal's own line-drawing set, ASCII for the rest.
      const chtype line = hidden ? 0 : TerminalLineGlyph(Cp437LineGlyph(cell.ch));
      const char ascii = hidden ? ' ' : Cp437ToAscii(cell.ch);
      attr_set(attributes, pair, nullptr);
      mvaddch(row, col, line != 0 ? line : static_cast<chtype>(static_cast<unsigned char>(ascii)));
      return;
    }
    wchar_t text[2] = {hidden ? L' ' : static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t glyph;
    setcchar(&glyph, text, attributes, pair, nullptr);
    mvadd_wch(row, col, &glyph);
  }

  // After an Esc: true when more codes came with it in one burst (curses has already waited
  // its escape delay for them), which are then read and dropped: Alt with a key, or an
  // escape sequence curses does not know (CSI up to its final byte, SS3 and one code).
  // False when nothing followed: the Esc key itself.
  bool SwallowEscBurst() {
    wtimeout(stdscr, 0);
    wint_t ch = 0;
    int got = wget_wch(stdscr, &ch);
    bool burst = got != ERR;
    if (burst && got == OK && (ch == L'[' || ch == L'O')) {
      const bool csi = ch == L'[';
      for (int i = 0; i < EscBurstCap; ++i) {
        got = wget_wch(stdscr, &ch);
        if (got != OK || !csi || (ch >= 0x40 && ch <= 0x7e)) break;
      }
    }
    wtimeout(stdscr, KeyPollMs);
    return burst;
  }

  // Shows the model, drawing only cells that changed since the last call.
  void Present() {
    if (!open) return;
    if (LINES < MinTerminalRows || COLS < MinTerminalCols) {
      if (!tooSmall || LINES != smallRows || COLS != smallCols) {
        erase();
        const std::string request = EnlargeRequest(LINES, COLS);
        mvaddnstr(0, 0, request.c_str(), std::max(COLS, 1));
        curs_set(0);
        refresh();
      }
      tooSmall = true;
      smallRows = LINES;
      smallCols = COLS;
      valid = false;
      return;
    }
    if (tooSmall) {
      tooSmall = false;
      clear();
    }
    if (valid && screen.Revision() == revision) return;
    if (screen.Palette(5) != palette5 || LINES != rowsShown) valid = false;
    rowsShown = LINES;
    for (int r = 1; r <= ScreenRows; ++r) {
      const int line = TerminalRowOf(r, LINES);
      if (line < 0) continue;
      for (int c = 1; c <= ScreenCols; ++c) {
        const ScreenCell& cell = screen.ShownCellAt(r, c);
        ScreenCell& old = shown[static_cast<std::size_t>((r - 1) * ScreenCols + c - 1)];
        if (valid && old == cell) continue;
        DrawCell(line, c - 1, cell);
        old = cell;
      }
    }
    palette5 = screen.Palette(5);
    const int cursorLine = TerminalRowOf(screen.CursorRow(), LINES);
    if (screen.CursorVisible() && cursorLine >= 0) {
      move(cursorLine, std::min(screen.CursorCol(), ScreenCols) - 1);
      curs_set(1);
    } else {
      curs_set(0);
    }
    refresh();
    revision = screen.Revision();
    valid = true;
  }

  const Screen& screen;
  bool open = false;
  SCREEN* term = nullptr;
  bool hasColours = false;
  bool utf8 = true;  // the locale encodes UTF-8; else ASCII and line drawing
  int colours = 8;
  int rowsShown = 0;  // terminal rows at the last full drawing
  std::unordered_map<int, short> pairs;
  int nextPair = 1;
  ScreenPage shown{};  // what the terminal shows now, when `valid`
  bool valid = false;
  std::uint64_t revision = 0;
  int palette5 = -1;
  bool tooSmall = false;
  int smallRows = 0, smallCols = 0;
  std::deque<int> queued;  // the scan code of an extended key, after its 0
  struct sigaction savedActions[EndSignals.size()] = {};
  // The crash signals whose handler Open installed, with the action it replaced.
  std::vector<std::pair<int, struct sigaction>> crashActions;
  termios savedModes{};  // the terminal's modes as found, given back on close
  bool modesSaved = false;
  EndSignalHold hold;  // the end signals, held around a calculation
};

Terminal::Terminal(const Screen& screen) : impl_(std::make_unique<Impl>(screen)) {}

Terminal::~Terminal() {
  Close();
}

namespace {

// Installs the end signals' handler (NoteEndSignal) for each end signal not ignored (a
// program started under nohup keeps it ignored), saving the actions found in `saved`.
void InstallEndHandlers(struct sigaction (&saved)[EndSignals.size()]) {
  for (std::size_t i = 0; i < std::size(EndSignals); ++i) {
    sigaction(EndSignals[i], nullptr, &saved[i]);
    if (saved[i].sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(EndSignals[i], &action, nullptr);
  }
}

// Gives the end signals back the actions `saved` by InstallEndHandlers.
void RestoreEndHandlers(const struct sigaction (&saved)[EndSignals.size()]) {
  for (std::size_t i = 0; i < std::size(EndSignals); ++i)
    sigaction(EndSignals[i], &saved[i], nullptr);
}

// The input modes of the form on the terminal curses has just opened: keys unbuffered and
// unechoed, Ctrl-S and Ctrl-Q as keys (when the modes found, `modesSaved`, could be read),
// the keypad's keys, the escape delay and the key poll, no cursor. Whether the terminal
// has colours, and how many (`colours` kept without), into `hasColours` and `colours`.
void SetUpCursesModes(bool modesSaved, const termios& savedModes, bool& hasColours, int& colours) {
  cbreak();
  noecho();
  nonl();
  // Ctrl-S and Ctrl-Q reach the form as keys instead of stopping and starting the output.
  if (modesSaved) {
    termios modes = savedModes;
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
      modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
      tcsetattr(STDIN_FILENO, TCSANOW, &modes);
      def_prog_mode();
    }
  }
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(EscDelayMs);
  wtimeout(stdscr, KeyPollMs);
  hasColours = has_colors();
  if (hasColours) {
    start_color();
    colours = COLORS;
  }
  curs_set(0);
}

// Installs the crash handler (RestoreTerminalAndEnd) for each crash and real-time signal
// whose default action is in place, with what it gives back: the modes found (when
// `modesSaved`) and the terminal's reset capabilities. Each signal taken and the action it
// replaced go into `crashActions`.
void InstallCrashHandlers(bool modesSaved, const termios& savedModes,
                          std::vector<std::pair<int, struct sigaction>>& crashActions) {
  Restore = CrashRestore{};
  Restore.haveModes = modesSaved;
  if (modesSaved) Restore.modes = savedModes;
  for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"})
    AppendCapability(Restore, capability);
  std::vector<int> crash(std::begin(CrashSignals), std::end(CrashSignals));
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) crash.push_back(s);
  for (const int s : crash) {
    struct sigaction found = {};
    // Only where the default action is in place: an ignored signal stays ignored, and a
    // handler of the runtime's (a sanitizer's) stays in charge.
    if (sigaction(s, nullptr, &found) != 0 || found.sa_handler != SIG_DFL ||
        (found.sa_flags & SA_SIGINFO) != 0)
      continue;
    struct sigaction action = {};
    action.sa_handler = RestoreTerminalAndEnd;
    sigemptyset(&action.sa_mask);
    // The other end and crash signals wait while the terminal is given back.
    for (const int other : crash) sigaddset(&action.sa_mask, other);
    for (const int other : EndSignals) sigaddset(&action.sa_mask, other);
    if (sigaction(s, &action, nullptr) == 0) crashActions.emplace_back(s, found);
  }
}

}  // namespace

std::optional<TerminalFault> Terminal::Open() {
  Impl& t = *impl_;
  if (t.open) return std::nullopt;
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0)
    return TerminalFault{TerminalRefusal::NotATerminal, ""};
  EndSignal = 0;
  // Our handlers go in before the curses set-up, so that curses keeps its own off them.
  InstallEndHandlers(t.savedActions);
  std::setlocale(LC_CTYPE, "");  // the locale's characters; numbers stay in the C locale
  t.utf8 = LocaleIsUtf8();
  const char* termVariable = std::getenv("TERM");
  const std::string terminalName = termVariable != nullptr ? termVariable : "";
  t.modesSaved = tcgetattr(STDIN_FILENO, &t.savedModes) == 0;  // before curses changes them
  t.term = newterm(nullptr, stdout, stdin);
  if (t.term == nullptr) {
    RestoreEndHandlers(t.savedActions);
    return TerminalFault{TerminalRefusal::UnknownType, terminalName};
  }
  set_term(t.term);
  // Without cursor addressing the form would run together on one line.
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(t.term);
    t.term = nullptr;
    if (t.modesSaved) tcsetattr(STDIN_FILENO, TCSADRAIN, &t.savedModes);
    RestoreEndHandlers(t.savedActions);
    return TerminalFault{TerminalRefusal::NoCursorAddressing, terminalName};
  }
  t.open = true;
  SetUpCursesModes(t.modesSaved, t.savedModes, t.hasColours, t.colours);
  t.valid = false;
  // The crash handlers last, once everything they give back is known.
  InstallCrashHandlers(t.modesSaved, t.savedModes, t.crashActions);
  return std::nullopt;
}

void Terminal::Close() {
  Impl& t = *impl_;
  if (!t.open) return;
  ReleaseSignals();
  curs_set(1);
  endwin();
  delscreen(t.term);
  t.term = nullptr;
  t.open = false;
  if (t.modesSaved) tcsetattr(STDIN_FILENO, TCSADRAIN, &t.savedModes);
  t.modesSaved = false;
  // A crash signal until here gives the terminal back once more, which does no harm.
  for (const auto& [s, action] : t.crashActions) sigaction(s, &action, nullptr);
  t.crashActions.clear();
  for (std::size_t i = 0; i < std::size(EndSignals); ++i)
    sigaction(EndSignals[i], &t.savedActions[i], nullptr);
}

void Terminal::Present() {
  impl_->Present();
}

int Terminal::ReadKey() {
  Impl& t = *impl_;
  if (EndSignal != 0 || !t.open) return KeyInterrupted;
  if (!t.queued.empty()) {
    const int code = t.queued.front();
    t.queued.pop_front();
    return code;
  }
  t.Present();
  int emptyWaits = 0;
  for (;;) {
    if (EndSignal != 0) return KeyInterrupted;
    wint_t ch = 0;
    const auto waitStart = std::chrono::steady_clock::now();
    const int got = wget_wch(stdscr, &ch);
    if (got == ERR) {
      const auto waited = std::chrono::steady_clock::now() - waitStart;
      emptyWaits = waited < std::chrono::milliseconds(KeyPollMs / 2) ? emptyWaits + 1 : 0;
      if (emptyWaits >= DeadKeyboardWaits) EndSignal = SIGHUP;
      continue;
    }
    if (got == KEY_CODE_YES) {
      int scan = 0;
      switch (ch) {
        case KEY_UP:
          scan = ScanUp;
          break;
        case KEY_DOWN:
          scan = ScanDown;
          break;
        case KEY_LEFT:
          scan = ScanLeft;
          break;
        case KEY_RIGHT:
          scan = ScanRight;
          break;
        case KEY_ENTER:
          if (t.tooSmall) continue;
          return KeyEnter;
        case KEY_BACKSPACE:
          if (t.tooSmall) continue;
          return KeyBackspace;
        case KEY_RESIZE:
          t.valid = false;
          t.Present();
          continue;
        default:
          continue;  // other function keys: ignored by the form anyway
      }
      if (t.tooSmall) continue;
      t.queued.push_back(scan);
      return KeyExtended;
    }
    if (ch == static_cast<wint_t>(KeyEsc) && t.SwallowEscBurst()) continue;
    const std::vector<int> codes = KeyCodesForCharacter(static_cast<char32_t>(ch));
    if (codes.empty()) continue;
    // While the screen cannot be seen only Esc counts, so that the user can still leave.
    if (t.tooSmall && codes.front() != KeyEsc) continue;
    for (std::size_t i = 1; i < codes.size(); ++i) t.queued.push_back(codes[i]);
    return codes.front();
  }
}

void Terminal::HoldSignals() {
  impl_->hold.Hold();
}

void Terminal::ReleaseSignals() {
  impl_->hold.Release();  // a held signal is delivered here
}

int Terminal::PendingSignal() const {
  return EndSignal;
}

}  // namespace tithi
