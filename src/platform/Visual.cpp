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

void VisualRegistry::Add(Visual& v) {
  v.slot_ = static_cast<uint32_t>(visuals_.size());
  visuals_.push_back(&v);
}

// The last visual takes the leaving one's place: a colony losing a worker moves one pointer.
void VisualRegistry::Remove(Visual& v) {
  if (v.slot_ >= visuals_.size() || visuals_[v.slot_] != &v) return;
  Visual* last = visuals_.back();
  visuals_[v.slot_] = last;
  last->slot_ = v.slot_;
  visuals_.pop_back();
}

}  // namespace vantor
