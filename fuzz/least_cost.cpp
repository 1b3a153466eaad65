/*
 * Prices every cell with a queue that hands out cells by rising total cost: each cell taken offers
 * its neighbours the total through it, and the search ends when the queue is empty.
 */
#include "fuzz/least_cost.h"

#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

CostGrid LeastCostFrom(const MapGrid& map, int unitX, int unitY) {
  CostGrid cost;
  // The maximum means no route found yet. Nothing is ever added to it, as a cell is queued only
  // after it gets a real total.
  for (auto& column : cost) column.fill(std::numeric_limits<int>::max());
  const auto at = [](auto& grid, int column, int row) -> auto& {
    return grid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  };

  // Entries are (cost so far, column * GridSize + row); an entry whose cost is no longer the
  // cell's best is stale and skipped.
  using Entry = std::pair<int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  at(cost, unitX, unitY) = 0;
  open.emplace(0, unitX * GridSize + unitY);
  constexpr int Steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  while (!open.empty()) {
    const auto [reached, index] = open.top();
    open.pop();
    const int column = index / GridSize;
    const int row = index % GridSize;
    if (reached > at(cost, column, row)) continue;
    for (const auto& step : Steps) {
      const int nextColumn = column + step[0];
      const int nextRow = row + step[1];
      if (!IsOnGrid(nextColumn, nextRow)) continue;
      const int through = reached + at(map, nextColumn, nextRow).Cost;
      // Strictly less, so a tie queues nothing: a Grass neighbour of a Grass unit cell gets 1,
      // then offers 2 back against 0 and is refused.
      if (through < at(cost, nextColumn, nextRow)) {
        at(cost, nextColumn, nextRow) = through;
        open.emplace(through, nextColumn * GridSize + nextRow);
      }
    }
  }
  return cost;
}
