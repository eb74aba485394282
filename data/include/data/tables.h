// Built-in tables: Delta T, ayanamsa and the weekday abbreviations of both editions.
#pragma once

#include <array>
#include <cstdint>

namespace tithi {

// Delta T (ephemeris time minus Universal Time) in seconds, single precision.
// Entry i (0-based) belongs to the year 1700 + 5 i, so 1700, 1705, ..., 2005 (62 entries).
inline constexpr std::array<float, 62> DeltaTTable = {
    -25.0f, -22.5f, -20.0f, -17.5f, -15.0f, -12.5f, -10.0f, -7.5f, -5.0f, -2.5f,  // 1700
    0.0f,   2.5f,   5.0f,   8.0f,   10.0f,  11.0f,  12.0f,  12.0f, 12.0f, 11.0f,  // 1750
    10.0f,  8.5f,   7.0f,   7.5f,   8.0f,   4.5f,   1.0f,   0.5f,  0.0f,  1.0f,   // 1800
    2.0f,   2.5f,   3.0f,   2.0f,   -2.0f,  -7.0f,  -8.0f,  -8.0f, -8.0f, -8.0f,  // 1850
    -2.7f,  3.9f,   10.5f,  17.2f,  21.2f,  23.6f,  24.0f,  23.9f, 24.3f, 26.8f,  // 1900
    29.2f,  31.1f,  33.2f,  35.7f,  40.2f,  45.5f,  50.5f,  54.3f, 56.5f, 58.8f,  // 1950
    61.0f,  61.0f,                                                                // 2000
};
inline constexpr int DeltaTFirstYear = 1700;  // year of DeltaTTable[0]
inline constexpr int DeltaTStepYears = 5;     // years between entries

// Ayanamsa in degrees, double precision.
// Entry i (0-based) belongs to the year 1790 + 10 i, so 1790, 1800, ..., 2100 (32 entries).
inline constexpr std::array<double, 32> AyanamsaTable = {
    20.920555556, 21.062222222, 21.206111111, 21.343333333,  // 1790
    21.483055556, 21.624722222, 21.760000000, 21.905833333,  // 1830
    22.037777778, 22.186111111, 22.316111111, 22.465277778,  // 1870
    22.595833333, 22.743611111, 22.876388889, 23.021111111,  // 1910
    23.157500000, 23.298055555, 23.439166667, 23.575277778,  // 1950
    23.720277778, 23.853055555, 24.001111111, 24.131388889,  // 1990
    24.280555556, 24.411111111, 24.559444444, 24.691666667,  // 2030
    24.837222222, 24.972777778, 25.114444444, 25.254444445,  // 2070
};
inline constexpr int AyanamsaFirstYear = 1790;  // year of AyanamsaTable[0]
inline constexpr int AyanamsaStepYears = 10;    // years between entries

// Start longitude of naksatra i (1..27), degrees: (i - 1) x 13.3333333333333. The factor is
// the double nearest that decimal, slightly below 40/3. Slot 0 is unused.
inline constexpr double NaksatraFactor = 13.3333333333333;
inline constexpr std::array<double, 28> NaksatraStart = [] {
  std::array<double, 28> start{};
  for (int i = 1; i <= 27; ++i) start[static_cast<std::size_t>(i)] = (i - 1) * NaksatraFactor;
  return start;
}();

// Start longitude of rasi i (1..12), degrees: (i - 1) x 30. Slot 0 is unused.
inline constexpr std::array<std::int16_t, 13> RasiStart = [] {
  std::array<std::int16_t, 13> start{};
  for (int i = 1; i <= 12; ++i)
    start[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i - 1) * 30);
  return start;
}();

// Two-character weekday abbreviations, index 0 = Sunday .. 6 = Saturday, as report bytes.
using WeekdayTable = std::array<std::array<char, 2>, 7>;

// English edition (code page 437 text).
inline constexpr WeekdayTable WeekdayNamesEnglish = {{
    {'S', 'u'},
    {'M', 'o'},
    {'T', 'u'},
    {'W', 'e'},
    {'T', 'h'},
    {'F', 'r'},
    {'S', 'a'},
}};

// Russian edition, code page 866 bytes: Vs, Pn, Vt, Sr, Cht, Pt, Sb.
inline constexpr WeekdayTable WeekdayNamesRussian = {{
    {'\x82', '\xE1'},
    {'\x8F', '\xAD'},
    {'\x82', '\xE2'},
    {'\x91', '\xE0'},
    {'\x97', '\xE2'},
    {'\x8F', '\xE2'},
    {'\x91', '\xA1'},
}};

}  // namespace tithi
