// The cost of a place: loading the gazetteer (once a run), finding a name in every
// source, an unknown name with its suggestions, and the nearest city to coordinates.
#include <benchmark/benchmark.h>

#include "files/places.h"

namespace tithi {
namespace {

void BM_GazetteerLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Gazetteer::Load().Cities().size());
}
BENCHMARK(BM_GazetteerLoad)->Unit(benchmark::kMillisecond);

// A look-up of `name` through the built-in places file, the gazetteer and the zone table.
void LookUp(benchmark::State& state, const char* name) {
  const Gazetteer gazetteer = Gazetteer::Load();
  PlaceSources sources;
  sources.placesPaths = {std::string(TITHI_SOURCE_DIR) + "/share/places.txt"};
  sources.gazetteer = &gazetteer;
  sources.zoneTablePath = SystemZoneTablePath();
  sources.zoneLinksPath = SystemZoneLinksPath();
  for (auto _ : state) benchmark::DoNotOptimize(FindPlace(name, sources).place.has_value());
}
void BM_FindPlaceInTheGazetteer(benchmark::State& state) { LookUp(state, "Montreal"); }
void BM_FindPlaceUnknownWithSuggestions(benchmark::State& state) { LookUp(state, "Qwxzt"); }
BENCHMARK(BM_FindPlaceInTheGazetteer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPlaceUnknownWithSuggestions)->Unit(benchmark::kMillisecond);

void BM_NearestCity(benchmark::State& state) {
  const Gazetteer gazetteer = Gazetteer::Load();
  for (auto _ : state)
    benchmark::DoNotOptimize(gazetteer.Nearest({43.65, -79.38}).distanceKm);
}
BENCHMARK(BM_NearestCity)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tithi
