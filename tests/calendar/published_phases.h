// Published instants of new and full moons (to the minute, Universal Time) for 1801-2100,
// read from tests/data/moon_phases.csv, whose rows name their source.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace tithi::testing {

struct PublishedPhase {
  std::string text;  // the instant as published, for messages
  double utJd;       // Julian day, Universal Time
  bool full;         // full moon (else new moon)
};

// Julian day of a Gregorian civil date and time, through the standard library's calendar
// (days since 1970-01-01, whose 0 h is Julian day 2440587.5).
inline double GregorianJd(int year, int month, int day, double hours = 0) {
  using namespace std::chrono;
  const sys_days days{std::chrono::year{year} / month / day};
  return 2440587.5 + days.time_since_epoch().count() + hours / 24;
}

// Every row of the file; fails the calling test if the file is missing or malformed.
inline std::vector<PublishedPhase> ReadPublishedPhases() {
  std::vector<PublishedPhase> phases;
  std::ifstream in(std::string(TITHI_TEST_DATA) + "/moon_phases.csv");
  EXPECT_TRUE(in.good()) << "tests/data/moon_phases.csv not readable";
  std::string line;
  // Lines may end in CR LF.
  auto next = [&in, &line] {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  next();
  EXPECT_EQ(line, "datetime_ut,phase,eclipse,source");
  while (next()) {
    int y, mo, d, h, mi;
    char kind[16] = {};
    if (std::sscanf(line.c_str(), "%d-%d-%dT%d:%dZ,%15[a-z_]", &y, &mo, &d, &h, &mi, kind) != 6) {
      ADD_FAILURE() << "malformed row: " << line;
      continue;
    }
    const std::string k = kind;
    EXPECT_TRUE(k == "new_moon" || k == "full_moon") << line;
    phases.push_back({line.substr(0, 17), GregorianJd(y, mo, d, h + mi / 60.0), k == "full_moon"});
  }
  return phases;
}

}  // namespace tithi::testing
