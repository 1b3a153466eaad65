// ComputeMoveRange and BuildRoute against an independent Dijkstra over many random maps.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "map/move_range.h"
#include "map/route.h"
#include "map/terrain.h"
#include "tests/support/ascii_map.h"
#include "tests/support/least_cost_reference.h"
#include "tests/support/map_cell_output.h"

namespace {

#ifdef KELVARO_FEW_RANDOM_MAPS
constexpr int RandomMapCount = 10000;
#else
constexpr int RandomMapCount = 100000;
#endif

// Stop after a few failing maps: one usually shows the fault, a hundred thousand bury it.
constexpr int ReportedMapLimit = 3;

// Kinds drawn in the game's own shares, in a cheap mix that makes long winding routes with many
// ties, and evenly, with much Earth and Water.
const std::array<std::discrete_distribution<int>, 3> TerrainMixes = {
    std::discrete_distribution<int>{55, 20, 10, 15},
    std::discrete_distribution<int>{80, 15, 5, 0},
    std::discrete_distribution<int>{25, 25, 25, 25},
};

MapState RandomMap(std::mt19937& engine, int mapNumber) {
  auto mix = TerrainMixes[static_cast<std::size_t>(mapNumber) % TerrainMixes.size()];
  MapState state;
  for (auto& column : state.Map) {
    for (MapCell& cell : column) {
      const auto kind = static_cast<TerrainKind>(mix(engine));
      cell.Terrain = kind;
      cell.Cost = TerrainCost(kind);
    }
  }
  std::uniform_int_distribution<int> anyIndex(0, GridSize - 1);
  state.UnitX = static_cast<std::int16_t>(anyIndex(engine));
  state.UnitY = static_cast<std::int16_t>(anyIndex(engine));
  return state;
}

const MapCell& At(const MapGrid& map, int x, int y) {
  return map[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

std::string Describe(const MapState& state) {
  std::ostringstream text;
  text << "unit (" << state.UnitX << ", " << state.UnitY << ") on\n" << AsciiFromMap(state);
  return text.str();
}

// The cells where the range differs from the reference, or nothing when it matches.
std::string RangeDifferences(const MapState& state, const MapGrid& expected) {
  std::ostringstream text;
  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      if (At(state.Map, x, y) != At(expected, x, y)) {
        text << "cell (" << x << ", " << y << "): got " << At(state.Map, x, y) << ", want "
             << At(expected, x, y) << "\n";
      }
    }
  }
  return text.str();
}

// What is wrong with the route BuildRoute gives for cell (x, y), or nothing.
std::string RouteFault(MapState& state, int x, int y) {
  const MapCell& destination = At(state.Map, x, y);
  const std::optional<std::int16_t> steps = BuildRoute(state, x, y);
  if (!IsReachable(destination)) return steps ? "route to a cell that is not reached" : "";
  if (!steps) return "reached cell refused";

  const int k = *steps;
  if (k < 1 || k > MovePower) return "route of " + std::to_string(k) + " steps";
  if (state.RouteStep != k) return "RouteStep differs from the result";
  const auto entry = [&](int i) {
    return std::array<int, 2>{state.RouteX[static_cast<std::size_t>(i)],
                              state.RouteY[static_cast<std::size_t>(i)]};
  };
  if (entry(0) != std::array{x, y}) return "route does not start at the destination";
  if (entry(k) != std::array<int, 2>{state.UnitX, state.UnitY}) return "route misses the unit";
  int cost = 0;
  for (int i = 0; i < k; ++i) {
    const auto [cx, cy] = entry(i);
    const auto [nx, ny] = entry(i + 1);
    if (std::abs(nx - cx) + std::abs(ny - cy) != 1) return "entries are not neighbours";
    const MapCell& cell = At(state.Map, cx, cy);
    if (nx != cx + cell.BackX || ny != cy + cell.BackY) return "entry leaves its back step";
    cost += cell.Cost;
  }
  if (cost != MovePower - destination.Remaining) {
    return "route costs " + std::to_string(cost) + " but " +
           std::to_string(MovePower - destination.Remaining) + " points were spent";
  }
  return "";
}

TEST(MoveRangePropertyTest, MatchesLeastCostReferenceOnRandomMaps) {
  std::mt19937 engine(7031);
  int failingMaps = 0;
  for (int mapNumber = 0; mapNumber < RandomMapCount && failingMaps < ReportedMapLimit;
       ++mapNumber) {
    MapState state = RandomMap(engine, mapNumber);
    ComputeMoveRange(state);
    const std::string differences = RangeDifferences(state, ReferenceMoveRange(state));
    if (!differences.empty()) {
      ++failingMaps;
      ADD_FAILURE() << "map " << mapNumber << ", " << Describe(state) << differences;
    }
  }
}

TEST(MoveRangePropertyTest, EveryRouteWalksBackToTheUnitOnRandomMaps) {
  std::mt19937 engine(9157);
  int failingMaps = 0;
  for (int mapNumber = 0; mapNumber < RandomMapCount && failingMaps < ReportedMapLimit;
       ++mapNumber) {
    MapState state = RandomMap(engine, mapNumber);
    ComputeMoveRange(state);
    std::ostringstream faults;
    for (int x = 0; x < GridSize; ++x) {
      for (int y = 0; y < GridSize; ++y) {
        const std::string fault = RouteFault(state, x, y);
        if (!fault.empty()) faults << "route from (" << x << ", " << y << "): " << fault << "\n";
      }
    }
    if (!faults.str().empty()) {
      ++failingMaps;
      ADD_FAILURE() << "map " << mapNumber << ", " << Describe(state) << faults.str();
    }
  }
}

}  // namespace
