// Delta T of the precise method; sources and choices in calendar/precise_time.h.
#include "calendar/precise_time.h"

#include <array>
#include <cmath>

namespace tithi {
namespace {

// Turns a Julian day or decimal year into Delta T by choosing one of four branches: two
// polynomials before 1800, a yearly table, and a quadratic from its last entry on. A Julian day
// first becomes a decimal year, then seconds, then hours. The functions keep no state, so calls
// may come in any order. Table index 0 belongs to this year, so index i holds the value for 1
// January of 1800 + i.
constexpr int FirstTableYear = 1800;

// Delta T, seconds, at 1 January of 1800, 1801, ..., 2025.
constexpr std::array<double, 226> ObservedDeltaT = {
    // 1800-1819
    13.7, 13.4, 13.1, 12.9, 12.7, 12.6, 12.5, 12.5, 12.5, 12.5,  //
    12.5, 12.5, 12.5, 12.5, 12.5, 12.5, 12.5, 12.4, 12.3, 12.2,  //
    // 1820-1859
    12.0, 11.7, 11.4, 11.1, 10.6, 10.2, 9.6, 9.1, 8.6, 8.0,  //
    7.5, 7.0, 6.6, 6.3, 6.0, 5.8, 5.7, 5.6, 5.6, 5.6,        //
    5.7, 5.8, 5.9, 6.1, 6.2, 6.3, 6.5, 6.6, 6.8, 6.9,        //
    7.1, 7.2, 7.3, 7.4, 7.5, 7.6, 7.7, 7.7, 7.8, 7.8,        //
    // 1860-1899
    7.88, 7.82, 7.54, 6.97, 6.40, 6.02, 5.41, 4.10, 2.92, 1.82,            //
    1.61, 0.10, -1.02, -1.28, -2.69, -3.24, -3.64, -4.54, -4.71, -5.11,    //
    -5.40, -5.42, -5.20, -5.46, -5.46, -5.79, -5.63, -5.64, -5.80, -5.66,  //
    -5.87, -6.01, -6.19, -6.64, -6.44, -6.47, -6.09, -5.76, -4.66, -3.74,  //
    // 1900-1939
    -2.72, -1.54, -0.02, 1.24, 2.64, 3.86, 5.37, 6.14, 7.75, 9.13,         //
    10.46, 11.53, 13.36, 14.65, 16.01, 17.20, 18.24, 19.06, 20.25, 20.95,  //
    21.16, 22.25, 22.41, 23.03, 23.49, 23.62, 23.86, 24.49, 24.34, 24.08,  //
    24.02, 24.00, 23.87, 23.95, 23.86, 23.93, 23.73, 23.92, 23.96, 24.02,  //
    // 1940-1979
    24.33, 24.83, 25.30, 25.70, 26.24, 26.77, 27.28, 27.78, 28.25, 28.71,  //
    29.15, 29.57, 29.97, 30.36, 30.72, 31.07, 31.35, 31.68, 32.18, 32.68,  //
    33.15, 33.59, 34.00, 34.47, 35.03, 35.73, 36.54, 37.43, 38.29, 39.20,  //
    40.18, 41.17, 42.23, 43.37, 44.49, 45.48, 46.46, 47.52, 48.53, 49.59,  //
    // 1980-1999
    50.54, 51.38, 52.17, 52.96, 53.79, 54.34, 54.87, 55.32, 55.82, 56.30,  //
    56.86, 57.57, 58.31, 59.12, 59.98, 60.78, 61.63, 62.30, 62.97, 63.47,  //
    // 2000-2025
    63.83, 64.09, 64.30, 64.47, 64.57, 64.69, 64.85, 65.15, 65.46, 65.78,  //
    66.07, 66.32, 66.60, 66.91, 67.28, 67.64, 68.10, 68.59, 68.97, 69.22,  //
    69.36, 69.36, 69.29, 69.20, 69.18, 69.14};

// Ties the table length to the public last year: 1800 + 226 - 1 = 2025. A new yearly value needs
// both changed together; the literal indexes 225 and 215 in FutureRate are not covered by this
// check.
static_assert(FirstTableYear + static_cast<int>(ObservedDeltaT.size()) - 1 ==
              PreciseDeltaTLastObservedYear);

// Mean rate of the last ten observed years, s per year, and the long-term acceleration term
// (Morrison & Stephenson 2004: 32 s per century squared), s per year squared.
constexpr double FutureRate = (ObservedDeltaT[225] - ObservedDeltaT[215]) / 10.0;
constexpr double FutureQuadratic = 32.0 / 10000.0;

}  // namespace

double PreciseDeltaTSeconds(double year) {
  if (year < 1700.0) {
    const double t = year - 1600.0;  // Espenak & Meeus 2006, 1600-1700
    return 120.0 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129.0;
  }
  // At 1700.0 the two polynomials differ slightly, 8.99 s from the earlier one against 8.83 s
  // here.
  if (year < FirstTableYear) {
    const double t = year - 1700.0;  // Espenak & Meeus 2006, 1700-1800
    return 8.83 + 0.1603 * t - 0.0059285 * t * t + 0.00013336 * t * t * t -
           t * t * t * t / 1174000.0;
  }
  const double last = PreciseDeltaTLastObservedYear;
  // Must come before the table lookup: at 2025.0 the index would be 225 and its right neighbour
  // 226, past the end. For 2050, tau = 25 gives 69.14 + 3.75 + 2.00 = 74.89 s.
  if (year >= last) {
    const double tau = year - last;
    return ObservedDeltaT.back() + FutureRate * tau + FutureQuadratic * tau * tau;
  }
  const double x = year - FirstTableYear;
  const int i = static_cast<int>(std::floor(x));
  // Fraction of the year elapsed: 2012.5 gives i = 212 and f = 0.5, halfway between 66.60 and
  // 66.91, or 66.755 s.
  const double f = x - i;
  const auto n = static_cast<std::size_t>(i);  // 0..224, as 1800 <= year < 2025
  return ObservedDeltaT[n] + (ObservedDeltaT[n + 1] - ObservedDeltaT[n]) * f;
}

// A mean year length ignores leap days, so 1 January can fall slightly off a whole number: JD
// 2460676.5 gives 2025.0026.
double PreciseDecimalYear(double jd) {
  return 2000.0 + (jd - 2451544.5) / 365.2425;
}

double PreciseDeltaTHours(double jd) {
  return PreciseDeltaTSeconds(PreciseDecimalYear(jd)) / 3600.0;
}

}  // namespace tithi
