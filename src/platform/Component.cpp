/*
 * Switches components on and off and hands their timed routines to the scene, filed under the
 * component's own id.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantor {

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_ && !owner_->IsTemplate() && !destroyed_) {
    // A component that was disabled when its Start was due gets it now; one already started or
    // queued is not queued again.
    if (WaitsToStart()) scene_->QueueStart(*this);
    EngineEnabledChanged();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  hasRoutines_ = true;
  return scene().routines().Start(std::move(routine), refId(), scene().time().time);
}

void Component::StopRoutine(RoutineId id) { scene().routines().Stop(id); }

void Component::StopAllRoutines() {
  if (hasRoutines_) scene().routines().StopAllOwnedBy(refId());
}

}  // namespace vantor
