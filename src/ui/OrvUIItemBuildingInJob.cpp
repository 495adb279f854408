/*
 * Runs the rows of employed workers and the product options inside them. A row holds refs to its
 * door and worker, checks both each frame and removes itself when either is gone. Its options hold
 * no door of their own: they reach it through the row, so the door's active product is the single
 * state that the row's text and the option frames both read. Pressing an option changes only the
 * door, and the display follows at the next updates.
 */
#include "ui/OrvUIItemBuildingInJob.h"

#include <vector>

#include "buildings/VantorIJobDoor.h"
#include "buildings/VantorTap.h"
#include "core/OrvGlobalSprite.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "ui/OrvUIBuildingJob.h"
#include "ui/OrvUIItemBuildingJob.h"
#include "ui/OrvUIItemTargetResourceJob.h"
#include "workers/VantorWorker.h"

namespace vantor {

void OrvUIItemBuildingInJob::RemapRefs(CloneMap& map) {
  map.Remap(textWorkerName);
  map.Remap(textTargetResource);
  map.Remap(transform_ParentTargetResource);
  map.Remap(template_TargetResource);
  map.Remap(targetDoor);
  map.Remap(targetWorker);
}

void OrvUIItemBuildingInJob::Remove() {
  gameObject().SetActive(false);  // out of the list's layout at once
  scene().Destroy(gameObject());
}

void OrvUIItemBuildingInJob::Update() {
  VantorIJobDoor* door = targetDoor.get();
  VantorWorker* worker = targetWorker.get();
  if (!door || !worker || !door->GetDoor()) {
    Remove();
    return;
  }
  // Runs before the count check below, because the active product can change while the number of
  // products stays the same.
  ShowProduct(*door);
  const int32_t total = door->GetTotalTargetResource();
  // The name and options are redone only when the door's product count differs from the last one
  // seen. The stored count includes locked products: a door with 3 products, one of them locked,
  // stores 3 and shows 2 options.
  if (total == _oldTotalTargetResource) return;
  _oldTotalTargetResource = total;
  if (Label* name = textWorkerName.get()) name->text = worker->gameObject().name();
  GameObject* parent = transform_ParentTargetResource.get();
  GameObject* option = template_TargetResource.get();
  if (!parent || !option) return;
  for (GameObject* old : std::vector<GameObject*>(parent->children())) {
    old->SetActive(false);
    scene().Destroy(*old);
  }
  VantorManager* manager = VantorManager::current.get();
  for (TypeConsumable kind : std::vector<TypeConsumable>(door->GetTargetResources())) {
    // Without a manager nothing can be checked as unlocked, so no option is made.
    if (!manager || !manager->CheckTargetResource(kind)) continue;  // still locked by class points
    GameObject& made = scene().Instantiate(*option, parent);
    if (auto* item = made.GetComponent<OrvUIItemTargetResourceJob>())
      item->Setup(kind, *this);
    else
      scene().Destroy(made);
  }
}

// The door's product is named here rather than by its option, so that a product with no option
// (still locked by class points, or none set) still reads as what the worker makes.
void OrvUIItemBuildingInJob::ShowProduct(const VantorIJobDoor& door) {
  Label* text = textTargetResource.get();
  VantorManager* manager = VantorManager::current.get();
  // Returns before shown_ is touched, so the text is still written on the first frame that has
  // both the label and the manager.
  if (!text || !manager) return;
  const Localization& localization = scene().platform().localization;
  const TypeConsumable kind = door.GetActiveTargetResources();
  const bool locked = kind != TypeConsumable::None && !manager->CheckTargetResource(kind);
  // Written again only when something it says has changed, so a steady frame makes no text.
  if (shown_.written && shown_.kind == kind && shown_.locked == locked &&
      shown_.language == localization.CurrentLanguage())
    return;
  shown_ = {true, kind, locked, localization.CurrentLanguage()};
  std::string line = localization.GetTranslation("worker.target") + ": ";
  // None gives the translated label followed by ": -". A locked product gives its name and then
  // the locked phrase, with the class points it needs filled in.
  if (kind == TypeConsumable::None) {
    line += "-";
  } else {
    line += manager->GetName(kind);
    if (locked)
      line += " " + FormatPattern(localization.GetTranslation("worker.target-locked"),
                                  {std::to_string(manager->GetNeedClassPoint(kind))});
  }
  if (text->text != line) text->text = line;
}

void OrvUIItemBuildingInJob::RemoveWorker() {
  VantorIJobDoor* door = targetDoor.get();
  VantorWorker* worker = targetWorker.get();
  if (door && worker) {
    // Only marks the lists as stale. The panel rebuilds them at its next refresh, by which time
    // the two assignments below are done.
    if (OrvUIBuildingJob* panel = OrvUIBuildingJob::current.get()) panel->ForceRebuild();
    PlayCue(LumoAudioController::kPress);
    // Both sides of the assignment must be cleared. The employed list is read from the doors and
    // the jobless list from targetJob, so clearing just one would put the worker in both lists or
    // in neither.
    door->SetTargetWorker(nullptr);
    worker->targetJob.Reset();
  }
  // Reached also when the door or worker was already gone; the row then leaves without a cue.
  Remove();
}

void OrvUIItemBuildingInJob::FollowWorker() {
  VantorWorker* worker = targetWorker.get();
  if (!targetDoor || !worker) {
    Remove();
    return;
  }
  FollowWorkerFromPanel(*worker);
}

// The option keeps the row rather than the door, so it follows whatever door the row holds.
void OrvUIItemTargetResourceJob::Setup(TypeConsumable kind, OrvUIItemBuildingInJob& row) {
  targetResource = kind;
  targetInJob = Ref<OrvUIItemBuildingInJob>(&row);
  if (VantorManager* manager = VantorManager::current.get())
    if (Image* icon = iconResource.get()) icon->sprite = manager->GetIcon(kind);
}

void OrvUIItemTargetResourceJob::RemapRefs(CloneMap& map) {
  map.Remap(imagePlace);
  map.Remap(iconResource);
  map.Remap(targetInJob);
}

void OrvUIItemTargetResourceJob::Update() {
  OrvUIItemBuildingInJob* row = targetInJob.get();
  VantorIJobDoor* door = row ? row->targetDoor.get() : nullptr;
  if (!door) return;
  const OrvGlobalSprite* sprites = OrvGlobalSprite::current.get();
  // Each option compares for itself every frame, so after a press the old choice turns red and the
  // new one blue without either knowing of the other.
  const bool active = door->GetActiveTargetResources() == targetResource;
  if (Image* frame = imagePlace.get(); frame && sprites) frame->sprite = active ? sprites->placeBlue : sprites->placeRed;
}

void OrvUIItemTargetResourceJob::ChangeTargetResource() {
  OrvUIItemBuildingInJob* row = targetInJob.get();
  VantorIJobDoor* door = row ? row->targetDoor.get() : nullptr;
  if (!door) return;
  PlayCue(LumoAudioController::kPress);
  // Neither the frame nor the row's text is touched here; both read the door again in their own
  // updates.
  door->SetActiveTargetResources(targetResource);
}

}  // namespace vantor
