#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "map/random_source.h"

// Hands out a fixed list of numbers in order, over and over, and counts what it is asked for:
// the numbers taken, the seeds, and the numbers taken before the first seed.
class FixedSequenceSource final : public SeedableSource {
 public:
  explicit FixedSequenceSource(std::vector<float> numbers) : Numbers(std::move(numbers)) {
    if (Numbers.empty()) throw std::invalid_argument("a fixed sequence needs a number");
  }

  void SeedFromClock() override {
    if (SeedCount++ == 0) RequestsBeforeFirstSeed = RequestCount;
  }

  float NextUniform() override { return Numbers[RequestCount++ % Numbers.size()]; }

  std::size_t RequestCount = 0;
  int SeedCount = 0;
  std::size_t RequestsBeforeFirstSeed = 0;  // meaningful once SeedCount is 1 or more

 private:
  std::vector<float> Numbers;
};
