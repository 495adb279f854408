/*
 * Cooks one of two products, chosen by the worker's job_TargetPlanResource. Presence sends a grits
 * worker to PreWorkerGrits, which either ends the trip or passes on to LetsWork; other plans go to
 * LetsWork directly. LetsWork sets the visuals, charges energy and starts TimeWorking, which hands
 * out the product and clears the fire. The ingredients brought so far are recorded only by which
 * objects are shown, so showing or hiding one changes the state of the recipe.
 */
#include "extensions/VantorExtensionCampfire.h"

#include "extensions/JobSite.h"
#include "workers/VantorWorker.h"

namespace vantor {

void VantorExtensionCampfire::RemapRefs(CloneMap& map) {
  map.Remap(object_Bowl);
  map.Remap(object_WaterBowl);
  map.Remap(object_Corn1);
  map.Remap(object_Corn2);
  map.Remap(effectFire);
}

void VantorExtensionCampfire::FirstFrame() { JobSite::Show(effectFire, false); }

void VantorExtensionCampfire::HideIngredients() {
  JobSite::Show(object_Bowl, false);
  JobSite::Show(object_WaterBowl, false);
  JobSite::Show(object_Corn1, false);
  JobSite::Show(object_Corn2, false);
}

void VantorExtensionCampfire::Presence(VantorWorker& worker) {
  // The fire has no effect copy of its own: only the sound comes back while cooking.
  if (AudioSource* sound = _audioWorking.get(); _isUsed && sound && !sound->isPlaying()) sound->Play();
  JobSite::FaceTowards(worker, gameObject().Position());
  if (_isUsed || !BeginCondition(worker)) return;
  _canWorkGrits = false;
  if (worker.job_TargetPlanResource == TypeConsumable::Grits)
    PreWorkerGrits();
  else
    LetsWork();
}

void VantorExtensionCampfire::PreWorkerGrits() {
  JobSite::Show(effectFire, false);
  if (VantorWorker* w = Worker()) {
    _isUsed = true;
    w->job_Working = true;
    struct Place {
      const Ref<GameObject>* object;
      TypeConsumable needs;
    };
    const Place places[] = {{&object_Bowl, TypeConsumable::Bowl},
                            {&object_WaterBowl, TypeConsumable::Water},
                            {&object_Corn1, TypeConsumable::Corn},
                            {&object_Corn2, TypeConsumable::Corn}};
    // Filled places are skipped and the loop breaks at the first open one, so a trip brings at
    // most one ingredient. With bowl and water shown and one corn in stock, the third place takes
    // that corn; had there been none, the fourth would not be tried.
    for (const Place& place : places) {
      if (JobSite::Shown(*place.object)) continue;
      if (JobSite::Stock(place.needs) > 0) {
        JobSite::Take(place.needs, 1);
        JobSite::Show(*place.object, true);
      }
      // The trip meant for the second corn starts the cooking, corn or not.
      if (place.object == &object_Corn2) _canWorkGrits = true;
      break;
    }
    // Covers a pot that was already full on arrival, where the loop skipped all four places.
    if (JobSite::Shown(object_Corn2)) _canWorkGrits = true;
    if (_canWorkGrits) {
      LetsWork();
      return;
    }
    w->HiddenAllPartResource();
    JobSite::FinishJob(*w, TypeConsumable::None);
  }
  StopWorking();
  Release();
}

void VantorExtensionCampfire::LetsWork() {
  VantorWorker* w = Worker();
  if (!w) return;
  _isUsed = true;
  if (SendHomeIfTired(*w)) return;
  bool grits = w->job_TargetPlanResource == TypeConsumable::Grits;
  if (grits) {
    JobSite::Show(effectFire, false);  // the ingredients stay on while the pot cooks
  } else {
    // Roasting empties the pot, so a later grits trip starts again at the bowl.
    HideIngredients();
    JobSite::Show(effectFire, true);
  }
  w->job_TargetExtension = TypeExtension::Campfire;
  w->job_Working = true;
  w->currentEnergy -= energyConsume;
  StartRoutine(TimeWorking(grits));
}

// The argument fixes the product when cooking starts; a change to the worker's plan during the
// wait does not alter it.
Routine VantorExtensionCampfire::TimeWorking(bool grits) {
  co_await WaitSeconds{static_cast<float>(timeWorking)};
  if (VantorWorker* w = Worker()) {
    JobSite::Show(w->part_RoastedCorn, false);
    if (grits) {
      JobSite::FinishJob(*w, TypeConsumable::Grits);
      JobSite::Give(TypeConsumable::Grits, 1);
    } else {
      // Roasting reports its product even when the corn ran out meanwhile.
      JobSite::FinishJob(*w, TypeConsumable::RoastedCorn);
      if (JobSite::Stock(TypeConsumable::Corn) > 0) {
        JobSite::Take(TypeConsumable::Corn, 1);
        JobSite::Give(TypeConsumable::RoastedCorn, 1);
      }
    }
  }
  HideIngredients();
  StopWorking();
  JobSite::Show(effectFire, false);
  Release();
}

}  // namespace vantor
