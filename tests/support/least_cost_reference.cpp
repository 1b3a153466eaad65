#include "tests/support/least_cost_reference.h"

#include <queue>
#include <tuple>
#include <vector>

namespace {

struct Step {
  std::int16_t X;
  std::int16_t Y;
};

// The order in which neighbours are taken: left, right, up, down.
constexpr Step NeighbourSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// Below any number of points a cell can hold: not reached yet.
constexpr std::int16_t Unreached = -1;

}  // namespace

MapState ReferenceMoveRange(const MapState& state) {
  MapState range = state;
  for (auto& column : range.Map) {
    for (MapCell& cell : column) {
      cell.BackX = 0;
      cell.BackY = 0;
      cell.Remaining = Unreached;
    }
  }

  // Dijkstra over the points left instead of the cost spent: the cell with the most points left
  // is settled first, and a neighbour is entered only while the points pay for it.
  using Entry = std::tuple<int, int, int>;  // points left, column, row
  std::priority_queue<Entry> frontier;
  range.Cell(state.UnitX, state.UnitY).Remaining = MovePower;
  frontier.emplace(MovePower, state.UnitX, state.UnitY);
  while (!frontier.empty()) {
    const auto [points, x, y] = frontier.top();
    frontier.pop();
    if (points < range.Cell(x, y).Remaining) continue;  // stale: the cell was settled richer
    for (const Step step : NeighbourSteps) {
      const int nx = x + step.X;
      const int ny = y + step.Y;
      if (!IsOnGrid(nx, ny)) continue;
      MapCell& next = range.Cell(nx, ny);
      const int left = points - next.Cost;
      if (left >= 0 && left > next.Remaining) {
        next.Remaining = static_cast<std::int16_t>(left);
        frontier.emplace(left, nx, ny);
      }
    }
  }

  // A cell is entered from a neighbour whose points pay for it exactly; of several, the last.
  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      MapCell& cell = range.Cell(x, y);
      if (cell.Remaining == Unreached || (x == state.UnitX && y == state.UnitY)) continue;
      for (const Step step : NeighbourSteps) {
        const int nx = x + step.X;
        const int ny = y + step.Y;
        if (IsOnGrid(nx, ny) && range.Cell(nx, ny).Remaining == cell.Remaining + cell.Cost) {
          cell.BackX = step.X;
          cell.BackY = step.Y;
        }
      }
    }
  }
  for (auto& column : range.Map) {
    for (MapCell& cell : column) {
      if (cell.Remaining == Unreached) cell.Remaining = 0;
    }
  }
  return range;
}
