#pragma once

#include "map/map_state.h"
#include "map/random_source.h"
#include "map/terrain.h"

// Gives every cell a random terrain kind and its cost, then puts the unit on a random cell.
// Takes 102 numbers from the source: cell (x, y) the (10x + y + 1)th, UnitX the 101st and UnitY
// the 102nd. BackX, BackY, Remaining and the route buffers keep their values.
void GenerateTerrain(MapState& state, RandomSource& random);

// The kind drawn for one uniform number.
TerrainKind TerrainForUniform(float u);

// The unit coordinate drawn for one uniform number: 0 to 9.
std::int16_t CoordinateForUniform(float u);
