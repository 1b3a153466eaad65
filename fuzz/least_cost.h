#pragma once

#include <array>

#include "map/map_state.h"

// Least cost of reaching every cell, cell by cell: Cost[column][row].
using CostGrid = std::array<std::array<int, GridSize>, GridSize>;

// The cheapest route from (unitX, unitY) to every cell, by Dijkstra's algorithm over the whole
// grid with no budget: a route costs the sum of the Cost of every cell it enters, moving between
// orthogonal neighbours, so the unit's own cell costs 0 and its terrain plays no part. Reads only
// Cost.
CostGrid LeastCostFrom(const MapGrid& map, int unitX, int unitY);
