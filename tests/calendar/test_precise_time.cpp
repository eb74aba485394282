// The precise Delta T and the computed Lahiri ayanamsa against published values
// (tests/data/ayanamsa_deltat.csv, each row with its source).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "calendar/precise_time.h"
#include "ephemeris/precise.h"
#include "published_phases.h"

namespace tithi {
namespace {

struct Row {
  std::string quantity, epoch, value;
};

// The first three columns of every row (the value may be quoted).
std::vector<Row> ReadRows() {
  std::ifstream in(std::string(TITHI_TEST_DATA) + "/ayanamsa_deltat.csv");
  EXPECT_TRUE(in.good());
  std::vector<Row> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    Row r;
    std::size_t a = line.find(','), b = line.find(',', a + 1);
    r.quantity = line.substr(0, a);
    r.epoch = line.substr(a + 1, b - a - 1);
    std::size_t end;
    if (line[b + 1] == '"') {
      end = line.find("\",", b + 2);
      for (std::size_t i = b + 2; i < end; ++i) r.value += line[i];
    } else {
      end = line.find(',', b + 1);
      r.value = line.substr(b + 1, end - b - 1);
    }
    rows.push_back(r);
  }
  return rows;
}

// Julian day of 0h on the yyyy-mm-dd date that starts `epoch`.
double EpochJd(const std::string& epoch) {
  int y = 0, m = 1, d = 1;
  std::sscanf(epoch.c_str(), "%d-%d-%d", &y, &m, &d);
  return testing::GregorianJd(y, m, d);
}

// Degrees of a "d m s" text with any separators.
double Degrees(const std::string& text) {
  int d = 0, m = 0;
  double s = 0;
  std::sscanf(text.c_str(), "%d%*[^0-9]%d%*[^0-9]%lf", &d, &m, &s);
  return d + m / 60.0 + s / 3600.0;
}

// The year-start values of the Astronomical Almanac table and the USNO/IERS values at dates.
TEST(PreciseDeltaTHours, MatchesThePublishedValues) {
  int checked = 0;
  for (const Row& r : ReadRows()) {
    if (r.epoch.find('/') != std::string::npos) continue;  // a row of several rounded values
    if (r.quantity == "delta_t_TT_minus_UT") {
      EXPECT_NEAR(PreciseDeltaTSeconds(std::stod(r.epoch)), std::stod(r.value), 0.005) << r.epoch;
      ++checked;
    } else if (r.quantity == "delta_t_TT_minus_UT1") {
      const double year = PreciseDecimalYear(EpochJd(r.epoch));
      EXPECT_NEAR(PreciseDeltaTSeconds(year), std::stod(r.value), 0.02) << r.epoch;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 12);
}

TEST(PreciseDeltaTHours, IsContinuousAtEveryJoin) {
  for (const double year : {1700.0, 1800.0, 1900.5, 2025.0}) {
    EXPECT_NEAR(PreciseDeltaTSeconds(year - 1e-9), PreciseDeltaTSeconds(year + 1e-9), 0.2) << year;
  }
  EXPECT_NEAR(PreciseDeltaTSeconds(2025.0), 69.14, 1e-9);
}

TEST(PreciseDeltaTHours, GrowsSmoothlyAfterTheLastObservedYear) {
  double last = PreciseDeltaTSeconds(2025.0);
  for (double y = 2026; y <= 2100; y += 1) {
    const double v = PreciseDeltaTSeconds(y);
    EXPECT_GT(v, last);
    last = v;
  }
  EXPECT_NEAR(PreciseDeltaTSeconds(2050.0), 69.14 + 0.15 * 25 + 0.0032 * 625, 1e-6);
  EXPECT_NEAR(PreciseDeltaTSeconds(2100.0), 98.39, 0.01);
}

TEST(PreciseDeltaTHours, InHoursAtAJulianDay) {
  // 1 January 2000, 0h: 63.83 s.
  EXPECT_NEAR(PreciseDeltaTHours(2451544.5) * 3600.0, 63.83, 1e-6);
  EXPECT_NEAR(PreciseDecimalYear(2451544.5), 2000.0, 1e-12);
}

// The yearly 1 January table and Lahiri's value for 2000 are true ayanamsas (with
// nutation), to the whole second; the 1900 value of the Astrowiki is the mean one.
TEST(PreciseAyanamsa, MatchesThePublishedValues) {
  PreciseEphemeris e;
  int checked = 0;
  for (const Row& r : ReadRows()) {
    const double jd = EpochJd(r.epoch);
    if (r.quantity == "ayanamsa_table_1jan" && r.value.find("garbled") == std::string::npos) {
      EXPECT_NEAR(e.TrueAyanamsa(jd), Degrees(r.value), 1.5 / 3600) << r.epoch;
      ++checked;
    }
    if (r.quantity == "ayanamsa_lahiri" && r.epoch == "2000-01-01") {
      EXPECT_NEAR(e.TrueAyanamsa(jd), Degrees(r.value), 1.0 / 3600);
      ++checked;
    }
    if (r.quantity == "ayanamsa_lahiri" && r.epoch == "1900-01-01") {
      EXPECT_NEAR(PreciseEphemeris::MeanAyanamsa(jd), Degrees(r.value), 0.5 / 3600);
      ++checked;
    }
  }
  EXPECT_GE(checked, 38);
}

}  // namespace
}  // namespace tithi
