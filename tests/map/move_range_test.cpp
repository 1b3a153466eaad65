#include "map/move_range.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/map/row_name.h"
#include "tests/support/ascii_map.h"
#include "tests/support/ascii_range.h"
#include "tests/support/map_cell_output.h"

namespace {

// The whole range of a state as AsciiFromRange draws it, beside the expected lines.
std::string Picture(const AsciiMap& lines) {
  std::string text;
  for (const std::string_view line : lines) (text += line) += '\n';
  return text;
}

struct OpenGrassCase {
  const char* Name = nullptr;
  int UnitX = 0;
  int UnitY = 0;
  AsciiMap Range;  // in the notation of AsciiFromRange
};

// Every cell 1 to 7 steps from the unit, and no other: 86 in the middle, 35 in a corner.
const OpenGrassCase OpenGrassCases[] = {
    {"UnitInTheMiddle",
     4,
     4,
     {"-0123210--", "012343210-", "1234543210", "2345654321", "3456U65432", "2345654321",
      "1234543210", "012343210-", "-0123210--", "--01210---"}},
    {"UnitInTopLeftCorner",
     0,
     0,
     {"U6543210--", "6543210---", "543210----", "43210-----", "3210------", "210-------",
      "10--------", "0---------", "----------", "----------"}},
    {"UnitInTopRightCorner",
     9,
     0,
     {"--0123456U", "---0123456", "----012345", "-----01234", "------0123", "-------012",
      "--------01", "---------0", "----------", "----------"}},
    {"UnitInBottomLeftCorner",
     0,
     9,
     {"----------", "----------", "0---------", "10--------", "210-------", "3210------",
      "43210-----", "543210----", "6543210---", "U6543210--"}},
    {"UnitInBottomRightCorner",
     9,
     9,
     {"----------", "----------", "---------0", "--------01", "-------012", "------0123",
      "-----01234", "----012345", "---0123456", "--0123456U"}},
};

// Shows a failing row by its name and unit rather than as raw bytes.
void PrintTo(const OpenGrassCase& row, std::ostream* out) {
  *out << row.Name << ": unit at (" << row.UnitX << ", " << row.UnitY << ")";
}

class OpenGrassTest : public testing::TestWithParam<OpenGrassCase> {};

// On open Grass every cell within 7 steps is reached with 7 minus its distance, the cells 7 steps
// away with nothing left. Off the unit's row the vertical check comes last and wins, so back
// steps lead straight to the unit's row and then along it.
TEST_P(OpenGrassTest, ReachesTheDiamondAlongColumnsFirst) {
  const OpenGrassCase& test = GetParam();
  MapState state = OpenGrass(test.UnitX, test.UnitY);
  ComputeMoveRange(state);

  EXPECT_EQ(AsciiFromRange(state), Picture(test.Range));
  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      const int dx = x - test.UnitX;
      const int dy = y - test.UnitY;
      const int distance = std::abs(dx) + std::abs(dy);
      MapCell expected = state.Cell(x, y);
      expected.Remaining =
          static_cast<std::int16_t>(distance <= MovePower ? MovePower - distance : 0);
      expected.BackX = 0;
      expected.BackY = 0;
      if (distance >= 1 && distance <= MovePower) {
        if (dy != 0) {
          expected.BackY = static_cast<std::int16_t>(dy > 0 ? -1 : 1);
        } else {
          expected.BackX = static_cast<std::int16_t>(dx > 0 ? -1 : 1);
        }
      }
      EXPECT_EQ(state.Cell(x, y), expected) << "cell (" << x << ", " << y << ")";
    }
  }
}

// RowName supplies the last part of each test's name, so the Name fields within one table must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Units, OpenGrassTest, testing::ValuesIn(OpenGrassCases), RowName());

struct ExpectedCell {
  int X;
  int Y;
  std::int16_t Remaining;
  std::int16_t BackX;
  std::int16_t BackY;
};

struct TieBreakCase {
  const char* Name = nullptr;
  AsciiMap Lines;
  std::vector<ExpectedCell> Cells;
};

// In both maps an obstacle beside the unit makes two ways round it equally long, so the cell
// behind it gets the same offer from two sides. Behind the Earth, (6, 4) could also be entered
// from the Earth itself, but that leaves only 3 - 1 = 2 against the 4 - 1 = 3 from above or below.
const TieBreakCase TieBreakCases[] = {
    {"DownBeatsUpBehindEarth",
     {
         "..........",
         "..........",
         "..........",
         "..........",
         "....Ue....",
         "..........",
         "..........",
         "..........",
         "..........",
         "..........",
     },
     {
         {5, 4, 3, -1, 0},  // the Earth itself, straight from the unit
         {6, 4, 3, 0, 1},   // (6, 3) and (6, 5) both offer 4: down is checked last
         {7, 4, 2, 0, 1},
         {8, 4, 1, 0, 1},
         {9, 4, 0, 0, 1},
         // Rows 3 and 5 go round the Earth, entered from the left instead of from row 4.
         {5, 3, 5, -1, 0},
         {6, 3, 4, -1, 0},
         {7, 3, 3, -1, 0},
         {8, 3, 2, -1, 0},
         {9, 3, 1, -1, 0},
         {5, 5, 5, -1, 0},
         {6, 5, 4, -1, 0},
         {7, 5, 3, -1, 0},
         {8, 5, 2, -1, 0},
         {9, 5, 1, -1, 0},
     }},
    {"RightBeatsLeftAboveWater",
     {
         "..........",
         "..........",
         "..........",
         "....W.....",
         "....U.....",
         "..........",
         "..........",
         "..........",
         "..........",
         "..........",
     },
     {
         {4, 2, 3, 1, 0},  // (3, 2) and (5, 2) both offer 4: right is checked after left
         {4, 1, 2, 0, 1},
         {3, 3, 5, 0, 1},
         {5, 3, 5, 0, 1},
     }},
};

// Shows a failing row by its name, map and cells rather than as raw bytes.
void PrintTo(const TieBreakCase& row, std::ostream* out) {
  *out << row.Name << ", on";
  for (const std::string_view line : row.Lines) *out << "\n    " << line;
  for (const ExpectedCell& cell : row.Cells) {
    *out << "\n  (" << cell.X << ", " << cell.Y << ") Remaining " << cell.Remaining << ", Back ("
         << cell.BackX << ", " << cell.BackY << ")";
  }
}

class TieBreakTest : public testing::TestWithParam<TieBreakCase> {};

// Remaining is the same whichever equal neighbour is taken; only the back step shows the order of
// the checks. A change to that order therefore fails on BackX or BackY while Remaining still
// agrees.
TEST_P(TieBreakTest, LastEqualNeighbourWins) {
  const MapState state = RangeOf(GetParam().Lines);
  for (const ExpectedCell& expected : GetParam().Cells) {
    const MapCell& cell = state.Cell(expected.X, expected.Y);
    EXPECT_EQ(cell.Remaining, expected.Remaining)
        << "cell (" << expected.X << ", " << expected.Y << ")";
    EXPECT_EQ(cell.BackX, expected.BackX) << "cell (" << expected.X << ", " << expected.Y << ")";
    EXPECT_EQ(cell.BackY, expected.BackY) << "cell (" << expected.X << ", " << expected.Y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TieBreakTest, testing::ValuesIn(TieBreakCases), RowName());

struct CorridorCase {
  const char* Name = nullptr;
  std::string_view Corridor;   // row 0; row 1 is Water, so row 0 is the only way
  std::vector<int> Remaining;  // for columns 1 to 9, -1 where the cell is not reached
};

// Each entry is the one before it less the cost of the cell entered, starting from 7. In "Uw.e"
// the Woods leave 7 - 2 = 5, the Grass 4 and the Earth 0, which is still a reached cell. In
// "Uww.e" only 2 are left before the Earth, too few for its cost of 4. Water costs 8, more than a
// full MovePower, so it blocks even right beside the unit.
const CorridorCase CorridorCases[] = {
    {"GrassRunsOutAfterSevenSteps", "U.........", {6, 5, 4, 3, 2, 1, 0, -1, -1}},
    {"WoodsCostTwo", "Uwww......", {5, 3, 1, 0, -1, -1, -1, -1, -1}},
    {"EarthTakesTheLastFourAndPassesNothingOn", "Uw.e......", {5, 4, 0, -1, -1, -1, -1, -1, -1}},
    {"EarthNeedsFourLeft", "Uww.e.....", {5, 3, 2, -1, -1, -1, -1, -1, -1}},
    {"WaterBlocks", "U.W.......", {6, -1, -1, -1, -1, -1, -1, -1, -1}},
    {"WaterNextToTheUnitBlocks", "UW........", {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
};

// Shows a failing row by its name and corridor rather than as raw bytes.
void PrintTo(const CorridorCase& row, std::ostream* out) {
  *out << row.Name << ": row 0 " << row.Corridor;
}

class CorridorTest : public testing::TestWithParam<CorridorCase> {};

TEST_P(CorridorTest, SpendsCostsAlongTheRow) {
  const std::string corridor(GetParam().Corridor);
  const MapState state = RangeOf({
      corridor,
      "WWWWWWWWWW",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  for (int x = 1; x < GridSize; ++x) {
    const MapCell& cell = state.Cell(x, 0);
    const int expected = GetParam().Remaining[static_cast<std::size_t>(x - 1)];
    if (expected < 0) {
      EXPECT_FALSE(IsReachable(cell)) << "cell (" << x << ", 0): " << cell;
      EXPECT_EQ(cell.Remaining, 0) << "cell (" << x << ", 0)";
    } else {
      EXPECT_EQ(cell.Remaining, expected) << "cell (" << x << ", 0)";
      EXPECT_EQ(cell.BackX, -1) << "cell (" << x << ", 0)";
      EXPECT_EQ(cell.BackY, 0) << "cell (" << x << ", 0)";
    }
  }
  // Nothing beyond the Water row is reached.
  for (int x = 0; x < GridSize; ++x) {
    for (int y = 1; y < GridSize; ++y) {
      MapCell expected = state.Cell(x, y);
      expected.BackX = 0;
      expected.BackY = 0;
      expected.Remaining = 0;
      EXPECT_EQ(state.Cell(x, y), expected) << "cell (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Costs, CorridorTest, testing::ValuesIn(CorridorCases), RowName());

TEST(ComputeMoveRangeTest, UnitWalledInByWaterReachesNothingAndStaleFieldsAreCleared) {
  MapState state = MapFromAscii({
      "..........",
      "..........",
      "..........",
      "....W.....",
      "...WUW....",
      "....W.....",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  // What an earlier range could have left behind.
  for (auto& column : state.Map) {
    // Every cell gets a back step and a rest, the unit's own and the Water included, so a field
    // that the computation skips shows up wherever it is.
    for (MapCell& cell : column) {
      cell.BackX = 1;
      cell.BackY = -1;
      cell.Remaining = 6;
    }
  }
  // The copy keeps the terrain and costs from before the call. Comparing whole cells against it
  // also catches a computation that changes them.
  const MapState before = state;
  ComputeMoveRange(state);

  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      MapCell expected = before.Cell(x, y);
      expected.BackX = 0;
      expected.BackY = 0;
      // The unit's cell holds the full MovePower although no neighbour can be entered; it is where
      // the spending starts.
      expected.Remaining = (x == 4 && y == 4) ? MovePower : 0;
      EXPECT_EQ(state.Cell(x, y), expected) << "cell (" << x << ", " << y << ")";
    }
  }
}

TEST(ComputeMoveRangeTest, TerrainUnderTheUnitPlaysNoPart) {
  AsciiMap onGrass = {
      "..w...e...", ".W..w.....", "...e..w..W", "w....e....", "..w.U..w..",
      "....e.....", ".W.....w..", "...w..e...", "e......W..", "....w.....",
  };
  AsciiMap onWater = onGrass;
  onWater[4] = "..w.@..w..";
  const MapState grassRange = RangeOf(onGrass);
  const MapState waterRange = RangeOf(onWater);

  ASSERT_EQ(waterRange.Cell(4, 4).Cost, 8);
  // A range that reaches over every kind but Water, round Woods and Earth alike.
  EXPECT_EQ(AsciiFromRange(grassRange),
            Picture({"--0122-0--", "0-2233210-", "123154221-", "1345624321", "2346U65321",
                     "2345354321", "1-34343110", "012223-00-", "-011121---", "--00-10---"}));
  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      MapCell expected = grassRange.Cell(x, y);
      expected.Terrain = waterRange.Cell(x, y).Terrain;
      expected.Cost = waterRange.Cell(x, y).Cost;
      EXPECT_EQ(waterRange.Cell(x, y), expected) << "cell (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
