// ComputeMoveRange and BuildRoute against an independent Dijkstra over many random maps.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>
#include <string>

#include "map/move_range.h"
#include "map/terrain.h"
#include "tests/support/ascii_map.h"
#include "tests/support/move_rules_check.h"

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

std::string Describe(const MapState& state) {
  std::ostringstream text;
  text << "unit (" << state.UnitX << ", " << state.UnitY << ") on\n" << AsciiFromMap(state);
  return text.str();
}

TEST(MoveRangePropertyTest, MatchesLeastCostReferenceOnRandomMaps) {
  std::mt19937 engine(7031);
  int failingMaps = 0;
  for (int mapNumber = 0; mapNumber < RandomMapCount && failingMaps < ReportedMapLimit;
       ++mapNumber) {
    const MapState generated = RandomMap(engine, mapNumber);
    MapState state = generated;
    ComputeMoveRange(state);
    const std::string fault = RangeFault(generated, state);
    if (!fault.empty()) {
      ++failingMaps;
      ADD_FAILURE() << "map " << mapNumber << ", " << Describe(generated) << fault;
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
    const std::string fault = RoutesFault(state);
    if (!fault.empty()) {
      ++failingMaps;
      ADD_FAILURE() << "map " << mapNumber << ", " << Describe(state) << fault;
    }
  }
}

}  // namespace
