#pragma once

#include <cstdint>
#include <optional>

#include "map/map_state.h"

// Follows the back steps that ComputeMoveRange left from cell (column, row) to the unit. On
// success entry 0 of RouteX/RouteY is the chosen cell, entry k the unit's cell, RouteStep = k
// (1 to MovePower) and k is returned; entries above k keep what they held. Refuses the unit's
// own cell, any cell the unit cannot reach and any cell off the grid, leaving the route buffers
// and RouteStep untouched. Never changes Map.
std::optional<std::int16_t> BuildRoute(MapState& state, int column, int row);
