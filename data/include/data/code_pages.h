// The two code pages of the report and the screen against Unicode: code page 437 (the
// English edition, the screen) and code page 866 (the Russian edition's weekdays). One
// table of 256 characters each, shared by the terminal presenter and the UTF-8 export.
#pragma once

#include <array>
#include <string_view>

namespace tithi {

// The code page a report's bytes are read in.
enum class CodePage { Cp437, Cp866 };

namespace code_page_detail {

// Display glyphs of codes 1..31, common to both code pages.
inline constexpr std::u32string_view LowGlyphs = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";

// Codes 128..255 of code page 437, sixteen to a line.
inline constexpr std::u32string_view HighGlyphs437 =
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// Codes 128..255 of code page 866: Cyrillic letters, the same box drawing as code page 437
// at 176..223, and the letters and signs of 240..255.
inline constexpr std::u32string_view HighGlyphs866 =
    U"АБВГДЕЖЗИЙКЛМНОП"
    U"РСТУФХЦЧШЩЪЫЬЭЮЯ"
    U"абвгдежзийклмноп"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"рстуфхцчшщъыьэюя"
    U"ЁёЄєЇїЎў°∙·√№¤■\u00A0";

static_assert(LowGlyphs.size() == 31 && HighGlyphs437.size() == 128 && HighGlyphs866.size() == 128);

// The 256 characters of a code page whose codes 128..255 are `high`: NUL as a blank (it
// shows as one on the screen and in a viewer), codes 1..31 and 127 as their display glyphs,
// 32..126 as ASCII.
constexpr std::array<char32_t, 256> MakeTable(std::u32string_view high) {
  std::array<char32_t, 256> table{};
  table[0] = U' ';
  for (unsigned code = 1; code < 32; ++code) table[code] = LowGlyphs[code - 1];
  for (unsigned code = 32; code < 127; ++code) table[code] = code;
  table[127] = U'⌂';
  for (unsigned code = 128; code < 256; ++code) table[code] = high[code - 128];
  return table;
}

}  // namespace code_page_detail

// Unicode character of each byte 0..255 of code page 437.
inline constexpr std::array<char32_t, 256> Cp437Unicode =
    code_page_detail::MakeTable(code_page_detail::HighGlyphs437);
// Unicode character of each byte 0..255 of code page 866.
inline constexpr std::array<char32_t, 256> Cp866Unicode =
    code_page_detail::MakeTable(code_page_detail::HighGlyphs866);

// The table of code page `page`.
constexpr const std::array<char32_t, 256>& UnicodeTable(CodePage page) {
  return page == CodePage::Cp866 ? Cp866Unicode : Cp437Unicode;
}

}  // namespace tithi
