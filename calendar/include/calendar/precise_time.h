// Delta T of the precise method: observed values, then a long-term extrapolation.
//
// Source of the observed values (yearly, at 1 January):
// - 1800-1972: the Astronomical Almanac's table of Delta T (Stephenson & Morrison 1984,
//   Stephenson 1997, as printed in Meeus, Astronomical Algorithms, Table 10.A, and in the
//   Astronomical Almanac pages K8-K9);
// - 1973-2025: IERS/USNO values, Delta T = 32.184 s + (TAI - UTC) - (UT1 - UTC), the last
//   year 2025.0 (IERS Bulletin A), rounded to 0.01 s (2023-2025 to about 0.05 s).
// Between the yearly values Delta T is interpolated linearly. Before 1800 the polynomials of
// Espenak & Meeus (2006, NASA Five Millennium Canon) for 1600-1700 and 1700-1800 are used
// (they meet the table at 1800 within 0.06 s).
//
// After 2025.0: the last observed value, continued at the mean rate of the last ten observed
// years (0.150 s per year, 2015-2025), plus the long-term acceleration of the Morrison &
// Stephenson (2004) parabola Delta T = -20 + 32 u^2 s (u in centuries from 1820), that is
// 32 s per century squared:
//   Delta T = 69.14 + 0.150 (y - 2025) + 0.0032 (y - 2025)^2 seconds.
// The join is continuous in value; the rate steps from the last observed interval's
// (-0.04 s per year) to 0.150 s per year, a smaller change than the observed year-to-year
// changes of the rate. Uncertainty of future values: about 1 s by 2030, 10-20 s by 2050 and
// 60-100 s by 2100 (the spread of the published extrapolations).
#pragma once

namespace tithi {

// The last year whose observed Delta T the table holds (its value at 1 January).
inline constexpr int PreciseDeltaTLastObservedYear = 2025;

// Delta T = TT - UT in seconds at decimal year `year` (1 January 0h of year Y is Y.0).
double PreciseDeltaTSeconds(double year);

// Decimal year of Julian day `jd`: 2000.0 at JD 2451544.5, 365.2425 days a year.
double PreciseDecimalYear(double jd);

// Delta T in hours at `jd` (TT; the difference between TT and UT in the argument moves the
// result by under a microsecond), the unit of the classical DeltaT.
double PreciseDeltaTHours(double jd);

}  // namespace tithi
