#pragma once

#include "map/map_state.h"

// Works out which cells the unit at (UnitX, UnitY) reaches with MovePower points. Overwrites
// BackX, BackY and Remaining of every cell: a reached cell gets the points left on arrival by
// its cheapest route and a back step to the neighbour it is entered from; among equally good
// neighbours the last of left, right, up, down wins. Every other cell gets zeros, and the unit's
// cell keeps Remaining = MovePower with no back step. Reads only Cost.
void ComputeMoveRange(MapState& state);
