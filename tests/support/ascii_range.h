#pragma once

#include <string>

#include "map/map_state.h"
#include "tests/support/ascii_map.h"

// The state an ASCII map describes (ascii_map.h), with its range computed by ComputeMoveRange.
MapState RangeOf(const AsciiMap& lines);

// The range of a state as ten lines of ten characters, one line per row, in the layout of
// AsciiMap, so that a test can state which cells are in reach and with what:
//   U  the unit    0 to 7  a reachable cell's Remaining    -  a cell out of reach
// A cell out of reach shows '?' if it holds a Remaining, which it never should.
std::string AsciiFromRange(const MapState& state);
