#pragma once
// Storage for the scene's objects and components, one pool per class: the objects of one class
// lie side by side in the order they were made, so that a frame walking every worker or every
// door reads memory in runs instead of hopping across the heap. Freed blocks are reused by the
// same class; the pools' memory is kept for the program's life.
//
// Chunks of every class come from one arena in the order they are needed, so that a small scene
// stays small.

#include <cstddef>
#include <new>
#include <vector>

namespace vantor {

// Where the pools' chunks come from: large regions carved in order and never given back. A colony
// of thousands of workers spreads its objects over more pages than the processor's address cache
// holds; where the system offers large pages, the regions ask for them, so that a frame's
// scattered reads stop paying for page-table walks.
class PoolArena {
 public:
  static void* Allocate(std::size_t bytes, std::size_t align);

 private:
  static inline unsigned char* next_ = nullptr;
  static inline unsigned char* end_ = nullptr;
};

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
  static void* Allocate() {
    if (!free_) Grow();
    Block* b = free_;
    free_ = b->next;
    return b;
  }
  static void Free(void* p) {
    auto* b = static_cast<Block*>(p);
    b->next = free_;
    free_ = b;
  }

 private:
  union Block {
    Block* next;
    alignas(alignof(std::max_align_t)) unsigned char bytes[sizeof(T)];
  };
  static constexpr size_t kBlocksPerChunk = 64;
  static void Grow() {
    // Handed out in address order, so that objects made one after the other lie one after the other.
    auto* chunk = static_cast<Block*>(PoolArena::Allocate(sizeof(Block) * kBlocksPerChunk, alignof(Block)));
    for (size_t i = kBlocksPerChunk; i-- > 0;) {
      chunk[i].next = free_;
      free_ = &chunk[i];
    }
  }
  static inline Block* free_ = nullptr;
};

// For a class's own operator new and delete: blocks of the class's exact size come from its pool;
// a derived class of another size uses the ordinary heap.
template <class T>
void* PooledNew(std::size_t n) {
  return n == sizeof(T) ? BlockPool<T>::Allocate() : ::operator new(n);
}
template <class T>
void PooledDelete(void* p, std::size_t n) {
  if (n == sizeof(T))
    BlockPool<T>::Free(p);
  else
    ::operator delete(p);
}

}  // namespace vantor
