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

#include "map/move_range.h"
#include "map/route.h"
#include "map/terrain.h"
#include "tests/support/least_cost_reference.h"

namespace {

// Values no route can hold, to see which entries BuildRoute wrote.
constexpr std::int16_t UntouchedEntry = -99;
constexpr std::int16_t UntouchedStep = -98;

struct Offset {
  int X;
  int Y;
};
constexpr Offset Neighbours[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, up, down

[[noreturn]] void Fail(const char* what, int column, int row) {
  std::fprintf(stderr, "map_fuzz: %s, cell (%d, %d)\n", what, column, row);
  std::abort();
}

void Require(bool holds, const char* what, int column, int row) {
  if (!holds) Fail(what, column, row);
}

const MapCell& CellOf(const MapState& state, int column, int row) {
  return state.Map[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

bool SameCell(const MapCell& a, const MapCell& b) {
  return a.Terrain == b.Terrain && a.Cost == b.Cost && a.BackX == b.BackX && a.BackY == b.BackY &&
         a.Remaining == b.Remaining;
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
      MapCell& cell = state.Map[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
      cell.Terrain = static_cast<std::int16_t>(byte % 4);
      cell.Cost = TerrainCost(cell.Terrain);
      cell.BackX = static_cast<std::int16_t>((byte >> 2) % 3 - 1);
      cell.BackY = static_cast<std::int16_t>((byte >> 4) % 3 - 1);
      cell.Remaining = static_cast<std::int16_t>(byte >> 2);
    }
  }
  return state;
}

// The range against the reference: reachable exactly within MovePower, with the points left.
void CheckRange(const MapState& before, const MapState& state) {
  Require(state.UnitX == before.UnitX && state.UnitY == before.UnitY, "the unit moved", state.UnitX,
          state.UnitY);
  const CostGrid least = LeastCosts(state);
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      const MapCell& cell = CellOf(state, column, row);
      const MapCell& was = CellOf(before, column, row);
      Require(cell.Terrain == was.Terrain && cell.Cost == was.Cost, "terrain changed", column, row);
      if (column == state.UnitX && row == state.UnitY) {
        Require(cell.Remaining == MovePower && !IsReachable(cell),
                "the unit's cell lost its points or got a back step", column, row);
        continue;
      }
      const int cost = least[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
      if (cost <= MovePower) {
        Require(IsReachable(cell), "a cell within reach has no back step", column, row);
        Require(cell.Remaining == MovePower - cost, "Remaining is not MovePower - least cost",
                column, row);
      } else {
        Require(cell.BackX == 0 && cell.BackY == 0 && cell.Remaining == 0,
                "a cell out of reach keeps range values", column, row);
      }
    }
  }
}

// Every back step leads to a neighbour holding exactly this cell's points plus its cost, and to
// the last such neighbour in the order left, right, up, down.
void CheckBackSteps(const MapState& state) {
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      const MapCell& cell = CellOf(state, column, row);
      if (!IsReachable(cell)) continue;
      Require(std::abs(cell.BackX) + std::abs(cell.BackY) == 1,
              "the back step is no step to a neighbour", column, row);
      const int offered = cell.Remaining + cell.Cost;
      const Offset* last = nullptr;
      for (const Offset& step : Neighbours) {
        const int x = column + step.X;
        const int y = row + step.Y;
        if (IsOnGrid(x, y) && CellOf(state, x, y).Remaining == offered) last = &step;
      }
      const int x = column + cell.BackX;
      const int y = row + cell.BackY;
      Require(IsOnGrid(x, y), "the back step leaves the grid", column, row);
      Require(CellOf(state, x, y).Remaining == offered,
              "the neighbour behind does not hold Remaining + Cost", column, row);
      Require(last != nullptr && last->X == cell.BackX && last->Y == cell.BackY,
              "the back step is not the last equally good neighbour", column, row);
    }
  }
}

// BuildRoute on every cell and on the ring just off the grid: accepted exactly for reachable
// cells, with a walk of 1 to MovePower steps along the back steps to the unit whose cost is the
// least; refused everywhere else with the buffers untouched. Never changes the map.
void CheckRoutes(const MapState& computed) {
  MapState state = computed;
  for (int column = -1; column <= GridSize; ++column) {
    for (int row = -1; row <= GridSize; ++row) {
      state.RouteX.fill(UntouchedEntry);
      state.RouteY.fill(UntouchedEntry);
      state.RouteStep = UntouchedStep;
      const auto steps = BuildRoute(state, column, row);

      if (!IsOnGrid(column, row) || !IsReachable(CellOf(computed, column, row))) {
        Require(!steps, "a route to a cell out of reach", column, row);
        Require(state.RouteStep == UntouchedStep, "a refusal changed RouteStep", column, row);
        for (std::size_t entry = 0; entry < state.RouteX.size(); ++entry) {
          Require(state.RouteX[entry] == UntouchedEntry && state.RouteY[entry] == UntouchedEntry,
                  "a refusal changed the route buffers", column, row);
        }
        continue;
      }

      Require(steps.has_value(), "a reachable cell was refused", column, row);
      const int k = *steps;
      Require(k >= 1 && k <= MovePower && state.RouteStep == k, "the step count is wrong", column,
              row);
      Require(state.RouteX[0] == column && state.RouteY[0] == row, "entry 0 is not the chosen cell",
              column, row);
      const auto last = static_cast<std::size_t>(k);
      Require(state.RouteX[last] == computed.UnitX && state.RouteY[last] == computed.UnitY,
              "the route does not end on the unit", column, row);
      int cost = 0;
      for (std::size_t entry = 0; entry < last; ++entry) {
        const int x = state.RouteX[entry];
        const int y = state.RouteY[entry];
        Require(IsOnGrid(x, y), "a route entry lies off the grid", column, row);
        const MapCell& cell = CellOf(computed, x, y);
        Require(
            state.RouteX[entry + 1] == x + cell.BackX && state.RouteY[entry + 1] == y + cell.BackY,
            "a route entry does not follow the back step", column, row);
        Require(std::abs(cell.BackX) + std::abs(cell.BackY) == 1,
                "consecutive route entries are not neighbours", column, row);
        cost += cell.Cost;
      }
      Require(cost == MovePower - CellOf(computed, column, row).Remaining,
              "the route does not cost the points spent", column, row);
      for (std::size_t entry = last + 1; entry < state.RouteX.size(); ++entry) {
        Require(state.RouteX[entry] == UntouchedEntry && state.RouteY[entry] == UntouchedEntry,
                "an entry beyond the route was written", column, row);
      }
    }
  }
  // The routes above all ran on the map as computed only if none of them changed it.
  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      Require(SameCell(CellOf(state, x, y), CellOf(computed, x, y)), "BuildRoute changed a cell", x,
              y);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const MapState before = StateFromBytes(data, size);
  MapState state = before;
  ComputeMoveRange(state);
  CheckRange(before, state);
  CheckBackSteps(state);
  CheckRoutes(state);
  return 0;
}
