// The precise ephemeris at the function level against the Swiss Ephemeris (DE431): apparent
// tropical longitudes of the Sun and the Moon, the Lahiri ayanamsa and sidereal longitudes,
// and Delta T, over 1800-2099. Built only where libswe-dev and swe-basic-data are installed.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "calendar/precise_time.h"
#include "ephemeris/precise.h"
#include "support/angles.h"

namespace tithi {
namespace {

using testing::Wrap180;

class Reference : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    swe_set_ephe_path(const_cast<char*>(TITHI_SWE_EPHE_PATH));
    swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
  }
  static void TearDownTestSuite() { swe_close(); }
  static double Longitude(int body, double et, int flags = 0) {
    double x[6];
    char error[256];
    const int got = swe_calc(et, body, SEFLG_SWIEPH | flags, x, error);
    EXPECT_TRUE(got >= 0 && (got & SEFLG_SWIEPH)) << error;
    return x[0];
  }
};

struct Stats {
  double median, p95, max;
};

Stats Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[v.size() * 95 / 100], v.back()};
}

// Instants every 2.3 days from 2 January 1800 to the end of 2099.
template <typename F>
void EverySample(F f) {
  for (double et = 2378497.5; et < 2488069.0; et += 2.3) f(et);
}

// The spread of |ours(et) - the reference's apparent longitude of `body`|, arcseconds, over
// the samples, printed under `name`.
template <typename Ours>
Stats LongitudeErrorsArcsec(const char* name, int body, Ours ours) {
  std::vector<double> errors;
  EverySample([&](double et) {
    errors.push_back(std::fabs(Wrap180(ours(et) - Reference::Longitude(body, et))) * 3600);
  });
  const Stats s = Of(errors);
  std::printf("%s, arcsec: median %.4f, 95%% %.4f, max %.4f\n", name, s.median, s.p95, s.max);
  return s;
}

TEST_F(Reference, SunWithinAFewHundredthsOfAnArcsecond) {
  PreciseEphemeris e;
  const Stats s =
      LongitudeErrorsArcsec("Sun", SE_SUN, [&](double et) { return e.Sun(et).longitude; });
  EXPECT_LT(s.p95, 0.05);  // measured 0.009"
  EXPECT_LT(s.max, 0.1);   // measured 0.02"
}

TEST_F(Reference, MoonWithinTheAccuracyOfMoon98) {
  PreciseEphemeris e;
  const Stats s =
      LongitudeErrorsArcsec("Moon", SE_MOON, [&](double et) { return e.Moon(et).longitude; });
  EXPECT_LT(s.median, 2.5);  // measured 1.74"
  EXPECT_LT(s.p95, 7.0);     // measured 5.3"
  EXPECT_LT(s.max, 20.0);    // measured 17.5"
}

// The two Lahiri definitions differ by a constant 0.14": the Swiss Ephemeris's reads
// 23 deg 15' 00.796" at 1956 March 21, 0h, the published value 23 deg 15' 00.658".
TEST_F(Reference, AyanamsaDiffersByAConstant) {
  PreciseEphemeris e;
  std::vector<double> offsets;
  EverySample([&](double et) {
    double ayanamsa;
    char error[256];
    swe_get_ayanamsa_ex(et, SEFLG_SWIEPH, &ayanamsa, error);
    offsets.push_back((e.TrueAyanamsa(et) - ayanamsa) * 3600);
    const double sun = Wrap180(e.SiderealSun(et).longitude - Longitude(SE_SUN, et, SEFLG_SIDEREAL));
    EXPECT_NEAR(sun * 3600, -offsets.back(), 0.2);
  });
  const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end());
  std::printf("ayanamsa - reference, arcsec: %.4f .. %.4f\n", *lo, *hi);
  EXPECT_GT(*lo, -0.16);
  EXPECT_LT(*hi, -0.12);
  EXPECT_LT(*hi - *lo, 0.03);
}

// Delta T: the same observed values from 1955 (where the reference leaves the
// Stephenson-Morrison-Hohenkerk 2016 spline for the Astronomical Almanac's table), within
// 5 s before (the older table against the 2016 spline), and within 6 s of the reference's
// own extrapolation to 2100.
TEST_F(Reference, DeltaTAgreesWhereBothAreObserved) {
  char error[256];
  double before = 0, observed = 0, future = 0;
  for (double year = 1800.0; year < 2100.0; year += 0.25) {
    const double jd = 2451544.5 + (year - 2000.0) * 365.2425;
    const double d = PreciseDeltaTSeconds(year) - swe_deltat_ex(jd, SEFLG_SWIEPH, error) * 86400;
    double& worst = year < 1955 ? before : year <= 2023 ? observed : future;
    worst = std::max(worst, std::fabs(d));
  }
  std::printf("Delta T - reference, s: before 1955 %.2f, 1955-2023 %.2f, after %.2f\n", before,
              observed, future);
  EXPECT_LT(before, 5.5);
  EXPECT_LT(observed, 0.1);
  EXPECT_LT(future, 6.0);
}

}  // namespace
}  // namespace tithi
