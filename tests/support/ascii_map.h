#pragma once

#include <array>
#include <string>
#include <string_view>

#include "map/map_state.h"

// A map written as ten lines of ten characters; the character index is the column, the line
// index the row:
//   .  Grass    w  Woods    e  Earth    W  Water    U  the unit on Grass    @  the unit on Water
using AsciiMap = std::array<std::string_view, GridSize>;

// The state an ASCII map describes: Terrain, Cost and the unit set, everything else zero.
// Throws std::invalid_argument for a line of the wrong length, an unknown character, or a map
// without exactly one unit.
MapState MapFromAscii(const AsciiMap& lines);

// All Grass with the unit on (column, row), in that notation: the map of the widest range.
// Throws std::out_of_range for a cell off the grid.
MapState OpenGrass(int column, int row);

// The terrain and unit of a state in the same notation, one line per row, for failure messages.
std::string AsciiFromMap(const MapState& state);
