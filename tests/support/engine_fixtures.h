// Shared fixtures of the engine tests: recognisable name tables, a still ephemeris, the
// built intercalary table and calculation requests. The report's helpers are in
// report_fixtures.h.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "calendar/precise_intercalary.h"
#include "events/calculation.h"
#include "events/ephemeris_method.h"

namespace tithi::testing {

// Names that show their own slot: "T1".."T30", "N1".."N27" with "c" + number in the last
// four characters, "M1".."M13", "R1".."R12", each padded to its slot width.
inline NameTables NumberedNames() {
  NameTables names;
  for (int i = 1; i <= 30; ++i)
    names.TithiNames[i] = FitSlot("T" + std::to_string(i), TithiNameWidth);
  for (int i = 1; i <= 27; ++i) {
    names.NaksatraNames[i] =
        FitSlot(FitSlot("N" + std::to_string(i), 16) + "c" + std::to_string(i), NaksatraNameWidth);
  }
  for (int i = 1; i <= 13; ++i)
    names.MonthNames[i] = FitSlot("M" + std::to_string(i), MonthNameWidth);
  for (int i = 1; i <= 12; ++i)
    names.RasiNames[i] = FitSlot("R" + std::to_string(i), RasiNameWidth);
  return names;
}

// The classical method with a Sun and a Moon that stand still (Sun at 10 degrees, Moon at
// 95 degrees moving 13 degrees a day), so that no Newton step settles; with `sunless`, a
// Sun that gives no longitude at all.
class StillEphemeris : public ClassicalEphemerisMethod {
 public:
  explicit StillEphemeris(bool sunless = false) : sunless_(sunless) {}
  std::optional<double> SunLongitude(double) override {
    if (sunless_) return std::nullopt;
    return 10;
  }
  MoonPosition MoonLongitude(double) override { return {95, 13}; }

 private:
  bool sunless_;
};

// The intercalary table built beside the programs.
inline std::string BuiltTablePath() {
  return std::string(TITHI_BINARY_DIR) + "/TITHI.PUR";
}

// The built table, read once: 112 little-endian single-precision records (the file's
// reader and its checks belong to the files room and are tested there).
inline const IntercalaryTable& BuiltTable() {
  static const IntercalaryTable table = [] {
    std::ifstream file(BuiltTablePath(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    IntercalaryTable records{};
    for (std::size_t r = 0; r < records.size() && 4 * r + 4 <= bytes.size(); ++r) {
      std::uint32_t word = 0;
      for (int b = 3; b >= 0; --b)
        word = (word << 8) | static_cast<unsigned char>(bytes[4 * r + static_cast<std::size_t>(b)]);
      records[r] = std::bit_cast<float>(word);
    }
    return records;
  }();
  return table;
}

// The request of a calculation with the given start and month count, at `utcOffsetHours`
// (local time minus UT, hours, positive East; 0 by default).
inline CalendarRequest Inputs(int day, int month, int year, int months, double utcOffsetHours = 0) {
  CalendarRequest in;
  in.startDay = static_cast<int16>(day);
  in.startMonth = static_cast<int16>(month);
  in.startYear = static_cast<int16>(year);
  in.monthCount = static_cast<int16>(months);
  in.utcOffsetHours = utcOffsetHours;
  return in;
}

// The calendar of `in` with the numbered names: precise (with its computed table) or
// classical (with TITHI.PUR).
inline LunarCalendar Compute(const CalendarRequest& in, EphemerisKind kind) {
  static const NameTables names = NumberedNames();
  static const IntercalaryTable computed = PreciseIntercalaryTable().value();
  std::unique_ptr<EphemerisMethod> method = MakeEphemerisMethod(kind);
  CalculationEnvironment env{names, WeekdayNamesEnglish,
                             kind == EphemerisKind::Precise ? computed : BuiltTable()};
  env.ephemeris = method.get();
  CalculationResult result = ComputeCalendar(in, env);
  EXPECT_EQ(result.fault, std::nullopt);
  return result.calendar;
}

// Events at the given instants, their index telling the order stored.
inline std::vector<Event> EventsAt(const std::vector<double>& times) {
  std::vector<Event> events;
  for (std::size_t i = 0; i < times.size(); ++i) {
    Event e;
    e.index = static_cast<int16>(i);
    e.instantEt = times[i];
    events.push_back(e);
  }
  return events;
}

}  // namespace tithi::testing
