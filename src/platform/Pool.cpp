#include "platform/Pool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vantor {

namespace {
// The large page size of common desktop systems; regions are aligned to it so that each can be
// backed by whole large pages.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kRegion = kLargePage;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

constexpr std::size_t kLargeBlock = std::size_t{1} << 20;
// Smaller tables still start on a line: a collider's record is two whole lines.
constexpr std::align_val_t kLine{64};
static_assert(alignof(std::max_align_t) <= kLargePage);

void* LargePageRegion(std::size_t size) {
  void* region = std::aligned_alloc(kLargePage, size);
  if (!region) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
  // Only advice: where large pages are off or short, the region is ordinary memory.
  (void)madvise(region, size, MADV_HUGEPAGE);
#endif
  return region;
}
}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kLargeBlock) return ::operator new(bytes, kLine);
  return LargePageRegion(RoundUp(bytes, kLargePage));
}

void FreeLarge(void* p, std::size_t bytes) {
  if (bytes < kLargeBlock)
    ::operator delete(p, bytes, kLine);
  else
    std::free(p);
}

void* PoolArena::Allocate(std::size_t bytes, std::size_t align) {
  auto at = reinterpret_cast<std::uintptr_t>(next_);
  at = RoundUp(at, align);
  if (!next_ || at + bytes > reinterpret_cast<std::uintptr_t>(end_)) {
    const std::size_t size = RoundUp(bytes + align, kRegion);
    auto* region = static_cast<unsigned char*>(LargePageRegion(size));
    next_ = region;
    end_ = region + size;
    at = RoundUp(reinterpret_cast<std::uintptr_t>(next_), align);
  }
  next_ = reinterpret_cast<unsigned char*>(at + bytes);
  return reinterpret_cast<void*>(at);
}

}  // namespace vantor
