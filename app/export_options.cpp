// The batch mode's export options.
#include "app/export_options.h"

#include "app/input_rules.h"

namespace tithi {

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  for (const ExportFormatEntry& entry : ExportFormats)
    if (entry.name == name) return entry.format;
  return std::nullopt;
}

std::string ExportFormatChoices() {
  std::string choices;
  for (const ExportFormatEntry& entry : ExportFormats) {
    if (!choices.empty()) choices += ", ";
    choices += entry.name;
  }
  return choices;
}

std::optional<std::string> ExportPathFor(std::string_view text, ExportFormat format) {
  // Trimmed of blanks first, as the form trims its field, so that " sub/cal" is sub/CAL.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  const std::size_t slash = text.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? "" : text.substr(0, slash + 1);
  const std::string_view last = slash == std::string_view::npos ? text : text.substr(slash + 1);
  std::optional<std::string> name = OutputFileNameFor(last);  // "CAL.TXT"
  if (!name) return std::nullopt;
  for (const ExportFormatEntry& entry : ExportFormats) {
    if (entry.format != format) continue;
    name->resize(name->size() - 4);  // the ".TXT" of the form's rule
    *name += entry.extension;
  }
  return std::string(folder) + *name;
}

}  // namespace tithi
