// The fuzz harnesses' bodies over their seed corpus and the inputs kept from earlier
// findings, in the normal build: every input must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "targets.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;

// The files of fuzz/corpus/NAME and fuzz/regressions/NAME, sorted.
std::vector<fs::path> InputsOf(const std::string& name) {
  std::vector<fs::path> files;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path path = fs::path(TITHI_SOURCE_DIR) / "fuzz" / folder / name;
    if (!fs::is_directory(path)) continue;
    for (const auto& entry : fs::directory_iterator(path))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct Harness {
  const char* name;  // folder name under fuzz/corpus and fuzz/regressions
  fuzz::Finding (*run)(const std::uint8_t*, std::size_t);
  std::size_t regressions;  // the least number of inputs expected (corpus and regressions)
};

TEST(FuzzInputs, EveryKeptInputHolds) {
  const Harness harnesses[] = {
      {"name_file", &fuzz::NameFile, 6},
      {"intercalary_table", &fuzz::IntercalaryTable, 9},
      {"batch_arguments", &fuzz::BatchArguments, 12},
      {"form", &fuzz::Form, 5},
      {"zone_file", &fuzz::ZoneFile, 9},
      {"places_file", &fuzz::PlacesFile, 9},
      {"observance_file", &fuzz::ObservanceFile, 10},
      {"service_query", &fuzz::ServiceQuery, 8},
  };
  for (const Harness& h : harnesses) {
    const std::vector<fs::path> files = InputsOf(h.name);
    EXPECT_GE(files.size(), h.regressions) << h.name;
    for (const fs::path& file : files) {
      SCOPED_TRACE(file.string());
      std::ifstream in(file, std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
      EXPECT_EQ(h.run(bytes.data(), bytes.size()), std::nullopt);
    }
  }
}

}  // namespace
}  // namespace tithi
