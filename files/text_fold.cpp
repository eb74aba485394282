// Folding and showing place names, on GLib's Unicode tables.
#include "files/text_fold.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace tithi {

namespace {

// A GLib string, freed with g_free.
struct GFreeDeleter {
  void operator()(gchar* text) const { g_free(text); }
};
using GString = std::unique_ptr<gchar, GFreeDeleter>;

// "\xHH" of `value` (0..255).
std::string HexEscape(unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", value & 0xFFu);
  return buffer;
}

// Whether code point `c` separates words of a name (blanks, "_", "-", ",").
bool IsSeparator(gunichar c) {
  return g_unichar_isspace(c) || c == '\v' || c == '_' || c == '-' || c == ',' || c == 0x2010 ||
         c == 0x2013;
}

// Whether code point `c` is dropped from a folded name: punctuation other than the
// separators, and combining marks left by the decomposition.
bool IsDropped(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_CONNECT_PUNCTUATION:
    case G_UNICODE_DASH_PUNCTUATION:
    case G_UNICODE_CLOSE_PUNCTUATION:
    case G_UNICODE_FINAL_PUNCTUATION:
    case G_UNICODE_INITIAL_PUNCTUATION:
    case G_UNICODE_OTHER_PUNCTUATION:
    case G_UNICODE_OPEN_PUNCTUATION:
    case G_UNICODE_FORMAT:
    case G_UNICODE_CONTROL:
      return true;
    default:
      return false;
  }
}

// FoldName of ASCII text, and the fallback for bytes that are not UTF-8 (kept as they
// are): the ASCII part of the Unicode rules, so that both give one result for ASCII.
// ASCII blanks and "_", "-", "," separate words; the other characters of Unicode's
// punctuation categories and the controls are dropped; letters are lowered.
std::string FoldBytes(std::string_view text) {
  constexpr std::string_view Punctuation = "!\"#%&'()*./:;?@[\\]{}";
  std::string out;
  bool pendingSpace = false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ' || (c >= '\t' && c <= '\r') || c == '_' || c == '-' || c == ',') {
      pendingSpace = !out.empty();
      continue;
    }
    if (byte < 0x20 || byte == 0x7F || Punctuation.find(c) != std::string_view::npos) continue;
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

}  // namespace

std::string FoldName(std::string_view text) {
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return FoldBytes(text);
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) ||
      text.find('\0') != std::string_view::npos)
    return FoldBytes(text);
  const GString decomposed(
      g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), G_NORMALIZE_NFD));
  if (!decomposed) return FoldBytes(text);
  std::string kept;
  bool pendingSpace = false;
  for (const gchar* p = decomposed.get(); *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (IsSeparator(c)) {
      pendingSpace = !kept.empty();
      continue;
    }
    if (IsDropped(c)) continue;
    if (pendingSpace) kept += ' ';
    pendingSpace = false;
    char buffer[6];
    kept.append(buffer, static_cast<std::size_t>(g_unichar_to_utf8(c, buffer)));
  }
  const GString folded(g_utf8_casefold(kept.data(), static_cast<gssize>(kept.size())));
  return folded ? std::string(folded.get()) : kept;
}

std::string VisibleText(std::string_view text) {
  std::string out;
  const char* p = text.data();
  const char* const end = text.data() + text.size();
  while (p < end) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x80) {
      switch (byte) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case 0x1B: out += "\\e"; break;
        case 0: out += "\\0"; break;
        default:
          if (byte < 0x20 || byte == 0x7F)
            out += HexEscape(byte);
          else
            out += static_cast<char>(byte);
      }
      ++p;
      continue;
    }
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      out += HexEscape(byte);
      ++p;
      continue;
    }
    const char* next = g_utf8_next_char(p);
    if (c >= 0x80 && c <= 0x9F)
      out += HexEscape(c);
    else
      out.append(p, static_cast<std::size_t>(next - p));
    p = next;
  }
  return out;
}

}  // namespace tithi

namespace tithi {

namespace {

// The Latin letters of the Cyrillic letters а..я (U+0430..U+044F, and А..Я U+0410..U+042F
// in the same order), for the file stems of Russian names ("Москва" is "moskva"): the
// BGN/PCGN romanization without its diacritics and apostrophes.
// Reference: BGN/PCGN 1947 System for Russian (United Nations, 1987 edition).
constexpr std::string_view CyrillicLatin[32] = {
    "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};

}  // namespace

std::optional<std::string_view> LatinOfCyrillicLetter(unsigned code) {
  if (code >= 0x430 && code <= 0x44F) return CyrillicLatin[code - 0x430];
  if (code >= 0x410 && code <= 0x42F) return CyrillicLatin[code - 0x410];
  switch (code) {
    case 0x401:
    case 0x451:
      return "e";  // Ё ё
    case 0x406:
    case 0x456:
      return "i";  // І і
    case 0x407:
    case 0x457:
      return "yi";  // Ї ї
    case 0x404:
    case 0x454:
      return "ye";  // Є є
    case 0x490:
    case 0x491:
      return "g";  // Ґ ґ
    default:
      return std::nullopt;
  }
}


std::string CodePageText(std::string_view text, CodePage page) {
  const std::array<char32_t, 256>& table = UnicodeTable(page);
  // The byte of `c` in the page, or 0 when the page lacks it (0 itself is not a letter).
  const auto byteOf = [&table](char32_t c) -> unsigned char {
    if (c == 0) return 0;
    for (std::size_t b = 1; b < table.size(); ++b)
      if (table[b] == c) return static_cast<unsigned char>(b);
    return 0;
  };
  std::string out;
  const gchar* p = text.data();
  const gchar* const end = text.data() + text.size();
  while (p < end) {
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      out += '?';  // not UTF-8
      ++p;
      continue;
    }
    p = g_utf8_next_char(p);
    if (unsigned char b = byteOf(c); b != 0 || c == 0) {
      out += static_cast<char>(b);
      continue;
    }
    // A Russian or Ukrainian letter the page lacks in Latin ones ("Москва" -> "Moskva").
    if (const std::optional<std::string_view> latin = LatinOfCyrillicLetter(c)) {
      const bool capital = (c >= 0x410 && c <= 0x42F) || (c >= 0x400 && c <= 0x40F) || c == 0x490;
      std::string letters(*latin);
      if (capital && !letters.empty()) letters[0] = static_cast<char>(letters[0] - 'a' + 'A');
      out += letters;
      continue;
    }
    // The base letter of an accented one the page lacks ("ã" -> "a"), else "?".
    gunichar decomposed[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
    const gsize length = g_unichar_fully_decompose(c, FALSE, decomposed, G_UNICHAR_MAX_DECOMPOSITION_LENGTH);
    const unsigned char base = length > 0 ? byteOf(decomposed[0]) : 0;
    out += base != 0 ? static_cast<char>(base) : '?';
  }
  return out;
}

}  // namespace tithi
