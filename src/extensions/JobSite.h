#pragma once
// Small steps every job place takes: the ledger seen from a site (an absent manager holds nothing
// and takes nothing), the worker's job flags at the end of a job, turning and pinning the worker,
// and showing parts of the site's own template.

#include <cstdint>
#include <optional>
#include <string>

#include "core/VantorConstant.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace vantor {

class AudioSource;
class Component;
class VantorWorker;

struct JobSite {
  // The worker's object name, the only identity a job place gives out; empty for no worker.
  static std::optional<std::string> NameOf(const Ref<VantorWorker>& worker);
  // Whether `held` names a worker of `worker`'s name: NameOf(held) == its name, read only as far
  // as needed (a reference to the worker itself names it without a look at either name).
  static bool Names(const Ref<VantorWorker>& held, const VantorWorker& worker);

  static int32_t Stock(TypeConsumable kind);
  static void Take(TypeConsumable kind, int32_t amount);
  static void Give(TypeConsumable kind, int32_t amount);

  // job_Working false, job_Finished true, `report` as the product carried back, the job place
  // forgotten; job_TargetExtension cleared too unless `keepExtension`.
  static void FinishJob(VantorWorker& worker, TypeConsumable report, bool keepExtension = false);

  static void FaceTowards(VantorWorker& worker, Vec3 point);
  // Holds the worker on `spot`, turned towards `view`; either may be empty.
  static void Pin(VantorWorker& worker, const Ref<GameObject>& spot, const Ref<GameObject>& view);

  static void Show(const Ref<GameObject>& part, bool shown);
  static bool Shown(const Ref<GameObject>& part);
  // Adds `step` to every scale axis, kept on a fine grid so that repeated steps land exactly on
  // the thresholds the sites compare with.
  static void Grow(const Ref<GameObject>& part, float step);

  // While a job lasts and the working sound has run out: the manager's working effect shown again
  // under `owner` (copied on the site's first job, kept for the next) and the sound again.
  static void RestartWorkingEffect(Component& owner, const Ref<AudioSource>& audio, Ref<GameObject>& effect);
  // The job is over: the sound stops and the effect is hidden.
  static void StopWorking(Component& owner, const Ref<AudioSource>& audio, Ref<GameObject>& effect);
  // "<prefix><instance number>", the name work areas and workers know the place by.
  static void TakeName(GameObject& object, const char* prefix);
};

}  // namespace vantor
