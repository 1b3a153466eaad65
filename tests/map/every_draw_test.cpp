// Every number the program's random source can give, against terrain and unit coordinate worked
// out in integers, so that the check holds on any floating-point unit: a float product kept at
// a wider precision (as x87 arithmetic does) put the unit one cell off for u = 0.7f and 0.9f.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "map/generate_terrain.h"
#include "map/random_source.h"
#include "map/terrain.h"

namespace {

// The source's numbers are k / 2^24 for every k below 2^24 (its top 24 bits).
constexpr int DrawBits = 24;
constexpr std::uint32_t DrawCount = 1u << DrawBits;
constexpr int FloatSignificantBits = 24;

// The whole value rounded to 24 significant bits, an exact half to the even neighbour: how a
// float product rounds. With u = k / 2^24, the float product u x 10 is this of 10k, over 2^24.
std::uint32_t RoundedAsFloat(std::uint32_t value) {
  const int dropped = static_cast<int>(std::bit_width(value)) - FloatSignificantBits;
  if (dropped <= 0) return value;
  const std::uint32_t step = 1u << dropped;
  const std::uint32_t rest = value % step;
  std::uint32_t kept = value / step;
  if (rest > step / 2 || (rest == step / 2 && kept % 2 == 1)) ++kept;
  return kept * step;
}

// The kind drawn for each whole n from 0 to 10.
constexpr TerrainKind KindOfWhole[] = {Grass, Grass, Grass, Grass, Grass, Grass,
                                       Woods, Woods, Earth, Water, Water};

constexpr const char* KindName[] = {"Grass", "Woods", "Earth", "Water"};

struct ExpectedDraw {
  TerrainKind Kind;
  std::int16_t Coordinate;
};

ExpectedDraw ExpectedFor(std::uint32_t k) {
  // The float product, scaled by 2^24: its whole part and its fraction in 2^-24ths.
  const std::uint32_t product = RoundedAsFloat(10 * k);
  const std::uint32_t whole = product >> DrawBits;
  const std::uint32_t fraction = product & (DrawCount - 1);
  const std::uint32_t half = DrawCount / 2;
  const std::uint32_t nearest =
      whole + (fraction > half || (fraction == half && whole % 2 == 1) ? 1 : 0);
  return {KindOfWhole[nearest], static_cast<std::int16_t>(whole)};
}

TEST(EveryDrawTest, GivesTheTerrainAndCoordinateOfItsFloatProduct) {
  constexpr std::uint32_t ReportedMismatches = 10;
  std::uint32_t mismatches = 0;
  for (std::uint32_t k = 0; k < DrawCount; ++k) {
    const float u = ClockSeededSource::UniformFromBits(k << (32 - DrawBits));
    const ExpectedDraw expected = ExpectedFor(k);
    const TerrainKind kind = TerrainForUniform(u);
    const std::int16_t coordinate = CoordinateForUniform(u);
    if (kind == expected.Kind && coordinate == expected.Coordinate) continue;
    if (++mismatches <= ReportedMismatches) {
      ADD_FAILURE() << "draw k = " << k << " (u = " << u << " = k / 2^24): kind " << KindName[kind]
                    << ", expected " << KindName[expected.Kind] << "; coordinate " << coordinate
                    << ", expected " << expected.Coordinate;
    }
  }
  EXPECT_EQ(mismatches, 0u) << "of " << DrawCount << " draws (the first " << ReportedMismatches
                            << " are listed above)";
}

}  // namespace
