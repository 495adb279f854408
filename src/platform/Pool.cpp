#include "platform/Pool.h"

#include <atomic>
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
static_assert(PoolArena::kRegion % kLargePage == 0);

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

PoolArena::~PoolArena() {
  for (void* region : regions_) std::free(region);
  heldByAll_.fetch_sub(BytesHeld(), std::memory_order_relaxed);
}

void* PoolArena::Allocate(std::size_t bytes, std::size_t align) {
  auto at = reinterpret_cast<std::uintptr_t>(next_);
  at = RoundUp(at, align);
  if (!next_ || at + bytes > reinterpret_cast<std::uintptr_t>(end_)) {
    if (bytes + align > kLargestChunk) throw std::bad_alloc();
    auto* region = static_cast<unsigned char*>(LargePageRegion(kRegion));
    regions_.push_back(region);
    heldByAll_.fetch_add(kRegion, std::memory_order_relaxed);
    *reinterpret_cast<PoolArena**>(region) = this;
    next_ = region + kHeader;
    end_ = region + kRegion;
    at = RoundUp(reinterpret_cast<std::uintptr_t>(next_), align);
  }
  next_ = reinterpret_cast<unsigned char*>(at + bytes);
  return reinterpret_cast<void*>(at);
}

uint32_t NextPoolId() {
  static std::atomic<uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vantor
