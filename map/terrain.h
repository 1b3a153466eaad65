#pragma once

#include <cstdint>

#include "map/map_state.h"

enum TerrainKind : std::int16_t { Grass = 0, Woods = 1, Earth = 2, Water = 3 };

// Water costs more than MovePower, so it is never entered.
constexpr std::int16_t TerrainCost(std::int16_t terrain) {
  constexpr std::int16_t Costs[] = {1, 2, 4, 8};
  return Costs[terrain];
}

struct TilePosition {
  int X;
  int Y;
};

// Top-left corner of a kind's tile in the 64 x 64 tile sheet: the left column holds Grass above
// Woods, the right column Earth above Water.
constexpr TilePosition TileSource(std::int16_t terrain) {
  return {terrain / 2 * TileSize, terrain % 2 * TileSize};
}
