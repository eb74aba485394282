// Whole reports pinned byte for byte. Each fixture in tests/data/golden was written by the
// batch mode and checked by hand against published data, as noted beside it; a change of
// any byte of a report (layout, rounding, order of rows, code page) fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/support.h"

namespace tithi {
namespace {

struct GoldenCase {
  const char* fixture;  // file in tests/data/golden
  const char* edition;  // "en" (tithi) or "ru" (tithi-ru)
  std::vector<std::string> arguments;
  const char* checked;  // how the fixture was checked when it was made
};

const GoldenCase kCases[] = {
    {"en-1997-03-01-tz-5.5-2m.TXT",
     "en",
     {"--date", "01.03.1997", "--tz", "-5.5", "--months", "2"},
     "Govinda 510 and Visnu 511; the new moons of 1997-03-09 01:15 UT and 1997-04-07 11:02 UT "
     "of the published phase tables show as Pratipat G at 6:45 and 16:32 local time"},
    {"ru-1997-03-01-tz-5.5-2m.TXT",
     "ru",
     {"--date", "01.03.1997", "--tz", "-5.5", "--months", "2"},
     "the English report with the code page 866 weekday abbreviations"},
    {"en-2023-08-01-tz-5.5-1m.TXT",
     "en",
     {"--date", "01.08.2023", "--tz", "-5.5", "--months", "1"},
     "Sridhara 537 split around the intercalary Purusottama from 18.07.2023 0:02 to "
     "16.08.2023 15:07, the published intercalary month of 18 July to 16 August 2023"},
    {"en-2099-12-31-tz0-1m.TXT",
     "en",
     {"--date", "31.12.2099", "--tz", "0", "--months", "1"},
     "the last month the form accepts: full moon 27.12.2099 13:01 and new moon 10.01.2100 "
     "12:58 UT against the published 13:00 and 12:57"},
    {"en-1800-01-01-tz5-1m.TXT",
     "en",
     {"--date", "01.01.1800", "--tz", "5", "--months", "1"},
     "the first month the form accepts: Narayana of Gaurabda 313 from the full moon of "
     "12.12.1799"},
};

TEST(GoldenReports, BatchModeWritesThePinnedBytes) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(std::string(c.fixture) + " (checked: " + c.checked + ")");
    testing::WorkFolder folder(c.edition);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--output", "golden"});
    const std::string program =
        std::string(TITHI_BINARY_DIR) + (c.edition == std::string("ru") ? "/tithi-ru" : "/tithi");
    const testing::RunResult run = folder.Run(program, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string expected =
        testing::FileBytes(std::string(TITHI_TEST_DATA) + "/golden/" + c.fixture);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(testing::FileBytes(folder.path() / "GOLDEN.TXT") == expected)
        << "the report differs from the fixture";
  }
}

}  // namespace
}  // namespace tithi
