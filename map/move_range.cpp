#include "map/move_range.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace {

// Lower than any real offer, which is at least 0 - 8: stands for a neighbour off the grid.
constexpr int NoOffer = std::numeric_limits<std::int16_t>::min();

// Relaxes rows firstRow to lastRow of column c, top to bottom, and tells whether any Remaining
// rose. A cell is entered from its neighbours as if checked in the order left, right, up, down,
// each check taking an offer the cell can pay for (the neighbour's Remaining at least the cell's
// Cost) that leaves at least what the cell holds; on equality the later neighbour takes over the
// back step, which is the tie-break. As the points only rise, the checks end on the best offer,
// the last of equal ones, whenever it leaves at least what the cell held, and such an offer is
// always one the cell can pay for, Remaining being never below 0. Picking the best first lets
// the four comparisons run side by side instead of one after another, and the cell above is the
// one just relaxed, so its points are carried over instead of read back.
bool RelaxColumn(MapGrid& map, int c, int firstRow, int lastRow) {
  const auto remainingAt = [&](int column, int row) -> int {
    return map[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].Remaining;
  };
  bool raised = false;
  int above = firstRow >= 1 ? remainingAt(c, firstRow - 1) : 0;
  for (int r = firstRow; r <= lastRow; ++r) {
    MapCell& cell = map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    const int fromLeft = c >= 1 ? remainingAt(c - 1, r) - cell.Cost : NoOffer;
    const int fromRight = c < GridSize - 1 ? remainingAt(c + 1, r) - cell.Cost : NoOffer;
    const int fromUp = r >= 1 ? above - cell.Cost : NoOffer;
    const int fromDown = r < GridSize - 1 ? remainingAt(c, r + 1) - cell.Cost : NoOffer;
    const bool rightBeatsLeft = fromRight >= fromLeft;
    const bool downBeatsUp = fromDown >= fromUp;
    const int sideways = rightBeatsLeft ? fromRight : fromLeft;
    const int vertical = downBeatsUp ? fromDown : fromUp;
    const bool verticalWins = vertical >= sideways;
    const int best = verticalWins ? vertical : sideways;
    if (best >= cell.Remaining) {
      raised = raised || best > cell.Remaining;
      cell.Remaining = static_cast<std::int16_t>(best);
      cell.BackX = static_cast<std::int16_t>(verticalWins ? 0 : (rightBeatsLeft ? 1 : -1));
      cell.BackY = static_cast<std::int16_t>(verticalWins ? (downBeatsUp ? 1 : -1) : 0);
    }
    above = cell.Remaining;
  }
  return raised;
}

}  // namespace

void ComputeMoveRange(MapState& state) {
  for (auto& column : state.Map) {
    for (MapCell& cell : column) {
      cell.BackX = 0;
      cell.BackY = 0;
      cell.Remaining = 0;
    }
  }
  state.Map[static_cast<std::size_t>(state.UnitX)][static_cast<std::size_t>(state.UnitY)]
      .Remaining = MovePower;

  // Every step costs at least 1, so a cheapest route has at most MovePower steps, and pass p
  // completes the routes that run p columns sideways: MovePower passes settle every cell. Each
  // pass sweeps the whole diamond of radius MovePower in the columns it covers, its bounds
  // clipped to the grid.
  //
  // A column reads only its own Remaining and those of the columns beside it. When none of them
  // has risen since the column's last relaxation, which raised nothing itself, relaxing it again
  // would repeat that relaxation exactly, so it is skipped. LastRise holds the last pass in which
  // a column raised a Remaining, 0 for none; entry 0 stands for column -1, off the grid.
  std::array<int, GridSize + 2> lastRise{};
  const auto lastRiseOf = [&](int column) -> int& {
    return lastRise[static_cast<std::size_t>(column + 1)];
  };
  for (int pass = 1; pass <= MovePower; ++pass) {
    const int firstColumn = std::max(0, state.UnitX - pass);
    const int lastColumn = std::min(GridSize - 1, state.UnitX + pass);
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const int distance = std::abs(state.UnitX - c);
      const bool relaxedBefore = pass > std::max(1, distance);
      // The column on the left has run already in this pass, the one on the right not yet.
      if (relaxedBefore && lastRiseOf(c) < pass - 1 && lastRiseOf(c - 1) < pass &&
          lastRiseOf(c + 1) < pass - 1) {
        continue;
      }
      const int span = MovePower - distance;
      const int firstRow = std::max(0, state.UnitY - span);
      const int lastRow = std::min(GridSize - 1, state.UnitY + span);
      if (RelaxColumn(state.Map, c, firstRow, lastRow)) lastRiseOf(c) = pass;
    }
  }
}
