#pragma once

#include <QString>

#include "map/map_state.h"

class Form1;

// Checks on a Form1 between two events. Each returns an empty string while what it checks holds
// and otherwise says what broke.

// Every Cost is the cost of its Terrain, the unit stands on the grid, Command1 is disabled exactly
// while Timer1 runs, RouteStep lies within 0 to MovePower and, during a move, every route entry
// still to be walked lies on the grid.
QString BrokenInvariant(const Form1& window);

// The range fields are those the rules give for the terrain and the unit's cell, and every route
// through them obeys the rules (tests/support/move_rules_check.h). A move keeps the unit's cell
// and the range of its start until it ends and recomputes the range at once, so this holds
// between any two events.
QString StaleRange(const Form1& window);

// What one event may change of the state.
struct AllowedChange {
  bool Terrain = false;       // Terrain and Cost, with the unit and the range: a new map
  bool UnitAndRange = false;  // the unit and the range fields: a move ends
  bool Route = false;         // RouteX, RouteY and RouteStep: a move starts or steps on
};

QString ForbiddenChange(const MapState& before, const MapState& after, AllowedChange allowed);

// Whether some cell has another Terrain: a new map, since two maps drawn one after the other are
// practically never the same.
bool TerrainDiffers(const MapState& before, const MapState& after);
