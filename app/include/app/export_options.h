// The batch mode's export options: the output format and its file name.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "report/render_choice.h"  // ExportFormat

namespace tithi {

// A format's option value and the extension its files take.
struct ExportFormatEntry {
  ExportFormat format;
  std::string_view name;       // value of --format
  std::string_view extension;  // of the output file
};

// The formats in the order --help lists them; `text` is the classical report.
inline constexpr std::array<ExportFormatEntry, 6> ExportFormats = {{
    {ExportFormat::Text, "text", ".TXT"},
    {ExportFormat::Utf8, "utf8", ".txt"},
    {ExportFormat::Csv, "csv", ".csv"},
    {ExportFormat::Json, "json", ".json"},
    {ExportFormat::Ics, "ics", ".ics"},
    {ExportFormat::Html, "html", ".html"},  // the day calendar's month grid (--days only)
}};

// The format named `name` (exactly as listed, lower case); nullopt for any other text.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// The names of the formats joined by ", ": "text, utf8, csv, json, ics".
std::string ExportFormatChoices();

// The output path for an --output text and a format: the text trimmed of blanks as the form
// trims its field, the form's file-name rule (upper-cased, cut at the first ".") applied to
// the part after the last "/", the folder before it kept, and the format's extension
// (".TXT" for `text`); nullopt when that part, or its part before the first ".", is blank
// (".", "..", ".cal"). "cal" gives "CAL.TXT", "CAL.txt", "CAL.csv", "CAL.json", "CAL.ics".
std::optional<std::string> ExportPathFor(std::string_view text, ExportFormat format);

// Whether an --output text asks for standard output: exactly "-".
inline bool IsStandardOutput(std::string_view text) {
  return text == "-";
}

}  // namespace tithi
