#pragma once
// The most heap memory a program held at once since a mark, so that the fuzzer and the tests can
// tell whether reading a file took memory out of proportion to the file. Include it in exactly one
// source file of a program.
//
// Under AddressSanitizer the sanitizer's allocator reports every allocation and release to hooks;
// elsewhere the program's operator new and delete are replaced by counting ones (allocations made
// with malloc directly are not seen there, and the save code makes none).

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VANTOR_PEAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOR_PEAK_SANITIZER 1
#endif
#endif

namespace vantor::peak {

inline std::atomic<int64_t> inUse{0};
inline std::atomic<int64_t> highest{0};

inline void Add(int64_t bytes) {
  int64_t now = inUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  int64_t top = highest.load(std::memory_order_relaxed);
  while (now > top && !highest.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
  }
}

// Starts a measurement: what is in use now, to pass to Peak().
inline int64_t Mark() {
  int64_t now = inUse.load(std::memory_order_relaxed);
  highest.store(now, std::memory_order_relaxed);
  return now;
}
// The most held at once since Mark(), above what was held then.
inline uint64_t Peak(int64_t mark) { return static_cast<uint64_t>(std::max<int64_t>(0, highest.load() - mark)); }

}  // namespace vantor::peak

#ifdef VANTOR_PEAK_SANITIZER

#include <sanitizer/allocator_interface.h>

namespace vantor::peak {
inline void OnMalloc(const volatile void*, size_t size) { Add(static_cast<int64_t>(size)); }
inline void OnFree(const volatile void* p) {
  Add(-static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(p))));
}
inline const int installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace vantor::peak

#else

// Each block carries its size in front of it (16 bytes, keeping malloc's alignment). Not inlined:
// seen through, the header arithmetic looks to the compiler like reading before the block.
namespace vantor::peak {
constexpr size_t kHeader = 16;
[[gnu::noinline]] inline void* Take(std::size_t size) noexcept {
  void* block = std::malloc(size + kHeader);
  if (!block) return nullptr;
  *static_cast<std::size_t*>(block) = size;
  Add(static_cast<int64_t>(size));
  return static_cast<char*>(block) + kHeader;
}
[[gnu::noinline]] inline void Give(void* p) noexcept {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  Add(-static_cast<int64_t>(*static_cast<std::size_t*>(block)));
  std::free(block);
}
}  // namespace vantor::peak

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = vantor::peak::Take(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = vantor::peak::Take(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return vantor::peak::Take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return vantor::peak::Take(size); }
void operator delete(void* p) noexcept { vantor::peak::Give(p); }
void operator delete[](void* p) noexcept { vantor::peak::Give(p); }
void operator delete(void* p, std::size_t) noexcept { vantor::peak::Give(p); }
void operator delete[](void* p, std::size_t) noexcept { vantor::peak::Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { vantor::peak::Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { vantor::peak::Give(p); }
#pragma GCC diagnostic pop

#endif
