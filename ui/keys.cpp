// Key strokes and the scripted key source.
#include "ui/keys.h"

#include "ui/cp437.h"

namespace tithi {

// When the wait for the scan code is interrupted, the whole stroke becomes KeyInterrupted, so
// callers need to test only the code and never see half an extended key.
KeyStroke ReadKeyStroke(KeySource& keys) {
  KeyStroke stroke;
  stroke.code = keys.ReadKey();
  if (stroke.code == KeyExtended) {
    stroke.scan = keys.ReadKey();
    if (stroke.scan == KeyInterrupted) stroke = KeyStroke{KeyInterrupted, 0};
  }
  return stroke;
}

std::vector<int> KeyCodesForCharacter(char32_t ch) {
  // Must precede the control range below, which would pass LF on as 10 instead of Enter.
  if (ch == U'\r' || ch == U'\n') return {KeyEnter};
  if (ch == 127) return {KeyBackspace};
  if (ch >= 1 && ch < 32) return {static_cast<int>(ch)};
  const int code = UnicodeToCp437(ch);
  // Also catches the -1 of an unknown character, and of ch 0, which must not be mistaken for the
  // start of an extended key.
  if (code < 32) return {};
  return {code};
}

int ScriptedKeys::ReadKey() {
  if (next_ < codes_.size()) return codes_[next_++];
  // Set by the first read past the end, not by reading the last code.
  overrun_ = true;
  return KeyEsc;
}

ScriptedKeys& ScriptedKeys::Add(int code) {
  codes_.push_back(code);
  return *this;
}

ScriptedKeys& ScriptedKeys::Type(std::string_view text) {
  // Where char is signed, byte 0xFF would otherwise become -1, which is KeyInterrupted.
  for (const char c : text) codes_.push_back(static_cast<unsigned char>(c));
  return *this;
}

// Each press adds the pair that ReadKeyStroke takes apart again.
ScriptedKeys& ScriptedKeys::Extended(int scan, int times) {
  for (int i = 0; i < times; ++i) {
    codes_.push_back(KeyExtended);
    codes_.push_back(scan);
  }
  return *this;
}

ScriptedKeys& ScriptedKeys::Up(int times) {
  return Extended(ScanUp, times);
}
ScriptedKeys& ScriptedKeys::Down(int times) {
  return Extended(ScanDown, times);
}
ScriptedKeys& ScriptedKeys::Left(int times) {
  return Extended(ScanLeft, times);
}
ScriptedKeys& ScriptedKeys::Right(int times) {
  return Extended(ScanRight, times);
}

}  // namespace tithi
