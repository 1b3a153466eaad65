#include "tests/support/ascii_range.h"

#include "map/move_range.h"

MapState RangeOf(const AsciiMap& lines) {
  MapState state = MapFromAscii(lines);
  ComputeMoveRange(state);
  return state;
}

std::string AsciiFromRange(const MapState& state) {
  std::string text;
  for (int row = 0; row < GridSize; ++row) {
    for (int column = 0; column < GridSize; ++column) {
      const MapCell& cell = state.Cell(column, row);
      if (column == state.UnitX && row == state.UnitY) {
        text += 'U';
      } else if (IsReachable(cell) && cell.Remaining >= 0 && cell.Remaining <= 9) {
        text += static_cast<char>('0' + cell.Remaining);
      } else {
        text += IsReachable(cell) || cell.Remaining != 0 ? '?' : '-';
      }
    }
    text += '\n';
  }
  return text;
}
