#pragma once
// Seeded random numbers with the same results on every machine (no std distributions, whose
// results differ between standard libraries).

#include <cstdint>

namespace vantor {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1).
  float Value();

 private:
  uint64_t s_[4];
};

}  // namespace vantor
