// The name tables of the report, read from the name file.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tithi {

// Name-table slot widths.
inline constexpr int TithiNameWidth = 11;
inline constexpr int NaksatraNameWidth = 20;
inline constexpr int MonthNameWidth = 23;
inline constexpr int RasiNameWidth = 6;

// The four fixed-width name tables, 1-based (slot 0 unused). Every entry holds exactly its
// slot width in bytes.
struct NameTables {
  std::array<std::string, 31> TithiNames;     // 1..30, width 11; 16..29 repeat 1..14
  std::array<std::string, 28> NaksatraNames;  // 1..27, width 20 (the last 4: "Char" code)
  std::array<std::string, 14> MonthNames;     // 1..13, width 23; 13 the intercalary month
  std::array<std::string, 13> RasiNames;      // 1..12, width 6
};

// `text` cut to `width` bytes or padded on the right with blanks.
std::string FitSlot(std::string_view text, int width);

// Copies `text` into the start of a name slot padded with blanks.
template <std::size_t N>
void PutName(std::array<char, N>& slot, const std::string& text) {
  slot.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), N), slot.begin());
}

}  // namespace tithi
