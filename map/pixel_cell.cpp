#include "map/pixel_cell.h"

#include <cmath>

int CellIndexAt(float position) {
  // Any position beyond this already lies far off the grid; clamping keeps the conversion to int
  // defined for huge and infinite values, and fmin turns NaN into Far as well.
  constexpr float Far = 1.0e6f;
  const float whole = std::nearbyint(std::fmax(-Far, std::fmin(Far, position)));
  return static_cast<int>(whole) / TileSize;
}

std::optional<CellPos> CellAt(float x, float y) {
  const CellPos cell{CellIndexAt(x), CellIndexAt(y)};
  if (!IsOnGrid(cell.Column, cell.Row)) return std::nullopt;
  return cell;
}
