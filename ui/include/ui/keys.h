// Key strokes as the form reads them: an ordinary key gives its character code (code page
// 437, 1..255), an extended key gives 0 followed by its scan code.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace tithi {

inline constexpr int KeyExtended = 0;  // first code of an extended key
inline constexpr int KeyEnter = 13;
inline constexpr int KeyEsc = 27;
inline constexpr int KeyTab = 9;
inline constexpr int KeyBackspace = 8;
// Scan codes following KeyExtended.
inline constexpr int ScanUp = 72;
inline constexpr int ScanDown = 80;
inline constexpr int ScanLeft = 75;
inline constexpr int ScanRight = 77;
// Not a key: the wait for a key was cut short by a signal that ends the program.
inline constexpr int KeyInterrupted = -1;

// Where key codes come from.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for and returns the next code: 0..255, or KeyInterrupted (and every later call
  // too) once the program has to end.
  virtual int ReadKey() = 0;
};

// One key stroke: the code, and the scan code when the code is KeyExtended.
struct KeyStroke {
  int code = 0;  // 0..255 or KeyInterrupted
  int scan = 0;  // scan code of an extended key, else 0
  // True for the ordinary key `c`; true for the extended key with scan code `s`.
  bool Is(int c) const { return code == c && code != KeyExtended; }
  bool IsExtended(int s) const { return code == KeyExtended && scan == s; }
};

// Reads one whole key stroke (two codes for an extended key).
KeyStroke ReadKeyStroke(KeySource& keys);

// The codes a typed Unicode character gives: its code page 437 code (32..255) or a control
// code (Enter as 13, Esc, Tab, Backspace; CR and LF both as Enter); nothing when the code
// page has no such character or the code would be 0.
std::vector<int> KeyCodesForCharacter(char32_t ch);

// A fixed list of codes, for tests. After the list the source answers Esc, so that a form
// never waits for ever; Overrun() tells whether that happened.
class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys() = default;
  ScriptedKeys(std::initializer_list<int> codes) : codes_(codes) {}
  explicit ScriptedKeys(std::vector<int> codes) : codes_(std::move(codes)) {}

  int ReadKey() override;

  // Appends codes: single codes, typed text (one code per byte), or arrow keys.
  ScriptedKeys& Add(int code);
  ScriptedKeys& Type(std::string_view text);
  ScriptedKeys& Up(int times = 1);
  ScriptedKeys& Down(int times = 1);
  ScriptedKeys& Left(int times = 1);
  ScriptedKeys& Right(int times = 1);

  // Codes not read yet.
  std::size_t Remaining() const { return codes_.size() - next_; }
  // True once a read found the list used up.
  bool Overrun() const { return overrun_; }

 private:
  ScriptedKeys& Extended(int scan, int times);
  std::vector<int> codes_;
  std::size_t next_ = 0;
  bool overrun_ = false;
};

}  // namespace tithi
