#include "map/random_source.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ClockSeededSource, ExtremeDrawsStayBelowOne) {
  EXPECT_EQ(ClockSeededSource::UniformFromBits(0), 0.0f);
  EXPECT_EQ(ClockSeededSource::UniformFromBits(0xFFu), 0.0f);
  const float top = ClockSeededSource::UniformFromBits(std::numeric_limits<std::uint32_t>::max());
  EXPECT_LT(top, 1.0f);
  EXPECT_EQ(top, 1.0f - 0x1p-24f);
}

TEST(ClockSeededSource, DrawsLieInTheUnitInterval) {
  ClockSeededSource source;
  source.SeedFromClock();
  for (int i = 0; i < 100000; ++i) {
    const float u = source.NextUniform();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
}
