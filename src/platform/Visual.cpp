/*
 * Lists each live visual in its scene's registry, where pointers and visibility bytes share one
 * index that the visual keeps as its slot; attaching adds it, enabling or disabling rewrites its
 * byte, detaching removes it.
 */
#include "platform/Visual.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace vantor {

void Visual::EngineAttach() {
  tint_ = Ref<Image>(gameObject().GetComponent<Image>());
  animator_ = Ref<Animator>(gameObject().GetComponentInParent<Animator>());
  scene().visuals().Add(*this);
}

void Visual::EngineDetach() { scene().visuals().Remove(*this); }

void Visual::EngineEnabledChanged() { scene().visuals().MayShow(*this, enabled()); }
void Visual::OnEnable() { scene().visuals().MayShow(*this, true); }
void Visual::OnDisable() { scene().visuals().MayShow(*this, false); }

void VisualRegistry::Add(Visual& v) {
  v.slot_ = static_cast<uint32_t>(visuals_.size());
  visuals_.push_back(&v);
  mayShow_.push_back(1);
}

void VisualRegistry::MayShow(const Visual& v, bool may) {
  // An unlisted visual still carries a slot number, so the pointer must match too, or another
  // visual's byte would change.
  if (v.slot_ < visuals_.size() && visuals_[v.slot_] == &v) mayShow_[v.slot_] = may ? 1 : 0;
}

// The last visual takes the leaving one's place: a colony losing a worker moves one pointer.
void VisualRegistry::Remove(Visual& v) {
  if (v.slot_ >= visuals_.size() || visuals_[v.slot_] != &v) return;
  Visual* last = visuals_.back();
  // When the leaving visual is itself the last, these writes change nothing and the pops alone
  // drop it.
  visuals_[v.slot_] = last;
  mayShow_[v.slot_] = mayShow_.back();
  last->slot_ = v.slot_;
  visuals_.pop_back();
  mayShow_.pop_back();
}

}  // namespace vantor
