#pragma once

#include "map/map_state.h"

// The movement range worked out by a textbook Dijkstra search instead of the relaxation sweep, to
// check the sweep against. The state as ComputeMoveRange must leave it: a cell other than the
// unit's whose cheapest route costs at most MovePower gets Remaining = MovePower - that cost and
// a back step to the last neighbour, in the order left, right, up, down, that holds its Remaining
// plus its Cost; the unit's cell gets Remaining = MovePower and no back step; every other cell
// zeros. Reads Cost, UnitX and UnitY; everything else is copied.
MapState ReferenceMoveRange(const MapState& state);
