/*
 * Keeps a scene tree in step with what is cached about it: whether each object is active, which of
 * its components hear contacts, and where colliders lie below it. World poses are not stored but
 * composed up the parents on each request. Changes update the object's own state first and then
 * tell the scene or its physics. Templates share this code, but their components stay inactive and
 * are not registered.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Physics.h"
#include "platform/Scene.h"

namespace vantor {

// nameHash_ is declared before name_ and so initialised first, which lets it read the name before
// the move takes it.
GameObject::GameObject(Scene& scene, std::string name, int32_t instanceId, bool isTemplate)
    : template_(isTemplate),
      nameHash_(NameHash(name)),
      instanceId_(instanceId),
      scene_(&scene),
      tag_(scene.state().tags.untagged()),
      name_(std::move(name)) {}

GameObject::~GameObject() = default;

const std::string& GameObject::Tag(std::string_view tag) const { return scene_->state().tags.Tag(tag); }

SceneState& GameObject::state() const { return scene_->state(); }

namespace {
struct QuietLane;
}

void* GameObject::operator new([[maybe_unused]] std::size_t n, Lane lane) {
  return lane == Lane::kQuiet ? BlockPool<GameObject, QuietLane>::Allocate() : BlockPool<GameObject>::Allocate();
}

void GameObject::operator delete(void* p, Lane lane) {
  if (lane == Lane::kQuiet)
    BlockPool<GameObject, QuietLane>::Free(p);
  else
    BlockPool<GameObject>::Free(p);
}

void GameObject::operator delete(GameObject* o, std::destroying_delete_t) {
  // quiet_ must be read before the destructor ends the object, because the block has to go back to
  // the pool it came from.
  const Lane lane = o->quiet_ ? Lane::kQuiet : Lane::kBusy;
  o->~GameObject();
  operator delete(o, lane);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  c->scene_ = scene_;
  c->ownerActive_ = activeInHierarchy_ && !template_;
  Component& ref = *c;
  const void* key = c->TypeKey();
  components_.push_back({std::move(c), key});
  NoteComponents();
  if (!template_) scene_->Register(ref);
}

void GameObject::NoteComponents() {
  colliderRecord_ = 0;
  enterListeners_ = stayListeners_ = exitListeners_ = colliders_ = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    // Slot 2 gets bit value 4. Slots from 64 on have no bit of their own, so one listener there
    // sets the whole mask: some components are visited needlessly, but none is missed.
    const uint64_t bit = i < 64 ? uint64_t{1} << i : ~uint64_t{0};
    const Component& c = *components_[i];
    if (c.Hears(Component::kEnter)) enterListeners_ |= bit;
    if (c.Hears(Component::kStay)) stayListeners_ |= bit;
    if (c.Hears(Component::kExit)) exitListeners_ |= bit;
    if (ComponentCastAs<Collider>(components_[i].key, components_[i].get())) colliders_ |= bit;
  }
  if (!template_ && (hasCollider_ || hasBody_)) scene_->physics().ObjectChanged(*this);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // All components learn the new state before any hook runs, so an OnEnable or OnDisable finds
    // its siblings already up to date.
    for (auto& c : components_) c->ownerActive_ = now && !template_;
    if (!template_) {
      if (now)
        for (auto& c : components_)
          if (c->WaitsToStart()) scene_->QueueStart(*c);
      if (hasCollider_ || hasBody_) scene_->physics().ObjectChanged(*this);
      for (auto& c : components_) {
        if (!c->enabled()) continue;
        if (now) {
          c->OnEnable();
        } else {
          c->StopAllRoutines();
          c->OnDisable();
        }
      }
    }
  }
  for (GameObject* child : children_) child->RefreshActive(activeInHierarchy_);
}

GameObject::Pose GameObject::WorldPose() const {
  if (!parent_) return {localPosition_, localRotation_, localScale_};
  const Pose p = parent_->WorldPose();
  return {p.TransformPoint(localPosition_), p.rotation * localRotation_, p.scale.Scale(localScale_)};
}

Vec3 GameObject::Position() const {
  if (!parent_) return localPosition_;
  return parent_->WorldPose().TransformPoint(localPosition_);
}

Quat GameObject::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

Vec3 GameObject::LossyScale() const { return parent_ ? parent_->LossyScale().Scale(localScale_) : localScale_; }

Vec3 GameObject::TransformPoint(Vec3 local) const { return WorldPose().TransformPoint(local); }

// Undoes the pose in reverse order: position, rotation, scale. Unrotated at x = 10 with scale 2,
// world 14 gives (14 - 10) / 2 = 2. An axis of scale 0 gives 0 instead of a division by zero.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  Vec3 s = LossyScale();
  Vec3 l = Rotation().Inverse() * (world - Position());
  return {s.x != 0 ? l.x / s.x : 0, s.y != 0 ? l.y / s.y : 0, s.z != 0 ? l.z / s.z : 0};
}

void GameObject::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

void GameObject::SetRotation(Quat world) { SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * world : world); }

void GameObject::NoteMoved() {
  if (!template_) scene_->physics().Moved(*this);
}

void GameObject::NoteCollider() {
  hasCollider_ = true;
  NoteColliderBelowAncestors();
}

void GameObject::NoteColliderBelowAncestors() {
  // May stop at the first marked ancestor because marking one marks all above it and the flags are
  // never cleared. SetParent must therefore mark the new chain when it moves a branch with
  // colliders.
  for (GameObject* o = parent_; o && !o->colliderBelow_; o = o->parent_) o->colliderBelow_ = true;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
  // A parent from below this object would close a ring, and the walks up the parents would never
  // end.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this))) return;
  // Read before the links change. The local scale is kept, so the world scale may differ under the
  // new parent.
  Vec3 pos = Position();
  Quat rot = Rotation();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (hasCollider_ || colliderBelow_) NoteColliderBelowAncestors();
  if (keepWorldPose) {
    SetPosition(pos);
    SetRotation(rot);
  }
  PoseChanged();  // a new parent moves everything below, even where the world pose was kept
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  scene_->physics().BodiesChanged();
}

// An empty path gives the object itself. Among children of the same name only the first is
// searched, so arm/hand finds nothing if the hand hangs under a second arm.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : at->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

}  // namespace vantor
