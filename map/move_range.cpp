#include "map/move_range.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Lets cell (column, row) be entered from the neighbour one step (backX, backY) away. The
// neighbour must have the points to pay for the cell, and entering from it must leave at least
// what the cell already holds. Both tests admit equality, so a later neighbour that offers as
// much as an earlier one takes over the back step: among equally good neighbours the last
// checked wins.
void EnterFrom(MapState& state, int column, int row, std::int16_t backX, std::int16_t backY) {
  MapCell& cell = state.Cell(column, row);
  const MapCell& neighbour = state.Cell(column + backX, row + backY);
  if (neighbour.Remaining >= cell.Cost && neighbour.Remaining - cell.Cost >= cell.Remaining) {
    cell.Remaining = static_cast<std::int16_t>(neighbour.Remaining - cell.Cost);
    cell.BackX = backX;
    cell.BackY = backY;
  }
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
  state.Cell(state.UnitX, state.UnitY).Remaining = MovePower;

  // Every step costs at least 1 point, so a cheapest route has at most MovePower steps, and each
  // pass completes at least one more step of every cheapest route: MovePower passes settle every
  // cell. Fewer would not do. A cell reads its right and lower neighbours before this pass has
  // come to them, so points travel left or up only one cell per pass, and seven 1-point steps to
  // the left take all seven passes. The k-th cell of a route lies at most k columns from the unit
  // and is settled by pass k, so pass p sweeps only the columns up to p away.
  for (int pass = 1; pass <= MovePower; ++pass) {
    const int firstColumn = std::max(0, state.UnitX - pass);
    const int lastColumn = std::min(GridSize - 1, state.UnitX + pass);
    for (int column = firstColumn; column <= lastColumn; ++column) {
      // The rows span the whole diamond of radius MovePower in this column, in every pass: it holds
      // every cell within MovePower steps, and a cell that no points have reached yet is left as
      // it is, so the span need not follow the passes.
      const int distance = std::abs(state.UnitX - column);
      const int firstRow = std::max(0, state.UnitY - (MovePower - distance));
      const int lastRow = std::min(GridSize - 1, state.UnitY + (MovePower - distance));
      for (int row = firstRow; row <= lastRow; ++row) {
        if (column >= 1) EnterFrom(state, column, row, -1, 0);           // left
        if (column < GridSize - 1) EnterFrom(state, column, row, 1, 0);  // right
        if (row >= 1) EnterFrom(state, column, row, 0, -1);              // up
        if (row < GridSize - 1) EnterFrom(state, column, row, 0, 1);     // down
      }
    }
  }
}
