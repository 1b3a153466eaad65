#pragma once

#include <string>

#include "map/map_state.h"

// The rules of movement checked on a computed range and on the routes through it, for the
// property test, the fuzz target and the soak alike. Each check returns an empty string while
// the rules hold, and otherwise names the first cell that breaks one and the rule it breaks.

// `after` is what ComputeMoveRange made of `before`: the unit and every cell's Terrain and Cost
// are kept, and the range fields are those of ReferenceMoveRange(before). Remaining follows the
// least-cost rule; a reached cell's back step leads to a neighbour holding exactly its Remaining
// plus its Cost, and to the last such neighbour in the order left, right, up, down. A held
// range is checked as ComputeMoveRange's result on the state that holds it.
std::string RangeFault(const MapState& before, const MapState& after);

// BuildRoute on a copy of state for every cell of the grid and of the ring just off it. A
// reachable cell gives k steps, 1 <= k <= MovePower, with RouteStep = k: entry 0 the chosen cell,
// each next entry the orthogonal neighbour its back step leads to, entry k the unit's cell, the
// Costs of entries 0 to k - 1 adding up to MovePower minus the chosen cell's Remaining, and
// entries above k untouched. Every other cell is refused with the route buffers untouched.
// BuildRoute never changes the map.
std::string RoutesFault(const MapState& state);
