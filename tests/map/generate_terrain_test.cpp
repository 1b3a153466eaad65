/*
 * Pins down how uniform numbers become terrain kinds and unit coordinates, first one number at a
 * time, then over a whole map. The two tables feed the parameterised tests, whose rows sit on or
 * next to the values where the result changes. The GenerateTerrain tests hand it a prepared list
 * through FixedSequenceSource, so a number's place in the list decides which cell or coordinate it
 * must end up in.
 */
#include "map/generate_terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "map/terrain.h"
#include "tests/map/row_name.h"
#include "tests/support/fixed_sequence_source.h"

namespace {

// One number and the kind it must give. The std::nextafter rows lie a single float away from a
// half: 0.85f gives 8.5, which rounds to 8 and Earth, while the next float up lands just above
// 8.5, rounds to 9 and gives Water.
struct TerrainDraw {
  const char* Name;
  float Uniform;
  TerrainKind Kind;
};

// Products are those of a float: 0.55f * 10 is exactly 5.5, 0.85f * 10 exactly 8.5.
const TerrainDraw TerrainDraws[] = {
    {"ZeroIsGrass", 0.0f, Grass},
    {"TwoAndAHalfRoundsToTwo", 0.25f, Grass},
    {"FourAndAHalfRoundsToFour", 0.45f, Grass},
    {"FiveIsTheLastGrass", 0.5f, Grass},
    {"JustBelowFiveAndAHalfIsGrass", std::nextafter(0.55f, 0.0f), Grass},
    {"FiveAndAHalfRoundsToSixWoods", 0.55f, Woods},
    {"SixAndAHalfRoundsToSix", 0.65f, Woods},
    {"SevenIsTheLastWoods", 0.7f, Woods},
    {"JustBelowSevenAndAHalfIsWoods", std::nextafter(0.75f, 0.0f), Woods},
    {"SevenAndAHalfRoundsToEightEarth", 0.75f, Earth},
    {"EightAndAHalfRoundsToEightEarth", 0.85f, Earth},
    {"JustAboveEightAndAHalfIsWater", std::nextafter(0.85f, 1.0f), Water},
    {"NineIsWater", 0.9f, Water},
    {"NineAndAHalfRoundsToTen", 0.95f, Water},
    {"LargestDrawIsWater", 1.0f - 0x1p-24f, Water},
};

class TerrainForUniformTest : public testing::TestWithParam<TerrainDraw> {};

TEST_P(TerrainForUniformTest, DrawsKind) {
  EXPECT_EQ(TerrainForUniform(GetParam().Uniform), GetParam().Kind) << "u = " << GetParam().Uniform;
}

// Each table row becomes a test of its own, so a new case needs only a new row.
INSTANTIATE_TEST_SUITE_P(Boundaries, TerrainForUniformTest, testing::ValuesIn(TerrainDraws),
                         RowName());

struct CoordinateDraw {
  const char* Name;
  float Uniform;
  std::int16_t Coordinate;
};

// Coordinates are cut down, not rounded: 0.95f gives 9.5 and must stay 9, as rounding would make
// it 10, off the grid.
const CoordinateDraw CoordinateDraws[] = {
    {"ZeroGivesZero", 0.0f, 0},
    {"HalfAColumnIsNotRoundedUp", 0.05f, 0},
    {"OneTenthGivesOne", 0.1f, 1},
    {"NineAndAHalfStaysNine", 0.95f, 9},
    {"NearlyOneStaysNine", 0.999f, 9},
    {"LargestDrawStaysNine", 1.0f - 0x1p-24f, 9},
    // 0.7f is 0.69999999; its float product with 10 is exactly 7, as for the terrain draw.
    {"ProductIsTakenInFloat", 0.7f, 7},
};

class CoordinateForUniformTest : public testing::TestWithParam<CoordinateDraw> {};

TEST_P(CoordinateForUniformTest, TakesTheWholeNumberBelow) {
  EXPECT_EQ(CoordinateForUniform(GetParam().Uniform), GetParam().Coordinate)
      << "u = " << GetParam().Uniform;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, CoordinateForUniformTest, testing::ValuesIn(CoordinateDraws),
                         RowName());

// A draw for each kind on a rounding boundary (u x 10 = 4.5, 5.5, 8.5 and 9.5), so the map also
// shows the rounding of every cell.
float UniformFor(TerrainKind kind) {
  // Indexed by the kind's value, so the order must follow TerrainKind. The 0.85f entry tells
  // rounding to even from rounding away from zero: 8.5 must become 8 and Earth, where 9 would be
  // Water.
  constexpr float Uniforms[] = {0.45f, 0.55f, 0.85f, 0.95f};
  return Uniforms[kind];
}

TEST(GenerateTerrainTest, FillsCellsColumnByColumnThenPlacesTheUnit) {
  // Request n (from 1) draws kind Kinds[n - 1]; a pattern that is not symmetric about the
  // diagonal, so filling row by row would give another map.
  std::mt19937 engine(20240611);
  // The standard leaves this distribution's algorithm open, so another library may draw other
  // kinds; the expectations are read from the same list and hold either way.
  std::uniform_int_distribution<int> anyKind(Grass, Water);
  std::vector<TerrainKind> kinds;
  std::vector<float> numbers;
  for (int request = 1; request <= GridSize * GridSize; ++request) {
    kinds.push_back(static_cast<TerrainKind>(anyKind(engine)));
    numbers.push_back(UniformFor(kinds.back()));
  }
  // The products 3.5 and 7.2 are cut to 3 and 7. The two differ, so swapped coordinates would
  // fail.
  numbers.push_back(0.35f);  // request 101: UnitX 3
  numbers.push_back(0.72f);  // request 102: UnitY 7
  numbers.push_back(0.99f);  // a request too many would land the unit on row or column 9

  // The list counts from 0 and a column takes ten entries, so cell (2, 3) expects kinds[23].
  const auto kindAt = [&](int x, int y) { return kinds[static_cast<std::size_t>(10 * x + y)]; };

  FixedSequenceSource source(numbers);
  MapState state;
  GenerateTerrain(state, source);

  // 100 cells and two coordinates, one number each.
  EXPECT_EQ(source.RequestCount, 102u);
  EXPECT_EQ(source.SeedCount, 0);
  EXPECT_EQ(state.UnitX, 3);
  EXPECT_EQ(state.UnitY, 7);
  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      const MapCell& cell = state.Cell(x, y);
      EXPECT_EQ(cell.Terrain, kindAt(x, y)) << "cell (" << x << ", " << y << ")";
      EXPECT_EQ(cell.Cost, TerrainCost(cell.Terrain)) << "cell (" << x << ", " << y << ")";
    }
  }
}

TEST(GenerateTerrainTest, LeavesRangeFieldsAndRouteAlone) {
  MapState state;
  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      MapCell& cell = state.Cell(x, y);
      // Varied values make a cleared or swapped field show: cell (4, 5) holds BackX 0, BackY 1 and
      // Remaining 9.
      cell.BackX = static_cast<std::int16_t>(x % 3 - 1);
      cell.BackY = static_cast<std::int16_t>(y % 3 - 1);
      cell.Remaining = static_cast<std::int16_t>(x + y);
    }
  }
  // Fills all MovePower + 1 entries with nonzero values, so a reset of any entry would be noticed.
  state.RouteX = {1, 2, 3, 4, 5, 6, 7, 8};
  state.RouteY = {9, 8, 7, 6, 5, 4, 3, 2};
  state.RouteStep = 5;
  const MapState before = state;

  std::vector<float> numbers(102);
  // Repeats 0.0 to 0.9, which keeps every number below 1 as RandomSource requires; the last two
  // put the unit on (0, 1).
  for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<float>(i % 10) / 10.0f;
  FixedSequenceSource source(numbers);
  GenerateTerrain(state, source);

  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      const MapCell& cell = state.Cell(x, y);
      const MapCell& was = before.Cell(x, y);
      EXPECT_EQ(cell.BackX, was.BackX) << "cell (" << x << ", " << y << ")";
      EXPECT_EQ(cell.BackY, was.BackY) << "cell (" << x << ", " << y << ")";
      EXPECT_EQ(cell.Remaining, was.Remaining) << "cell (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(state.RouteX, before.RouteX);
  EXPECT_EQ(state.RouteY, before.RouteY);
  EXPECT_EQ(state.RouteStep, before.RouteStep);
}

}  // namespace
