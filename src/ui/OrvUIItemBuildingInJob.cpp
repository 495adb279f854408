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
  const int32_t total = door->GetTotalTargetResource();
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
    if (!manager || !manager->CheckTargetResource(kind)) continue;  // still locked by class points
    GameObject& made = scene().Instantiate(*option, parent);
    if (auto* item = made.GetComponent<OrvUIItemTargetResourceJob>())
      item->Setup(kind, *this);
    else
      scene().Destroy(made);
  }
}

void OrvUIItemBuildingInJob::RemoveWorker() {
  VantorIJobDoor* door = targetDoor.get();
  VantorWorker* worker = targetWorker.get();
  if (door && worker) {
    if (OrvUIBuildingJob* panel = OrvUIBuildingJob::current.get()) panel->ForceRebuild();
    PlayCue(LumoAudioController::kPress);
    door->SetTargetWorker(nullptr);
    worker->targetJob.Reset();
  }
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
  const bool active = door->GetActiveTargetResources() == targetResource;
  if (active)
    if (Label* text = row->textTargetResource.get())
      if (VantorManager* manager = VantorManager::current.get()) {
        std::string line = scene().platform().localization.GetTranslation("worker.target") + ": " + manager->GetName(targetResource);
        if (text->text != line) text->text = line;
      }
  if (Image* frame = imagePlace.get(); frame && sprites) frame->sprite = active ? sprites->placeBlue : sprites->placeRed;
}

void OrvUIItemTargetResourceJob::ChangeTargetResource() {
  OrvUIItemBuildingInJob* row = targetInJob.get();
  VantorIJobDoor* door = row ? row->targetDoor.get() : nullptr;
  if (!door) return;
  PlayCue(LumoAudioController::kPress);
  door->SetActiveTargetResources(targetResource);
}

}  // namespace vantor
