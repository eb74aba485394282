// The body of the service-query harness: any query turned into batch options must either be
// refused in words or give an option list the batch reader takes whole, with no file option
// and no usage error, every value clean text, the place the value given.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/batch.h"
#include "server/query.h"
#include "targets.h"

namespace tithi::fuzz {

namespace {

// Whether `text` holds a byte below 0x20 or 0x7F.
bool HasControl(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

Finding ServiceQuery(const std::uint8_t* data, std::size_t size) {
  // The input as a query: pairs split at "&", name and value at the first "=".
  std::vector<std::pair<std::string, std::string>> query;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start <= text.size() && query.size() < 64;) {
    const std::size_t end = std::min(text.find('&', start), text.size());
    const std::string_view pair = text.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    query.emplace_back(std::string(pair.substr(0, equals)),
                       equals == std::string_view::npos ? "" : std::string(pair.substr(equals + 1)));
    start = end + 1;
  }
  const server::ServiceLimits limits;
  const auto out = server::QueryToOptions(query, "ics", limits);
  if (const auto* refusal = std::get_if<std::string>(&out)) {
    if (refusal->empty()) return "an empty refusal";
    if (HasControl(*refusal)) return "a control byte in a refusal";
    if (refusal->find('<') != std::string::npos) return "markup echoed in a refusal";
    return std::nullopt;
  }
  const server::QueryOptions& options = std::get<server::QueryOptions>(out);
  std::vector<const char*> argv{"tithi"};
  for (const std::string& argument : options.arguments) {
    if (HasControl(argument)) return "a control byte in an option: " + argument;
    if (argument.size() > limits.maxValueBytes + 32) return "an option longer than the limit";
    argv.push_back(argument.c_str());
  }
  const tithi::BatchArguments parsed = ReadBatchArguments(static_cast<int>(argv.size()), argv.data());
  if (parsed.usageError) return "a query made a usage error: " + *parsed.usageError;
  if (parsed.help || parsed.version) return "a query asked for --help or --version";
  if (parsed.namesFile || parsed.tableFile || parsed.placesFile) return "a query named a data file";
  if (!parsed.days || !parsed.toStandardOutput) return "a query changed --days or --output";
  if (parsed.format != ExportFormat::Ics) return "a query changed --format";
  // The place is the value given, whatever it looks like ("--output=x", "-5").
  for (const auto& [name, value] : query)
    if (name == "place" && parsed.place != value) return "the place read is not the value given";
  return std::nullopt;
}

}  // namespace tithi::fuzz
