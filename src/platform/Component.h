#pragma once
// Components: the behaviour and data attached to scene objects.
//
// A game class derives from ComponentOf<Itself> (or ComponentOf<Itself, SomeComponentBase>) and
// overrides the hooks it needs. The scene calls them in a fixed order each frame (see Scene.h):
//   Awake        inside the call that created the component (AddComponent or Instantiate)
//   Start        on the first frame after creation, before the first Update
//   FixedUpdate  every fixed step, followed by that step's trigger contacts
//   OnTrigger*   begin / stay (every later fixed step) / end of a contact with another collider
//   OnPointerDown  the primary pointer went down on a collider of this object
//   Update       every frame
//   OnDestroy    at the end of the frame in which the object or component was destroyed
// Only components that are enabled, on objects active in the hierarchy, get Start, Update,
// FixedUpdate and contacts. Components of template objects get no hooks at all.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/Pool.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneState.h"

namespace vantor {

class GameObject;
class Scene;
class Collider;
class CloneMap;

class Component : public SceneEntity {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Scene& scene() const { return *scene_; }
  bool enabled() const { return enabled_; }
  // Switching a component off does not call OnDisable; it only stops its hooks.
  void SetEnabled(bool on);

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnPointerDown() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Called on a fresh copy made from a template: re-point references that named objects inside
  // the template's tree at their copies (CloneMap::Remap). References to anything outside the
  // tree keep pointing where they did.
  virtual void RemapRefs(CloneMap&) {}

  virtual std::unique_ptr<Component> Clone() const = 0;
  // One address per concrete class, to tell classes apart without comparing type names.
  virtual const void* TypeKey() const = 0;

  // Timed routines owned by this component (see Routine.h).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  bool IsStarted() const { return started_; }
  // Which of the trigger-contact hooks the class overrides.
  enum ContactHook : uint8_t { kEnter = 1, kStay = 2, kExit = 4 };
  bool HearsContacts() const { return contactHooks_ != 0; }
  bool Hears(ContactHook hook) const { return (contactHooks_ & hook) != 0; }
  // Enabled and on an object that is active in the hierarchy, and not destroyed yet.
  bool IsActiveAndEnabled() const { return enabled_ && !destroyed_ && ownerActive_; }

 protected:
  Component() = default;
  Component(const Component& o) : SceneEntity(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

  // Engine-side hooks for built-in components (colliders, agents, widgets): attached when the
  // component joins a live object, detached before it is freed.
  virtual void EngineAttach() {}
  virtual void EngineDetach() {}
  // SetEnabled changed `enabled` on a live component.
  virtual void EngineEnabledChanged() {}

 private:
  friend class GameObject;
  friend class Scene;
  // Could start now but is in no start list: it was found inactive and has just been woken.
  bool WaitsToStart() const { return IsActiveAndEnabled() && !started_ && !startQueued_; }
  GameObject* owner_ = nullptr;
  Scene* scene_ = nullptr;  // the owner's, kept here: asking for the scene reads no object
  bool enabled_ = true;
  bool ownerActive_ = false;  // the object is live and active in the hierarchy (kept by the object)
  bool started_ = false;
  bool destroyed_ = false;
  bool hasRoutines_ = false;
  bool startQueued_ = false;  // waiting in the scene's list for its Start
  uint64_t createdOrder_ = 0;  // the scene's count of components when it joined

 protected:
  // Whether the class overrides the per-frame and per-step hooks: the scene steps only those that
  // do, so colliders, agents and widgets cost nothing per frame. Set by ComponentOf.
  bool hasUpdate_ = true;
  bool hasFixedUpdate_ = true;
  uint8_t contactHooks_ = kEnter | kStay | kExit;
};

// Supplies Clone() by copy construction. Base is Component or an abstract component family.
template <class T, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
  const void* TypeKey() const override { return &kTypeKey; }
  static inline const char kTypeKey = 0;
  // Components of one class share a pool (see Pool.h).
  static void* operator new(std::size_t n) { return PooledNew<T>(n); }
  static void operator delete(void* p, std::size_t n) { PooledDelete<T>(p, n); }

 protected:
  ComponentOf() { NoteHooks(); }
  ComponentOf(const ComponentOf& o) : Base(o) { NoteHooks(); }

 private:
  // &T::Update names Component::Update unless T or one of its bases between declares its own.
  void NoteHooks() {
    this->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    this->hasFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    using Contact = void (Component::*)(Collider&);
    this->contactHooks_ = static_cast<uint8_t>(
        (std::is_same_v<decltype(&T::OnTriggerEnter), Contact> ? 0 : Component::kEnter) |
        (std::is_same_v<decltype(&T::OnTriggerStay), Contact> ? 0 : Component::kStay) |
        (std::is_same_v<decltype(&T::OnTriggerExit), Contact> ? 0 : Component::kExit));
  }
};

// Maps the objects and components of a template tree to their copies while it is instantiated.
class CloneMap {
 public:
  void Add(const SceneEntity& from, SceneEntity& to) { map_[from.refId().slot] = &to; }
  template <class T>
  void Remap(Ref<T>& ref) const {
    if (ref.id_.slot == 0) return;
    auto it = map_.find(ref.id_.slot);
    if (it == map_.end() || !RefTable::Alive(ref.id_)) return;
    T* copy = dynamic_cast<T*>(it->second);
    ref.ptr_ = copy;
    ref.id_ = copy ? it->second->refId() : RefId{};
  }

 private:
  std::unordered_map<uint32_t, SceneEntity*> map_;
};

// `dynamic_cast<T*>(component)`, remembered per concrete class: the game asks "is this a door, a
// site, a worker?" of every contact and every listed site each frame, and a dynamic_cast compares
// type names on each miss. Components never use virtual inheritance, so the step from a concrete
// class to T is one fixed offset (or none at all), learnt on first sight.
// The same for a component whose class key is already known (kept by its object): a miss reads
// nothing of the component itself.
// What is learnt is kept by the scene current on this thread (SceneState).
template <class T>
T* ComponentCastAs(const void* key, Component* c) {
  std::vector<CastCache::Learnt>& learnt = SceneState::Current().casts.For(CastTargetOf<T>());
  for (const CastCache::Learnt& l : learnt)
    if (l.key == key)
      return l.offset == CastCache::kNot ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + l.offset);
  T* t = dynamic_cast<T*>(c);
  learnt.push_back({key, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : CastCache::kNot});
  return t;
}

template <class T>
T* ComponentCast(Component* c) {
  return c ? ComponentCastAs<T>(c->TypeKey(), c) : nullptr;
}

}  // namespace vantor
