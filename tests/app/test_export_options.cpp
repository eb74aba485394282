// The export options' rules: format names and output names per format.
#include <gtest/gtest.h>

#include "app/export_options.h"

namespace tithi {
namespace {

TEST(ExportOptions, FormatsAreNamedExactly) {
  for (const ExportFormatEntry& entry : ExportFormats)
    EXPECT_EQ(ExportFormatNamed(entry.name), entry.format) << entry.name;
  for (const char* name : {"", "TEXT", "Csv", "xml", "ics ", "utf-8"})
    EXPECT_EQ(ExportFormatNamed(name), std::nullopt) << name;
  EXPECT_EQ(ExportFormatChoices(), "text, utf8, csv, json, ics, html");
}

TEST(ExportOptions, OutputNamesKeepTheStemAndTakeTheFormatsExtension) {
  const struct {
    const char* text;
    ExportFormat format;
    const char* path;
  } cases[] = {
      {"cal", ExportFormat::Text, "CAL.TXT"},
      {"cal", ExportFormat::Utf8, "CAL.txt"},
      {"cal", ExportFormat::Csv, "CAL.csv"},
      {"cal", ExportFormat::Json, "CAL.json"},
      {"cal", ExportFormat::Ics, "CAL.ics"},
      {" my.cal.x ", ExportFormat::Csv, "MY.csv"},
      {"out/sub/cal.ics", ExportFormat::Ics, "out/sub/CAL.ics"},
      {" sub/cal", ExportFormat::Text, "sub/CAL.TXT"},  // trimmed as the form trims
  };
  for (const auto& c : cases) EXPECT_EQ(ExportPathFor(c.text, c.format), c.path) << c.text;
  EXPECT_EQ(ExportPathFor("  ", ExportFormat::Json), std::nullopt);
  EXPECT_EQ(ExportPathFor("dir/", ExportFormat::Ics), std::nullopt);
  // An empty stem would be a hidden file: refused like a blank name.
  for (const char* text : {".", "..", ".cal", "dir/.cal", "dir/.."})
    EXPECT_EQ(ExportPathFor(text, ExportFormat::Text), std::nullopt) << text;
  EXPECT_TRUE(IsStandardOutput("-"));
  EXPECT_FALSE(IsStandardOutput("--"));
  EXPECT_FALSE(IsStandardOutput(" -"));
}

}  // namespace
}  // namespace tithi
