// The time-zone and month-count checks that the form and the batch mode share: the bounds
// and the message each refusal carries.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/input_rules.h"

namespace tithi {
namespace {

TEST(InputRules, TimeZoneAcceptedUpToTwelveHoursEitherWay) {
  const struct {
    double hours;
    bool refused;
  } cases[] = {{0, false},     {-12, false},  {12, false}, {-5.5, false}, {11.99, false},
               {12.001, true}, {-12.5, true}, {13, true},  {-99, true}};
  for (const auto& c : cases) {
    const std::optional<InputRefusal> error = CheckTimeZone(c.hours);
    EXPECT_EQ(error.has_value(), c.refused) << c.hours;
    if (error) {
      EXPECT_EQ(RefusalMessage(*error), TimeZoneErrorMessage) << c.hours;
    }
  }
}

TEST(InputRules, MonthCountAcceptedFromZeroToNinetyNine) {
  const struct {
    int16 count;
    const std::string* message;  // null when accepted
  } cases[] = {{0, nullptr},
               {1, nullptr},
               {99, nullptr},
               {-1, &MonthCountErrorMessage},
               {-32768, &MonthCountErrorMessage},
               {100, &MonthCountTooLargeMessage},
               {32767, &MonthCountTooLargeMessage}};
  for (const auto& c : cases) {
    const std::optional<InputRefusal> error = CheckMonthCount(c.count);
    ASSERT_EQ(error.has_value(), c.message != nullptr) << c.count;
    if (error) {
      EXPECT_EQ(RefusalMessage(*error), *c.message) << c.count;
    }
  }
  // The refusal that only the batch mode can meet reads like the form's own messages.
  EXPECT_EQ(PlainMessage(MonthCountTooLargeMessage), "Error. Must not be more than 99 months");
}

}  // namespace
}  // namespace tithi
