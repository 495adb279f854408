/*
 * Grows the corn through a routine whose progress outlives a single job. Presence admits a worker
 * and LetsWork starts TimeWorking, which records each stage reached in nextStage. The last stage
 * raises canHarvest, after which Accepts refuses workers and Presence stops short of admitting
 * them. This class does not lower nextStage or canHarvest again, so the field stays closed until
 * code outside it resets them.
 */
#include "extensions/VantorExtensionCornField.h"

#include "extensions/JobSite.h"
#include "workers/VantorWorker.h"

namespace vantor {

void VantorExtensionCornField::RemapRefs(CloneMap& map) {
  // The list holds pointers so that Remap changes the members themselves; a list of Ref values
  // would hand it copies.
  for (Ref<GameObject>* r : {&stageA, &stageB, &stageC, &stageD, &fruit1, &fruit2, &fruit3}) map.Remap(*r);
}

bool VantorExtensionCornField::Accepts(const VantorWorker& worker) const {
  return !canHarvest && VantorExtension::Accepts(worker);
}

void VantorExtensionCornField::ShowAllFruit() {
  JobSite::Show(fruit1, true);
  JobSite::Show(fruit2, true);
  JobSite::Show(fruit3, true);
}

void VantorExtensionCornField::HiddenAllChild() {
  JobSite::Show(stageA, false);
  JobSite::Show(stageB, false);
  JobSite::Show(stageC, false);
  JobSite::Show(stageD, false);
}

void VantorExtensionCornField::Presence(VantorWorker& worker) {
  RestartWorkingEffect();
  if (canHarvest) return;
  JobSite::FaceTowards(worker, gameObject().Position());
  if (_isUsed) return;
  if (BeginCondition(worker)) LetsWork();
}

void VantorExtensionCornField::LetsWork() {
  VantorWorker* w = Worker();
  if (!w) return;
  _isUsed = true;
  w->job_Working = true;  // growing costs no energy
  StartRoutine(TimeWorking());
}

Routine VantorExtensionCornField::TimeWorking() {
  const float wait = static_cast<float>(timeWorking);
  // A stage advances only when the worker is there at the end of its wait; without one the
  // remaining waits still run and the next job resumes from nextStage.
  if (nextStage < 1) {
    co_await WaitSeconds{wait};
    HiddenAllChild();
    if (Worker()) {
      JobSite::Show(stageA, true);
      nextStage = 1;
    }
  }
  if (nextStage < 2) {
    co_await WaitSeconds{wait};
    HiddenAllChild();
    if (Worker()) {
      JobSite::Show(stageB, true);
      nextStage = 2;
    }
  }
  if (nextStage < 3) {
    co_await WaitSeconds{wait};
    if (Worker()) {
      JobSite::Show(stageB, false);
      JobSite::Show(stageC, true);
      nextStage = 3;
    }
  }
  if (nextStage < 4) {
    co_await WaitSeconds{wait};
    if (VantorWorker* w = Worker()) {
      nextStage = 4;
      // No wait lies between this and Release, so the field is already closed to workers when it
      // is freed.
      canHarvest = true;
      totalFruit = kFruits;
      JobSite::Show(stageC, false);
      ShowAllFruit();
      JobSite::Show(stageD, true);
      JobSite::FinishJob(*w, TypeConsumable::None, /*keepExtension=*/true);
    }
  }
  StopWorking();
  Release();
}

}  // namespace vantor
