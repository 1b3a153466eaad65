#pragma once

#include <optional>

#include "map/map_state.h"

// The one conversion between map-surface pixels and cells, for drawing, the pointer readout and
// presses alike.

struct CellPos {
  int Column;
  int Row;
};

// The cell index of one pointer coordinate: rounded to the nearest whole pixel (an exact half to
// even: 95.5 -> 96, 94.5 -> 94), then divided by TileSize truncating toward zero, so -31..-1
// give 0. May lie off the grid; positions too large for an int give a value off the grid too.
int CellIndexAt(float position);

// The cell under a pointer position, or nothing when the position lies off the grid.
std::optional<CellPos> CellAt(float x, float y);

// Top-left pixel of a cell's square on the map surface.
constexpr int CellOrigin(int index) {
  return index * TileSize;
}
