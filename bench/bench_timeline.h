// The synthetic timelines of the day and observance benchmarks: days from a fixed UT midnight,
// tithis of their mean length and naksatras of theirs, each series numbered in its cycle.
#pragma once

namespace tithi {

// UT Julian day of the first midnight of every synthetic timeline (1 January 2000).
inline constexpr double RegularFirstMidnightUtJd = 2451544.5;
// The mean tithi (23 h 37 min) and naksatra (24 h 18 min), in days.
inline constexpr double RegularTithiDays = (23 * 60 + 37) / 1440.0;
inline constexpr double RegularNaksatraDays = (24 * 60 + 18) / 1440.0;

// Calls emit(index, startUtJd, endUtJd) for back-to-back spans of `lengthDays` (> 0) from
// `firstUtJd`, every span that ends before `endUtJd`; index runs 1..cycle and starts again.
template <typename Emit>
void RegularSpans(double firstUtJd, double lengthDays, double endUtJd, int cycle, Emit emit) {
  int index = 1;
  for (double t = firstUtJd; t + lengthDays < endUtJd; t += lengthDays, index = index % cycle + 1)
    emit(index, t, t + lengthDays);
}

}  // namespace tithi
