// The movement rules on a fixed set of generated maps, side by side with the Dijkstra reference
// on the same maps, so their ratio is measured in one run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "map/generate_terrain.h"
#include "map/move_range.h"
#include "map/random_source.h"
#include "map/route.h"
#include "tests/support/fixed_sequence_source.h"
#include "tests/support/least_cost_reference.h"

namespace {

constexpr std::size_t MapCount = 1024;
constexpr std::size_t RequestsPerMap = 102;

// Maps as the game generates them, from a fixed seed so that every run times the same maps.
std::vector<MapState> GeneratedMaps() {
  std::mt19937 engine(4242);
  std::vector<float> numbers(MapCount * RequestsPerMap);
  std::ranges::generate(numbers, [&engine] {
    return ClockSeededSource::UniformFromBits(static_cast<std::uint32_t>(engine()));
  });
  FixedSequenceSource source(std::move(numbers));
  std::vector<MapState> maps(MapCount);
  for (MapState& map : maps) {
    GenerateTerrain(map, source);
    ComputeMoveRange(map);
  }
  return maps;
}

void BenchComputeMoveRange(benchmark::State& state) {
  std::vector<MapState> maps = GeneratedMaps();
  std::size_t next = 0;
  for ([[maybe_unused]] auto _ : state) {
    MapState& map = maps[next++ % MapCount];
    ComputeMoveRange(map);
    benchmark::DoNotOptimize(map.Map);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BenchComputeMoveRange);

void BenchReferenceMoveRange(benchmark::State& state) {
  const std::vector<MapState> maps = GeneratedMaps();
  std::size_t next = 0;
  for ([[maybe_unused]] auto _ : state) {
    MapState range = ReferenceMoveRange(maps[next++ % MapCount]);
    benchmark::DoNotOptimize(range);
  }
}
BENCHMARK(BenchReferenceMoveRange);

// Routes to every reached cell of every map, taken in turn.
void BenchBuildRoute(benchmark::State& state) {
  std::vector<MapState> maps = GeneratedMaps();
  struct Destination {
    std::size_t Map;
    int Column;
    int Row;
  };
  std::vector<Destination> destinations;
  for (std::size_t m = 0; m < maps.size(); ++m) {
    for (int x = 0; x < GridSize; ++x) {
      for (int y = 0; y < GridSize; ++y) {
        if (IsReachable(maps[m].Cell(x, y))) {
          destinations.push_back({m, x, y});
        }
      }
    }
  }
  std::size_t next = 0;
  std::int64_t steps = 0;
  for ([[maybe_unused]] auto _ : state) {
    const Destination& destination = destinations[next++ % destinations.size()];
    // Not const: Google Benchmark 1.8 deprecates DoNotOptimize of a const reference.
    auto route = BuildRoute(maps[destination.Map], destination.Column, destination.Row);
    benchmark::DoNotOptimize(route);
    steps += route.value_or(0);
  }
  state.counters["steps"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BenchBuildRoute);

}  // namespace
