#pragma once

#include <cstdint>
#include <random>

// Where terrain generation takes its random numbers from. Tests hand the rules a fixed sequence
// instead of the program's clock-seeded source.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform u with 0 <= u < 1.
  virtual float NextUniform() = 0;
};

// A source that the window seeds once, at start-up, before it draws its first map.
class SeedableSource : public RandomSource {
 public:
  virtual void SeedFromClock() = 0;
};

// The program's one real source.
class ClockSeededSource final : public SeedableSource {
 public:
  void SeedFromClock() override;
  float NextUniform() override;

  // The float made from one 32-bit draw: its top 24 bits scaled by 2^-24, so every value is
  // exact and the largest is 1 - 2^-24, never 1.
  static float UniformFromBits(std::uint32_t bits);

 private:
  std::mt19937 Engine;
};
