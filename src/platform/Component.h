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

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace vantor {

class GameObject;
class Scene;
class Collider;
class CloneMap;

class Component : public SceneEntity {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Scene& scene() const;
  bool enabled = true;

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

  // Timed routines owned by this component (see Routine.h).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  bool IsStarted() const { return started_; }
  // Enabled and on an object that is active in the hierarchy, and not destroyed yet.
  bool IsActiveAndEnabled() const;

 protected:
  Component() = default;
  Component(const Component& o) : SceneEntity(o), enabled(o.enabled) {}
  Component& operator=(const Component&) = delete;

  // Engine-side hooks for built-in components (colliders, agents, widgets): attached when the
  // component joins a live object, detached before it is freed.
  virtual void EngineAttach() {}
  virtual void EngineDetach() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool started_ = false;
  bool destroyed_ = false;
  bool hasRoutines_ = false;
};

// Supplies Clone() by copy construction. Base is Component or an abstract component family.
template <class T, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }

 protected:
  ComponentOf() = default;
  ComponentOf(const ComponentOf&) = default;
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

}  // namespace vantor
