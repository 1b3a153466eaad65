/*
 * Checks, for each of the four kinds of terrain, the cost of entering it and the X and Y that
 * TileSource gives for its picture.
 */
#include "map/terrain.h"

#include <gtest/gtest.h>
#include "tests/map/row_name.h"

namespace {

struct KindEntry {
  const char* Name;
  TerrainKind Kind;
  std::int16_t Cost;
  int TileX;
  int TileY;
};

// The costs double from kind to kind, and the four tiles form a two by two block with offsets of 0
// or 32.
const KindEntry KindEntries[] = {
    {"Grass", Grass, 1, 0, 0},
    {"Woods", Woods, 2, 0, 32},
    {"Earth", Earth, 4, 32, 0},
    {"Water", Water, 8, 32, 32},
};

class TerrainTableTest : public testing::TestWithParam<KindEntry> {};

TEST_P(TerrainTableTest, CostAndTile) {
  const KindEntry& entry = GetParam();
  EXPECT_EQ(TerrainCost(entry.Kind), entry.Cost);
  EXPECT_EQ(TileSource(entry.Kind).X, entry.TileX);
  EXPECT_EQ(TileSource(entry.Kind).Y, entry.TileY);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TerrainTableTest, testing::ValuesIn(KindEntries), RowName());

}  // namespace
