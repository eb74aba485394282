// Solar and lunar ephemeris: pure functions of an instant (Julian day, ephemeris time)
// or of a lunation number.
#pragma once

#include <optional>

namespace tithi {

// Nutation in longitude (arcseconds, within about +-19 over 1800-2099) for T in Julian
// centuries from 1900 January 0.5. 13-term classical series; the arguments are not reduced.
// Reference: Meeus, Astronomical Formulae for Calculators, nutation in longitude (the
//  1900-based series of Woolard's theory, Explanatory Supplement to the Astronomical
//  Ephemeris, 1961).
double Nutation(double T);

// The same series summed in a plain loop over its table (check of Nutation).
// Reference: as Nutation.
double NutationPlain(double T);

// Apparent geocentric ecliptic longitude of the Sun (degrees, 0 <= result < 360), tropical,
// true equinox of date, for `jd` a Julian day in ephemeris time. Kepler orbit with mean
// elements, Newton's iteration on Kepler's equation (tolerance 0.2 degree), the A..H
// perturbation series, aberration from the radius vector and nutation. nullopt when
// Kepler's iteration passes its cap of 30 steps (it takes 2 over 1800-2099).
// Reference: Meeus, Astronomical Formulae for Calculators, solar coordinates (Newcomb's
//  elements and perturbations A..H; Explanatory Supplement, 1961); Kepler's equation by
//  Newton's method.
std::optional<double> SunLongitude(double jd);

// The Moon's geocentric longitude and daily motion.
struct MoonPosition {
  double longitude;    // degrees, 0 <= longitude < 360, mean equinox of date, no nutation
  double dailyMotion;  // degrees per day, about 11.76 to 15.39 over 1800-2099
};

// Moon's longitude (50-term truncated series) and daily motion (30-term cosine series) for
// `jd` a Julian day in ephemeris time. Both share the corrected arguments D, M, M', F.
// Reference: Meeus, Astronomical Formulae for Calculators, position of the Moon (truncated
//  Brown lunar theory, Improved Lunar Ephemeris); the daily motion is its derivative
//  series.
MoonPosition MoonLongitude(double jd);

// The Moon's longitude and daily motion evaluated term by term, every sine and cosine taken
// separately. Gives the same bits as MoonLongitude; kept as the check of its shared
// evaluation.
// Reference: as MoonLongitude.
MoonPosition MoonLongitudePlain(double jd);

// The Moon's geocentric ecliptic latitude and equatorial horizontal parallax.
struct MoonLatitudeParallax {
  double latitude;            // degrees, -5.3..5.3, ecliptic of date
  double latitudeRate;        // degrees per day, about -1.2..1.2
  double horizontalParallax;  // degrees, about 0.90..1.02 (Earth's equatorial radius)
};

// The Moon's latitude (45-term series times 1 - omega1 - omega2 for the node's long-period
// terms) and horizontal parallax (31-term cosine series) for `jd` a Julian day in ephemeris
// time, with the corrected arguments D, M, M', F of MoonLongitude; the rate of the latitude
// is the series' derivative with the mean motions of the arguments.
// Reference: Meeus, Astronomical Formulae for Calculators, position of the Moon (truncated
//  Brown lunar theory, Improved Lunar Ephemeris).
MoonLatitudeParallax MoonLatitudeAndParallax(double jd);

// The Sun's longitude with every sine and cosine taken separately (check of SunLongitude).
// Reference: as SunLongitude.
std::optional<double> SunLongitudePlain(double jd);

// Julian day (ephemeris time) of the mean-phase new moon k (whole k, k = 0 in January 1900)
// or full moon (k + 0.5), with the 13 periodic corrections. k is a whole or half-whole
// number, held by the callers in single precision; negative k counts back before 1900.
// Reference: Meeus, Astronomical Formulae for Calculators, phases of the Moon (mean phase
//  2415020.75933 + 29.53058868 k and its periodic terms).
double NewMoon(double k);

}  // namespace tithi
