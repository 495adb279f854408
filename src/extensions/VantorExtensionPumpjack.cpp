/*
 * Runs two activities that meet in the nine barrel slots. MachineStep checks for both materials
 * and an open black-oil slot, then starts TimeWorking, which empties the inputs and fills the
 * output after the wait. Presence and LetsWork handle a worker's trip in one call, without a
 * routine. Neither side waits for the other, so workers can refill slots and remove oil while a
 * cycle runs.
 */
#include "extensions/VantorExtensionPumpjack.h"

#include "extensions/JobSite.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

// The first slot of three whose state is `full` (nullptr when none is).
const Ref<GameObject>* FirstSlot(const Ref<GameObject>& a, const Ref<GameObject>& b, const Ref<GameObject>& c,
                                 bool full) {
  // The result points at the caller's own Ref, so the arguments must outlive its use; the callers
  // pass members. With only the second slot filled, full = true gives b and full = false gives a.
  for (const Ref<GameObject>* s : {&a, &b, &c})
    if (JobSite::Shown(*s) == full) return s;
  return nullptr;
}

}  // namespace

void VantorExtensionPumpjack::RemapRefs(CloneMap& map) {
  for (Ref<GameObject>* r : {&positionEmptyBarrel, &objectEmptyBarrel1, &objectEmptyBarrel2, &objectEmptyBarrel3,
                             &positionCornOilBarrel, &objectCornOilBarrel1, &objectCornOilBarrel2,
                             &objectCornOilBarrel3, &objectBlackOilBarrel1, &objectBlackOilBarrel2,
                             &objectBlackOilBarrel3})
    map.Remap(*r);
  map.Remap(animator);
}

void VantorExtensionPumpjack::FirstFrame() { SwitchAnimator(false); }

void VantorExtensionPumpjack::SwitchAnimator(bool on) {
  if (Animator* a = animator.get()) a->SetEnabled(on);
}

void VantorExtensionPumpjack::MachineStep() {
  const Ref<GameObject>* emptyFull = FirstSlot(objectEmptyBarrel1, objectEmptyBarrel2, objectEmptyBarrel3, true);
  const Ref<GameObject>* oilFull = FirstSlot(objectCornOilBarrel1, objectCornOilBarrel2, objectCornOilBarrel3, true);
  isEmptyMaterial = FirstSlot(objectEmptyBarrel1, objectEmptyBarrel2, objectEmptyBarrel3, false) ||
                    FirstSlot(objectCornOilBarrel1, objectCornOilBarrel2, objectCornOilBarrel3, false);
  bool roomForOil = FirstSlot(objectBlackOilBarrel1, objectBlackOilBarrel2, objectBlackOilBarrel3, false);
  if (emptyFull && oilFull && roomForOil && !_nowWorking) {
    // Raised before the routine starts so that later steps do not begin a second cycle;
    // TimeWorking lowers it at its end.
    _nowWorking = true;
    StartRoutine(TimeWorking());
  }
}

Routine VantorExtensionPumpjack::TimeWorking() {
  SwitchAnimator(true);
  // Materials are used up at the start, which opens their slots for refilling during the wait.
  if (auto* s = FirstSlot(objectEmptyBarrel1, objectEmptyBarrel2, objectEmptyBarrel3, true)) JobSite::Show(*s, false);
  if (auto* s = FirstSlot(objectCornOilBarrel1, objectCornOilBarrel2, objectCornOilBarrel3, true))
    JobSite::Show(*s, false);
  co_await WaitSeconds{timeWorking};
  // Looked up afresh because workers may have emptied other slots meanwhile. Within this class
  // only this step fills a black-oil slot, so the room MachineStep found is still there.
  if (auto* s = FirstSlot(objectBlackOilBarrel1, objectBlackOilBarrel2, objectBlackOilBarrel3, false))
    JobSite::Show(*s, true);
  SwitchAnimator(false);
  _nowWorking = false;
}

void VantorExtensionPumpjack::Presence(VantorWorker& worker) {
  if (_isUsed) return;
  if (BeginCondition(worker)) LetsWork();
}

void VantorExtensionPumpjack::LetsWork() {
  if (VantorWorker* w = Worker()) {
    w->job_Working = true;
    // Too little energy ends the whole trip, carrying out included. At the constructor's cost of
    // 3, a worker with 2 is turned away and one with 3 can deliver and drops to 0.
    if (w->currentEnergy < energyConsume) {
      w->job_Working = false;
      w->job_NoEnergy = true;
    } else {
      _isUsed = true;
      // At most one barrel per trip, into the first empty material slot.
      const Ref<GameObject>* slot = FirstSlot(objectEmptyBarrel1, objectEmptyBarrel2, objectEmptyBarrel3, false);
      TypeConsumable kind = TypeConsumable::Barrel;
      // Corn oil comes into question once all three empty-barrel slots are filled; with one open
      // and no Barrel in stock, nothing is brought.
      if (!slot) {
        slot = FirstSlot(objectCornOilBarrel1, objectCornOilBarrel2, objectCornOilBarrel3, false);
        kind = TypeConsumable::CornOil;
      }
      if (slot && JobSite::Stock(kind) > 0) {
        w->currentEnergy -= energyConsume;
        JobSite::Take(kind, 1);
        JobSite::Show(*slot, true);
      }
      TypeConsumable report = TypeConsumable::None;
      // Carrying oil out does not depend on a delivery and costs no energy of its own.
      if (auto* full = FirstSlot(objectBlackOilBarrel1, objectBlackOilBarrel2, objectBlackOilBarrel3, true)) {
        JobSite::Show(*full, false);
        JobSite::Give(TypeConsumable::BlackOil, 1);
        report = TypeConsumable::BlackOil;
      }
      JobSite::FinishJob(*w, report);
    }
  }
  Release();
}

}  // namespace vantor
