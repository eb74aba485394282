// The Ekadasi names by month slot and paksa.
#include <gtest/gtest.h>

#include "data/ekadasi_names.h"

namespace tithi {
namespace {

TEST(EkadasiNames, ByMonthSlotAndPaksa) {
  struct Case {
    int slot;
    bool bright;
    const char* name;
  };
  const Case cases[] = {
      {1, false, "Papamocani"}, {1, true, "Kamada"},     {3, true, "Pandava Nirjala"},
      {4, true, "Sayana"},      {6, false, "Annada"},    {8, true, "Utthana"},
      {10, false, "Saphala"},   {11, false, "Sat-tila"}, {12, true, "Amalaki"},
      {13, false, "Parama"},    {13, true, "Padmini"},
  };
  // Wrapping the expected name in an optional makes a missing name fail as a mismatch, with no
  // dereference, and string_view compares characters, not pointers.
  for (const Case& c : cases)
    EXPECT_EQ(EkadasiName(c.slot, c.bright), std::optional<std::string_view>(c.name));
  // Holds the lookup to being constexpr: a change that needs run time stops the build here.
  static_assert(EkadasiName(10, false) == std::optional<std::string_view>("Saphala"));
}

TEST(EkadasiNames, EveryMonthHasTwoDistinctNames) {
  for (int slot = 1; slot <= 13; ++slot) {
    // ASSERT, not EXPECT: the dereferences below need both values present.
    ASSERT_TRUE(EkadasiName(slot, false).has_value());
    ASSERT_TRUE(EkadasiName(slot, true).has_value());
    EXPECT_NE(*EkadasiName(slot, false), *EkadasiName(slot, true));
  }
  // The array is indexed from 0 while slots run 1 to 13, so index 12 is the thirteenth entry.
  EXPECT_EQ(EkadasiNames[12].month, "Purusottama");
  EXPECT_EQ(EkadasiNames[0].month, "Visnu");
}

TEST(EkadasiNames, SlotsOutsideTheTableHaveNone) {
  // 0 and 14 sit just outside the valid 1 to 13.
  for (int slot : {-1, 0, 14, 100}) {
    EXPECT_FALSE(EkadasiName(slot, false).has_value()) << slot;
    EXPECT_FALSE(EkadasiName(slot, true).has_value()) << slot;
  }
}

}  // namespace
}  // namespace tithi
