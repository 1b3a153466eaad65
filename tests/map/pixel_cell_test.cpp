#include "map/pixel_cell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include "tests/map/row_name.h"

namespace {

struct PixelCase {
  const char* Name = nullptr;
  float Position = 0;
  std::optional<int> Index;  // nothing where any index off the grid will do
};

// A position is first rounded to a whole pixel, halves going to the even one, and then divided by
// 32 with the fraction cut off towards zero. So 94.5 becomes 94 and index 2, 95.5 becomes 96 and
// index 3. Cutting towards zero puts -31 in cell 0, while -31.5 rounds to -32 and gives -1. Values
// that no int can hold only have to end up off the grid.
const PixelCase PixelCases[] = {
    {"FirstPixel", 0.0f, 0},
    {"LastPixelOfTheFirstCell", 31.0f, 0},
    {"FirstPixelOfTheSecondCell", 32.0f, 1},
    {"HalfRoundsUpToEvenNextCell", 31.5f, 1},
    {"NinetyFiveAndAHalfRoundsUpToNinetySix", 95.5f, 3},
    {"NinetyFourAndAHalfRoundsDownToNinetyFour", 94.5f, 2},
    {"SixtyThreeAndAHalfRoundsUpToSixtyFour", 63.5f, 2},
    {"LastCellStarts", 288.0f, 9},
    {"LastPixelOfTheNinthCell", 287.0f, 8},
    {"LastVisiblePixel", 318.0f, 9},
    {"HiddenLastPixel", 319.0f, 9},
    {"PastTheGrid", 320.0f, 10},
    {"HalfPastTheHiddenPixelRoundsToEvenPastTheGrid", 319.5f, 10},
    {"FarPastTheGrid", 400.0f, 12},
    {"NegativeHalfRoundsToZero", -0.5f, 0},
    {"MinusOneTruncatesToZero", -1.0f, 0},
    {"MinusThirtyOneTruncatesToZero", -31.0f, 0},
    {"MinusThirtyOneAndAHalfRoundsOffTheGrid", -31.5f, -1},
    {"MinusThirtyTwoIsOffTheGrid", -32.0f, -1},
    {"FarBeforeTheGrid", -40.0f, -1},
    {"JustPastTheIntRange", 2147483648.0f, std::nullopt},
    {"JustBelowTheIntRange", -2147483904.0f, std::nullopt},
    {"ThreeBillion", 3.0e9f, std::nullopt},
    {"MinusThreeBillion", -3.0e9f, std::nullopt},
    {"BeyondAnyInt", 1.0e30f, std::nullopt},
    {"FarBelowAnyInt", -1.0e30f, std::nullopt},
    {"LargestFloat", std::numeric_limits<float>::max(), std::nullopt},
    {"LowestFloat", std::numeric_limits<float>::lowest(), std::nullopt},
    {"PositiveInfinity", std::numeric_limits<float>::infinity(), std::nullopt},
    {"NegativeInfinity", -std::numeric_limits<float>::infinity(), std::nullopt},
    {"NotANumber", std::numeric_limits<float>::quiet_NaN(), std::nullopt},
};

class PixelCellTest : public testing::TestWithParam<PixelCase> {};

TEST_P(PixelCellTest, GivesTheCellUnderThePosition) {
  const PixelCase& test = GetParam();
  constexpr float Inside = 100.0f;  // a position well inside column and row 3

  const int index = CellIndexAt(test.Position);
  const std::optional<CellPos> asColumn = CellAt(test.Position, Inside);
  const std::optional<CellPos> asRow = CellAt(Inside, test.Position);
  if (test.Index) {
    EXPECT_EQ(index, *test.Index);
  }
  // Row 0 is on the grid, so IsOnGrid(index, 0) judges the index alone.
  if (test.Index && IsOnGrid(*test.Index, 0)) {
    // FAIL leaves the test at once, so the lines below never read an empty optional.
    if (!asColumn || !asRow) FAIL() << "no cell for a position on the grid";
    EXPECT_EQ(asColumn->Column, *test.Index);
    EXPECT_EQ(asColumn->Row, 3);
    EXPECT_EQ(asRow->Column, 3);
    EXPECT_EQ(asRow->Row, *test.Index);
  } else {
    EXPECT_FALSE(IsOnGrid(index, 0)) << "index " << index;
    EXPECT_FALSE(asColumn);
    EXPECT_FALSE(asRow);
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, PixelCellTest, testing::ValuesIn(PixelCases), RowName());

TEST(CellOriginTest, EveryPixelOfACellMapsBackToIt) {
  for (int index = 0; index < GridSize; ++index) {
    const int origin = CellOrigin(index);
    EXPECT_EQ(origin, index * 32);
    // The ten cells of 32 pixels cover 0 to 319 without gap or overlap: cell 9 starts at 288 and
    // ends at 319.
    for (int offset = 0; offset < TileSize; ++offset) {
      ASSERT_EQ(CellIndexAt(static_cast<float>(origin + offset)), index)
          << "pixel " << origin + offset;
    }
  }
}

}  // namespace
