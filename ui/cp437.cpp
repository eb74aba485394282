// Code page 437 glyphs, from the shared code page table.
#include "ui/cp437.h"

#include <string_view>

#include "data/code_pages.h"
#include "data/utf8.h"

namespace tithi {

namespace {

// ASCII stand-ins of codes 128..255.
constexpr std::string_view HighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?"  // no trigraph
    "?!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><||/=o..Vn2* ";

// Line shapes of codes 176..223.
using enum LineGlyph;
// Indexed by code minus 176, so the 48 entries must stay in code order. Code 196 reads entry 20
// and code 205 entry 29, both Horizontal, which is how single and double lines come to share a
// shape.
constexpr LineGlyph BoxShapes[48] = {
    Shade,      Shade,       Shade,    Vertical,   TeeLeft,     TeeLeft,     TeeLeft,     TopRight,
    TopRight,   TeeLeft,     Vertical, TopRight,   BottomRight, BottomRight, BottomRight, TopRight,
    BottomLeft, TeeUp,       TeeDown,  TeeRight,   Horizontal,  Cross,       TeeRight,    TeeRight,
    BottomLeft, TopLeft,     TeeUp,    TeeDown,    TeeRight,    Horizontal,  Cross,       TeeUp,
    TeeUp,      TeeDown,     TeeDown,  BottomLeft, BottomLeft,  TopLeft,     TopLeft,     Cross,
    Cross,      BottomRight, TopLeft,  Block,      Block,       Block,       Block,       Block,
};

static_assert(HighAscii.size() == 128);

}  // namespace

char32_t Cp437ToUnicode(unsigned char code) {
  return Cp437Unicode[code];
}

// Searches the table from 128 upwards, so the lowest matching code wins. The result is a byte
// value or -1, and callers must test for -1 before narrowing it to char.
int UnicodeToCp437(char32_t ch) {
  // Typed keys: ASCII and the code page's characters 128..255, never a control's glyph.
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  if (ch < 128) return -1;
  for (int code = 128; code < 256; ++code)
    if (Cp437Unicode[static_cast<unsigned>(code)] == ch) return code;
  return -1;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  // Two bytes per character is only a first guess; box characters take three in UTF-8, and the
  // string then grows by itself.
  out.reserve(text.size() * 2);
  for (const char byte : text) AppendUtf8(out, Cp437ToUnicode(static_cast<unsigned char>(byte)));
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 110 starts two bytes, 1110 three, 11110 four. A
    // stray continuation byte such as 0xA9 gives 0 and is rejected below.
    const std::size_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 0;
    // Keeps the payload bits of the lead byte. For 0xC3 0xA9 this is 3, and the loop makes it (3
    // << 6) | 0x29 = 0xE9.
    char32_t ch = lead & (length == 1 ? 0x7F : length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    // The length test comes before the loop, so a character cut off at the end of the text is
    // never read past it.
    bool whole = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      ch = (ch << 6) | (next & 0x3F);
    }
    if (!whole) {
      out += '?';
      // Steps over one byte only, so a good character right after a broken lead byte is still
      // decoded: 0xE2 followed by "A" gives "?A".
      ++i;
      continue;
    }
    i += length;
    // ASCII is copied directly because UnicodeToCp437 answers -1 for control characters, which
    // would turn a line feed into "?".
    if (ch < 0x80) {
      out += static_cast<char>(ch);
      continue;
    }
    const int code = UnicodeToCp437(ch);
    out += code < 0 ? '?' : static_cast<char>(code);
  }
  return out;
}

LineGlyph Cp437LineGlyph(unsigned char code) {
  if (code < 176 || code > 223) return LineGlyph::None;
  return BoxShapes[code - 176u];
}

char Cp437ToAscii(unsigned char code) {
  if (code == 0) return ' ';
  if (code >= 32 && code < 127) return static_cast<char>(code);
  // Only 1..31 and 127 get this far below 128.
  if (code < 128) return '?';
  return HighAscii[code - 128u];
}

}  // namespace tithi
