/*
 * Converts between MapState and its character notation, with the Symbols table serving both
 * directions. MapFromAscii looks up each character and fills in cells and unit position, while
 * AsciiFromMap looks up terrain and unit to get the character back. OpenGrass builds its rows as
 * text and goes through the same parser.
 */
#include "tests/support/ascii_map.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>

#include "map/terrain.h"

namespace {

struct AsciiSymbol {
  char Symbol;
  TerrainKind Kind;
  bool Unit;
};

// No character and no pair of Kind and Unit occurs twice, so a lookup in either direction has at
// most one match.
constexpr AsciiSymbol Symbols[] = {
    {'.', Grass, false}, {'w', Woods, false}, {'e', Earth, false},
    {'W', Water, false}, {'U', Grass, true},  {'@', Water, true},
};

const AsciiSymbol& SymbolFor(char symbol) {
  const auto* entry = std::ranges::find(Symbols, symbol, &AsciiSymbol::Symbol);
  if (entry == std::end(Symbols)) {
    throw std::invalid_argument(std::string("unknown map symbol '") + symbol + "'");
  }
  return *entry;
}

char SymbolFor(std::int16_t terrain, bool unit) {
  const auto* entry = std::ranges::find_if(Symbols, [&](const AsciiSymbol& candidate) {
    return candidate.Kind == terrain && candidate.Unit == unit;
  });
  // Terrain off the table, or the unit on a kind with no symbol of its own.
  return entry == std::end(Symbols) ? '?' : entry->Symbol;
}

}  // namespace

MapState MapFromAscii(const AsciiMap& lines) {
  MapState state;
  int units = 0;
  std::int16_t row = 0;
  for (const std::string_view line : lines) {
    // Checked before the cells are filled, so that column stays below GridSize in the loop below.
    if (line.size() != static_cast<std::size_t>(GridSize)) {
      throw std::invalid_argument("map line " + std::to_string(row) + " is not " +
                                  std::to_string(GridSize) + " characters long");
    }
    std::int16_t column = 0;
    for (const char character : line) {
      const AsciiSymbol& symbol = SymbolFor(character);
      MapCell& cell = state.Cell(column, row);
      cell.Terrain = symbol.Kind;
      cell.Cost = TerrainCost(symbol.Kind);
      if (symbol.Unit) {
        ++units;
        // A second unit overwrites the first one's position; the count taken here is what lets the
        // check after the loops reject such a map.
        state.UnitX = column;
        state.UnitY = row;
      }
      ++column;
    }
    ++row;
  }
  if (units != 1) {
    throw std::invalid_argument("map has " + std::to_string(units) + " units instead of one");
  }
  return state;
}

MapState OpenGrass(int column, int row) {
  std::array<std::string, GridSize> rows;
  rows.fill(std::string(GridSize, '.'));
  // A negative argument becomes a huge size_t in the cast, so at() throws for it just as for one
  // past the end.
  rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = 'U';
  AsciiMap lines;
  // The lines are views into rows, which therefore has to outlive the parsing.
  std::ranges::copy(rows, lines.begin());
  return MapFromAscii(lines);
}

std::string AsciiFromMap(const MapState& state) {
  std::string text;
  for (int row = 0; row < GridSize; ++row) {
    for (int column = 0; column < GridSize; ++column) {
      text +=
          SymbolFor(state.Cell(column, row).Terrain, column == state.UnitX && row == state.UnitY);
    }
    text += '\n';
  }
  return text;
}
