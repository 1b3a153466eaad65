#pragma once

#include <cstdint>
#include <random>

// Where terrain generation takes its random numbers from. The program has one ClockSeededSource;
// tests hand the rules a fixed sequence instead.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void SeedFromClock() = 0;
  // A uniform u with 0 <= u < 1.
  virtual float NextUniform() = 0;
};

class ClockSeededSource final : public RandomSource {
 public:
  void SeedFromClock() override;
  float NextUniform() override;

  // The float made from one 32-bit draw: its top 24 bits scaled by 2^-24, so every value is
  // exact and the largest is 1 - 2^-24, never 1.
  static float UniformFromBits(std::uint32_t bits);

 private:
  std::mt19937 Engine;
};
