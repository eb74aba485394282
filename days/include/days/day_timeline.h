// The days at a place as plain instants: the input of the fast rules.
#pragma once

#include <optional>
#include <vector>

namespace tithi {

// One civil day at the place, dated by the local date of its sunrise. Instants are Universal
// Time Julian days (1 minute = 1/1440). A day without a sunrise (polar night or day) or
// without a sunset holds nullopt there.
struct CivilDay {
  std::optional<double> sunriseUtJd;
  std::optional<double> sunsetUtJd;
};

// An interval [startUtJd, endUtJd) of tithi or naksatra `index`.
struct Span {
  int index;  // tithi 1..30, naksatra 1..27
  double startUtJd;
  double endUtJd;
};

// Tithi numbers as the report numbers them: 1..15 the dark paksa (after the full moon),
// 16..30 the bright paksa (after the new moon).
inline constexpr int DarkEkadasi = 11;    // then 12 Dvadasi, 13 Trayodasi, 15 Amavasya
inline constexpr int BrightEkadasi = 26;  // then 27 Dvadasi, 28 Trayodasi, 30 Purnima
// Naksatra numbers 1..27 of the naksatra Mahadvadasis.
inline constexpr int RohiniNaksatra = 4;
inline constexpr int PunarvasuNaksatra = 7;
inline constexpr int PusyaNaksatra = 8;
inline constexpr int SravanaNaksatra = 22;

// A stretch of consecutive civil days with the tithis and naksatras over it, each list in
// ascending order of time, each span starting at or after the end of the one before
// (contiguous as the day calendar builds them).
struct DayTimeline {
  std::vector<CivilDay> days;   // consecutive local dates
  std::vector<Span> tithis;     // index 1..30
  std::vector<Span> naksatras;  // index 1..27; may be empty when the naksatra kinds are off
};

}  // namespace tithi
