// Code page 437, the character set of the screen and the report, against Unicode.
#pragma once

#include <string>
#include <string_view>

namespace tithi {

// The Unicode character that shows code page 437 byte `code` (0..255); NUL shows as a blank
// and the control codes 1..31 and 127 as their display glyphs.
char32_t Cp437ToUnicode(unsigned char code);

// The code page 437 byte that shows Unicode character `ch`, for a typed key: 32..126 for
// ASCII, 128..255 for the code page's other characters; -1 when the code page has none.
int UnicodeToCp437(char32_t ch);

// Code page 437 text in UTF-8: each byte as the character it shows (NUL as a blank).
std::string Cp437ToUtf8(std::string_view text);

// UTF-8 text in code page 437: each character as its byte, "?" for a character the code
// page lacks and for each byte that is not part of a well-formed UTF-8 character.
std::string Utf8ToCp437(std::string_view text);

// The line-drawing shapes a terminal may offer in its own character set, for a display
// that cannot show the code page's box characters.
enum class LineGlyph {
  None,  // not a line-drawing character
  Vertical,
  Horizontal,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  TeeRight,  // ├: a vertical line with a branch to the right
  TeeLeft,   // ┤
  TeeDown,   // ┬
  TeeUp,     // ┴
  Cross,
  Block,  // full or half block
  Shade,  // light, medium or dark shade
};

// The line-drawing shape of code page 437 byte `code`; single and double lines alike.
LineGlyph Cp437LineGlyph(unsigned char code);

// A printable ASCII character (32..126) standing for code page 437 byte `code`: ASCII
// itself, a letter without its accent, "|", "-" or "+" for lines, "#" for blocks, " " for
// NUL and "?" for anything else.
char Cp437ToAscii(unsigned char code);

}  // namespace tithi
