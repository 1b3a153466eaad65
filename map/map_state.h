#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The grid, the unit and the route buffers: the whole state of a game, owned by the window
// and handed by reference to the rules. A value-initialised MapState is all zeros.

inline constexpr std::int16_t GridSize = 10;  // cells per side of the map
inline constexpr std::int16_t TileSize = 32;  // pixels per side of a cell
inline constexpr std::int16_t MovePower = 7;  // movement points at the start of every move

struct MapCell {
  std::int16_t Terrain;    // terrain kind, see terrain.h
  std::int16_t Cost;       // points needed to enter the cell; always the cost of Terrain
  std::int16_t BackX;      // -1, 0 or +1: column step towards the neighbour it is entered from
  std::int16_t BackY;      // -1, 0 or +1: row step, likewise
  std::int16_t Remaining;  // points left on arrival

  bool operator==(const MapCell&) const = default;
};

// Indexed column first, then row; reached through MapState::Cell. std::array so that checked
// builds catch an index off the grid.
using MapGrid = std::array<std::array<MapCell, GridSize>, GridSize>;

// A route holds the destination, every cell passed and the unit's cell: at most MovePower steps.
using RouteBuffer = std::array<std::int16_t, MovePower + 1>;

struct MapState {
  MapGrid Map{};
  std::int16_t UnitX = 0;
  std::int16_t UnitY = 0;
  RouteBuffer RouteX{};
  RouteBuffer RouteY{};
  std::int16_t RouteStep = 0;

  bool operator==(const MapState&) const = default;

  // Map(column, row); both must lie on the grid.
  MapCell& Cell(int column, int row) {
    return Map[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  }
  const MapCell& Cell(int column, int row) const {
    return Map[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  }
};

constexpr bool IsOnGrid(int column, int row) {
  return column >= 0 && column < GridSize && row >= 0 && row < GridSize;
}

// Reachable cells are exactly those with a back step; the unit's own cell has none.
constexpr bool IsReachable(const MapCell& cell) {
  return cell.BackX != 0 || cell.BackY != 0;
}
