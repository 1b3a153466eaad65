#include "map/random_source.h"

#include <chrono>

void ClockSeededSource::SeedFromClock() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
  Engine.seed(seed);
}

float ClockSeededSource::NextUniform() {
  return UniformFromBits(static_cast<std::uint32_t>(Engine()));
}

float ClockSeededSource::UniformFromBits(std::uint32_t bits) {
  // std::uniform_real_distribution<float> and std::generate_canonical may round up to 1.0f;
  // 24 bits fit a float's mantissa exactly, so this cannot.
  return static_cast<float>(bits >> 8) * 0x1p-24f;
}
