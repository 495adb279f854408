/*
 * Drives a job from placing the barrel to handing out the water. LetsWork sees to the barrel,
 * charges energy once and starts TimeWorking, which grows the plant step by step and then waits
 * out the drawing. The barrel and pipe objects double as job state: LetsWork reads the one, and
 * Presence pins the worker while the other is shown.
 */
#include "extensions/VantorExtensionCactus.h"

#include "extensions/JobSite.h"
#include "workers/VantorWorker.h"

namespace vantor {

void VantorExtensionCactus::RemapRefs(CloneMap& map) {
  map.Remap(targetCactus);
  map.Remap(objectPipe);
  map.Remap(objectBarrel);
  map.Remap(positionWorking);
  map.Remap(targetView);
}

void VantorExtensionCactus::Presence(VantorWorker& worker) {
  RestartWorkingEffect();
  if (BeginCondition(worker)) LetsWork();
  if (VantorWorker* w = Worker(); w && _canHarvest && JobSite::Shown(objectPipe)) JobSite::Pin(*w, positionWorking, targetView);
}

void VantorExtensionCactus::LetsWork() {
  VantorWorker* w = Worker();
  if (!w) return;
  _isUsed = true;
  if (SendHomeIfTired(*w)) return;
  // A barrel still in place from an earlier job is reused. With none there and none in stock the
  // job ends before any energy is spent.
  if (!JobSite::Shown(objectBarrel)) {
    if (JobSite::Stock(TypeConsumable::Barrel) <= 0) {
      Release();
      return;
    }
    JobSite::Take(TypeConsumable::Barrel, 1);
    JobSite::Show(objectBarrel, true);
  }
  _canHarvest = true;
  w->job_TargetExtension = TypeExtension::Cactus;
  w->job_Working = true;
  w->currentEnergy -= energyConsume;
  StartRoutine(TimeWorking());
}

Routine VantorExtensionCactus::TimeWorking() {
  bool left = false;
  // Progress lives in the plant's own scale. From 0, steps of 0.1 up to 2.0 take about 20 waits of
  // 1.5 seconds.
  while (targetCactus && targetCactus->localScale().x < kRipeScale) {
    co_await WaitSeconds{timePlantWorking};
    VantorWorker* w = Worker();
    if (!w) {
      left = true;  // the plant keeps its size for the next worker
      break;
    }
    JobSite::FaceTowards(*w, gameObject().Position());
    JobSite::Grow(targetCactus, kGrowthStep);
  }
  if (!left) {
    if (VantorWorker* w = Worker()) {
      _canHarvest = true;
      JobSite::Show(objectBarrel, true);
      JobSite::Show(objectPipe, true);
      JobSite::Pin(*w, positionWorking, targetView);
    } else {
      _canHarvest = false;
    }
  }
  if (_canHarvest) {
    co_await WaitSeconds{timeWorking};
    if (VantorWorker* w = Worker()) {
      JobSite::Give(TypeConsumable::Water, 1);
      JobSite::FinishJob(*w, TypeConsumable::Water);
      JobSite::Show(objectPipe, false);
      JobSite::Show(objectBarrel, false);
      if (GameObject* plant = targetCactus.get()) plant->SetLocalScale({0, 0, 0});
    }
  }
  StopWorking();
  _canHarvest = false;
  Release();
}

}  // namespace vantor
