/*
 * Holds one worker and drives its job from the frame step: SetWorker fills the slot, Update turns
 * the worker and calls the kind's LetsWork once CanBegin agrees, and the kind calls Release when
 * done. The flag _isUsed is the gate between them: LetsWork sets it, Release clears it, and while
 * it is set Update starts no second job.
 */
#include "extensions/OrvFieldJobPlace.h"

#include "extensions/JobSite.h"
#include "workers/VantorWorker.h"

namespace vantor {

std::optional<std::string> OrvFieldJobPlace::GetNameWorker() const { return JobSite::NameOf(targetWorker); }

bool OrvFieldJobPlace::HeldBy(const VantorWorker& worker) const { return JobSite::Names(targetWorker, worker); }

bool OrvFieldJobPlace::HaveWorker() const { return static_cast<bool>(targetWorker); }

void OrvFieldJobPlace::SetWorker(VantorWorker& worker) {
  if (targetWorker || !worker.job_Ready || !OpenFor(worker)) return;
  targetWorker = Ref<VantorWorker>(&worker);
}

void OrvFieldJobPlace::SetNoWorker() { targetWorker.Reset(); }

GameObject* OrvFieldJobPlace::GetPlace() const { return &gameObject(); }

void OrvFieldJobPlace::Start() {
  _audioWorking = Ref<AudioSource>(gameObject().GetComponent<AudioSource>());
  JobSite::TakeName(gameObject(), NamePrefix());
  FirstFrame();
}

void OrvFieldJobPlace::Update() {
  VantorWorker* w = Worker();
  if (!w) return;
  if (_isUsed || !EffectOnlyWhileUsed()) JobSite::RestartWorkingEffect(*this, _audioWorking, _effectWorking);
  JobSite::FaceTowards(*w, gameObject().Position());
  if (_isUsed) return;
  if (CanBegin(*w)) LetsWork(*w);
}

void OrvFieldJobPlace::Release() {
  targetWorker.Reset();
  _isUsed = false;
  // Update returns early without a worker, so the sound and effect have to be stopped here.
  JobSite::StopWorking(*this, _audioWorking, _effectWorking);
}

VantorWorker* OrvFieldJobPlace::Worker() const { return targetWorker.get(); }

}  // namespace vantor
