#include "map/generate_terrain.h"

#include <cmath>

#include "map/terrain.h"

namespace {

// u x 10 as a 32-bit float: the one product both draws are taken from. The x87 unit of 32-bit
// x86 computes in 80 bits, and GCC 12 keeps that precision in C++ even through a cast or
// a float variable (it has no -fexcess-precision=standard for C++), so 0.7f * 10 stayed
// 6.99999988 there and put the unit a column short. A volatile float must really be stored, and
// storing it rounds to 32 bits on every compiler and architecture.
float TimesTen(float u) {
  const volatile float product = u * 10.0f;
  return product;
}

}  // namespace

TerrainKind TerrainForUniform(float u) {
  // The product stays a float: 0.85f * 10 is exactly 8.5 in float and draws Earth, so Earth
  // covers 0.75 to 0.85 inclusive. In double the same u gives 8.50000024 and Water.
  // nearbyint rounds an exact half to even (5.5 -> 6, 8.5 -> 8); std::round would not.
  const float n = std::nearbyint(TimesTen(u));
  if (n <= 5.0f) return Grass;
  if (n <= 7.0f) return Woods;
  if (n <= 8.5f) return Earth;
  return Water;
}

std::int16_t CoordinateForUniform(float u) {
  // The float product, as for the terrain, so 0.7f (0.69999999) gives 7; below 1, u never gives
  // 10.
  return static_cast<std::int16_t>(std::floor(TimesTen(u)));
}

void GenerateTerrain(MapState& state, RandomSource& random) {
  for (auto& column : state.Map) {
    for (MapCell& cell : column) {
      const TerrainKind kind = TerrainForUniform(random.NextUniform());
      cell.Terrain = kind;
      cell.Cost = TerrainCost(kind);
    }
  }
  state.UnitX = CoordinateForUniform(random.NextUniform());
  state.UnitY = CoordinateForUniform(random.NextUniform());
}
