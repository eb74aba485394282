// The two ephemeris methods behind the search's seam.
#include "events/ephemeris_method.h"

#include "calendar/precise_time.h"
#include "calendar/time_scales.h"

namespace tithi {

namespace {

// Residuals of the classical finders, as single-precision values.
constexpr FinderTolerances kClassicalTolerances{
    static_cast<double>(0.001f), static_cast<double>(0.0001f), static_cast<double>(0.001f),
    static_cast<double>(0.001f)};

// Residuals of the precise finders: each divided by the slowest rate of its quantity over
// 1800-2099 (elongation 10.7, the Moon 11.7, the Sun 0.95 degree a day) gives under 0.05
// second, so the instant found is within 0.05 second of the crossing.
constexpr FinderTolerances kPreciseTolerances{5e-6, 5e-6, 5e-6, 5e-7};

}  // namespace

std::optional<double> ClassicalEphemerisMethod::SunLongitude(double jd) {
  return tithi::SunLongitude(jd);
}
MoonPosition ClassicalEphemerisMethod::MoonLongitude(double jd) {
  return tithi::MoonLongitude(jd);
}
void ClassicalEphemerisMethod::Ayanamsa(double jd, double& ayanamsa) {
  tithi::Ayanamsa(jd, ayanamsa);
}
double ClassicalEphemerisMethod::CrossingAyanamsa(double, double periodAyanamsa) {
  return periodAyanamsa;
}
std::optional<double> ClassicalEphemerisMethod::NewMoon(double k) {
  return tithi::NewMoon(k);
}
double ClassicalEphemerisMethod::DeltaTHours(double jd) {
  return tithi::DeltaT(jd);
}
const FinderTolerances& ClassicalEphemerisMethod::Tolerances() const {
  return kClassicalTolerances;
}

// The longitudes on the mean equinox of date and the mean ayanamsa: the nutation in
// longitude that the apparent longitudes and the true ayanamsa both hold drops out of every
// sidereal longitude and of the elongation, so it is computed for the report's ayanamsa
// only (once a period, without a cache).
PreciseEphemerisMethod::PreciseEphemerisMethod()
    : ephemeris_(PreciseOptions{.fitSun = true, .cacheNutation = false, .fitMoon = true}) {}

std::optional<double> PreciseEphemerisMethod::SunLongitude(double jd) {
  const double longitude = ephemeris_.MeanEquinoxSun(jd).longitude;
  if (ephemeris_.RangeFault()) return std::nullopt;  // outside the years eraEpv00 covers
  return longitude;
}
MoonPosition PreciseEphemerisMethod::MoonLongitude(double jd) {
  const PrecisePosition moon = ephemeris_.MeanEquinoxMoon(jd);
  return {moon.longitude, moon.dailyMotion};
}
void PreciseEphemerisMethod::Ayanamsa(double jd, double& ayanamsa) {
  ayanamsa = ephemeris_.TrueAyanamsa(jd);
}
double PreciseEphemerisMethod::CrossingAyanamsa(double jd, double) {
  return PreciseEphemeris::MeanAyanamsa(jd);
}
std::optional<double> PreciseEphemerisMethod::NewMoon(double k) {
  return ephemeris_.NewMoon(k);
}
double PreciseEphemerisMethod::DeltaTHours(double jd) {
  return PreciseDeltaTHours(jd);
}
const FinderTolerances& PreciseEphemerisMethod::Tolerances() const {
  return kPreciseTolerances;
}


EphemerisMethod& ClassicalEphemeris() {
  static ClassicalEphemerisMethod method;  // no state: shared by every caller and thread
  return method;
}

std::unique_ptr<EphemerisMethod> MakeEphemerisMethod(EphemerisKind kind) {
  if (kind == EphemerisKind::Precise) return std::make_unique<PreciseEphemerisMethod>();
  return std::make_unique<ClassicalEphemerisMethod>();
}

std::string_view EphemerisKindName(EphemerisKind kind) {
  return kind == EphemerisKind::Precise ? "precise" : "classical";
}

std::optional<EphemerisKind> EphemerisKindNamed(std::string_view name) {
  for (const EphemerisKind kind : {EphemerisKind::Classical, EphemerisKind::Precise})
    if (name == EphemerisKindName(kind)) return kind;
  return std::nullopt;
}

SunHorizon HorizonFor(EphemerisMethod& method, SunEphemerisKind kind, GeoPlace place,
                      SunriseDefinition definition) {
  PreciseEphemeris* shared = method.SharedPrecise();
  if (kind == SunEphemerisKind::Precise && shared != nullptr)
    return SunHorizon(*shared, place, definition);
  return SunHorizon(kind, place, definition);
}

MoonHorizon MoonHorizonFor(EphemerisMethod& method, SunEphemerisKind kind, GeoPlace place) {
  PreciseEphemeris* shared = method.SharedPrecise();
  if (kind == SunEphemerisKind::Precise && shared != nullptr) return MoonHorizon(*shared, place);
  return MoonHorizon(kind, place);
}

}  // namespace tithi
