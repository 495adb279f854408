/*
 * Carries out the steps that job places share on a worker, on the resource ledger and on their own
 * parts, and keeps no state of its own. References are resolved at the moment of use, and one that
 * leads nowhere turns the step into a no-op or an answer of zero, false or no name. While a job
 * runs, RestartWorkingEffect keeps its sound and effect going; at its end Give books the product,
 * FinishJob sets the worker's flags and StopWorking silences the place.
 */
#include "extensions/JobSite.h"

#include <cmath>
#include <string>

#include "core/VantorManager.h"
#include "platform/Audio.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor {

std::optional<std::string> JobSite::NameOf(const Ref<VantorWorker>& worker) {
  if (const VantorWorker* w = worker.get()) return w->gameObject().name();
  return std::nullopt;
}

bool JobSite::Names(const Ref<VantorWorker>& held, const VantorWorker& worker) {
  if (held.id() == worker.refId()) return true;  // the worker itself, alive as it is asked about
  const VantorWorker* w = held.get();
  return w && w->gameObject().SameNameAs(worker.gameObject());
}

int32_t JobSite::Stock(TypeConsumable kind) {
  VantorManager* m = VantorManager::current.get();
  return m ? m->GetDataResource(kind) : 0;
}

void JobSite::Take(TypeConsumable kind, int32_t amount) {
  if (VantorManager* m = VantorManager::current.get()) m->SubResource(kind, amount);
}

void JobSite::Give(TypeConsumable kind, int32_t amount) {
  if (VantorManager* m = VantorManager::current.get()) m->AddResource(kind, amount);
}

void JobSite::FinishJob(VantorWorker& worker, TypeConsumable report, bool keepExtension) {
  worker.job_Working = false;
  worker.job_Finished = true;
  worker.job_TargetResource = report;
  // The grape and corn places keep the errand, so a worker sent to a vineyard still passes that
  // vineyard's OpenFor for the next bunch.
  if (!keepExtension) worker.job_TargetExtension = TypeExtension::None;
  worker.targetJobPlace.Reset();
}

void JobSite::FaceTowards(VantorWorker& worker, Vec3 point) {
  GameObject& o = worker.gameObject();
  Vec3 to = point - o.Position();
  // A point at, straight above or straight below the worker gives no direction. The limit is a
  // squared length, so anything within 0.0001 units on the ground plane leaves the rotation as it
  // was.
  if (to.x * to.x + to.z * to.z < 1e-8f) return;
  // The angle runs from +z towards +x: an offset of (1, 0, 0) gives atan2(1, 0), which is 90
  // degrees. Height is left out, so the worker stays upright.
  o.SetRotation(Quat::Yaw(std::atan2(to.x, to.z) * Quat::kRadToDeg));
}

void JobSite::Pin(VantorWorker& worker, const Ref<GameObject>& spot, const Ref<GameObject>& view) {
  // The position comes first because FaceTowards measures the direction from where the worker
  // stands now.
  if (const GameObject* s = spot.get()) worker.gameObject().SetPosition(s->Position());
  if (const GameObject* v = view.get()) FaceTowards(worker, v->Position());
}

void JobSite::Show(const Ref<GameObject>& part, bool shown) {
  if (GameObject* p = part.get()) p->SetActive(shown);
}

bool JobSite::Shown(const Ref<GameObject>& part) {
  const GameObject* p = part.get();
  return p && p->activeSelf();
}

void JobSite::Grow(const Ref<GameObject>& part, float step) {
  GameObject* p = part.get();
  if (!p) return;
  // Only x is read and the result goes to all three axes. Rounding to four decimals removes float
  // drift, but it also swallows a step below 0.00005: 0.5 + 0.00004 becomes 0.5 again.
  float s = std::round((p->localScale().x + step) * 10000.0f) / 10000.0f;
  p->SetLocalScale({s, s, s});
}

void JobSite::RestartWorkingEffect(Component& owner, const Ref<AudioSource>& audio, Ref<GameObject>& effect) {
  // With a sound, the sound alone tells whether the job's effect runs: the effect is not looked up.
  AudioSource* sound = audio.get();
  if (sound && sound->isPlaying()) return;
  GameObject* shown = effect.get();
  // Without a sound source, a visible effect is the only sign that the job's effect is already
  // running.
  if (!sound && shown && shown->activeSelf()) return;
  // Each site makes its copy of the effect once and then shows it again for every job, so a busy
  // colony allocates nothing frame after frame. Showing it again starts it over.
  if (!shown) {
    VantorManager* m = VantorManager::current.get();
    if (const GameObject* original = m ? m->effectWorking.get() : nullptr) {
      shown = &owner.scene().Instantiate(*original, &owner.gameObject());
      effect = Ref<GameObject>(shown);
    }
  } else {
    // The effect may still be visible when the sound runs out in the middle of a job, so it is
    // hidden first to make the showing a real restart.
    shown->SetActive(false);
    shown->SetActive(true);
  }
  if (sound) sound->Play();
}

void JobSite::StopWorking(Component&, const Ref<AudioSource>& audio, Ref<GameObject>& effect) {
  if (AudioSource* sound = audio.get(); sound && sound->isPlaying()) sound->Stop();
  if (GameObject* shown = effect.get()) shown->SetActive(false);
}

void JobSite::TakeName(GameObject& object, const char* prefix) {
  object.SetName(prefix + std::to_string(object.GetInstanceID()));
}

}  // namespace vantor
