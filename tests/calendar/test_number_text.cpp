// Number texts of the report and the form.
#include <gtest/gtest.h>

#include "calendar/number_text.h"

namespace tithi {
namespace {

TEST(NumberText, Table) {
  struct Case {
    double value;
    const char* text;    // with the leading blank of non-negative values
    const char* short_;  // without it
  };
  const Case cases[] = {
      {-5, "-5", "-5"},           {5.5, " 5.5", "5.5"},
      {0.5, " .5", ".5"},         {0, " 0", "0"},
      {-0.0, " 0", "0"},          {-0.5, "-.5", "-.5"},
      {12, " 12", "12"},          {-12, "-12", "-12"},
      {-5.5, "-5.5", "-5.5"},     {1.25, " 1.25", "1.25"},
      {-0.25, "-.25", "-.25"},    {0.1, " .1", ".1"},
      {100, " 100", "100"},       {1997, " 1997", "1997"},
      {10.75, " 10.75", "10.75"}, {-11.5, "-11.5", "-11.5"},
      {511, " 511", "511"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
    EXPECT_EQ(ShortNumberText(c.value), c.short_) << c.value;
  }
}

}  // namespace
}  // namespace tithi
