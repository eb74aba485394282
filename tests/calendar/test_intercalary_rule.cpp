// The intercalary-month rule on made-up sign sequences: what it lists, what it leaves out,
// and the faults that end it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "calendar/gaurabda.h"
#include "calendar/intercalary_rule.h"

namespace tithi {
namespace {

constexpr float kFirstNewMoon = GaurabdaFirstLunation + 0.5f;

// The Sun's sign at new moon k: one sign a month, except that the months opening at the
// new moons in `stay` hold no sankranti and those in `twice` hold two.
SunSignAtNewMoon Script(std::vector<float> stay, std::vector<float> twice) {
  return [stay, twice](float k) -> std::optional<int> {
    int sign = 0;
    for (float m = kFirstNewMoon; m < k; m += 1.0f) {
      int steps = 1;
      for (const float s : stay)
        if (s == m) steps = 0;
      for (const float t : twice)
        if (t == m) steps = 2;
      sign = (sign + steps) % 12;
    }
    return sign;
  };
}

TEST(IntercalaryRule, ListsMonthsWithoutASankrantiAndLeavesOutThePartnerOfALostMonth) {
  // Intercalary months opening at new moons 10 and 20 after the first; a lost month at 25;
  // the month without a sankranti at 30 follows it and is left out; 40 is listed again.
  // Then one every 33 months gives the rest of the 112 records.
  const float a = kFirstNewMoon;
  std::vector<float> stay = {a + 10, a + 20, a + 30, a + 40};
  for (int r = 0; r < IntercalaryRecords; ++r) stay.push_back(a + 50 + 33.0f * r);
  IntercalaryRuleRecords out;
  ApplyIntercalaryRule(Script(stay, {a + 25}), out);
  ASSERT_EQ(out.fault, std::nullopt);
  ASSERT_EQ(out.records.size(), static_cast<std::size_t>(IntercalaryRecords));
  EXPECT_EQ(out.records[0], a + 10 - 0.5f);  // the full moon opening the calendar month
  EXPECT_EQ(out.records[1], a + 20 - 0.5f);
  EXPECT_EQ(out.records[2], a + 40 - 0.5f);
  EXPECT_EQ(out.records[3], a + 50 - 0.5f);
  EXPECT_EQ(out.lost, std::vector<float>{a + 25});
  EXPECT_EQ(out.skipped, std::vector<float>{a + 30});
}

TEST(IntercalaryRule, EndsWithNotConvergedWithoutASignOrPastItsCap) {
  IntercalaryRuleRecords out;
  // No month without a sankranti: the rule passes its month cap.
  int calls = 0;
  ApplyIntercalaryRule(
      [&](float k) -> std::optional<int> {
        ++calls;
        return static_cast<int>(k - kFirstNewMoon) % 12;
      },
      out);
  EXPECT_EQ(out.fault, Fault::NotConverged);
  EXPECT_TRUE(out.records.empty());
  EXPECT_EQ(calls, IntercalaryRuleMonthCap + 1);
  // An ephemeris that cannot give the sign, at the start and later on.
  // The months before the failing new moon are each listed: none, then 99.
  for (const int failAfter : {0, 100}) {
    const float failAt = kFirstNewMoon + static_cast<float>(failAfter);
    ApplyIntercalaryRule(
        [&](float k) -> std::optional<int> {
          if (k >= failAt) return std::nullopt;
          return 0;  // no sankranti: a record every month until then
        },
        out);
    EXPECT_EQ(out.fault, Fault::NotConverged) << failAt;
    EXPECT_EQ(out.records.size(), static_cast<std::size_t>(std::max(failAfter - 1, 0))) << failAt;
  }
}

}  // namespace
}  // namespace tithi
