#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "map/random_source.h"

// Hands out a fixed list of numbers in order and counts what it is asked for. Past the end of
// the list it answers 0, so a request too many shows in RequestCount instead of crashing.
class FixedSequenceSource final : public RandomSource {
 public:
  explicit FixedSequenceSource(std::vector<float> numbers) : Numbers(std::move(numbers)) {}

  void SeedFromClock() override { ++SeedCount; }

  float NextUniform() override {
    const std::size_t index = RequestCount++;
    return index < Numbers.size() ? Numbers[index] : 0.0f;
  }

  std::size_t RequestCount = 0;
  int SeedCount = 0;

 private:
  std::vector<float> Numbers;
};
