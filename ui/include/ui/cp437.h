// Code page 437, the character set of the screen and the report, against Unicode.
#pragma once

namespace tithi {

// The Unicode character that shows code page 437 byte `code` (0..255); NUL shows as a blank
// and the control codes 1..31 and 127 as their display glyphs.
char32_t Cp437ToUnicode(unsigned char code);

// The code page 437 byte that shows Unicode character `ch`, for a typed key: 32..126 for
// ASCII, 128..255 for the code page's other characters; -1 when the code page has none.
int UnicodeToCp437(char32_t ch);

}  // namespace tithi
