// Angle constants shared by every trigonometric computation of the program.
#pragma once

namespace tithi {

// The program's own value of pi: exactly this 12-digit decimal, not the full-precision pi.
inline constexpr double Pi = 3.14159265359;
inline constexpr double TwoPi = 6.28318530718;
// Degrees to radians and back, formed from TwoPi.
inline constexpr double DegToRad = TwoPi / 360;
inline constexpr double RadToDeg = 360 / TwoPi;

// Julian day of the epoch 1900 January 0.5, origin of the time argument T.
inline constexpr double Epoch1900Jd = 2415020.0;
// Days in a Julian century, the unit of T.
inline constexpr double DaysPerCentury = 36525.0;

// Julian centuries from 1900 January 0.5 for Julian day `jd` (negative before 1900).
// Reference: Meeus, Astronomical Formulae for Calculators, the time argument T of the
//  1900-based series.
inline double CenturiesSince1900(double jd) {
  return (jd - Epoch1900Jd) / DaysPerCentury;
}

}  // namespace tithi
