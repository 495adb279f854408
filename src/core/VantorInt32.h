#pragma once
// Counts, amounts, health and energy are int32 and may go negative, but they stop at the int32
// limits instead of overflowing: a save may hold any value, and a worker saved with nearly the
// largest energy who eats once more keeps the largest, not a debt.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vantor {

inline int32_t ClampedInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

inline int32_t SaturatingAdd(int32_t a, int32_t b) { return ClampedInt32(static_cast<int64_t>(a) + b); }

}  // namespace vantor
