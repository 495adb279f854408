#pragma once
// Generation-checked references to scene objects and components.
//
// Every live GameObject and Component holds one slot of its scene's table for as long as it
// exists. A Ref<T> remembers the slot and the slot's generation when it was taken; freeing the slot
// (at the end of the frame in which the object was destroyed) bumps the generation, so every Ref
// to it reads empty from then on. A Ref never keeps its object alive.
//
// A Ref is read against the table of the scene current on this thread (SceneState.h): the scene
// whose frame, build or teardown is running, or else the one that ran or was made last. Each
// scene's slots start at generations of their own, so a Ref to another scene's object (or to one
// of a scene gone) reads empty: two scenes never see each other's objects.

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
  // firstGeneration: what the table's new slots start at; tables of different scenes start apart.
  explicit RefTable(uint32_t firstGeneration);
  RefTable(const RefTable&) = delete;
  RefTable& operator=(const RefTable&) = delete;

  // A slot of the current scene's table, and giving one back to it.
  static RefId Acquire();
  static void Release(RefId id);
  // Whether the id names a live entity of the current scene.
  static bool Alive(RefId id) {
    const View& v = current_;
    return id.slot != 0 && id.slot < v.slots && v.generations[id.slot] == id.generation;
  }
  // Number of slots in use in the current scene's table, for leak checks in tests.
  static size_t LiveCount();
  size_t Live() const { return generations_.size() - 1 - free_.size(); }

  // Makes this table (or none) the one Refs of this thread read. For SceneState.
  static void MakeCurrent(const RefTable* table);

 private:
  RefId Take();
  void Give(RefId id);
  // What Alive reads: the current table's generations, kept in the thread's own storage so that a
  // check costs what it cost when there was one table for the whole program.
  struct View {
    const uint32_t* generations;
    size_t slots;
  };
  static inline constinit thread_local View current_{nullptr, 0};
  static inline constinit thread_local const RefTable* currentTable_ = nullptr;
  void Publish() const;

  LargeVector<uint32_t> generations_{0};  // slot 0 is never handed out
  std::vector<uint32_t> free_;
  uint32_t firstGeneration_;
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
