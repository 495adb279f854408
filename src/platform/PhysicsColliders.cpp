// What a collider or a body is set to, and how the world hears that it changed.

#include "platform/Physics.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantor {

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Rigidbody::EngineAttach() {
  // ObjectChanged reads this flag to have bodies looked up again when the object goes active or
  // inactive.
  gameObject().hasBody_ = true;
  scene().physics().BodiesChanged();
}
// Only raises a flag, so many body changes between steps cost one lookup of every collider's body.
void Rigidbody::EngineDetach() { scene().physics().BodiesChanged(); }
void Rigidbody::EngineEnabledChanged() { scene().physics().BodiesChanged(); }
void Collider::EngineAttach() { scene().physics().Add(*this); }
void Collider::EngineDetach() { scene().physics().Remove(*this); }
void Collider::EngineEnabledChanged() { scene().physics().Changed(*this); }

void Collider::Reshaped() {
  // UINT32_MAX before Add and after Remove: the value is just stored, and Add marks the collider
  // anyway.
  if (physicsIndex_ != UINT32_MAX) scene().physics().Changed(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  Reshaped();
}

void Collider::SetLayer(uint8_t layer) {
  if (layer >= kLayers || layer == layer_) return;
  // The world's record keeps the old layer until Refresh, which needs it to unlist the collider
  // from the old grid.
  layer_ = layer;
  Reshaped();
}

void Collider::SetCenter(Vec3 c) {
  if (c == center_) return;
  center_ = c;
  Reshaped();
}

void BoxCollider::SetSize(Vec3 size) {
  if (size == size_) return;
  size_ = size;
  Reshaped();
}

void SphereCollider::SetRadius(float radius) {
  // Setting the same radius again must not make a standing collider count as changed and have its
  // pairs retested.
  if (radius == radius_) return;
  radius_ = radius;
  Reshaped();
}

}  // namespace vantor
