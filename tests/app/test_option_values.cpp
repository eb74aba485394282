// The batch mode's number values: a plain decimal read whole, or refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/batch.h"
#include "app/option_values.h"

namespace tithi {
namespace {

// Each text must be consumed to its last character, so "99abc" and "5 " give no value instead of
// 99 or 5. The expected values are compared exactly; fractions such as 5.5 and 12.25 are exact in
// binary, so no tolerance is needed.
TEST(OptionValues, PlainDecimalIsReadWholeOrNotAtAll) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"5", 5.0},
      {"-5.5", -5.5},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"-0", 0.0},
      {"012.250", 12.25},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-.", std::nullopt},
      {"5,5", std::nullopt},
      {"5.5.5", std::nullopt},
      {"1e1", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"0x10", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"99abc", std::nullopt},
      {"--5", std::nullopt},
  };
  for (const auto& c : cases) {
    // The added quotes make the empty text and the texts with a leading or trailing space
    // recognisable in a failure message.
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(PlainDecimalValue(c.text), c.value);
  }
  // More digits than a double holds is still a number, beyond every range check.
  const std::optional<double> huge = PlainDecimalValue(std::string(400, '9'));
  // This has to stop the test on an empty result, because the next line dereferences it.
  ASSERT_TRUE(huge);
  EXPECT_GT(*huge, 1e300);
  // A value too small for a double reads as 0, with its sign, not as a huge one.
  const std::string tiny = "0." + std::string(400, '0') + "1";
  // The value is 10 to the power -401, below the smallest positive double. Comparison with 0.0
  // holds for either sign of zero.
  EXPECT_EQ(PlainDecimalValue(tiny), 0.0);
  EXPECT_EQ(PlainDecimalValue("-" + tiny), 0.0);
  // substr(1) drops the zero before the point, so the text starts "+00.000" and covers a plus sign
  // with extra leading zeros.
  EXPECT_EQ(PlainDecimalValue("+00" + tiny.substr(1)), 0.0);
  const std::optional<double> negativeHuge = PlainDecimalValue("-1" + std::string(400, '0'));
  ASSERT_TRUE(negativeHuge);
  EXPECT_LT(*negativeHuge, -1e300);
}

TEST(OptionValues, ZoneValueIsHoursAZoneNameOrNotANumber) {
  const struct {
    const char* text;
    ZoneValueKind kind;
  } cases[] = {
      {"-5.5", ZoneValueKind::Hours},
      {"12", ZoneValueKind::Hours},
      {"Asia/Kolkata", ZoneValueKind::ZoneName},
      {"Etc/GMT+5", ZoneValueKind::ZoneName},
      {"UTC", ZoneValueKind::ZoneName},
      {"America/Port_of_Spain", ZoneValueKind::ZoneName},
      {"abc", ZoneValueKind::ZoneName},
      {"5,5", ZoneValueKind::NotANumber},
      {"", ZoneValueKind::NotANumber},
      {"nan", ZoneValueKind::NotANumber},
      {"NaN", ZoneValueKind::NotANumber},
      {"Infinity", ZoneValueKind::NotANumber},
      {"-inf", ZoneValueKind::NotANumber},
      {"1e1", ZoneValueKind::NotANumber},
      {"5h", ZoneValueKind::NotANumber},
      {"/etc", ZoneValueKind::NotAZoneName},
      {"/etc/passwd", ZoneValueKind::NotAZoneName},
      {"Asia Kolkata", ZoneValueKind::NotAZoneName},
      {"Europe/Paris.", ZoneValueKind::NotAZoneName},
      {"UTC+5:30", ZoneValueKind::Hours},
      {"UTC-05:00", ZoneValueKind::Hours},
      {"UTC+5:3", ZoneValueKind::NotAZoneName},
      {"Nantes", ZoneValueKind::ZoneName},  // a city, not a number for beginning with "nan"
      {"New Delhi", ZoneValueKind::NotAZoneName},
      {"Москва", ZoneValueKind::NotAZoneName},
      // A zone name behind blanks or "./" is a slip in a zone name, not a number.
      {" Europe/London", ZoneValueKind::NotAZoneName},
      {"./Europe/London", ZoneValueKind::NotAZoneName},
      {"Europe/London ", ZoneValueKind::NotAZoneName},
      {" 5", ZoneValueKind::NotANumber},
      {" nan", ZoneValueKind::NotANumber},
      {".5x", ZoneValueKind::NotANumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(ClassifyZoneValue(c.text).kind, c.kind);
  }
  EXPECT_EQ(ClassifyZoneValue("-5.5").hours, -5.5);
  // ISO 8601's sign is positive East: the same hours as --tz -5.5 and --tz 5.
  EXPECT_EQ(ClassifyZoneValue("UTC+5:30").hours, ClassifyZoneValue("-5.5").hours);
  EXPECT_EQ(ClassifyZoneValue("UTC-05:00").hours, 5.0);
  // Which values may name a place of --place, to be looked up when no zone has that name.
  struct Place {
    const char* text;
    bool place;
  } places[] = {{"Toronto", true}, {"New Delhi", true}, {"Москва", true},
                {"Washington, D.C.", true}, {"Asia/Kolkata", false}, {"/etc/passwd", false},
                {"-5.5", false}, {"nan", false}, {"Toronto;", false}};
  for (const Place& p : places) EXPECT_EQ(ClassifyZoneValue(p.text).mayNamePlace, p.place) << p.text;
}

TEST(OptionValues, AZoneThatIsNoneIsToldTheClosestNames) {
  const std::vector<std::string> names = {"Asia/Kolkata", "Europe/Lisbon", "Europe/London"};
  EXPECT_EQ(UnknownZoneText("Europe/london", names),
            "no zone \"Europe/london\" in the system's time-zone database (closest: "
            "Europe/London, Europe/Lisbon; or hours -12..12, negative East)");
  EXPECT_EQ(UnknownZoneText("Xyzzy\x1b[31m", names),
            "no zone \"Xyzzy\\e[31m\" in the system's time-zone database (choices: a zone "
            "such as Asia/Kolkata, or hours -12..12, negative East)");
}

TEST(BatchArguments, ReadingRefusesAndWarnsWithoutTouchingAnything) {
  const char* const argv[] = {"tithi",  "--tz",       "5,5",      "--months=1e1",
                              "--date", "31.02.1997", "--output", "cal"};
  const BatchArguments read = ReadBatchArguments(8, argv);
  // Malformed values are not a usage error. They are collected in argument order, so one reading
  // reports both.
  EXPECT_FALSE(read.usageError);
  EXPECT_EQ(read.refusals, (std::vector<std::string>{"--tz: \"5,5\" is not a number",
                                                     "--months: \"1e1\" is not a number"}));
  // February 1997 has 28 days, so day 31 runs 3 days into March.
  EXPECT_EQ(read.warnings,
            std::vector<std::string>{
                "--date: 31.02.1997 is not a date of the calendar; taken as 03.03.1997"});
  // The inputs keep the day and month as given; only the warning shows the date they are taken as.
  EXPECT_EQ(read.inputs.StartDay, 31);
  EXPECT_EQ(read.inputs.StartMonth, 2);
  EXPECT_EQ(read.inputs.OutputFileName, "CAL.TXT");
}

}  // namespace
}  // namespace tithi
