#pragma once

#include <cstdint>
#include <random>

#include "map/random_source.h"

// A random source whose clock always reads the same seed, so that one seed gives the same
// sequence of maps every run. Draws become floats the way the program's own source makes them.
class SeededSource final : public SeedableSource {
 public:
  explicit SeededSource(std::uint32_t seed) : Seed(seed), Engine(seed) {}

  void SeedFromClock() override { Engine.seed(Seed); }

  float NextUniform() override {
    return ClockSeededSource::UniformFromBits(static_cast<std::uint32_t>(Engine()));
  }

 private:
  std::uint32_t Seed;
  std::mt19937 Engine;
};
