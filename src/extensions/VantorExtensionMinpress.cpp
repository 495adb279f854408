/*
 * Gathers a load over several trips and then runs a timed pressing. Presence calls LetsWork, which
 * brings one item and ends the trip, or goes on to PressingTest. That starts TimeWorking and
 * raises _readyToWork, and from then on Presence also turns the machine part and pins the worker.
 * The load lives in counterResource and in whether objectBarrel is shown; TimeWorking clears both
 * when a pressing ends with a worker present.
 */
#include "extensions/VantorExtensionMinpress.h"

#include "extensions/JobSite.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor {

void VantorExtensionMinpress::RemapRefs(CloneMap& map) {
  for (Ref<GameObject>* r : {&objectRotation, &objectResource1, &objectResource2, &objectResource3, &objectResource4,
                             &objectResource5, &objectBarrel, &positionResource, &positionWorking, &targetView})
    map.Remap(*r);
}

void VantorExtensionMinpress::FirstFrame() { counterResource = 0; }

void VantorExtensionMinpress::ShowResources(int32_t count) {
  const Ref<GameObject>* corn[] = {&objectResource1, &objectResource2, &objectResource3, &objectResource4,
                                   &objectResource5};
  for (int32_t i = 0; i < kLoad; ++i) JobSite::Show(*corn[i], i < count);
}

void VantorExtensionMinpress::HiddenAllResource() { ShowResources(0); }

void VantorExtensionMinpress::SetActiveResource() {
  ShowResources(counterResource >= 1 && counterResource <= kLoad ? counterResource : 0);
}

void VantorExtensionMinpress::Presence(VantorWorker& worker) {
  RestartWorkingEffect();
  if (BeginCondition(worker)) LetsWork();
  if (_readyToWork) {
    TurnStep();
    if (VantorWorker* w = Worker()) JobSite::Pin(*w, positionWorking, targetView);
  }
}

void VantorExtensionMinpress::LetsWork() {
  VantorWorker* w = Worker();
  if (!w) return;
  _isUsed = true;
  bool shortfall = false;
  if (JobSite::Shown(objectBarrel)) {
    if (counterResource < kLoad) {
      if (JobSite::Stock(TypeConsumable::RoastedCorn) < 1) {
        shortfall = true;
      } else {
        JobSite::Take(TypeConsumable::RoastedCorn, 1);
        ++counterResource;
        SetActiveResource();
        // Corn one to four end the trip here; the fifth falls through to PressingTest with the
        // same worker.
        if (counterResource < kLoad) {
          JobSite::FinishJob(*w, TypeConsumable::None);
          Release();
          return;
        }
      }
    }
  } else if (JobSite::Stock(TypeConsumable::Barrel) < 1) {
    shortfall = true;
  } else {
    JobSite::Take(TypeConsumable::Barrel, 1);
    JobSite::Show(objectBarrel, true);
    JobSite::FinishJob(*w, TypeConsumable::None);
    Release();
    return;
  }
  if (shortfall) {
    // Nothing to bring: the worker's flags stay as they are, but a full load may still press.
    _isUsed = false;
    w->ResetAnimation();
    w->HiddenAllPartResource();
  }
  // Reached with a full load or after a shortfall. A shortfall means the barrel is missing or
  // fewer than five corn are loaded, so the test then ends in a release or the trip home.
  PressingTest(*w);
}

void VantorExtensionMinpress::PressingTest(VantorWorker& worker) {
  // Trips that loaded an item without completing the load returned earlier and spent no energy. A
  // tired worker who brought the fifth corn leaves the full load for the next one.
  if (SendHomeIfTired(worker)) return;
  if (counterResource < kLoad || !JobSite::Shown(objectBarrel)) {
    Release();
    return;
  }
  _readyToWork = true;
  _isUsed = true;
  JobSite::Pin(worker, positionWorking, targetView);
  worker.job_TargetExtension = TypeExtension::Minpress;
  worker.job_Working = true;
  worker.currentEnergy -= energyConsume;
  StartRoutine(TimeWorking());
}

Routine VantorExtensionMinpress::TimeWorking() {
  co_await WaitSeconds{timeWorking};
  if (VantorWorker* w = Worker()) {
    JobSite::Give(TypeConsumable::CornOil, 1);
    JobSite::FinishJob(*w, TypeConsumable::CornOil);
    JobSite::Show(objectBarrel, false);
    counterResource = 0;
    HiddenAllResource();
  }
  StopWorking();
  if (GameObject* part = objectRotation.get()) part->SetLocalRotation(Quat::Yaw(360.0f));
  // Until this is cleared, Presence keeps turning the part and pinning the worker.
  _readyToWork = false;
  Release();
}

void VantorExtensionMinpress::TurnStep() {
  _delayWorking -= scene().time().deltaTime;
  // At most one degree per call and per 0.15 seconds, so 30 seconds of pressing turn the part by
  // about 200 degrees at most. Time beyond the interval is dropped, not carried over.
  if (_delayWorking > 0) return;
  if (GameObject* part = objectRotation.get()) {
    float y = part->localRotation().YawDegrees();
    if (y <= 0) y = 360.0f;
    part->SetLocalRotation(Quat::Yaw(y - 1.0f));
  }
  _delayWorking = kTurnInterval;
}

}  // namespace vantor
