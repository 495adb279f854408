/*
 * Fills and drives the panel of one job building at a time, from the tap that chooses the building
 * to the moment the panel closes. ShowBuilding stores the target and ShowUI opens the panel; from
 * then on UpdateUIData reads the building each frame and decides what must be redrawn. The two id
 * lists record which workers the rows stand for, and the rows are remade only when a walk over the
 * present workers disagrees with them. The rows change assignments themselves and call
 * ForceRebuild, which only sets flags, so the new lists appear at the next refresh.
 */
#include "ui/OrvUIBuildingJob.h"

#include <string>

#include "buildings/VantorBuildingDestroy.h"
#include "buildings/VantorBuildingRepair.h"
#include "buildings/VantorIBuildingExtend.h"
#include "buildings/VantorIJobDoor.h"
#include "buildings/VantorJobBuilding.h"
#include "buildings/VantorJobDoor.h"
#include "core/VantorBuildings.h"
#include "buildings/VantorTap.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "engagement/VantorTutorial.h"
#include "platform/Scene.h"
#include "ui/OrvUIItemBuildingInJob.h"
#include "ui/OrvUIItemBuildingJob.h"
#include "ui/UIBuilding.h"
#include "workers/VantorWorker.h"
#include "world/CameraController.h"

namespace vantor {

void OrvUIBuildingJob::Awake() {
  current = this;
  jobPanel = Ref<VantorIBuildingPanel>(this);
}

void OrvUIBuildingJob::Start() {
  UIBuilding::EnlistPanel(containerUI);
}

void OrvUIBuildingJob::RemapRefs(CloneMap& map) {
  for (Ref<GameObject>* o : {&containerUI, &parentItemWorkerReady, &template_ItemWorkerReady, &parentItemWorkerInJob,
                             &template_ItemWorkerInJob, &buildingObject_})
    map.Remap(*o);
  map.Remap(icon_ShowHideArea);
  map.Remap(icon_Building);
  map.Remap(text_BuildingName);
  map.Remap(textInfoSpaceWorker);
  map.Remap(targetBuilding);
}

// targetBuilding keeps its value after the building goes, so the object beside it is what tells
// whether the interface may still be used. Methods here go through this check instead of reading
// targetBuilding directly.
VantorIBuildingExtend* OrvUIBuildingJob::Building() const {
  const GameObject* o = buildingObject_.get();
  return o && !o->IsDestroyed() ? targetBuilding.get() : nullptr;
}

// An object without the job interface is ignored before anything is stored, so the previous target
// stays. Both refs must be set before ShowUI, whose refresh already reads them through Building().
void OrvUIBuildingJob::ShowBuilding(GameObject& building) {
  VantorIBuildingExtend* job = building.GetComponent<VantorIBuildingExtend>();
  if (!job) return;
  targetBuilding = RefToInterface(job);
  buildingObject_ = Ref<GameObject>(&building);
  ShowUI();
  if (CameraController* camera = CameraController::current.get()) {
    camera->targetFollowing = Ref<GameObject>(&building);
    camera->isFollow = true;
  }
}

// Clearing listsBuilt_ makes the next UpdateUIData skip both comparisons and rebuild. The -1
// values match no real count, so the "employed/doors" text is written again too.
void OrvUIBuildingJob::ForceRebuild() {
  oldTotalUser = 0;
  oldTotalWorker = 0;
  listsBuilt_ = false;
  shownTotal_ = shownDoors_ = -1;
}

void OrvUIBuildingJob::DestroyRows(GameObject* parent) {
  if (!parent) return;
  // The loop runs over a copy of the child list, so it does not depend on that list staying
  // unchanged while rows are being destroyed.
  for (GameObject* row : std::vector<GameObject*>(parent->children())) {
    row->SetActive(false);  // out of the list's layout at once; gone at the end of the frame
    scene().Destroy(*row);
  }
}

// Walks the jobless workers in manager order beside readyIds_, applying the same filter as
// RebuildReady. With readyIds_ holding A and B, employing A makes B the first jobless worker, and
// B against A reports a change at index 0. If B is employed instead, A matches and the walk ends
// with at = 1 against a size of 2, which the last line reports.
bool OrvUIBuildingJob::ReadyListChanged() const {
  const VantorManager* manager = VantorManager::current.get();
  // Without a manager the list should be empty. RebuildReady clears the ids in that case, so this
  // reports a change once and then settles.
  if (!manager) return !readyIds_.empty();
  size_t at = 0;
  for (const Ref<VantorWorker>& ref : manager->workers) {
    const VantorWorker* worker = ref.get();
    if (!worker || worker->targetJob) continue;
    if (at == readyIds_.size() || !(readyIds_[at] == ref.id())) return true;
    ++at;
  }
  return at != readyIds_.size();
}

bool OrvUIBuildingJob::InJobListChanged(VantorIBuildingExtend& building) const {
  // Reading the doors directly spares the usual building a new vector every frame. The order must
  // stay that of GetAllWorkerInJobArea, from which RebuildInJob fills inJobIds_; a different order
  // would look like a change on every frame.
  auto* job = dynamic_cast<VantorJobBuilding*>(&building);
  if (!job) {  // through the contract alone, at the price of its list
    std::vector<VantorWorker*> employed = building.GetAllWorkerInJobArea();
    if (employed.size() != inJobIds_.size()) return true;
    for (size_t i = 0; i < employed.size(); ++i)
      if (!(employed[i]->refId() == inJobIds_[i])) return true;
    return false;
  }
  // The doors' workers in door order, as GetAllWorkerInJobArea lists them, read in place.
  size_t at = 0;
  for (int32_t i = 0; i < job->DoorCount(); ++i) {
    const VantorJobDoor* door = job->DoorAt(i);
    const VantorWorker* worker = door ? door->targetWorker.get() : nullptr;
    if (!worker) continue;
    if (at == inJobIds_.size() || !(inJobIds_[at] == worker->refId())) return true;
    ++at;
  }
  return at != inJobIds_.size();
}

void OrvUIBuildingJob::RebuildReady() {
  GameObject* parent = parentItemWorkerReady.get();
  DestroyRows(parent);
  readyIds_.clear();
  VantorManager* manager = VantorManager::current.get();
  if (!manager) return;
  GameObject* row = template_ItemWorkerReady.get();
  for (const Ref<VantorWorker>& ref : manager->workers) {
    VantorWorker* worker = ref.get();
    if (!worker || worker->targetJob) continue;
    // The id is recorded before the parent and template are checked. Otherwise a panel lacking
    // either would never match its workers and would rebuild each frame.
    readyIds_.push_back(ref.id());
    if (!parent || !row) continue;
    GameObject& made = scene().Instantiate(*row, parent);
    if (auto* item = made.GetComponent<OrvUIItemBuildingJob>()) {
      item->targetWorker = ref;
      item->targetBuilding = targetBuilding;
      item->Update();  // drawn complete from the first frame
    } else {
      scene().Destroy(made);
    }
  }
  oldTotalUser = static_cast<int32_t>(readyIds_.size());
}

void OrvUIBuildingJob::RebuildInJob(VantorIBuildingExtend& building) {
  GameObject* parent = parentItemWorkerInJob.get();
  DestroyRows(parent);
  inJobIds_.clear();
  GameObject* row = template_ItemWorkerInJob.get();
  for (VantorWorker* worker : building.GetAllWorkerInJobArea()) {
    // Recorded even when the worker gets no row below, so that inJobIds_ still equals the
    // building's list and the comparison comes to rest.
    inJobIds_.push_back(worker->refId());
    if (!parent || !row) continue;
    GameObject& made = scene().Instantiate(*row, parent);
    auto* item = made.GetComponent<OrvUIItemBuildingInJob>();
    // A row works through its door, so a worker whose targetJob is empty gets none.
    if (!item || !worker->targetJob) {
      scene().Destroy(made);
      continue;
    }
    item->targetDoor = worker->targetJob;
    item->targetWorker = Ref<VantorWorker>(worker);
  }
  oldTotalWorker = building.TotalWorker();
}

void OrvUIBuildingJob::UpdateUIData() {
  VantorIBuildingExtend* building = Building();
  if (!building) {
    // The building collapsed or was pulled down with its panel open: the panel goes with it.
    if (GameObject* panel = containerUI.get(); panel && panel->activeSelf() && buildingObject_.id().slot != 0) {
      DestroyRows(parentItemWorkerReady.get());
      DestroyRows(parentItemWorkerInJob.get());
      ForceRebuild();
      panel->SetActive(false);
    }
    return;
  }
  const TypeBuilding kind = building->GetBuildingType();
  if (VantorManager* manager = VantorManager::current.get())
    if (Image* icon = icon_Building.get()) icon->sprite = manager->GetIcon(kind);
  // The kind's name as its term, translated when drawn: a change of language shows at once.
  if (Label* name = text_BuildingName.get(); name && VantorBuildings::current)
    for (const VantorDataBuilding& record : VantorBuildings::current->buildings)
      if (record.typeBuilding == kind) {
        // Compares the term, not the translated text, so a steady frame sets nothing.
        if (name->termKey != record.name) name->SetTerm(record.name);
        break;
      }
  // With 2 workers at 5 doors the label reads "2/5"; it is written again only when either number
  // moves.
  const int32_t total = building->TotalWorker(), doors = building->MaxWorker();
  if (Label* space = textInfoSpaceWorker.get(); space && (total != shownTotal_ || doors != shownDoors_)) {
    space->text = std::to_string(total) + "/" + std::to_string(doors);
    shownTotal_ = total;
    shownDoors_ = doors;
  }
  // listsBuilt_ is tested first and set only after both lists are done, so one ForceRebuild
  // reaches both of them.
  if (!listsBuilt_ || ReadyListChanged()) RebuildReady();
  if (!listsBuilt_ || InJobListChanged(*building)) RebuildInJob(*building);
  listsBuilt_ = true;
}

void OrvUIBuildingJob::ShowUI() {
  GameObject* panel = containerUI.get();
  if (!panel) return;
  DestroyRows(parentItemWorkerReady.get());
  DestroyRows(parentItemWorkerInJob.get());
  // Must come before SetActive(true): this panel was enlisted in Start and would be hidden along
  // with the others. The refresh also precedes activation, so the panel appears already filled.
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();
  ForceRebuild();
  PlayCue(LumoAudioController::kPress);
  UpdateUIData();
  panel->SetActive(true);
  if (VantorTutorial* lesson = VantorTutorial::current.get(); lesson && Building()) lesson->OnJobPanelOpened(Building()->GetBuildingType());
}

void OrvUIBuildingJob::HideUI() {
  GameObject* panel = containerUI.get();
  if (!panel) return;
  DestroyRows(parentItemWorkerReady.get());
  DestroyRows(parentItemWorkerInJob.get());
  // The rows are gone but the id lists still match the workers; without this reset the next
  // refresh would see no change and leave the lists empty.
  ForceRebuild();
  PlayCue(LumoAudioController::kPress);
  panel->SetActive(false);
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnJobPanelClosed();
}

void OrvUIBuildingJob::ToggleArea() {
  VantorIBuildingExtend* building = Building();
  if (!building) return;
  // Only the container is hidden. Unlike HideUI, this keeps the rows, the target and the id lists,
  // and does not tell the tutorial that the panel closed.
  if (GameObject* panel = containerUI.get()) panel->SetActive(false);  // so that the marker can be seen
  const bool shown = building->ToggleArea();
  if (Image* icon = icon_ShowHideArea.get()) icon->sprite = shown ? sprite_ShowArea : sprite_HideArea;
}

void OrvUIBuildingJob::ShowDialogBuildingRepair() {
  VantorIBuildingExtend* building = Building();
  VantorBuildingRepair* repair = VantorBuildingRepair::current.get();
  if (building && repair) repair->ShowUI(building->GetBuildingObject());
}

void OrvUIBuildingJob::ShowDialogBuildingDestroy() {
  VantorIBuildingExtend* building = Building();
  VantorBuildingDestroy* destroy = VantorBuildingDestroy::current.get();
  if (building && destroy) destroy->ShowUI(building->GetBuildingObject());
}

}  // namespace vantor
