// Gaurabda arithmetic and the intercalary-month scan.
#include "calendar/gaurabda.h"

#include <algorithm>
#include <cmath>

#include "calendar/number_text.h"
#include "calendar/time_scales.h"
#include "ephemeris/ephemeris.h"

namespace tithi {

IntercalaryScan ScanIntercalaryTable(const IntercalaryTable& table, float lunation) {
  IntercalaryScan scan{0, 0, lunation, false};
  for (const float v : table) {
    if (v < scan.Lunation) {
      ++scan.IntercalaryCount;
      if (v == scan.Lunation - 1.0f) {
        // The run entered a split month after its opening full moon: start at that full moon.
        scan.PeriodMode = 1;
        scan.Lunation -= 1.0f;
        scan.lowered = true;
        --scan.IntercalaryCount;
        return scan;
      }
    } else if (v > scan.Lunation) {
      scan.PeriodMode = 0;
      return scan;
    } else {
      scan.PeriodMode = 1;
      return scan;
    }
  }
  scan.PeriodMode = 0;  // every entry is behind: an ordinary month
  return scan;
}

int LastIntercalaryYear(const IntercalaryTable& table) {
  const double newMoon = NewMoon(static_cast<double>(table.back() + 0.5f));  // ephemeris time
  return CalendarDate(newMoon - DeltaT(newMoon) / 24.0).year;
}

GaurabdaMonth GaurabdaNumbers(float lunation, int16 intercalaryCount) {
  // Single precision, a whole number: months since month 1 of Gaurabda year 313.
  const float n = lunation - static_cast<float>(intercalaryCount) - GaurabdaFirstLunation;
  // n >= 0 from March 1799 on with a checked table. Whatever the table, the month number
  // stays 1..12 (it indexes the month names): floor division, and n kept within +/-30000
  // months so that the conversion and the 16-bit year are defined.
  const float bounded = std::isnan(n) ? 0.0f : std::clamp(n, -30000.0f, 30000.0f);
  const int months = static_cast<int>(std::floor(bounded));
  const int years = months >= 0 ? months / 12 : -((11 - months) / 12);
  GaurabdaMonth out;
  out.GaurabdaYear = static_cast<int16>(years + 313);
  out.GaurabdaMonthNo = static_cast<int16>(months - 12 * years + 1);
  return out;
}

std::string HeadingText(const std::string& monthName, int16 gaurabdaYear) {
  std::string name = monthName;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  const std::string s = name + ", Gaurabda" + NumberText(gaurabdaYear);
  const int length = static_cast<int>(s.size());
  const int margin = std::max(0, static_cast<int>(std::nearbyint((79 - length) / 2.0)));
  std::string line = std::string(static_cast<std::size_t>(margin), ' ') + s;  // margin >= 0
  line.resize(79, ' ');
  return line;
}

}  // namespace tithi
