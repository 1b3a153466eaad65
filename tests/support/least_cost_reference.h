#pragma once

#include <array>
#include <limits>

#include "map/map_state.h"

// The movement range worked out without the relaxation sweep, to check it against.

// Least cost of reaching each cell from the unit, the sum of the Cost of every cell entered, by
// a textbook Dijkstra over the whole grid; Unreached where no route exists. Reads Cost, UnitX
// and UnitY.
using CostGrid = std::array<std::array<int, GridSize>, GridSize>;
inline constexpr int Unreached = std::numeric_limits<int>::max();
CostGrid LeastCosts(const MapState& state);

// The map as ComputeMoveRange must leave it, derived from LeastCosts: a cell other than the
// unit's with least cost at most MovePower gets Remaining = MovePower - cost and a back step to
// the last neighbour, in the order left, right, up, down, whose least cost is the cell's minus
// the cell's Cost; the unit's cell gets Remaining = MovePower; every other cell zeros.
MapGrid ReferenceMoveRange(const MapState& state);
