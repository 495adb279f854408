#pragma once
// Generation-checked references to scene objects and components.
//
// Every live GameObject and Component holds one slot of its scene's table for as long as it
// exists. A Ref<T> remembers the slot and the slot's generation when it was taken; freeing the slot
// (at the end of the frame in which the object was destroyed) bumps the generation, so every Ref
// to it reads empty from then on. A Ref never keeps its object alive.
//
// A slot number carries its table's number in its top bits, so that a Ref reads its own scene's
// table whichever scene is running; new slots are taken from the table of the scene current on
// this thread (SceneState.h). A table's number is used again once its scene is gone, and each
// table's slots start at generations of their own, so a Ref into a scene gone reads empty.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Pool.h"

namespace vantor {

struct RefId {
  uint32_t slot = 0;  // 0: no object
  uint32_t generation = 0;
  constexpr bool operator==(const RefId&) const = default;
};

class RefTable {
 public:
  // [Limit: at most kTables tables alive at once, each with fewer than kSlots slots]
  static constexpr uint32_t kSlotBits = 24;
  static constexpr uint32_t kSlots = uint32_t{1} << kSlotBits;
  static constexpr uint32_t kTables = uint32_t{1} << (32 - kSlotBits);

  // firstGeneration: what the table's new slots start at; tables of different scenes start apart.
  explicit RefTable(uint32_t firstGeneration);
  RefTable(const RefTable&) = delete;
  RefTable& operator=(const RefTable&) = delete;
  // Every Ref into the table reads empty from here on.
  ~RefTable();

  // A slot of the current scene's table.
  static RefId Acquire();
  // Gives the slot back to the table it came from.
  static void Release(RefId id);
  static bool Alive(RefId id) {
    const View& v = views_[id.slot >> kSlotBits];
    const uint32_t slot = id.slot & (kSlots - 1);
    // Slot 0 is never handed out and holds no generation an id carries (an empty id has 0).
    return slot < v.slots && v.generations[slot] == id.generation;
  }
  // Number of slots in use in the current scene's table, for leak checks in tests.
  static size_t LiveCount();
  size_t Live() const { return generations_.size() - 1 - free_.size(); }

 private:
  RefId Take();
  void Give(uint32_t slot, uint32_t generation);
  // What Alive reads of each table, side by side: a check costs what it cost when there was one
  // table for the whole program.
  struct View {
    const uint32_t* generations;
    size_t slots;
  };
  static inline View views_[kTables] = {};
  static inline RefTable* tables_[kTables] = {};
  void Publish() { views_[number_] = {generations_.data(), generations_.size()}; }

  LargeVector<uint32_t> generations_{kNever};  // slot 0 is never handed out
  static constexpr uint32_t kNever = 1;
  std::vector<uint32_t> free_;
  uint32_t firstGeneration_;
  uint32_t number_;  // the table's place among all tables, in the top bits of its slots
};

// What GameObject and Component share: the identity a Ref points at.
class SceneEntity {
 public:
  SceneEntity() : refId_(RefTable::Acquire()) {}
  // A copy is a new entity: templates are copied into fresh objects.
  SceneEntity(const SceneEntity&) : refId_(RefTable::Acquire()) {}
  SceneEntity& operator=(const SceneEntity&) { return *this; }
  virtual ~SceneEntity() { RefTable::Release(refId_); }
  RefId refId() const { return refId_; }

 private:
  RefId refId_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // From anything that is a SceneEntity and a T (a component seen through one of its interfaces).
  template <class U>
    requires std::convertible_to<U*, T*> && std::derived_from<U, SceneEntity>
  Ref(U* p) : ptr_(p), id_(p ? static_cast<const SceneEntity*>(p)->refId() : RefId{}) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& o) : ptr_(o.ptr_), id_(o.id_) {}

  // For engine code that has just read the object's id: the same as Ref(p), without reading it again.
  static Ref Known(T* p, RefId id) {
    Ref r;
    r.ptr_ = p;
    r.id_ = id;
    return r;
  }

  // The object, or nullptr once it has been destroyed.
  T* get() const { return RefTable::Alive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Two references are equal when they name the same live object; all empty ones are equal.
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  // Cross-cast to another class or interface of the same object.
  template <class U>
  Ref<U> As() const {
    Ref<U> r;
    if (T* p = get()) {
      if (U* u = dynamic_cast<U*>(p)) {
        r.ptr_ = u;
        r.id_ = id_;
      }
    }
    return r;
  }

  RefId id() const { return id_; }
  void Reset() { *this = Ref(); }

 private:
  template <class U>
  friend class Ref;
  friend class CloneMap;
  T* ptr_ = nullptr;
  RefId id_;
};

// A reference to an object known only through one of its interfaces (a job door seen as a
// VantorIJobDoor, say); empty when it is not a scene object at all.
template <class T>
Ref<T> RefToInterface(T* p) {
  auto* entity = dynamic_cast<SceneEntity*>(p);
  if (!entity) return {};
  return Ref<SceneEntity>(entity).template As<T>();
}

}  // namespace vantor
