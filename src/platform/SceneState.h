#pragma once
// What a scene owns of the engine's bookkeeping, and which scene is current on a thread.
//
// A scene's reference table, the pools its objects and components live in (and their arena), what
// it learnt of component classes, its tags, and the physics world that is telling contacts, all
// belong to the scene: destroying the scene gives their memory back, and two scenes (the loading
// scene and the colony, a scene built on another thread, the many scenes of a test program) never
// see each other's objects.
//
// A Ref knows its scene's table (Ref.h). What is made anew (a reference slot, a pool block) comes
// from the state current on this thread, and so do the cast cache and the contact being told. A
// scene makes its state current when it is made and while it runs a frame (it stays current after
// the frame, for whoever reads the scene then), and for the length of every call that makes, copies
// or frees its objects (SceneScope), then puts back the one before.
//
// A thread with no scene of its own uses a state of its own (objects made outside every scene).
// A scene is destroyed on the thread that runs it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/Pool.h"
#include "platform/Ref.h"

namespace vantor {

class PhysicsWorld;

// `dynamic_cast` results per concrete class and target, learnt on first sight (ComponentCastAs).
class CastCache {
 public:
  struct Learnt {
    const void* key;        // the concrete class (Component::TypeKey)
    std::ptrdiff_t offset;  // from the component to its target base; kNot: the class is no target
  };
  static constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;
  std::vector<Learnt>& For(uint32_t target) {
    if (target >= count_) Grow(target);
    return lists_[target];
  }

 private:
  void Grow(uint32_t target) {
    lists_.resize(target + 1);
    count_ = target + 1;
  }
  std::vector<std::vector<Learnt>> lists_;  // by target (CastTargetOf)
  uint32_t count_ = 0;                      // lists_.size(), kept apart so that a lookup divides nothing
};

// A number for each class that components are cast to, the same in every scene.
uint32_t NextCastTarget();
template <class T>
uint32_t CastTargetOf() {
  static const uint32_t id = NextCastTarget();
  return id;
}

// The scene's tags: a colony has a handful and thousands of objects, so each object points at its
// tag's one copy. A node set keeps its strings where they are.
class TagSet {
 public:
  TagSet();
  TagSet(const TagSet&) = delete;
  TagSet& operator=(const TagSet&) = delete;
  const std::string& Tag(std::string_view tag);
  // The tag every object starts with.
  const std::string* untagged() const { return untagged_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> tags_;
  const std::string* untagged_;
};

class SceneState {
 public:
  SceneState();
  SceneState(const SceneState&) = delete;
  SceneState& operator=(const SceneState&) = delete;
  // When it is current, the newest state still alive that this thread made becomes current.
  ~SceneState();

  RefTable refs;
  PoolArena pools;
  CastCache casts;
  TagSet tags;
  // The scene's world, read by contact hooks that ask for the other collider's object.
  const PhysicsWorld* physics = nullptr;

  // The state current on this thread; a thread's own when no scene is.
  static SceneState& Current() { return current_ ? *current_ : EnterThreadOwn(); }
  static SceneState* CurrentOrNull() { return current_; }
  // Makes the state current on this thread until another is (nullptr: none).
  static void MakeCurrent(SceneState* state);

 private:
  struct ThreadOwn {};
  explicit SceneState(ThreadOwn);
  static SceneState& EnterThreadOwn();
  static inline constinit thread_local SceneState* current_ = nullptr;
  std::thread::id thread_;
  bool listed_;  // among the states a thread falls back to (a scene's, not a thread's own)
};

// Makes a state current for a scope and then puts back the one that was.
class SceneScope {
 public:
  explicit SceneScope(SceneState& state) : before_(SceneState::CurrentOrNull()) {
    if (before_ != &state) SceneState::MakeCurrent(&state);
  }
  SceneScope(const SceneScope&) = delete;
  SceneScope& operator=(const SceneScope&) = delete;
  ~SceneScope() {
    if (SceneState::CurrentOrNull() != before_) SceneState::MakeCurrent(before_);
  }

 private:
  SceneState* before_;
};

}  // namespace vantor
