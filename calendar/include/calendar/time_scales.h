// The time scales between ephemeris and Universal Time, and the tabulated ayanamsa.
#pragma once

namespace tithi {

// Delta T (ephemeris time minus Universal Time) in hours at `jd` (ephemeris time): a
// polynomial before 1700, linear interpolation in the 5-year table for 1700..2000, and a
// constant 61 s after 2000.
// Reference: Meeus, Astronomical Algorithms (1991), dynamical time and universal time (the
//  tabulated values, after Stephenson and Morrison); the parabola before 1700 from Meeus,
//  Astronomical Formulae for Calculators.
double DeltaT(double jd);

// Ayanamsa in degrees at `jd`, interpolated in the 10-year table for decimal years
// 1790..2100. `ayanamsa` is in and out: outside those years it is left as it was.
// Reference: the Lahiri (Chitrapaksha) ayanamsa of the Indian Astronomical Ephemeris
//  (Calendar Reform Committee, 1955), tabulated every 10 years.
void Ayanamsa(double jd, double& ayanamsa);

}  // namespace tithi
