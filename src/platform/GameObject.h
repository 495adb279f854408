#pragma once
// Scene objects: a named, tagged node of the scene tree with a local transform and components.
// Objects are created and destroyed only through their Scene, which owns them.

#include <cstdint>
#include <memory>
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

  Scene& scene() const { return *scene_; }
  // Unique in the scene for the object's life; copies made from a template get new numbers.
  int32_t GetInstanceID() const { return instanceId_; }
  bool IsTemplate() const { return template_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating stops the timed routines of every component below (they do not come back).
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  // Transform. Local values are relative to the parent; world values compose the chain.
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};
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

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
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
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether any of its components overrides a trigger-contact hook: contacts of objects that
  // nobody on them listens to are not walked component by component.
  bool HearsContacts() const { return contactListeners_ != 0; }

 private:
  friend class Scene;
  GameObject(Scene& scene, std::string name, int32_t instanceId, bool isTemplate);
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int32_t instanceId_;
  bool template_;
  uint16_t contactListeners_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vantor
