// Code page 437 glyphs.
#include "ui/cp437.h"

#include <string_view>

namespace tithi {

namespace {

// Display glyphs of codes 1..31.
constexpr std::u32string_view LowGlyphs = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";

// Codes 128..255, sixteen to a line.
constexpr std::u32string_view HighGlyphs =
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

static_assert(LowGlyphs.size() == 31 && HighGlyphs.size() == 128);

// ASCII stand-ins of codes 128..255, in the order of HighGlyphs.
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

// Line shapes of codes 176..223, in the order of HighGlyphs.
using enum LineGlyph;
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
  if (code == 0) return U' ';
  if (code < 32) return LowGlyphs[code - 1u];
  if (code == 127) return U'⌂';
  if (code < 127) return code;
  return HighGlyphs[code - 128u];
}

int UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  if (ch < 128) return -1;
  const auto at = HighGlyphs.find(ch);
  return at == std::u32string_view::npos ? -1 : static_cast<int>(128 + at);
}

LineGlyph Cp437LineGlyph(unsigned char code) {
  if (code < 176 || code > 223) return LineGlyph::None;
  return BoxShapes[code - 176u];
}

char Cp437ToAscii(unsigned char code) {
  if (code == 0) return ' ';
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code < 128) return '?';
  return HighAscii[code - 128u];
}

}  // namespace tithi
