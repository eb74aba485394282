// The ephemeris calls of the event search, behind one seam: the classical series and the
// precise ephemeris are two implementations of one interface.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "calendar/gaurabda.h"
#include "data/fault.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/moonrise.h"
#include "ephemeris/precise.h"
#include "ephemeris/sunrise.h"
#include "events/lunar_calendar.h"

namespace tithi {

// How closely the finders fix an instant: they stop once the residual of the quantity they
// follow is within these, in degrees.
struct FinderTolerances {
  double tithi;     // elongation
  double naksatra;  // the Moon's sidereal longitude, naksatra boundaries
  double rasi;      // the Moon's sidereal longitude, rasi boundaries
  double sun;       // the Sun's sidereal longitude, sankrantis
};

// What the search asks of an ephemeris, for instants in ephemeris time (TT). An evaluator
// may keep caches, so its calls are not const; one evaluator serves one thread.
class EphemerisMethod {
 public:
  virtual ~EphemerisMethod() = default;
  // Which method this is (recorded in every LunarCalendar it computes).
  virtual EphemerisKind Kind() const = 0;
  // Tropical longitude of the Sun, degrees 0..360; nullopt when it cannot be computed (an
  // iteration passed its cap). Sun, Moon and CrossingAyanamsa are referred to equinoxes of
  // date that differ by no more than the method allows for (see each method).
  virtual std::optional<double> SunLongitude(double jd) = 0;
  // The Moon's tropical longitude (degrees 0..360) and daily motion (degrees per day).
  virtual MoonPosition MoonLongitude(double jd) = 0;
  // The period's ayanamsa at its opening instant `jd`, degrees, as the report prints it; in
  // and out: left as it was where the method has no value.
  virtual void Ayanamsa(double jd, double& ayanamsa) = 0;
  // The ayanamsa that the search subtracts from SunLongitude or MoonLongitude at `jd` for a
  // sidereal longitude, given the period's value `periodAyanamsa`.
  virtual double CrossingAyanamsa(double jd, double periodAyanamsa) = 0;
  // Instant (Julian day, TT) of the new moon k (whole k) or full moon (k + 0.5); nullopt
  // when its search did not converge.
  virtual std::optional<double> NewMoon(double k) = 0;
  // Ephemeris time minus Universal Time at `jd` (TT), in hours (not seconds).
  virtual double DeltaTHours(double jd) = 0;
  // The finders' stopping residuals.
  virtual const FinderTolerances& Tolerances() const = 0;
  // The precise evaluator behind the method, for other searches over the same days to share
  // its fitted windows (SunHorizon); null for a method without one.
  virtual PreciseEphemeris* SharedPrecise() { return nullptr; }
};

// The classical method: the series of ephemeris.h (the Sun apparent, the Moon on the mean
// equinox of date) with the tabulated Delta T and ayanamsa; one ayanamsa for a whole
// period; residuals of 0.001 degree (naksatras 0.0001), which fix an instant to some
// seconds. Holds no state.
class ClassicalEphemerisMethod : public EphemerisMethod {
 public:
  EphemerisKind Kind() const override { return EphemerisKind::Classical; }
  std::optional<double> SunLongitude(double jd) override;
  MoonPosition MoonLongitude(double jd) override;
  void Ayanamsa(double jd, double& ayanamsa) override;
  double CrossingAyanamsa(double jd, double periodAyanamsa) override;
  std::optional<double> NewMoon(double k) override;
  double DeltaTHours(double jd) override;
  const FinderTolerances& Tolerances() const override;
};

// The precise method: PreciseEphemeris (ERFA Sun and Moon, Lahiri ayanamsa computed),
// PreciseDeltaTHours; sidereal longitudes on the ayanamsa of each instant (apparent longitude less
// true ayanamsa, computed as the longitude on the mean equinox of date less the mean
// ayanamsa, the same value without the nutation both hold); the report's ayanamsa the true
// one at the period's opening; residuals that fix every instant to under 0.1 second; the
// intercalary months computed live (PreciseIntercalaryTable, on the first calculation that
// needs them).
class PreciseEphemerisMethod final : public EphemerisMethod {
 public:
  PreciseEphemerisMethod();
  EphemerisKind Kind() const override { return EphemerisKind::Precise; }
  std::optional<double> SunLongitude(double jd) override;
  MoonPosition MoonLongitude(double jd) override;
  void Ayanamsa(double jd, double& ayanamsa) override;
  double CrossingAyanamsa(double jd, double periodAyanamsa) override;
  std::optional<double> NewMoon(double k) override;
  double DeltaTHours(double jd) override;
  const FinderTolerances& Tolerances() const override;
  PreciseEphemeris* SharedPrecise() override { return &ephemeris_; }

 private:
  PreciseEphemeris ephemeris_;
};

// The horizon of sunrise definition `definition` at `place` for the Sun of `kind`: on the
// precise evaluator of `method` when the Sun is the precise one and the method has one (its
// windows then serve the lunar months and the sunrises together), else on its own. The
// crossings are the same either way; `method` must outlive the horizon.
SunHorizon HorizonFor(EphemerisMethod& method, SunEphemerisKind kind, GeoPlace place,
                      SunriseDefinition definition);

// The moonrise horizon at `place` for the Moon of `kind`: on the precise evaluator of
// `method` when the Moon is the precise one and the method has one (the Moon's windows then
// serve the lunar months and the moonrises together), else on its own. The crossings are the
// same either way; `method` must outlive the horizon.
MoonHorizon MoonHorizonFor(EphemerisMethod& method, SunEphemerisKind kind, GeoPlace place);

// The classical method's evaluator (stateless, shared).
EphemerisMethod& ClassicalEphemeris();

// A new evaluator of method `kind`.
std::unique_ptr<EphemerisMethod> MakeEphemerisMethod(EphemerisKind kind);

// The method's name as options and exports write it: "classical" or "precise".
std::string_view EphemerisKindName(EphemerisKind kind);
// The method named `name` (exactly as EphemerisKindName writes it); nullopt for any other.
std::optional<EphemerisKind> EphemerisKindNamed(std::string_view name);

}  // namespace tithi
