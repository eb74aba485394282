// The cost of the data-file search list when $XDG_DATA_DIRS is very long: 28,000 distinct
// folders, then the same folders each given twice (every second one a repeat to drop).
// Linear in the entries: about 8 ms for 28,000 on the development machine, where a search
// of the list for each entry (quadratic) took 0.47 s.
#include <benchmark/benchmark.h>

#include <string>

#include "files/data_paths.h"

namespace tithi {
namespace {

// An environment whose $XDG_DATA_DIRS lists `count` folders, each `repeats` times.
DataEnvironment LongEnvironment(int count, int repeats) {
  DataEnvironment environment;
  environment.home = "/home/user";
  environment.installedFolder = "/usr/share/tithi";
  for (int i = 0; i < count; ++i)
    for (int r = 0; r < repeats; ++r) {
      if (!environment.xdgDataDirs.empty()) environment.xdgDataDirs += ':';
      environment.xdgDataDirs += "/opt/data/folder" + std::to_string(i);
    }
  return environment;
}

void BM_DataFolders28000Entries(benchmark::State& state) {
  const DataEnvironment environment = LongEnvironment(28000, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(DataFolders(environment));
}
BENCHMARK(BM_DataFolders28000Entries)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tithi
