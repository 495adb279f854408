/*
 * Runs the rows of workers without a job and holds two helpers, the job line and the follow
 * action, that serve any worker. A row rewrites its labels each frame from its worker. Employing
 * links the door and the worker to each other, marks the panel's lists as stale and removes the
 * row.
 */
#include "ui/OrvUIItemBuildingJob.h"

#include "ui/OrvUIWorker.h"

#include <string>

#include "buildings/VantorIBuildingExtend.h"
#include "buildings/VantorIJobDoor.h"
#include "buildings/VantorTap.h"
#include "core/VantorManager.h"
#include "engagement/VantorTutorial.h"
#include "engagement/LumoAudioController.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "ui/OrvUIBuildingJob.h"
#include "ui/UIBuilding.h"
#include "workers/VantorWorker.h"
#include "world/CameraController.h"

namespace vantor {
namespace {

void Write(const Ref<Label>& label, const std::string& text) {
  // Assigns only when the text differs, so calling this every frame leaves an unchanged label
  // alone.
  if (Label* l = label.get(); l && l->text != text) l->text = text;
}

std::string Pair(int32_t a, int32_t b) { return std::to_string(a) + "/" + std::to_string(b); }

}  // namespace

std::string JobLine(const VantorWorker& worker) {
  VantorManager* manager = VantorManager::current.get();
  std::string line = worker.scene().platform().localization.GetTranslation("worker.job");
  // The dash stays unless the worker has a door, the door has a building and a manager is there to
  // name its kind.
  std::string kind = "-";
  if (VantorIJobDoor* door = worker.targetJob.get())
    if (VantorIBuildingExtend* job = door->GetJob(); job && manager) kind = manager->GetName(job->GetBuildingType());
  return line + ": " + kind;
}

void FollowWorkerFromPanel(VantorWorker& worker) {
  // HideUI destroys the panel's rows, including the one whose button led here. They last until the
  // end of the frame, so the caller can still return, and the worker is not part of the row.
  if (OrvUIBuildingJob* panel = OrvUIBuildingJob::current.get()) panel->HideUI();
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();
  if (CameraController* camera = CameraController::current.get()) {
    camera->targetFollowing = Ref<GameObject>(&worker.gameObject());
    camera->isFollow = true;
  }
  // Opened last, after the calls that hide panels.
  if (OrvUIWorker* panel = OrvUIWorker::current.get()) panel->ShowWorker(worker.gameObject());
}

void OrvUIItemBuildingJob::RemapRefs(CloneMap& map) {
  for (Ref<Label>* l : {&textWorkerName, &textLieIdle, &textHealthInfo, &textEnergyInfo}) map.Remap(*l);
  map.Remap(targetWorker);
  map.Remap(targetBuilding);
}

void OrvUIItemBuildingJob::Update() {
  VantorWorker* worker = targetWorker.get();
  // A row whose worker is gone keeps its last texts; the panel drops it when its jobless list no
  // longer matches.
  if (!worker) return;
  Write(textWorkerName, worker->gameObject().name());
  Write(textHealthInfo, Pair(worker->currentHealth, worker->maxHealth));
  Write(textEnergyInfo, Pair(worker->currentEnergy, worker->maxEnergy));
  Write(textLieIdle, JobLine(*worker));
}

void OrvUIItemBuildingJob::AddWorker() {
  VantorWorker* worker = targetWorker.get();
  VantorIBuildingExtend* building = targetBuilding.get();
  // Every refusal is heard: a silent press would look like a tap that was lost.
  if (!worker || !building || !building->CheckSpaceWorkIsAvailable() || !worker->targetDoorRestArea ||
      worker->targetJob) {
    PlayCue(LumoAudioController::kRefused);
    return;
  }
  // Free space was reported above, yet the door may still come back null and is checked before
  // use.
  VantorIJobDoor* door = building->GetAvailableDoor();
  if (!door) {
    PlayCue(LumoAudioController::kRefused);
    return;
  }
  if (OrvUIBuildingJob* panel = OrvUIBuildingJob::current.get()) panel->ForceRebuild();
  PlayCue(LumoAudioController::kPress);
  // The link is made on both sides, the reverse of RemoveWorker. With targetJob set, another press
  // on this row before it is gone would be refused.
  door->SetTargetWorker(worker);
  worker->targetJob = RefToInterface(door);
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnWorkerEmployed(building->GetBuildingType());
  gameObject().SetActive(false);  // out of the list's layout at once
  scene().Destroy(gameObject());
}

void OrvUIItemBuildingJob::FollowWorker() {
  if (VantorWorker* worker = targetWorker.get()) FollowWorkerFromPanel(*worker);
}

}  // namespace vantor
