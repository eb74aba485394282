// The intercalary table computed from the precise ephemeris, built once a test program and
// shared by the tests of its computation and the checks of both tables against the
// published calendar.
#pragma once

#include <cstddef>

#include "calendar/precise_intercalary.h"
#include "calendar/precise_time.h"
#include "ephemeris/precise.h"

namespace tithi::testing::precise {

// The one precise ephemeris the computations share (its caches kept across tests).
inline PreciseEphemeris& Ephemeris() {
  static PreciseEphemeris e;
  return e;
}

// The records ComputePreciseIntercalaryRecords finds.
inline const PreciseIntercalaryRecords& Computed() {
  static const PreciseIntercalaryRecords r = ComputePreciseIntercalaryRecords(Ephemeris());
  return r;
}

// The computed records as a table (its slots past the records left zero).
inline const IntercalaryTable& Table() {
  static const IntercalaryTable t = [] {
    IntercalaryTable table{};
    for (std::size_t i = 0; i < table.size() && i < Computed().records.size(); ++i)
      table[i] = Computed().records[i];
    return table;
  }();
  return t;
}

// Universal Time Julian day of the precise phase k (whole: new moon; + 0.5: full moon).
inline double PhaseUt(double k) {
  const double jd = Ephemeris().NewMoon(k).value();
  return jd - PreciseDeltaTHours(jd) / 24.0;
}

}  // namespace tithi::testing::precise
