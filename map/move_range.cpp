#include "map/move_range.h"

#include <cstdlib>

namespace {

// Lets cell (c, r) be entered from its neighbours, in the order left, right, up, down. Each
// check sees what the checks before it have just written, and a neighbour that offers exactly
// what the cell holds still takes over its back step: that is the tie-break.
void RelaxCell(MapGrid& map, int c, int r) {
  MapCell& cell = map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
  const auto enterFrom = [&](int nc, int nr, std::int16_t backX, std::int16_t backY) {
    const int offered = map[static_cast<std::size_t>(nc)][static_cast<std::size_t>(nr)].Remaining;
    if (offered >= cell.Cost && offered - cell.Cost >= cell.Remaining) {
      cell.Remaining = static_cast<std::int16_t>(offered - cell.Cost);
      cell.BackX = backX;
      cell.BackY = backY;
    }
  };
  if (c >= 1) enterFrom(c - 1, r, -1, 0);
  if (c < GridSize - 1) enterFrom(c + 1, r, 1, 0);
  if (r >= 1) enterFrom(c, r - 1, 0, -1);
  if (r < GridSize - 1) enterFrom(c, r + 1, 0, 1);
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
  // pass sweeps the whole diamond of radius MovePower in the columns it covers; the counters run
  // past the edges of the map, where they touch nothing.
  for (int pass = 1; pass <= MovePower; ++pass) {
    for (int c = state.UnitX - pass; c <= state.UnitX + pass; ++c) {
      const int span = MovePower - std::abs(state.UnitX - c);
      for (int r = state.UnitY - span; r <= state.UnitY + span; ++r) {
        if (IsOnGrid(c, r)) RelaxCell(state.Map, c, r);
      }
    }
  }
}
