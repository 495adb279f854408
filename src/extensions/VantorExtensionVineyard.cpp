#include "extensions/VantorExtensionVineyard.h"

#include "extensions/JobSite.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

bool AtZero(const Ref<GameObject>& bunch) {
  const GameObject* g = bunch.get();
  return !g || g->localScale() == Vec3{0, 0, 0};
}

}  // namespace

void VantorExtensionVineyard::RemapRefs(CloneMap& map) {
  map.Remap(fruit1);
  map.Remap(fruit2);
  map.Remap(fruit3);
}

bool VantorExtensionVineyard::Accepts(const VantorWorker& worker) const {
  return !canHarvest && worker.job_TargetExtension == myExtension;
}

void VantorExtensionVineyard::FirstFrame() {
  for (const Ref<GameObject>* f : {&fruit1, &fruit2, &fruit3})
    if (GameObject* g = f->get()) g->SetLocalScale({0, 0, 0});
}

void VantorExtensionVineyard::MachineStep() {
  // A picked bunch is back at scale zero; with all three picked the vines grow again.
  if (canHarvest && AtZero(fruit1) && AtZero(fruit2) && AtZero(fruit3)) canHarvest = false;
}

void VantorExtensionVineyard::Presence(VantorWorker& worker) {
  RestartWorkingEffect();
  if (canHarvest) return;
  JobSite::FaceTowards(worker, gameObject().Position());
  if (_isUsed) return;
  if (BeginCondition(worker, myExtension)) LetsWork();
}

void VantorExtensionVineyard::LetsWork() {
  VantorWorker* w = Worker();
  if (!w) {
    _isUsed = false;
    return;
  }
  // Too tired: like every other site, send the worker home to eat rather than keep it waiting
  // here for energy it can only get at home.
  if (SendHomeIfTired(*w)) return;
  w->currentEnergy -= energyConsume;
  _isUsed = true;
  w->job_Working = true;
  StartRoutine(TimeWorking());
}

Routine VantorExtensionVineyard::TimeWorking() {
  bool left = false;
  while (fruit1 && fruit1->localScale().x < kRipeScale && !canHarvest) {
    co_await WaitSeconds{static_cast<float>(timeWorking)};
    VantorWorker* w = Worker();
    if (!w) {
      left = true;  // half-grown grapes keep their size
      break;
    }
    JobSite::FaceTowards(*w, gameObject().Position());
    JobSite::Grow(fruit1, kGrowthStep);
    JobSite::Grow(fruit2, kGrowthStep);
    JobSite::Grow(fruit3, kGrowthStep);
  }
  if (!left && fruit1 && fruit1->localScale().x >= kRipeScale && !canHarvest) {
    if (VantorWorker* w = Worker()) {
      canHarvest = true;
      JobSite::FinishJob(*w, TypeConsumable::None);
    }
  }
  StopWorking();
  Release();
}

}  // namespace vantor
