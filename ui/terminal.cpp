// The ncursesw terminal: presenter of the screen model and keyboard reader.
#include "ui/terminal.h"

#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <deque>
#include <unordered_map>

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

// The signals that end the program.
constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Curses colour numbers of the text colours 0..7: black, blue, green, cyan, red, magenta,
// brown, light grey.
constexpr int CursesBase[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The 256-colour entry nearest the dull red of palette value 28 (#AA5555): #AF5F5F.
constexpr int DullRedEntry = 131;
constexpr int DullRedPalette = 28;

// Milliseconds a key wait sleeps before it looks at the signal flag again.
constexpr int KeyPollMs = 100;
// Milliseconds ncurses waits after Esc for the rest of an escape sequence.
constexpr int EscDelayMs = 25;
// Key waits that end at once with nothing, in a row, after which the keyboard counts as
// gone (a terminal that hung up while SIGHUP was ignored).
constexpr int DeadKeyboardWaits = 50;

// The set of the signals that end the program.
sigset_t EndSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : EndSignals) sigaddset(&set, s);
  return set;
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
  return "Please enlarge the terminal to 80 x 25 (it is " + std::to_string(cols) + " x " +
         std::to_string(rows) + ")";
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
    wchar_t text[2] = {hidden ? L' ' : static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
    attr_t attributes = fg.bold ? A_BOLD : A_NORMAL;
    short pair = 0;
    if (hasColours) {
      pair = PairFor(hidden ? COLOR_WHITE : fg.index, bg.index);
    } else if (cell.bg != 0) {
      attributes |= A_REVERSE;
    }
    cchar_t glyph;
    setcchar(&glyph, text, attributes, pair, nullptr);
    mvadd_wch(row, col, &glyph);
  }

  // Shows the model, drawing only cells that changed since the last call.
  void Present() {
    if (!open) return;
    if (LINES < ScreenRows || COLS < ScreenCols) {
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
    if (screen.Palette(5) != palette5) valid = false;
    for (int r = 1; r <= ScreenRows; ++r) {
      for (int c = 1; c <= ScreenCols; ++c) {
        const ScreenCell& cell = screen.ShownCellAt(r, c);
        ScreenCell& old = shown[static_cast<std::size_t>((r - 1) * ScreenCols + c - 1)];
        if (valid && old == cell) continue;
        DrawCell(r - 1, c - 1, cell);
        old = cell;
      }
    }
    palette5 = screen.Palette(5);
    if (screen.CursorVisible()) {
      move(screen.CursorRow() - 1, std::min(screen.CursorCol(), ScreenCols) - 1);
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
  int colours = 8;
  std::unordered_map<int, short> pairs;
  int nextPair = 1;
  ScreenPage shown{};  // what the terminal shows now, when `valid`
  bool valid = false;
  std::uint64_t revision = 0;
  int palette5 = -1;
  bool tooSmall = false;
  int smallRows = 0, smallCols = 0;
  std::deque<int> queued;  // the scan code of an extended key, after its 0
  struct sigaction savedActions[3] = {};
  sigset_t savedMask{};
  bool held = false;
};

Terminal::Terminal(const Screen& screen) : impl_(std::make_unique<Impl>(screen)) {}

Terminal::~Terminal() {
  Close();
}

std::string Terminal::Open() {
  Impl& t = *impl_;
  if (t.open) return "";
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return "Not a terminal";
  EndSignal = 0;
  // Our handlers go in before the curses set-up, so that curses keeps its own off them. A
  // signal the program was started with ignored (nohup) stays ignored.
  for (std::size_t i = 0; i < std::size(EndSignals); ++i) {
    sigaction(EndSignals[i], nullptr, &t.savedActions[i]);
    if (t.savedActions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(EndSignals[i], &action, nullptr);
  }
  std::setlocale(LC_CTYPE, "");  // UTF-8 output and input; numbers stay in the C locale
  t.term = newterm(nullptr, stdout, stdin);
  if (t.term == nullptr) {
    for (std::size_t i = 0; i < std::size(EndSignals); ++i)
      sigaction(EndSignals[i], &t.savedActions[i], nullptr);
    return "Unknown terminal type";
  }
  set_term(t.term);
  t.open = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(EscDelayMs);
  wtimeout(stdscr, KeyPollMs);
  t.hasColours = has_colors();
  if (t.hasColours) {
    start_color();
    t.colours = COLORS;
  }
  curs_set(0);
  t.valid = false;
  return "";
}

void Terminal::Close() {
  Impl& t = *impl_;
  if (!t.open) return;
  if (t.held) ReleaseSignals();
  curs_set(1);
  endwin();
  delscreen(t.term);
  t.term = nullptr;
  t.open = false;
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
    const std::vector<int> codes = KeyCodesForCharacter(static_cast<char32_t>(ch));
    if (codes.empty()) continue;
    // While the screen cannot be seen only Esc counts, so that the user can still leave.
    if (t.tooSmall && codes.front() != KeyEsc) continue;
    for (std::size_t i = 1; i < codes.size(); ++i) t.queued.push_back(codes[i]);
    return codes.front();
  }
}

void Terminal::HoldSignals() {
  Impl& t = *impl_;
  if (t.held) return;
  const sigset_t set = EndSignalSet();
  sigprocmask(SIG_BLOCK, &set, &t.savedMask);
  t.held = true;
}

void Terminal::ReleaseSignals() {
  Impl& t = *impl_;
  if (!t.held) return;
  t.held = false;
  sigprocmask(SIG_SETMASK, &t.savedMask, nullptr);  // a held signal is delivered here
}

int Terminal::PendingSignal() const {
  return EndSignal;
}

}  // namespace tithi
