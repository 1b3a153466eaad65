// Arbitrary bytes become a map and a unit; the range and every route from it must obey the rules
// of movement, checked against a plain Dijkstra.
//
// Input layout: byte 0 and byte 1 give the unit's column and row (modulo GridSize); byte
// 2 + GridSize * column + row gives the terrain of that cell (modulo 4). A missing byte reads as
// 0, so every input is a map. The rest of each terrain byte is left in the range fields, as a
// previous computation would have left something there.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "map/move_range.h"
#include "map/terrain.h"
#include "tests/support/move_rules_check.h"

namespace {

void Require(const std::string& fault) {
  if (fault.empty()) return;
  std::fprintf(stderr, "map_fuzz: %s\n", fault.c_str());
  std::abort();
}

MapState StateFromBytes(const std::uint8_t* data, std::size_t size) {
  const auto byteAt = [&](std::size_t index) -> std::uint8_t {
    return index < size ? data[index] : 0;
  };
  MapState state;
  state.UnitX = static_cast<std::int16_t>(byteAt(0) % GridSize);
  state.UnitY = static_cast<std::int16_t>(byteAt(1) % GridSize);
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      const int index = 2 + GridSize * column + row;
      const std::uint8_t byte = byteAt(static_cast<std::size_t>(index));
      MapCell& cell = state.Cell(column, row);
      cell.Terrain = static_cast<std::int16_t>(byte % 4);
      cell.Cost = TerrainCost(cell.Terrain);
      cell.BackX = static_cast<std::int16_t>((byte >> 2) % 3 - 1);
      cell.BackY = static_cast<std::int16_t>((byte >> 4) % 3 - 1);
      cell.Remaining = static_cast<std::int16_t>(byte >> 2);
    }
  }
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const MapState before = StateFromBytes(data, size);
  MapState state = before;
  ComputeMoveRange(state);
  Require(RangeFault(before, state));
  Require(RoutesFault(state));
  return 0;
}
