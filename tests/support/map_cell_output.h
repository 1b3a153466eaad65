#pragma once

#include <ostream>

#include "map/map_state.h"

// Shows a cell's fields in test failure messages.
inline std::ostream& operator<<(std::ostream& out, const MapCell& cell) {
  return out << "{Terrain " << cell.Terrain << ", Cost " << cell.Cost << ", Back (" << cell.BackX
             << ", " << cell.BackY << "), Remaining " << cell.Remaining << "}";
}
