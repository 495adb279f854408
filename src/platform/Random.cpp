/*
 * Turns a seed into a repeatable stream: Seed fills the state, Next advances it, and the ranged
 * draws scale what Next returns, so results depend on call order.
 */
#include "platform/Random.h"

#include <cstdint>

namespace vantor {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  // The four words always differ, so the state is never all zero, which Next could not leave.
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, as the full int32_t span of 4294967295 would overflow a 32-bit subtraction.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value of the span equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t x = Next();
  while (x >= limit) x = Next();
  uint64_t r = x % span;
  return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r));
}

// A float holds 24 bits exactly, so the top result, 16777215/16777216, stays below 1.
float Random::Value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }

float Random::Range(float minInclusive, float maxInclusive) {
  // Dividing by 16777215 lets t reach 1.
  float t = static_cast<float>(Next() >> 40) * (1.0f / 16777215.0f);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace vantor
