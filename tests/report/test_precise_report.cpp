// The report of the precise method: the classical layout with the true ayanamsa.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calendar/precise_intercalary.h"
#include "data/tables.h"
#include "ephemeris/precise.h"
#include "support/report_fixtures.h"

namespace tithi {
namespace {

using testing::Compute;
using testing::Inputs;


// The precise report has the classical layout, block for block: the same headings and fixed
// lines, an ayanamsa line with the true ayanamsa at the period's opening, and its events in
// order inside the period.
TEST(PreciseMethod, ReportKeepsTheLayoutAndPrintsTheTrueAyanamsa) {
  const CalendarRequest in = Inputs(1, 1, 2001, 12, 5.5);  // the split month of 2001
  const LunarCalendar precise = Compute(in, EphemerisKind::Precise);
  const LunarCalendar classical = Compute(in, EphemerisKind::Classical);
  std::string errorP, errorC;
  const std::vector<testing::Block> blocksP =
      testing::SplitBlocks(RenderTextReport(precise), errorP);
  const std::vector<testing::Block> blocksC =
      testing::SplitBlocks(RenderTextReport(classical), errorC);
  ASSERT_EQ(errorP, "");
  ASSERT_EQ(errorC, "");
  ASSERT_EQ(blocksP.size(), blocksC.size());
  EXPECT_TRUE(std::any_of(precise.months.begin(), precise.months.end(),
                          [](const Month& m) { return m.intercalary; }));
  PreciseEphemeris reference;
  std::size_t b = 0;
  for (const Month& month : precise.months) {
    for (const Period& period : month.periods) {
      const testing::Block& p = blocksP[b];
      const testing::Block& c = blocksC[b];
      ++b;
      for (const std::string& line : p.lines) EXPECT_EQ(line.size(), 79u);
      EXPECT_EQ(p.lines[0], c.lines[0]);  // the heading
      EXPECT_EQ(p.lines[1].substr(0, 70), c.lines[1].substr(0, 70));
      EXPECT_EQ(p.lines[1].substr(70), AyanamsaText(reference.TrueAyanamsa(period.startEt)));
      for (int line = 2; line <= 4; ++line) EXPECT_EQ(p.lines[line], c.lines[line]);
      EXPECT_EQ(p.lines.back(), c.lines.back());
      EXPECT_EQ(testing::TithiRows(p).size(), testing::TithiRows(c).size());
      for (std::size_t i = 0; i < period.events.size(); ++i) {
        EXPECT_GE(period.events[i].instantEt, period.startEt);
        EXPECT_LT(period.events[i].instantEt, period.endEt);
        if (i > 0) {
          EXPECT_LE(period.events[i - 1].instantEt, period.events[i].instantEt);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tithi
