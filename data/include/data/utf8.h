// UTF-8 encoding of Unicode characters, for the exports and the terminal alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tithi {

// The UTF-8 bytes of one character: `size` (1..4) bytes in `bytes`.
struct Utf8Bytes {
  std::array<char, 4> bytes;
  std::uint8_t size;
};

// The UTF-8 bytes of Unicode character `ch` (0..0x10FFFF, no surrogates).
// Reference: RFC 3629, section 3.
constexpr Utf8Bytes EncodeUtf8(char32_t ch) {
  const std::uint32_t c = ch;
  const auto b = [](std::uint32_t value) { return static_cast<char>(value & 0xFF); };
  if (c < 0x80) return {{b(c), 0, 0, 0}, 1};
  if (c < 0x800) return {{b(0xC0 | (c >> 6)), b(0x80 | (c & 0x3F)), 0, 0}, 2};
  if (c < 0x10000)
    return {{b(0xE0 | (c >> 12)), b(0x80 | ((c >> 6) & 0x3F)), b(0x80 | (c & 0x3F)), 0}, 3};
  return {{b(0xF0 | (c >> 18)), b(0x80 | ((c >> 12) & 0x3F)), b(0x80 | ((c >> 6) & 0x3F)),
           b(0x80 | (c & 0x3F))},
          4};
}

// Appends the UTF-8 bytes of `ch`. Reference: RFC 3629, section 3.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace tithi
