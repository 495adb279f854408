/*
 * Runs one mining job at a time: the base class's frame step calls LetsWork, which takes the
 * energy up front, and the routine pays out the ore after the wait and frees the place.
 */
#include "extensions/OrvAsdiumOre.h"

#include "extensions/JobSite.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor {

bool OrvAsdiumOre::OpenFor(const VantorWorker& worker) const {
  return worker.job_TargetExtension == TypeExtension::None;
}

bool OrvAsdiumOre::CanBegin(const VantorWorker& worker) const { return !worker.job_Finished && OpenFor(worker); }

void OrvAsdiumOre::FirstFrame() { scene().navigation().RescanBeforeWalking(); }

void OrvAsdiumOre::LetsWork(VantorWorker& worker) {
  _isUsed = true;
  if (worker.currentEnergy < energyConsume) {
    worker.job_NoEnergy = true;
    // Release also takes back the _isUsed set above, so the deposit is open for the next worker.
    Release();
    return;
  }
  worker.job_Working = true;
  worker.currentEnergy -= energyConsume;
  StartRoutine(TimeWorking());
}

Routine OrvAsdiumOre::TimeWorking() {
  co_await WaitSeconds{static_cast<float>(timeWorking)};
  // The worker may have been detached or destroyed during the wait; then no ore is given, but the
  // place is still freed.
  if (VantorWorker* w = Worker()) {
    JobSite::Give(TypeConsumable::AsdiumOre, 1);
    JobSite::FinishJob(*w, TypeConsumable::AsdiumOre, /*keepExtension=*/true);
  }
  Release();
}

}  // namespace vantor
