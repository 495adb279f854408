#pragma once
// Scene objects: a named, tagged node of the scene tree with a local transform and components.
// Objects are created and destroyed only through their Scene, which owns them.

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace vantor {

class GameObject : public SceneEntity {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;
  // Objects that no frame walks (a worker's carried items and label, the templates) come from a
  // pool of their own, so that those a frame does walk lie close together in the order they were
  // made: a colony's workers one after the other, not each behind its sixteen parts.
  enum class Lane : uint8_t { kBusy, kQuiet };
  static void* operator new(std::size_t n, Lane lane);
  static void operator delete(void* p, Lane lane);  // the constructor threw
  static void operator delete(GameObject* o, std::destroying_delete_t);

  Scene& scene() const { return *scene_; }
  // Unique in the scene for the object's life; copies made from a template get new numbers.
  int32_t GetInstanceID() const { return instanceId_; }
  bool IsTemplate() const { return template_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    nameHash_ = NameHash(name_);
    ++nameVersion_;
  }
  // Counts the object's renamings: what was learnt of an object's name (with its reference, which
  // tells objects apart) holds while this stays the same.
  uint32_t nameVersion() const { return nameVersion_; }
  // Whether the two objects bear the same name. An object is told by its address alone, and names
  // that differ by a hash kept in the object, without reading the names themselves.
  bool SameNameAs(const GameObject& o) const {
    return this == &o || (nameHash_ == o.nameHash_ && name_ == o.name_);
  }
  // A colony has a handful of tags and thousands of objects: each object points at its tag's one
  // copy, which every comparison of that tag reads.
  const std::string& tag() const { return *tag_; }
  void SetTag(std::string_view tag) { tag_ = &Tag(tag); }
  bool CompareTag(std::string_view tag) const { return *tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating stops the timed routines of every component below (they do not come back).
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  // Transform. Local values are relative to the parent; world values compose the chain. Every
  // change goes through a setter, so that the contact search hears of colliders that moved.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    PoseChanged();
  }
  void SetLocalRotation(Quat r) {
    if (r == localRotation_) return;
    localRotation_ = r;
    PoseChanged();
  }
  void SetLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    PoseChanged();
  }
  // Position, rotation and scale in the world, found in one walk up the parents.
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    Vec3 TransformPoint(Vec3 local) const { return rotation * local.Scale(scale) + position; }
  };
  Pose WorldPose() const;
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Moves the object under another parent (nullptr: a root), keeping its world pose if asked.
  void SetParent(GameObject* parent, bool keepWorldPose = true);
  // A direct child by name, or a path of names separated by '/'.
  GameObject* FindChild(std::string_view path) const;
  bool IsDescendantOf(const GameObject& ancestor) const;

  // Looking up by type reads the object's list and the one component found, none of the others.
  template <class T>
  T* GetComponent() const {
    for (const ComponentSlot& c : components_)
      if (auto* t = ComponentCastAs<T>(c.key, c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const ComponentSlot& c : components_)
      if (auto* t = ComponentCastAs<T>(c.key, c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first. Inactive ones are included only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // Adds a component; on a live object its Awake runs before this returns (unless the scene is
  // still being built, when every Awake runs at the end of the build).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    // Made in the object's scene, whichever scene is current.
    SceneScope scope(state());
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // A component and its class key (Component::TypeKey), kept side by side.
  struct ComponentSlot {
    std::unique_ptr<Component> component;
    const void* key = nullptr;
    Component* get() const { return component.get(); }
    Component* operator->() const { return component.get(); }
    Component& operator*() const { return *component; }
  };
  const std::vector<ComponentSlot>& components() const { return components_; }
  // Which of its components override a contact hook (bit i: components()[i]), so that a contact
  // reaches its listeners without looking at the others. All bits are set past 64 components.
  uint64_t ListenersOf(Component::ContactHook hook) const {
    return hook == Component::kEnter ? enterListeners_ : hook == Component::kStay ? stayListeners_ : exitListeners_;
  }
  // Calls f on every component a mask names (ListenersOf, or the colliders'), including every one
  // past the 64th. The list is read afresh each time, so f may add or remove components.
  template <class F>
  void ForEachIn(uint64_t mask, F&& f) const {
    for (uint64_t m = mask; m; m &= m - 1) {
      const auto i = static_cast<size_t>(__builtin_ctzll(m));
      if (i >= components_.size()) return;
      f(components_[i].get());
      if (i == 63)
        for (size_t k = 64; k < components_.size(); ++k) f(components_[k].get());
    }
  }

 private:
  friend class Scene;
  GameObject(Scene& scene, std::string name, int32_t instanceId, bool isTemplate);
  friend class PhysicsWorld;
  friend class Rigidbody;
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);
  // After the component list changed.
  void NoteComponents();
  // The object (and so everything below it) moved: colliders on it or below need new shapes.
  void PoseChanged() {
    if (hasCollider_ || colliderBelow_) NoteMoved();
  }
  void NoteMoved();
  // A collider joined this object: its ancestors learn that moving them moves a collider.
  void NoteCollider();
  void NoteColliderBelowAncestors();

  // The scene's one copy of the tag.
  const std::string& Tag(std::string_view tag) const;
  SceneState& state() const;
  static uint32_t NameHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return h;
  }

  // What every frame reads first, in the object's first line: the parent, its place and turn, the
  // flags, the collider's record and the name's hash and version (a position reads only this line
  // of the object and the parent's pose; telling two objects' names apart, or that a name is
  // unchanged, reads only this line of each). The scale and the tag come in the second.
  // Objects lie 208 bytes apart, a multiple of 16 but not of 64, so a line boundary falls at one
  // of four places within an object: the parent and place come first and side by side, so that
  // for three objects in four a position reads a single line.
  GameObject* parent_ = nullptr;
  Vec3 localPosition_;
  Quat localRotation_;
  bool activeSelf_ : 1 = true;
  bool activeInHierarchy_ : 1 = true;
  bool destroyed_ : 1 = false;
  bool template_ : 1;
  // Whether a collider was ever attached to this object, or to one below it (never cleared: at
  // worst a move walks a branch that lost its colliders).
  bool hasCollider_ : 1 = false;
  bool colliderBelow_ : 1 = false;
  bool hasBody_ : 1 = false;  // a Rigidbody was ever attached
  bool quiet_ : 1 = false;    // came from the quiet lane
  // 1 + the contact search's record of the object's only collider; 0: none, several, or not known
  // yet (the search learns it; a change to the component list forgets it). A moving object so
  // marks its collider without reading its component list or the collider.
  mutable uint32_t colliderRecord_ : 24 = 0;
  uint32_t nameHash_;
  uint32_t nameVersion_ = 0;
  Vec3 localScale_{1, 1, 1};
  int32_t instanceId_;
  Scene* scene_;
  const std::string* tag_;  // the scene's copy (TagSet)
  std::string name_;
  std::vector<ComponentSlot> components_;
  uint64_t colliders_ = 0;  // bit i: components()[i] is a collider
  uint64_t enterListeners_ = 0, stayListeners_ = 0, exitListeners_ = 0;
  std::vector<GameObject*> children_;
};
static_assert(sizeof(GameObject) == 208, "objects lie 208 bytes apart: see the order of GameObject's first members");

}  // namespace vantor
