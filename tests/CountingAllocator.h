#pragma once
// Counts every heap allocation of the program, so that a test or a benchmark can tell how many a
// steady frame makes. Include it in exactly one source file of a program.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace vantor::counting {
inline std::atomic<uint64_t> allocations{0};
}  // namespace vantor::counting

// The replacements pair malloc with free, which g++ cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  vantor::counting::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
