/*
 * Lets a worker pick one bunch while the vineyard can be harvested, giving the energy at the start
 * and the product after the wait.
 */
#include "extensions/OrvGrape.h"

#include "core/VantorInt32.h"
#include "extensions/JobSite.h"
#include "extensions/VantorExtensionVineyard.h"
#include "workers/VantorWorker.h"

namespace vantor {

bool OrvGrape::OpenFor(const VantorWorker& worker) const {
  const VantorExtensionVineyard* vineyard = targetVineyard.get();
  return vineyard && vineyard->canHarvest && worker.job_TargetExtension == vineyard->myExtension;
}

void OrvGrape::LetsWork(VantorWorker& worker) {
  _isUsed = true;
  worker.currentEnergy = SaturatingAdd(worker.currentEnergy, kEnergyGiven);  // the worker keeps it within its maximum itself
  worker.job_Working = true;
  StartRoutine(TimeWorking());
}

Routine OrvGrape::TimeWorking() {
  co_await WaitSeconds{static_cast<float>(timeWorking)};
  // If the worker was detached or destroyed meanwhile, the bunch keeps its size and nothing is
  // given; Release frees the place either way.
  if (VantorWorker* w = Worker()) {
    gameObject().SetLocalScale({0, 0, 0});
    JobSite::FinishJob(*w, myResource, /*keepExtension=*/true);
    JobSite::Give(myResource, 1);
  }
  Release();
}

}  // namespace vantor
