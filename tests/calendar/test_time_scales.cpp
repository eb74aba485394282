// Decimal year, Delta T and ayanamsa.
#include <gtest/gtest.h>

#include <cmath>

#include "calendar/julian_day.h"
#include "calendar/time_scales.h"
#include "data/tables.h"

namespace tithi {
namespace {

// Delta T in seconds for 1700, 1705, ..., 2005, and the ayanamsa in degrees for 1790,
// 1800, ..., 2100, as published for this system.
constexpr float kDeltaTSeconds[62] = {
    -25,  -22.5, -20,  -17.5, -15,  -12.5, -10,  -7.5, -5,   -2.5,  //
    0,    2.5,   5,    8,     10,   11,    12,   12,   12,   11,    //
    10,   8.5,   7,    7.5,   8,    4.5,   1,    0.5,  0,    1,     //
    2,    2.5,   3,    2,     -2,   -7,    -8,   -8,   -8,   -8,    //
    -2.7, 3.9,   10.5, 17.2,  21.2, 23.6,  24,   23.9, 24.3, 26.8,  //
    29.2, 31.1,  33.2, 35.7,  40.2, 45.5,  50.5, 54.3, 56.5, 58.8,  //
    61,   61};
constexpr double kAyanamsa[32] = {
    20.920555556, 21.062222222, 21.206111111, 21.343333333, 21.483055556, 21.624722222,
    21.760000000, 21.905833333, 22.037777778, 22.186111111, 22.316111111, 22.465277778,
    22.595833333, 22.743611111, 22.876388889, 23.021111111, 23.157500000, 23.298055555,
    23.439166667, 23.575277778, 23.720277778, 23.853055555, 24.001111111, 24.131388889,
    24.280555556, 24.411111111, 24.559444444, 24.691666667, 24.837222222, 24.972777778,
    25.114444444, 25.254444445};

double Jd(int year, int month, double day) {
  return JulianDay(static_cast<int16>(year), static_cast<int16>(month), day);
}

TEST(Tables, AsPublished) {
  for (int i = 0; i < 62; ++i) EXPECT_EQ(DeltaTTable[i], kDeltaTSeconds[i]) << "entry " << i + 1;
  for (int i = 0; i < 32; ++i) EXPECT_EQ(AyanamsaTable[i], kAyanamsa[i]) << "entry " << i + 1;
  EXPECT_EQ(NaksatraStart[1], 0);
  EXPECT_EQ(NaksatraStart[27], 26 * 13.3333333333333);
  EXPECT_LT(NaksatraStart[27], 26 * 40.0 / 3);
  EXPECT_EQ(RasiStart[1], 0);
  EXPECT_EQ(RasiStart[12], 330);
}

// year + (month - 1) / 12 + (day - 1) / 365.25, held in single precision, the same at every
// time of the day.
TEST(DecimalYear, DateOnly) {
  struct Case {
    int year, month, day;
    double expected;
  };
  const Case cases[] = {
      {2000, 1, 1, 2000},
      {1952, 1, 31, 1952 + 30 / 365.25},  // 31 January
      {1952, 2, 1, 1952 + 1 / 12.0},      // 1 February: the next twelfth
      {1902, 7, 1, 1902.5},
      {2099, 12, 31, 2099 + 11 / 12.0 + 30 / 365.25},
      {1800, 3, 15, 1800 + 2 / 12.0 + 14 / 365.25},
  };
  for (const Case& c : cases) {
    for (const double hours : {0.0, 6.5, 12.0, 23.99}) {
      EXPECT_EQ(DecimalYear(Jd(c.year, c.month, c.day + hours / 24)),
                static_cast<float>(c.expected))
          << c.year << "-" << c.month << "-" << c.day << " " << hours << " h";
    }
  }
}

// Delta T in seconds.
double DeltaTSeconds(double jd) {
  return DeltaT(jd) * 3600;
}

TEST(DeltaT, TableYearsGiveTheirEntries) {
  for (int i = 0; i <= 60; ++i) {
    const int year = 1700 + 5 * i;
    EXPECT_NEAR(DeltaTSeconds(Jd(year, 1, 1.0)), kDeltaTSeconds[i], 1e-9) << year;
    // Half-way to the next entry: 1 July, two and a half years on.
    if (i < 60) {
      EXPECT_NEAR(DeltaTSeconds(Jd(year + 2, 7, 1.0)),
                  (kDeltaTSeconds[i] + kDeltaTSeconds[i + 1]) / 2, 1e-5)
          << year + 2.5;
    }
  }
}

TEST(DeltaT, WorkedCases) {
  // 1 January 1900: the entry -2.7 s; 1 July 1902: -2.7 + (3.9 + 2.7) * 2.5 / 5 = 0.6 s.
  EXPECT_NEAR(DeltaTSeconds(Jd(1900, 1, 1.0)), -2.7, 1e-6);
  EXPECT_NEAR(DeltaTSeconds(Jd(1902, 7, 1.0)), 0.6, 1e-5);
  // 31 January and 1 February 1952 (29.2 s in 1950, 31.1 s in 1955) read the decimal years
  // 1952 + 30/365.25 and 1952 + 1/12.
  EXPECT_NEAR(DeltaTSeconds(Jd(1952, 1, 31.0)), 29.2 + 1.9 * (2 + 30 / 365.25) / 5, 1e-4);
  EXPECT_NEAR(DeltaTSeconds(Jd(1952, 2, 1.0)), 29.2 + 1.9 * (2 + 1 / 12.0) / 5, 1e-4);
  EXPECT_GT(DeltaTSeconds(Jd(1952, 2, 1.0)) - DeltaTSeconds(Jd(1952, 1, 31.0)), 0.0003);
  // 31 December 1999 interpolates between 58.8 s (1995) and 61 s (2000).
  EXPECT_NEAR(DeltaTSeconds(Jd(1999, 12, 31.0)), 58.8 + 2.2 * (4 + 11 / 12.0 + 30 / 365.25) / 5,
              1e-4);
}

// From 1 January 2000 on, 61 s: on 1 January 2000 as the table's entry, afterwards as the
// single-precision constant 61/3600 hour.
TEST(DeltaT, From2000On) {
  for (const double hours : {0.0, 11.0, 23.9}) {
    EXPECT_NEAR(DeltaTSeconds(Jd(2000, 1, 1 + hours / 24)), 61, 1e-9) << hours;
  }
  const double single = 61.0f / 3600.0f;
  EXPECT_NE(single, 61.0 / 3600);  // the single-precision constant is visible
  for (const double jd : {Jd(2000, 1, 2.0), Jd(2000, 7, 1.0), Jd(2050, 6, 15.3), Jd(2099, 12, 31.0),
                          Jd(2100, 1, 1.0), Jd(2400, 1, 1.0)}) {
    EXPECT_EQ(DeltaT(jd), single) << jd;
  }
}

// Before 1700 the polynomial (0.41 + 1.2053 T + 0.4992 T^2) / 60 hours, coefficients in
// single precision, with T negative (about -2.5 in 1650).
TEST(DeltaT, PolynomialBefore1700) {
  for (const double jd :
       {Jd(1650, 1, 1.0), Jd(1699, 12, 31.5), Jd(1500, 6, 1.0), Jd(1000, 1, 1.0)}) {
    const double T = (jd - 2415020) / 36525;
    const double expected = (0.41f + 1.2053f * T + 0.4992f * (T * T)) / 60;
    const double withDoubleCoefficients = (0.41 + 1.2053 * T + 0.4992 * (T * T)) / 60;
    EXPECT_NEAR(DeltaT(jd), expected, 1e-14) << jd;
    EXPECT_GT(std::fabs(expected - withDoubleCoefficients), 1e-12) << jd;
  }
  const double T1650 = (Jd(1650, 1, 1.0) - 2415020) / 36525;
  EXPECT_NEAR(T1650, -2.5, 0.01);
  // The polynomial stops at 1700, where the table takes over at -25 s.
  EXPECT_NEAR(DeltaTSeconds(Jd(1699, 12, 31.0)), 60 * (0.41 + 1.2053 * -2.0 + 0.4992 * 4.0), 0.05);
  EXPECT_NEAR(DeltaTSeconds(Jd(1700, 1, 1.0)), -25, 1e-9);
}

TEST(Ayanamsa, Interpolation) {
  struct Case {
    const char* what;
    double jd;
    double expected;
    double tolerance;
  };
  const Case cases[] = {
      {"1 January 1900", Jd(1900, 1, 1.0), 22.465277778, 0},
      {"1 January 1790", Jd(1790, 1, 1.0), 20.920555556, 0},
      {"1 July 1995", Jd(1995, 7, 1.0), 23.720277778 + (23.853055555 - 23.720277778) * 0.55, 1e-12},
      {"1 January 2100", Jd(2100, 1, 1.0), 25.254444445, 0},
      {"1 January 2100, 23 h", Jd(2100, 1, 1 + 23.0 / 24), 25.254444445, 0},
      {"31 December 2099", Jd(2099, 12, 31.0),
       25.114444444 + (25.254444445 - 25.114444444) * (9 + 11 / 12.0 + 30 / 365.25) / 10, 1e-6},
  };
  for (const Case& c : cases) {
    double ayanamsa = -1;
    Ayanamsa(c.jd, ayanamsa);
    if (c.tolerance == 0) {
      EXPECT_EQ(ayanamsa, c.expected) << c.what;
    } else {
      EXPECT_NEAR(ayanamsa, c.expected, c.tolerance) << c.what;
    }
  }
  for (int i = 0; i < 32; ++i) {
    double ayanamsa = -1;
    Ayanamsa(Jd(1790 + 10 * i, 1, 1.0), ayanamsa);
    EXPECT_EQ(ayanamsa, kAyanamsa[i]) << 1790 + 10 * i;
  }
}

// Outside 1 January 1790 .. 1 January 2100 the argument comes back as it went in.
TEST(Ayanamsa, KeepsItsArgumentOutsideTheTable) {
  for (const double jd : {Jd(2100, 1, 2.0), Jd(2100, 6, 1.0), Jd(2300, 1, 1.0), Jd(1789, 12, 31.0),
                          Jd(1700, 1, 1.0)}) {
    for (const double held : {0.0, 23.5, -7.25}) {
      double ayanamsa = held;
      Ayanamsa(jd, ayanamsa);
      EXPECT_EQ(ayanamsa, held) << jd;
    }
  }
}

}  // namespace
}  // namespace tithi
