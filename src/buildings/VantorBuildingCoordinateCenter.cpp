/*
 * Drives the headquarters panel and the two actions behind it, recruiting and resetting. Taps and
 * recruits only mark the homeless rows stale; Update does the rebuilding, then keeps the names
 * current while the panel is visible. The manager holds the workers, limits and credit, and is
 * looked up afresh on each use, so its absence leaves the labels as they were and refuses a
 * recruit. The tutorial is told after a recruit, an opening or a closing has taken effect.
 */
#include "buildings/VantorBuildingCoordinateCenter.h"

#include <string>

#include "buildings/VantorIWorkerRow.h"
#include "buildings/VantorTap.h"
#include "core/VantorManager.h"
#include "core/VantorSaveSystem.h"
#include "engagement/LumoAudioController.h"
#include "engagement/VantorTutorial.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "ui/UIBuilding.h"
#include "workers/VantorWorker.h"

namespace vantor {

void VantorBuildingCoordinateCenter::Update() {
  if (ConsumeTap(*this, _isMe)) ShowUI();  // the camera stays where it is
  UpdateUIData();
  // A tap handled above has already marked the rows stale, so the panel opens with a list rebuilt
  // in the same frame.
  if (rowsStale_) RebuildRows();
  if (containerUI && containerUI->activeInHierarchy()) RefreshRowNames();
}

// Writes a label only when its text differs. It drops no rows: a worker who finds a home stays
// listed until the next rebuild.
void VantorBuildingCoordinateCenter::RefreshRowNames() {
  for (auto& [label, worker] : rows_)
    if (Label* l = label.get(); l && worker && l->text != worker->gameObject().name()) l->text = worker->gameObject().name();
}

void VantorBuildingCoordinateCenter::RemapRefs(CloneMap& map) {
  for (Ref<GameObject>* r : {&dialogEmergency, &parentObjectWorker, &positionSpawn, &objectWorker, &areaConnected,
                             &containerUI, &parentItemContent, &itemContent})
    map.Remap(*r);
  map.Remap(textWorkerInfo);
  map.Remap(textWorkerPrice);
  map.Remap(textResourceCloudCredit);
}

void VantorBuildingCoordinateCenter::UpdateUIData() {
  VantorManager* manager = VantorManager::current.get();
  if (!manager) return;
  if (Label* l = textWorkerInfo.get())
    l->text = std::to_string(manager->workers.size()) + "/" + std::to_string(manager->maxWorker);
  if (Label* l = textWorkerPrice.get()) l->text = std::to_string(workerPrice);
  if (Label* l = textResourceCloudCredit.get())
    l->text = std::to_string(manager->GetDataResource(TypeConsumable::CloudCredit));
}

void VantorBuildingCoordinateCenter::RebuildRows() {
  rowsStale_ = false;
  GameObject* parent = parentItemContent.get();
  if (!parent) return;
  for (GameObject* row : parent->children()) {
    row->SetActive(false);  // out of the list's layout at once; gone at the end of the frame
    scene().Destroy(*row);
  }
  // Cleared before the checks below, so that a missing manager or row template leaves no entries
  // pointing at the rows just destroyed.
  rows_.clear();
  VantorManager* manager = VantorManager::current.get();
  GameObject* row = itemContent.get();
  if (!manager || !row) return;
  for (const Ref<VantorWorker>& ref : manager->workers) {
    VantorWorker* worker = ref.get();
    // Workers with a rest-area door assigned are housed and get no row.
    if (!worker || worker->targetDoorRestArea) continue;
    GameObject& item = scene().Instantiate(*row, parent);  // the list lays the rows out
    if (Label* name = item.GetComponentInChildren<Label>(true)) {
      // A fresh recruit may still bear its template's name here; the pair kept in rows_ lets
      // RefreshRowNames correct it later.
      name->text = worker->gameObject().name();
      rows_.emplace_back(Ref<Label>(name), Ref<VantorWorker>(worker));
    }
    if (VantorIWorkerRow* shows = item.GetComponent<VantorIWorkerRow>()) shows->SetWorker(*worker);
  }
}

// Checks everything before anything is taken, so a refusal leaves credit and workers untouched.
// The first failing test decides the answer: a full colony that is also short of credit reports
// AtWorkerCapacity. With maxWorker 10, nine workers pass (10 < 10 is false) and ten are refused
// (10 < 11).
VantorBuildingCoordinateCenter::Recruit VantorBuildingCoordinateCenter::TryRecruitWorker() {
  VantorManager* manager = VantorManager::current.get();
  GameObject* worker = objectWorker.get();
  // Recruited stands for "no refusal" until one of the tests replaces it.
  Recruit refusal = Recruit::Recruited;
  if (!manager || !worker || !worker->GetComponent<VantorWorker>())
    refusal = Recruit::NoWorkerTemplate;
  else if (manager->maxWorker < static_cast<int64_t>(manager->workers.size()) + 1)
    refusal = Recruit::AtWorkerCapacity;
  else if (manager->GetDataResource(TypeConsumable::CloudCredit) < workerPrice)
    refusal = Recruit::ShortOfCredit;
  if (refusal != Recruit::Recruited) {
    PlayCue(LumoAudioController::kRefused);
    return refusal;
  }
  PlayCue(LumoAudioController::kPress);
  manager->SubResource(TypeConsumable::CloudCredit, workerPrice);
  // Without a spawn point the worker appears at the center itself.
  Vec3 at = positionSpawn ? positionSpawn->Position() : gameObject().Position();
  GameObject& recruit = scene().Instantiate(*worker, at, Quat{}, parentObjectWorker.get());
  // It draws its name on its first frame; it is counted at once so that a second press this frame
  // sees the colony one worker larger.
  if (VantorWorker* w = recruit.GetComponent<VantorWorker>(); w && !manager->IsRegistered(*w))
    manager->RegisterWorker(*w);
  // Comes after payment and registration, so the labels show the reduced credit and the larger
  // count at once.
  UpdateUIData();
  UpdateUIItem();
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnRecruited();
  return Recruit::Recruited;
}

void VantorBuildingCoordinateCenter::Start() {
  UIBuilding::EnlistPanel(containerUI);
}

void VantorBuildingCoordinateCenter::ShowUI() {
  PlayCue(LumoAudioController::kPress);
  UpdateUIData();
  UpdateUIItem();
  // Must come before the panel is activated: it is enlisted with the others in Start, and hiding
  // them afterwards would close it again.
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();  // one building panel at a time
  if (GameObject* panel = containerUI.get()) panel->SetActive(true);
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnCenterPanelOpened();
}

void VantorBuildingCoordinateCenter::HiddenUI() {
  PlayCue(LumoAudioController::kPress);
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();
  if (GameObject* panel = containerUI.get()) panel->SetActive(false);
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnCenterPanelClosed();
}

void VantorBuildingCoordinateCenter::ShowDialogEmergency() {
  PlayCue(LumoAudioController::kAlarm);
  if (GameObject* dialog = dialogEmergency.get()) dialog->SetActive(true);
}

void VantorBuildingCoordinateCenter::HiddenDialogEmergency() {
  PlayCue(LumoAudioController::kPress);
  if (GameObject* dialog = dialogEmergency.get()) dialog->SetActive(false);
}

void VantorBuildingCoordinateCenter::ResetGame() {
  VantorManager* manager = VantorManager::current.get();
  // The limit itself is already too late: 10799 seconds passes, 10800 is refused.
  if (manager && manager->gameTime >= kResetLimitSeconds) {
    PlayCue(LumoAudioController::kRefused);
    return;
  }
  PlayCue(LumoAudioController::kPress);
  // The wipe goes before the load, so that the reloaded scene finds no old save to restore.
  VantorSaveSystem::ResetGame();  // with the folder empty, the colony starts afresh
  if (SceneLoader* scenes = scene().platform().scenes) scenes->LoadScene(0);
}

}  // namespace vantor
