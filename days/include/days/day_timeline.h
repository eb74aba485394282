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
  // The sunrises before and after this one, when they lie within MaxCivilDayHours of it (none
  // across a polar day or night).
  std::optional<double> previousSunriseUtJd;
  std::optional<double> nextSunriseUtJd;
  // A date without sunrise in a polar day or night: the local midnight ending it. The Sun does
  // not rise on it at all (a day merely lacking its sunrise leaves this empty).
  std::optional<double> polarDateEndUtJd;
  // The first moonrise and moonset in the day's span, from sunrise to the next sunrise (a
  // date without sunrise: its local date); none when the Moon does not rise (set) in it.
  std::optional<double> moonriseUtJd;
  std::optional<double> moonsetUtJd;
};

// The longest civil day, hours: a next sunrise further away means a polar day or night, and
// the day ends with its local date.
inline constexpr double MaxCivilDayHours = 26.0;

// Arunodaya, the dawn: the last 4 of the 60 ghatikas from one sunrise to the next.
inline constexpr double ArunodayaFraction = 4.0 / 60.0;

// Start of arunodaya before `sunriseUtJd`, UT Julian day: the sunrise less ArunodayaFraction
// of the interval from `previousSunriseUtJd` (about 96 minutes for a day of 24 hours).
// Reference: P. V. Kane, History of Dharmasastra vol. V, on Ekadasi (the Garuda and Bhavisya
// Puranas: 4 ghatikas before sunrise).
constexpr double ArunodayaUtJd(double previousSunriseUtJd, double sunriseUtJd) {
  return sunriseUtJd - (sunriseUtJd - previousSunriseUtJd) * ArunodayaFraction;
}

// The instants of a civil day, UT Julian days; nullopt where the day lacks one of the
// instants they are taken from (a polar day or night).
// Arunodaya: ArunodayaUtJd of the previous sunrise and this one.
inline std::optional<double> ArunodayaOf(const CivilDay& day) {
  if (!day.sunriseUtJd || !day.previousSunriseUtJd) return std::nullopt;
  return ArunodayaUtJd(*day.previousSunriseUtJd, *day.sunriseUtJd);
}
// Sunrise.
inline std::optional<double> SunriseOf(const CivilDay& day) { return day.sunriseUtJd; }
// Noon: the middle of the daytime, from sunrise to sunset.
inline std::optional<double> NoonOf(const CivilDay& day) {
  if (!day.sunriseUtJd || !day.sunsetUtJd) return std::nullopt;
  return (*day.sunriseUtJd + *day.sunsetUtJd) / 2;
}
// Sunset.
inline std::optional<double> SunsetOf(const CivilDay& day) { return day.sunsetUtJd; }
// Midnight: the middle of the night, from sunset to the next sunrise.
inline std::optional<double> MidnightOf(const CivilDay& day) {
  if (!day.sunsetUtJd || !day.nextSunriseUtJd) return std::nullopt;
  return (*day.sunsetUtJd + *day.nextSunriseUtJd) / 2;
}

// Moonrise.
inline std::optional<double> MoonriseOf(const CivilDay& day) { return day.moonriseUtJd; }
// Moonset.
inline std::optional<double> MoonsetOf(const CivilDay& day) { return day.moonsetUtJd; }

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
