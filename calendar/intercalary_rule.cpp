// The intercalary-month rule; described in calendar/intercalary_rule.h.
#include "calendar/intercalary_rule.h"

namespace tithi {

void ApplyIntercalaryRule(const SunSignAtNewMoon& signAt, IntercalaryRuleRecords& out) {
  out.records.clear();
  out.lost.clear();
  out.skipped.clear();
  out.fault.reset();
  float k = GaurabdaFirstLunation + 0.5f;  // the new moon inside the first month
  std::optional<int> sign = signAt(k);
  bool skipNext = false;
  for (int month = 0; static_cast<int>(out.records.size()) < IntercalaryRecords; ++month) {
    if (!sign || month >= IntercalaryRuleMonthCap) {
      out.fault = Fault::NotConverged;
      return;
    }
    const std::optional<int> next = signAt(k + 1.0f);
    if (!next) {
      out.fault = Fault::NotConverged;
      return;
    }
    const int steps = (*next - *sign + 12) % 12;  // sankrantis in the month from k to k + 1
    if (steps == 0) {
      if (skipNext) {
        skipNext = false;  // the partner after a lost month: not listed
        out.skipped.push_back(k);
      } else {
        out.records.push_back(k - 0.5f);
      }
    } else if (steps == 2) {
      out.lost.push_back(k);
      skipNext = true;
    }
    sign = next;
    k += 1.0f;
  }
}

}  // namespace tithi
