#pragma once
// Storage for the scene's objects and components, one pool per class: the objects of one class
// lie side by side in the order they were made, so that a frame walking every worker or every
// door reads memory in runs instead of hopping across the heap. Freed blocks are reused by the
// same class in the same scene.
//
// Every scene has pools of its own, carved from an arena of its own (PoolArena) in the order they
// are needed, so that a small scene stays small; destroying the scene gives the whole arena back.
// A block is taken from the arena of the scene current on this thread (see SceneState.h) and goes
// back to the arena it came from, whichever scene is current then.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace vantor {

// Where the pools' chunks come from: regions of kRegion bytes, aligned to their size, carved in
// order and given back only when the arena goes. A colony of thousands of workers spreads its
// objects over more pages than the processor's address cache holds; where the system offers large
// pages, the regions ask for them, so that a frame's scattered reads stop paying for page-table
// walks. Each region begins with a line naming its arena, which is how a freed block finds its way
// home. Not for use by two threads at once (a scene is run by one thread at a time).
class PoolArena {
 public:
  static constexpr std::size_t kRegion = std::size_t{2} << 20;
  // The region's first line names the arena; chunks come after it.
  static constexpr std::size_t kHeader = 64;
  // The largest chunk a region holds.
  static constexpr std::size_t kLargestChunk = kRegion - kHeader;

  PoolArena() = default;
  PoolArena(const PoolArena&) = delete;
  PoolArena& operator=(const PoolArena&) = delete;
  ~PoolArena();

  // [Limit: bytes + align <= kLargestChunk]
  void* Allocate(std::size_t bytes, std::size_t align);
  // The arena that a block of one of its chunks came from.
  static PoolArena& Of(const void* block) {
    const auto region = reinterpret_cast<std::uintptr_t>(block) & ~(kRegion - 1);
    return **reinterpret_cast<PoolArena* const*>(region);
  }

  // The free blocks of one pool (PoolIdOf) in this arena.
  void*& FreeList(uint32_t pool) {
    if (pool >= free_.size()) free_.resize(pool + 1, nullptr);
    return free_[pool];
  }
  // Bytes this arena holds (whole regions), and those all arenas of the process hold together.
  std::size_t BytesHeld() const { return regions_.size() * kRegion; }
  static std::size_t BytesHeldByAll() { return heldByAll_.load(std::memory_order_relaxed); }

  // The arena of the scene current on this thread (SceneState::Current).
  static PoolArena& Current();

 private:
  unsigned char* next_ = nullptr;
  unsigned char* end_ = nullptr;
  std::vector<void*> regions_;
  std::vector<void*> free_;
  static inline std::atomic<std::size_t> heldByAll_{0};
};

// A number for each pool class, the same in every scene: its place in every arena's free lists.
uint32_t NextPoolId();
template <class T, class Lane>
uint32_t PoolIdOf() {
  static const uint32_t id = NextPoolId();
  return id;
}

// Large blocks (a megabyte and more) aligned to large pages and advised to use them; smaller ones
// from the ordinary heap, aligned to a cache line. For the engine's big tables that every step
// reads at random: contact records, reference generations.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p, std::size_t bytes);

template <class T>
struct LargePageAllocator {
  using value_type = T;
  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreeLarge(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }
};

template <class T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;

// Lane: blocks of one class in several pools, each in address order of its own (see GameObject).
template <class T, class Lane = T>
class BlockPool {
 public:
  // Whether the class's blocks fit a region's chunk at all; larger classes use the ordinary heap.
  static constexpr bool kPooled = sizeof(T) + alignof(std::max_align_t) <= PoolArena::kLargestChunk;

  static void* Allocate() {
    PoolArena& arena = PoolArena::Current();
    void*& free = arena.FreeList(PoolIdOf<T, Lane>());
    if (!free) Grow(arena, free);
    Block* b = static_cast<Block*>(free);
    free = b->next;
    return b;
  }
  static void Free(void* p) {
    auto* b = static_cast<Block*>(p);
    void*& free = PoolArena::Of(p).FreeList(PoolIdOf<T, Lane>());
    b->next = static_cast<Block*>(free);
    free = b;
  }

 private:
  union Block {
    Block* next;
    alignas(alignof(std::max_align_t)) unsigned char bytes[sizeof(T)];
  };
  static constexpr size_t kBlocksPerChunk = [] {
    const size_t fit = (PoolArena::kLargestChunk - alignof(Block)) / sizeof(Block);
    return fit < 64 ? (fit ? fit : 1) : 64;
  }();
  static void Grow(PoolArena& arena, void*& free) {
    // Handed out in address order, so that objects made one after the other lie one after the other.
    auto* chunk = static_cast<Block*>(arena.Allocate(sizeof(Block) * kBlocksPerChunk, alignof(Block)));
    for (size_t i = kBlocksPerChunk; i-- > 0;) {
      chunk[i].next = static_cast<Block*>(free);
      free = &chunk[i];
    }
  }
};

// For a class's own operator new and delete: blocks of the class's exact size come from its pool;
// a derived class of another size uses the ordinary heap.
template <class T>
void* PooledNew(std::size_t n) {
  return BlockPool<T>::kPooled && n == sizeof(T) ? BlockPool<T>::Allocate() : ::operator new(n);
}
template <class T>
void PooledDelete(void* p, std::size_t n) {
  if (BlockPool<T>::kPooled && n == sizeof(T))
    BlockPool<T>::Free(p);
  else
    ::operator delete(p);
}

}  // namespace vantor
