// A year of the day calendar for many places: a hundred separate runs of the program, one
// place each, against one run over the same hundred places (--places-run), whose lunar
// months are computed once. Both are whole processes of the built program in the English
// run folder, the precise method, text files in a scratch folder; the counter
// "share_of_separate_runs" of the second is its time over the first's (the aim: at most 1/3).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tithi {
namespace {

namespace fs = std::filesystem;

constexpr int PlaceCount = 100;

// The built program with `arguments`, as a whole process in the English run folder, its
// streams to /dev/null; false when it cannot start or does not exit with 0.
bool RunTithi(const std::vector<std::string>& arguments) {
  std::vector<std::string> copies = arguments;
  std::string program = TITHI_BINARY_DIR "/tithi";
  std::vector<char*> argv{program.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || chdir(TITHI_BINARY_DIR "/run-en") != 0) _exit(126);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The scratch folder of the outputs (ending in "/"), and the places file of the hundred
// places: a grid over India and its neighbours (8..35 N, 68..97 E) on India's zone.
struct PlacesSetup {
  std::string folder;
  std::string placesFile;
  std::vector<std::string> coordinates;  // "LAT,LON" of each place, in the file's order
};

const PlacesSetup& Setup() {
  static const PlacesSetup setup = [] {
    PlacesSetup s;
    const fs::path folder = fs::temp_directory_path() / "tithi_bench_places";
    fs::create_directories(folder);
    s.folder = folder.string() + "/";
    s.placesFile = (folder / "places.txt").string();
    std::ofstream file(s.placesFile);
    for (int i = 0; i < PlaceCount; ++i) {
      char line[96];
      const double latitude = 8.0 + 27.0 * (i / 10) / 9.0;
      const double longitude = 68.0 + 29.0 * (i % 10) / 9.0;
      std::snprintf(line, sizeof line, "%.2f,%.2f", latitude, longitude);
      s.coordinates.emplace_back(line);
      file << "Place " << i << ";" << latitude << ";" << longitude << ";Asia/Kolkata\n";
    }
    return s;
  }();
  return setup;
}

// The options of a year of days from 1 January 2025.
std::vector<std::string> YearOptions() {
  return {"--days", "--tz", "Asia/Kolkata", "--date", "01.01.2025", "--months", "12"};
}

// The hundred places, one run of the program each.
void BM_HundredSeparateRuns(benchmark::State& state) {
  const PlacesSetup& setup = Setup();
  for (auto _ : state) {
    for (const std::string& place : setup.coordinates) {
      std::vector<std::string> arguments = YearOptions();
      arguments.insert(arguments.end(), {"--place", place, "--output", setup.folder + "ALONE"});
      if (!RunTithi(arguments)) state.SkipWithError("a separate run failed");
    }
  }
}
BENCHMARK(BM_HundredSeparateRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same hundred places in one run over the places file; its time is also given as a
// share of the separate runs', timed here once before it.
void BM_HundredPlacesInOneRun(benchmark::State& state) {
  const PlacesSetup& setup = Setup();
  const auto separate = [&] {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& place : setup.coordinates) {
      std::vector<std::string> arguments = YearOptions();
      arguments.insert(arguments.end(), {"--place", place, "--output", setup.folder + "ALONE"});
      RunTithi(arguments);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }();
  std::vector<std::string> arguments = YearOptions();
  arguments.erase(arguments.begin() + 1, arguments.begin() + 3);  // each place's own zone
  arguments.insert(arguments.end(), {"--places-run", setup.placesFile, "--output", setup.folder});
  double seconds = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunTithi(arguments)) state.SkipWithError("the run over the places failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  if (runs > 0 && separate > 0)
    state.counters["share_of_separate_runs"] = seconds / static_cast<double>(runs) / separate;
}
BENCHMARK(BM_HundredPlacesInOneRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace tithi
