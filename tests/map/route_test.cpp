#include "map/route.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "map/move_range.h"
#include "tests/map/row_name.h"
#include "tests/support/ascii_map.h"
#include "tests/support/ascii_range.h"

namespace {

// Values no route can hold, to show which entries a call wrote.
constexpr RouteBuffer UnwrittenX = {-11, -12, -13, -14, -15, -16, -17, -18};
// Each entry has its own value, and the two buffers share none, so an entry moved within a buffer
// or copied from the other one is noticed as well.
constexpr RouteBuffer UnwrittenY = {-21, -22, -23, -24, -25, -26, -27, -28};
constexpr std::int16_t UnwrittenStep = -5;

// Belongs after RangeOf and before BuildRoute: the marks only mean something if the call under
// test is the next to write the route.
void MarkRouteUnwritten(MapState& state) {
  state.RouteX = UnwrittenX;
  state.RouteY = UnwrittenY;
  state.RouteStep = UnwrittenStep;
}

const AsciiMap OpenGrassAroundWater = {
    "..........", "..........", "..........", "....W.....", "....U.....",
    "..........", "..........", "..........", "..........", "..........",
};

struct RefusedCell {
  const char* Name;
  int Column;
  int Row;
};

// These cells are refused for different reasons: no step to take, a distance of 10 against a
// MovePower of 7, terrain that cannot be entered, and coordinates outside the grid. The last group
// must be turned away before any cell is looked up with them.
const RefusedCell RefusedCells[] = {
    {"UnitsOwnCell", 4, 4},          {"TooFarAway", 9, 9},
    {"WaterNextToTheUnit", 4, 3},    {"ColumnLeftOfTheGrid", -1, 4},
    {"ColumnRightOfTheGrid", 10, 4}, {"RowAboveTheGrid", 4, -1},
    {"RowBelowTheGrid", 4, 10},      {"FarOffTheGrid", -40000, 40000},
};

// Shows a failing row by its name and cell rather than as raw bytes.
void PrintTo(const RefusedCell& row, std::ostream* out) {
  *out << row.Name << ": cell (" << row.Column << ", " << row.Row << ")";
}

class RefusedRouteTest : public testing::TestWithParam<RefusedCell> {};

TEST_P(RefusedRouteTest, LeavesTheRouteUntouched) {
  MapState state = RangeOf(OpenGrassAroundWater);
  MarkRouteUnwritten(state);
  // BuildRoute gets a state it may write to, so the copy shows that it only reads the range.
  const MapGrid map = state.Map;

  EXPECT_EQ(BuildRoute(state, GetParam().Column, GetParam().Row), std::nullopt);
  EXPECT_EQ(state.RouteX, UnwrittenX);
  EXPECT_EQ(state.RouteY, UnwrittenY);
  EXPECT_EQ(state.RouteStep, UnwrittenStep);
  EXPECT_EQ(state.Map, map);
}

INSTANTIATE_TEST_SUITE_P(Cells, RefusedRouteTest, testing::ValuesIn(RefusedCells), RowName());

struct RouteCell {
  int X;
  int Y;
};

struct RouteCase {
  const char* Name = nullptr;
  AsciiMap Lines;
  std::vector<RouteCell> Entries;  // destination first, the unit's cell last
};

// The routes run from 1 step to 7, the longest that MovePower allows. Seven steps need eight
// entries, because the unit's cell is stored too, and so fill both buffers to the end. The bent
// one takes 3 steps right, 3 down and 1 right, all on Grass between Water, so there is no other
// way to go.
const RouteCase RouteCases[] = {
    {"OneStepNextToTheUnit", OpenGrassAroundWater, {{5, 4}, {4, 4}}},
    {"DownToTheUnitsRowThenAlongIt",
     {
         "..........",
         "..........",
         "..........",
         "..........",
         "....U.....",
         "..........",
         "..........",
         "..........",
         "..........",
         "..........",
     },
     {{7, 6}, {7, 5}, {7, 4}, {6, 4}, {5, 4}, {4, 4}}},
    {"SevenStepsStraight",
     {
         "U.........",
         "WWWWWWWWWW",
         "..........",
         "..........",
         "..........",
         "..........",
         "..........",
         "..........",
         "..........",
         "..........",
     },
     {{7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
    {"SevenStepsBent",
     {
         "U...WWWWWW",
         "WWW.WWWWWW",
         "WWW.WWWWWW",
         "WWW..WWWWW",
         "WWWWWWWWWW",
         "..........",
         "..........",
         "..........",
         "..........",
         "..........",
     },
     {{4, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
};

// Shows a failing row by its name, map and route rather than as its 192 raw bytes.
void PrintTo(const RouteCase& row, std::ostream* out) {
  *out << row.Name << ", on";
  for (const std::string_view line : row.Lines) *out << "\n    " << line;
  *out << "\n  route";
  for (const RouteCell& entry : row.Entries) *out << " (" << entry.X << ", " << entry.Y << ")";
}

class BuildRouteTest : public testing::TestWithParam<RouteCase> {};

TEST_P(BuildRouteTest, FollowsBackStepsToTheUnit) {
  const std::vector<RouteCell>& entries = GetParam().Entries;
  // The unit's cell is an entry but not a step: {5, 4}, {4, 4} is one step.
  const auto steps = static_cast<std::int16_t>(entries.size() - 1);
  MapState state = RangeOf(GetParam().Lines);
  MarkRouteUnwritten(state);
  const MapGrid map = state.Map;

  EXPECT_EQ(BuildRoute(state, entries.front().X, entries.front().Y), steps);
  EXPECT_EQ(state.RouteStep, steps);
  for (std::size_t i = 0; i < state.RouteX.size(); ++i) {
    // Entries past the unit's cell must still carry their marks.
    const bool written = i < entries.size();
    EXPECT_EQ(state.RouteX[i], written ? entries[i].X : UnwrittenX[i]) << "entry " << i;
    EXPECT_EQ(state.RouteY[i], written ? entries[i].Y : UnwrittenY[i]) << "entry " << i;
  }
  EXPECT_EQ(state.Map, map);
}

INSTANTIATE_TEST_SUITE_P(Routes, BuildRouteTest, testing::ValuesIn(RouteCases), RowName());

TEST(BuildRouteTest, ShorterRouteLeavesTheTailOfTheLongerOne) {
  MapState state = RangeOf(OpenGrassAroundWater);
  MarkRouteUnwritten(state);
  ASSERT_EQ(BuildRoute(state, 9, 4), 5);
  ASSERT_EQ(BuildRoute(state, 4, 6), 2);

  EXPECT_EQ(state.RouteStep, 2);
  // The last two entries, past both routes, stay unwritten.
  const RouteBuffer expectedX = {4, 4, 4, 6, 5, 4, UnwrittenX[6], UnwrittenX.back()};
  const RouteBuffer expectedY = {6, 5, 4, 4, 4, 4, UnwrittenY[6], UnwrittenY.back()};
  EXPECT_EQ(state.RouteX, expectedX);
  EXPECT_EQ(state.RouteY, expectedY);
}

TEST(BuildRouteTest, TakesTheRecordedBackStepsOverAnyOtherCheapRoute) {
  MapState state = RangeOf(OpenGrassAroundWater);
  // A detour laid by hand, twice as long as the straight way: the route must take it as it is.
  state.Cell(6, 4).BackX = 0;
  // The chain now runs (6, 4), (6, 5), (5, 5), (4, 5), (4, 4): 4 steps where the straight way
  // takes 2. Remaining is left as computed, so a route chosen by it instead of by the back steps
  // would differ.
  state.Cell(6, 4).BackY = 1;
  state.Cell(6, 5).BackX = -1;
  state.Cell(6, 5).BackY = 0;
  state.Cell(5, 5).BackX = -1;
  state.Cell(5, 5).BackY = 0;
  state.Cell(4, 5).BackX = 0;
  state.Cell(4, 5).BackY = -1;

  ASSERT_EQ(BuildRoute(state, 6, 4), 4);
  const RouteBuffer expectedX = {6, 6, 5, 4, 4};
  const RouteBuffer expectedY = {4, 5, 5, 5, 4};
  // Only five values are given above and the rest of the expected buffers is zero, so the
  // comparison stops at entry 4.
  for (std::size_t i = 0; i <= 4; ++i) {
    EXPECT_EQ(state.RouteX[i], expectedX[i]) << "entry " << i;
    EXPECT_EQ(state.RouteY[i], expectedY[i]) << "entry " << i;
  }
}

}  // namespace
