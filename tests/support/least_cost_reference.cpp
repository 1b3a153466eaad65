#include "tests/support/least_cost_reference.h"

#include <functional>
#include <queue>
#include <tuple>
#include <vector>

namespace {

struct Step {
  int X;
  int Y;
};

// The order in which neighbours are taken: left, right, up, down.
constexpr Step NeighbourSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

template <typename Grid>
auto& At(Grid& grid, int column, int row) {
  return grid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

}  // namespace

CostGrid LeastCosts(const MapState& state) {
  CostGrid cost;
  for (auto& column : cost) column.fill(Unreached);

  using Entry = std::tuple<int, int, int>;  // cost, column, row
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
  At(cost, state.UnitX, state.UnitY) = 0;
  frontier.emplace(0, state.UnitX, state.UnitY);
  while (!frontier.empty()) {
    const auto [settled, x, y] = frontier.top();
    frontier.pop();
    if (settled > At(cost, x, y)) continue;  // a stale entry, the cell was settled cheaper
    for (const Step step : NeighbourSteps) {
      const int nx = x + step.X;
      const int ny = y + step.Y;
      if (!IsOnGrid(nx, ny)) continue;
      const int through = settled + At(state.Map, nx, ny).Cost;
      if (through < At(cost, nx, ny)) {
        At(cost, nx, ny) = through;
        frontier.emplace(through, nx, ny);
      }
    }
  }
  return cost;
}

MapGrid ReferenceMoveRange(const MapState& state) {
  const CostGrid cost = LeastCosts(state);
  MapGrid range = state.Map;
  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      MapCell& cell = At(range, x, y);
      cell.BackX = 0;
      cell.BackY = 0;
      cell.Remaining = 0;
      if (x == state.UnitX && y == state.UnitY) {
        cell.Remaining = MovePower;
        continue;
      }
      if (At(cost, x, y) > MovePower) continue;
      cell.Remaining = static_cast<std::int16_t>(MovePower - At(cost, x, y));
      for (const Step step : NeighbourSteps) {
        const int nx = x + step.X;
        const int ny = y + step.Y;
        if (IsOnGrid(nx, ny) && At(cost, nx, ny) == At(cost, x, y) - cell.Cost) {
          cell.BackX = static_cast<std::int16_t>(step.X);
          cell.BackY = static_cast<std::int16_t>(step.Y);
        }
      }
    }
  }
  return range;
}
