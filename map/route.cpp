#include "map/route.h"

std::optional<std::int16_t> BuildRoute(MapState& state, int column, int row) {
  if (!IsOnGrid(column, row)) return std::nullopt;
  if (!IsReachable(state.Cell(column, row))) return std::nullopt;

  // Each back step leads to a neighbour with more points left, up to MovePower on the unit's
  // cell, so the walk ends there within MovePower steps and the buffers never overflow.
  int x = column;
  int y = row;
  std::size_t step = 0;
  state.RouteX[step] = static_cast<std::int16_t>(x);
  state.RouteY[step] = static_cast<std::int16_t>(y);
  do {
    ++step;
    const MapCell& cell = state.Cell(x, y);
    x += cell.BackX;
    y += cell.BackY;
    state.RouteX[step] = static_cast<std::int16_t>(x);
    state.RouteY[step] = static_cast<std::int16_t>(y);
  } while (x != state.UnitX || y != state.UnitY);

  state.RouteStep = static_cast<std::int16_t>(step);
  return state.RouteStep;
}
