/*
 * Checks how ClockSeededSource scales raw bits to a float from 0 up to but not including 1, and
 * that seeding at different times gives different draws.
 */
#include "map/random_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <thread>

#include "tests/map/row_name.h"

namespace {

struct RawDraw {
  const char* Name;
  std::uint32_t Bits;
  float Uniform;
};

// The upper 24 bits are scaled by 2^-24: 0x100 becomes 1 * 2^-24. A float holds 24 bits exactly,
// so the results can be compared without a tolerance.
const RawDraw RawDraws[] = {
    {"ZeroGivesZero", 0, 0.0f},
    {"LowEightBitsAreDropped", 0xFFu, 0.0f},
    {"LowestKeptBitIsTheSmallestStep", 0x100u, 0x1p-24f},
    {"TopBitAloneIsOneHalf", 0x80000000u, 0.5f},
    {"AllKeptBitsGiveTheLargestDraw", 0xFFFFFF00u, 1.0f - 0x1p-24f},
    {"AllBitsStayBelowOne", std::numeric_limits<std::uint32_t>::max(), 1.0f - 0x1p-24f},
};

class UniformFromBitsTest : public testing::TestWithParam<RawDraw> {};

TEST_P(UniformFromBitsTest, ScalesTheTopBits) {
  EXPECT_EQ(ClockSeededSource::UniformFromBits(GetParam().Bits), GetParam().Uniform);
}

INSTANTIATE_TEST_SUITE_P(ExtremeDraws, UniformFromBitsTest, testing::ValuesIn(RawDraws), RowName());

// Takes the source by reference, since each draw moves it on.
std::array<float, 8> FirstDraws(ClockSeededSource& source) {
  std::array<float, 8> draws{};
  std::ranges::generate(draws, [&source] { return source.NextUniform(); });
  return draws;
}

TEST(ClockSeededSource, SeedingAtAnotherTimeGivesAnotherSequence) {
  ClockSeededSource early;
  early.SeedFromClock();
  // The pause separates the two clock readings; equal seeds would give equal draws.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ClockSeededSource late;
  late.SeedFromClock();
  EXPECT_NE(FirstDraws(early), FirstDraws(late));
}

}  // namespace
