// The observance table of a run.
#include "app/observance_setup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/time_zone.h"

namespace tithi {

// Gathers the observance tables of a run, loads them, readies the clocks of the places their rules
// name, and writes the rules out as tab-separated text. ObservanceFilePaths settles the order: the
// installed table, then the data folders from last to first, then the files the user gave.
// ObservanceTableFor loads that list as it stands. ObservanceRunFor and ObservanceListText each
// start from a loaded table and do not depend on one another.
std::vector<std::string> ObservanceFilePaths(const DataEnvironment& environment, bool noBuiltin,
                                             const std::vector<std::string>& given) {
  std::vector<std::string> paths;
  const std::string name(ObservanceFileName);
  // With the error_code overload a path that cannot be examined counts as absent instead of
  // throwing.
  const auto exists = [](const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
  };
  const std::string installed =
      environment.installedFolder.empty() ? "" : environment.installedFolder + "/" + name;
  // A missing installed table leaves the run without built-in observances, as a build run
  // in place has none.
  if (!noBuiltin && !installed.empty() && exists(installed)) paths.push_back(installed);
  std::vector<std::string> folders = DataFolders(environment);
  std::reverse(folders.begin(), folders.end());
  for (const std::string& folder : folders) {
    // The installed folder was dealt with above; taking it again would list its table twice, or
    // bring it back under noBuiltin.
    if (folder == environment.installedFolder) continue;
    const std::string path = folder == "." ? name : folder + "/" + name;
    if (exists(path)) paths.push_back(path);
  }
  // Given files are added without the existence test, so a mistyped name reaches the loader
  // instead of being dropped here.
  paths.insert(paths.end(), given.begin(), given.end());
  return paths;
}

ObservanceTable ObservanceTableFor(const BatchArguments& options, const DataEnvironment& environment) {
  return LoadObservanceTable(
      ObservanceFilePaths(environment, options.noBuiltinObservances, options.observanceFiles));
}

ObservanceRun ObservanceRunFor(const ObservanceTable& table, const ObservanceOptions& options,
                               const ZoneSource& zones) {
  ObservanceRun run;
  run.setup.table = table.rules;
  run.setup.options = options;
  for (const ObservanceRule& rule : table.rules) {
    if (!rule.place || rule.place->zoneName.empty()) continue;
    // Clocks are kept one per place key. A place whose zone failed is not recorded, so each
    // further rule that names it looks the zone up again and adds its own warning.
    const bool known = std::any_of(run.setup.places.begin(), run.setup.places.end(),
                                   [&](const ObservancePlaceClock& p) { return p.place.key == rule.place->key; });
    if (known) continue;
    ZoneLookup lookup = zones.Find(rule.place->zoneName);
    if (!lookup.zone) {
      run.warnings.push_back(rule.position.file + ": observance \"" + rule.id + "\": zone \"" +
                             rule.place->zoneName + "\": " +
                             std::string(FaultText(lookup.fault.value_or(Fault::UnknownTimeZone))) +
                             "; its place keeps a fixed clock");
      continue;
    }
    // ClockOfPlace gets a bare pointer, so the owning pointer is stored in the same setup; moving
    // it into the list leaves the zone at its address.
    std::shared_ptr<const ZoneRule> zone(std::move(lookup.zone));
    run.setup.places.push_back(ClockOfPlace(*rule.place, zone.get()));
    run.setup.zones.push_back(std::move(zone));
  }
  return run;
}

namespace {

// The anchor field of `rule` in the list.
std::string AnchorText(const ObservanceRule& rule) {
  std::string text;
  switch (rule.anchor) {
    case AnchorKind::MonthTithi:
      text = std::to_string(rule.tithi);
      break;
    case AnchorKind::Sankranti:
      text = "sankranti " + std::to_string(rule.sankranti);
      break;
    case AnchorKind::Ekadasi:
      text = "ekadasi " + rule.ekadasi;
      break;
    case AnchorKind::After:
      text = "after " + rule.after;
      break;
  }
  // to_string brings its own minus sign, so only a positive offset needs a plus: tithi 11 reads
  // "11 +2" with offset 2 and "11 -2" with offset -2.
  if (rule.offsetDays != 0)
    text += (rule.offsetDays > 0 ? " +" : " ") + std::to_string(rule.offsetDays);
  if (rule.untilTithi) text += ".." + std::to_string(*rule.untilTithi);
  if (rule.durationDays) text += " +" + std::to_string(*rule.durationDays) + " days";
  return text;
}

// The month field of `rule`.
std::string MonthText(const ObservanceRule& rule) {
  if (rule.anchor != AnchorKind::MonthTithi) return "-";
  if (rule.month == EveryMonthSlot) return "every";
  // Months count from 1, so the range is checked before month - 1 indexes the names; a month
  // outside it shows as "-".
  if (rule.month < 1 || rule.month > static_cast<int>(ObservanceMonthNames.size())) return "-";
  return std::string(ObservanceMonthNames[static_cast<std::size_t>(rule.month - 1)]);
}

// `text` as one field of a tab-separated line: its tabs and line ends as blanks.
std::string FieldText(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace

std::string ObservanceListText(const ObservanceTable& table, bool russian) {
  std::string out = "id\tname\tmonth\ttithi\tfast\tsource\tfile\n";
  for (const ObservanceRule& rule : table.rules) {
    // A rule without a Russian name falls back to its main name, so the column is not left blank
    // for want of a translation.
    const std::string& name = russian && !rule.nameRu.empty() ? rule.nameRu : rule.name;
    out += rule.id + "\t" + FieldText(name) + "\t" + MonthText(rule) + "\t" + FieldText(AnchorText(rule)) +
           "\t" + std::string(ObservanceFastName(rule.fast)) + "\t" +
           (rule.source.empty() ? "-" : FieldText(rule.source)) + "\t" + FieldText(rule.position.file) + "\n";
  }
  return out;
}

}  // namespace tithi
