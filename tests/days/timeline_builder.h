// A small builder of synthetic day timelines from "day HH:MM" local instants.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "days/day_timeline.h"

namespace tithi {

// UT Julian day of local midnight starting synthetic day 0.
inline constexpr double SyntheticDayZeroUtJd = 2460000.5;

// Builds a timeline of `dayCount` consecutive days, each with the same sunrise and sunset
// unless set otherwise, and tithi and naksatra spans from their starts. Local time is
// UT + utcOffsetHours.
class TimelineBuilder {
 public:
  explicit TimelineBuilder(int dayCount, std::string_view sunrise = "06:00",
                           std::string_view sunset = "18:00", double utcOffsetHours = 0)
      : utcOffsetHours_(utcOffsetHours) {
    for (int day = 0; day < dayCount; ++day) {
      CivilDay civil;
      civil.sunriseUtJd = Local(day, sunrise);
      civil.sunsetUtJd = Local(day, sunset);
      timeline_.days.push_back(civil);
    }
  }

  // UT Julian day of `clock` ("HH:MM") on local day `day`.
  double Local(int day, std::string_view clock) const {
    int hours = 0, minutes = 0;
    std::sscanf(std::string(clock).c_str(), "%d:%d", &hours, &minutes);
    return SyntheticDayZeroUtJd + day + (hours * 60 + minutes) / 1440.0 - utcOffsetHours_ / 24.0;
  }
  // UT Julian day of "D HH:MM" (local day D).
  double At(std::string_view dayAndClock) const {
    const std::size_t blank = dayAndClock.find(' ');
    const int day = std::stoi(std::string(dayAndClock.substr(0, blank)));
    return Local(day, dayAndClock.substr(blank + 1));
  }

  TimelineBuilder& Sunrise(int day, std::string_view clock) {
    timeline_.days[static_cast<std::size_t>(day)].sunriseUtJd = Local(day, clock);
    return *this;
  }
  TimelineBuilder& Sunset(int day, std::string_view clock) {
    timeline_.days[static_cast<std::size_t>(day)].sunsetUtJd = Local(day, clock);
    return *this;
  }
  TimelineBuilder& NoSunrise(int day) {
    timeline_.days[static_cast<std::size_t>(day)].sunriseUtJd.reset();
    return *this;
  }
  // Day `day` a date of a polar day: no sunrise nor sunset at all, its local date ending at
  // the next day's 00:00.
  TimelineBuilder& PolarDate(int day) {
    NoSunrise(day).NoSunset(day);
    timeline_.days[static_cast<std::size_t>(day)].polarDateEndUtJd = Local(day + 1, "00:00");
    return *this;
  }
  TimelineBuilder& NoSunset(int day) {
    timeline_.days[static_cast<std::size_t>(day)].sunsetUtJd.reset();
    return *this;
  }
  // Tithi `index` starts at "D HH:MM"; it ends where the next one given starts (the last one
  // given only closes the one before it).
  TimelineBuilder& Tithi(int index, std::string_view start) {
    tithiStarts_.push_back({index, At(start)});
    return *this;
  }
  TimelineBuilder& Tithi(int index, double startUtJd) {
    tithiStarts_.push_back({index, startUtJd});
    return *this;
  }
  TimelineBuilder& Naksatra(int index, std::string_view start) {
    naksatraStarts_.push_back({index, At(start)});
    return *this;
  }

  DayTimeline Build() const {
    DayTimeline timeline = timeline_;
    timeline.tithis = Spans(tithiStarts_);
    timeline.naksatras = Spans(naksatraStarts_);
    return timeline;
  }

 private:
  static std::vector<Span> Spans(const std::vector<std::pair<int, double>>& starts) {
    std::vector<Span> spans;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
      spans.push_back({starts[i].first, starts[i].second, starts[i + 1].second});
    return spans;
  }

  double utcOffsetHours_;
  DayTimeline timeline_;
  std::vector<std::pair<int, double>> tithiStarts_;
  std::vector<std::pair<int, double>> naksatraStarts_;
};

}  // namespace tithi
