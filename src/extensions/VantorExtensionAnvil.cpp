/*
 * Runs a forging job from arrival to product. Presence admits a worker through BeginCondition,
 * hides the hammer and calls LetsWork, which charges the energy and starts TimeWorking. While that
 * routine waits, further Presence calls keep the worker pinned at the forge. Afterwards
 * TimeWorking settles ore and product, puts the hammer back and releases the site.
 */
#include "extensions/VantorExtensionAnvil.h"

#include "extensions/JobSite.h"
#include "workers/VantorWorker.h"

namespace vantor {

void VantorExtensionAnvil::RemapRefs(CloneMap& map) {
  map.Remap(objectHammer);
  map.Remap(positionForge);
  map.Remap(targetView);
}

void VantorExtensionAnvil::FirstFrame() {
  GameObject& o = gameObject();
  Vec3 p = o.Position();
  o.SetPosition({p.x, kGroundHeight, p.z});
}

void VantorExtensionAnvil::Presence(VantorWorker& worker) {
  if (_isUsed) {
    JobSite::Pin(worker, positionForge, targetView);
    RestartWorkingEffect();
    return;
  }
  if (BeginCondition(worker)) {
    JobSite::Show(objectHammer, false);
    LetsWork();
  }
}

void VantorExtensionAnvil::LetsWork() {
  VantorWorker* w = Worker();
  if (!w) return;
  _isUsed = true;
  if (SendHomeIfTired(*w)) {
    JobSite::Show(objectHammer, true);  // no forging after all: the hammer goes back
    return;
  }
  w->job_TargetExtension = TypeExtension::Anvil;
  w->job_Working = true;
  w->currentEnergy -= energyConsume;
  StartRoutine(TimeWorking());
}

Routine VantorExtensionAnvil::TimeWorking() {
  co_await WaitSeconds{static_cast<float>(timeWorking)};
  // The worker is looked up again because it may have left during the wait; the steps after this
  // block run either way.
  if (VantorWorker* w = Worker()) {
    w->job_Working = false;
    w->job_Finished = true;
    w->job_TargetExtension = TypeExtension::None;
    bool bowl = w->job_TargetPlanResource == TypeConsumable::Bowl;
    TypeConsumable product = bowl ? TypeConsumable::Bowl : TypeConsumable::Barrel;
    // A plan other than Bowl forges a barrel. With 2 ore in stock a bowl passes the check below (2
    // >= 1), a barrel does not (2 >= 3).
    int32_t cost = bowl ? kOreBowl : kOreBarrel;
    // Short of ore nothing is made, and the worker reports what it reported before.
    if (JobSite::Stock(TypeConsumable::AsdiumOre) >= cost) {
      w->job_TargetResource = product;
      JobSite::Take(TypeConsumable::AsdiumOre, cost);
      JobSite::Give(product, 1);
    }
    w->targetJobPlace.Reset();
  }
  JobSite::Show(objectHammer, true);
  StopWorking();
  Release();
}

}  // namespace vantor
