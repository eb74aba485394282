// Place names as people type them: one folded form for matching ("São Paulo", "sao paulo"
// and "SAO_PAULO" are one name; "москва" is "Москва"), and a visible form for a text
// header, where a control character of a name must not reach the terminal.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/code_pages.h"

namespace tithi {

// The form of UTF-8 name `text` under which two spellings of one name are equal: Unicode
// canonical decomposition (NFD) without its combining marks (accents), then Unicode case
// folding; "_", "-", "," and every kind of blank become one space, other punctuation
// (".", "'") is dropped, and the spaces at either end go ("Washington, D.C." and
// "washington dc" fold alike). Bytes that are not UTF-8 are kept, ASCII letters lowered.
// Reference: Unicode Standard Annex #15 (normalization), section 5.18 (case folding).
std::string FoldName(std::string_view text);

// `text` with every control character shown as a visible escape, for a line of a text
// header or message: tab "\t", carriage return "\r", line feed "\n", escape "\e", NUL
// "\0", any other C0 or C1 control or DEL as "\xHH" (of its code point), and a byte that
// is not UTF-8 as "\xHH" (of the byte); a backslash stays as it is. Any other UTF-8
// character is kept.
std::string VisibleText(std::string_view text);

// The Latin letters of Cyrillic code point `code` (U+0400..U+04FF) of Russian and
// Ukrainian (ё, і, ї, є, ґ too), lower case; nullopt for any other. The BGN/PCGN
// romanization without its diacritics and apostrophes ("ж" -> "zh").
// Reference: BGN/PCGN 1947 System for Russian (United Nations, 1987 edition).
std::optional<std::string_view> LatinOfCyrillicLetter(unsigned code);

// UTF-8 `text` in the bytes of code page `page`, for a report's header: each character the
// page holds as its byte, an accented letter it lacks as its base letter (Unicode canonical
// decomposition: "São" -> "Sao" in code page 437), a Cyrillic one it lacks in Latin
// letters (LatinOfCyrillicLetter, "Москва" -> "Moskva"), any other character and a byte that is
// not UTF-8 as "?".
std::string CodePageText(std::string_view text, CodePage page);

}  // namespace tithi
