// The window's drawing and pointer readout, timed on the real Form1 under the offscreen platform.
// The full redraw is measured side by side with a plain fill of an image of the backing image's
// size and format, the floor that no redraw can beat; the reporter prints the ratios at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "map/generate_terrain.h"
#include "map/move_range.h"
#include "map/terrain.h"
#include "tests/support/ascii_map.h"
#include "tests/support/seeded_source.h"
#include "ui/artwork.h"
#include "ui/form1.h"
#include "ui/map_surface.h"

namespace {

constexpr int MapCount = 64;

// One shown window for all benchmarks, as the program has.
struct Bench {
  SeededSource Random{20240601};  // the same maps on every run, so runs can be compared
  Artwork Art;
  std::unique_ptr<Form1> Window;
  std::vector<MapState> Maps;
};

Bench* Shared = nullptr;

std::vector<MapState> MakeMaps(RandomSource& random) {
  std::vector<MapState> maps(MapCount);
  for (MapState& state : maps) GenerateTerrain(state, random);
  return maps;
}

void BM_FillFloor(benchmark::State& state) {
  QImage floor = Shared->Window->findChild<MapSurface*>(QStringLiteral("Picture1"))->Image().copy();
  const QColor colour(128, 128, 255);
  for ([[maybe_unused]] auto _ : state) {
    floor.fill(colour);
    benchmark::DoNotOptimize(floor.constBits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillFloor);

void BM_ComputeMoveRange(benchmark::State& state) {
  std::vector<MapState> maps = Shared->Maps;
  std::size_t next = 0;
  for ([[maybe_unused]] auto _ : state) {
    ComputeMoveRange(maps[next]);
    benchmark::DoNotOptimize(maps[next].Map);
    next = (next + 1) % maps.size();
  }
}
BENCHMARK(BM_ComputeMoveRange);

// Reachable cells per map, each drawn as a box, averaged over the maps.
double AverageBoxes(std::vector<MapState> maps) {
  std::ptrdiff_t boxes = 0;
  for (MapState& map : maps) {
    ComputeMoveRange(map);
    boxes = std::accumulate(map.Map.begin(), map.Map.end(), boxes,
                            [](std::ptrdiff_t sum, const auto& column) {
                              return sum + std::ranges::count_if(column, IsReachable);
                            });
  }
  return static_cast<double>(boxes) / static_cast<double>(maps.size());
}

void BM_ShowMoveRange(benchmark::State& state) {
  Form1& window = *Shared->Window;
  const QImage& picture = window.findChild<MapSurface*>(QStringLiteral("Picture1"))->Image();
  state.counters["boxes"] = AverageBoxes(Shared->Maps);
  std::size_t next = 0;
  for ([[maybe_unused]] auto _ : state) {
    window.State = Shared->Maps[next];
    window.ShowMoveRange();
    benchmark::DoNotOptimize(picture.constBits());
    next = (next + 1) % Shared->Maps.size();
  }
}
BENCHMARK(BM_ShowMoveRange);

// The map with the most boxes: all Grass with the unit in the middle, 86 cells in reach.
void BM_ShowMoveRangeMostBoxes(benchmark::State& state) {
  Form1& window = *Shared->Window;
  const QImage& picture = window.findChild<MapSurface*>(QStringLiteral("Picture1"))->Image();
  const MapState open = OpenGrass(4, 4);
  state.counters["boxes"] = AverageBoxes({open});
  for ([[maybe_unused]] auto _ : state) {
    window.State = open;
    window.ShowMoveRange();
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_ShowMoveRangeMostBoxes);

// Two cells that differ in column, row and cost, so every call rewrites both labels.
constexpr float GrassX = 1 * TileSize + 16, GrassY = 2 * TileSize + 16;
constexpr float WaterX = 8 * TileSize + 16, WaterY = 7 * TileSize + 16;

void PrepareReadoutMap(Form1& window) {
  MapCell& grass = window.State.Cell(1, 2);
  MapCell& water = window.State.Cell(8, 7);
  grass.Terrain = Grass;
  grass.Cost = TerrainCost(Grass);
  water.Terrain = Water;
  water.Cost = TerrainCost(Water);
}

void BM_MouseMoveNewText(benchmark::State& state) {
  Form1& window = *Shared->Window;
  PrepareReadoutMap(window);
  bool onWater = true;
  for ([[maybe_unused]] auto _ : state) {
    if (onWater)
      window.Picture1_MouseMove(WaterX, WaterY);
    else
      window.Picture1_MouseMove(GrassX, GrassY);
    onWater = !onWater;
  }
}
BENCHMARK(BM_MouseMoveNewText);

// Moves within one cell: the texts come out as they already are.
void BM_MouseMoveSameText(benchmark::State& state) {
  Form1& window = *Shared->Window;
  PrepareReadoutMap(window);
  bool right = true;
  for ([[maybe_unused]] auto _ : state) {
    window.Picture1_MouseMove(GrassX + (right ? 1.0f : 0.0f), GrassY);
    right = !right;
  }
}
BENCHMARK(BM_MouseMoveSameText);

// Whether a run ended early, by an error or a skip: Google Benchmark 1.8 replaced the run's
// error_occurred with skipped.
template <typename Report>
bool EndedEarly(const Report& run) {
  if constexpr (requires { run.skipped; })
    return static_cast<bool>(run.skipped);  // NotSkipped is 0
  else
    return run.error_occurred;
}

// The console report, followed by each operation's time as a multiple of the floor.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  // Plain text, as the report is mostly read from logs.
  RatioReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.run_type != Run::RT_Iteration || EndedEarly(run) || run.iterations == 0) continue;
      Nanoseconds[run.benchmark_name()] =
          run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto floor = Nanoseconds.find("BM_FillFloor");
    if (floor == Nanoseconds.end()) return;
    std::printf("\nper call, against a plain fill of the backing image (%.0f ns):\n",
                floor->second);
    for (const auto& [name, nanoseconds] : Nanoseconds) {
      if (name == floor->first) continue;
      std::printf("  %-26s %10.0f ns  %6.1f x fill\n", name.c_str(), nanoseconds,
                  nanoseconds / floor->second);
    }
  }

 private:
  std::map<std::string, double> Nanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
  // A harness may choose its platform; the program itself never reads the environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  QString error;
  auto artwork = LoadArtwork(error);
  if (!artwork) {
    std::fprintf(stderr, "ui_bench: %s\n", qPrintable(error));
    return 2;
  }

  Bench bench;
  bench.Art = *artwork;
  bench.Window = std::make_unique<Form1>(bench.Random, bench.Art);
  bench.Window->show();
  QApplication::processEvents();
  bench.Maps = MakeMaps(bench.Random);
  Shared = &bench;

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Shared = nullptr;
  return 0;
}
