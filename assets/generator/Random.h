// A small fixed-seed random generator (PCG32), so that every run of the generator draws the
// same numbers on every machine: no clock, no random_device, no library distribution whose
// algorithm may change between standard libraries.
#pragma once

#include <cstdint>

class TRandom {
 public:
  explicit TRandom(uint64_t Seed, uint64_t Stream = 54) : Increment_((Stream << 1u) | 1u) {
    Next();
    State_ += Seed;
    Next();
  }

  uint32_t Next() {
    const uint64_t Old = State_;
    State_ = Old * 6364136223846793005ULL + Increment_;
    const uint32_t XorShifted = static_cast<uint32_t>(((Old >> 18u) ^ Old) >> 27u);
    const uint32_t Rotation = static_cast<uint32_t>(Old >> 59u);
    return (XorShifted >> Rotation) | (XorShifted << ((32u - Rotation) & 31u));
  }

  // Uniform in [0, 1), with 32 bits of resolution.
  double Uniform() { return Next() * (1.0 / 4294967296.0); }
  double Range(double Low, double High) { return Low + (High - Low) * Uniform(); }
  // Uniform integer in [0, Count).
  int Below(int Count) { return static_cast<int>(Uniform() * Count); }

 private:
  uint64_t State_ = 0;
  uint64_t Increment_;
};
