/*
 * Rows read their worker afresh each frame and pass it to a shared WorkerRowTexts, which remembers
 * what it last wrote and touches a label only on a difference. The worker's targetDoorRestArea
 * decides which list it belongs in: a housed row drops out when it is empty, a homeless row when
 * it is set. Button handlers look the worker up again on each press, then go through OrvUIWorker
 * to open the panel, feed or move, so a row and the worker panel act alike.
 */
#include "ui/OrvUIRestAreaItems.h"

#include <algorithm>

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIBuildingExtend.h"
#include "buildings/VantorIJobDoor.h"
#include "buildings/VantorTap.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "ui/OrvUIRestArea.h"
#include "ui/OrvUIWorker.h"
#include "ui/UIBuilding.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

void SetText(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get(); l && l->text != text) l->text = std::move(text);
}

// "current/max", never above the maximum the worker caps itself to on its own frame.
std::string Pair(int32_t a, int32_t b) { return std::to_string(std::min(a, b)) + "/" + std::to_string(b); }

// None stands both for a worker without a job door and for a door that has no job behind it; Write
// shows "-" for either.
TypeBuilding JobKind(const VantorWorker& worker) {
  if (VantorIJobDoor* door = worker.targetJob.get())
    if (VantorIBuildingExtend* job = door->GetJob()) return job->GetBuildingType();
  return TypeBuilding::None;
}

// Out of its list's layout at once; gone at the end of the frame.
void RemoveRowObject(GameObject& row) {
  row.SetActive(false);
  row.scene().Destroy(row);
}

}  // namespace

void WorkerRowTexts::RemapRefs(CloneMap& map) {
  for (Ref<Label>* l : {&textWorkerName, &textLieIdle, &textHealthInfo, &textEnergyInfo}) map.Remap(*l);
}

void WorkerRowTexts::Write(const VantorWorker& worker, bool showJob) {
  // A row given another worker must not compare with the previous one's numbers, so a new id
  // forces each text to be written.
  const bool fresh = of_ != worker.refId();
  of_ = worker.refId();
  const int32_t now[4] = {worker.currentHealth, worker.maxHealth, worker.currentEnergy, worker.maxEnergy};
  if (fresh) SetText(textWorkerName, worker.gameObject().name());
  // With health 120 of 100 the label reads "100/100". A drop to 110 formats the same text again,
  // and SetText then leaves the label alone.
  if (fresh || now[0] != numbers_[0] || now[1] != numbers_[1]) SetText(textHealthInfo, Pair(now[0], now[1]));
  if (fresh || now[2] != numbers_[2] || now[3] != numbers_[3]) SetText(textEnergyInfo, Pair(now[2], now[3]));
  for (int i = 0; i < 4; ++i) numbers_[i] = now[i];

  const Localization& localization = worker.scene().platform().localization;
  const TypeBuilding job = showJob ? JobKind(worker) : TypeBuilding::None;
  if (!fresh && job == job_ && language_ == &localization.CurrentLanguage()) return;
  job_ = job;
  language_ = &localization.CurrentLanguage();
  if (!showJob) return SetText(textLieIdle, "-");
  std::string kind = "-";
  if (const VantorManager* manager = VantorManager::current.get(); manager && job != TypeBuilding::None)
    kind = manager->GetName(job);
  SetText(textLieIdle, localization.GetTranslation("worker.job") + ": " + kind);
}

void OpenWorkerPanel(VantorWorker& worker) {
  if (OrvUIWorker* panel = OrvUIWorker::current.get()) panel->ShowWorker(worker.gameObject());
}

// --- A housed worker.

void OrvUIItemRestArea::RemapRefs(CloneMap& map) {
  texts.RemapRefs(map);
  map.Remap(objectWorker);
}

// The row keeps the worker's object, not its component, so callers must expect null when either is
// gone.
VantorWorker* OrvUIItemRestArea::Worker() const {
  GameObject* o = objectWorker.get();
  return o ? o->GetComponent<VantorWorker>() : nullptr;
}

void OrvUIItemRestArea::Update() {
  VantorWorker* worker = Worker();
  if (!worker) return;  // the panel rebuilds its list without it
  if (!worker->targetDoorRestArea) return RemoveRowObject(gameObject());
  texts.Write(*worker, true);
}

void OrvUIItemRestArea::FollowWorker() {
  if (VantorWorker* worker = Worker()) OpenWorkerPanel(*worker);
}

void OrvUIItemRestArea::EatGrits() {
  VantorWorker* worker = Worker();
  if (!worker) return;
  // Feed plays the cue for both outcomes, so only the redraw is left here; it shows the new
  // numbers without waiting for the next Update.
  if (OrvUIWorker::Feed(*worker)) texts.Write(*worker, true);
}

// --- A homeless worker.

void OrvUIItemCoordinateCenter::RemapRefs(CloneMap& map) {
  texts.RemapRefs(map);
  map.Remap(targetWorker);
  map.Remap(_objectFinding);
}

void OrvUIItemCoordinateCenter::Update() {
  // A row not yet filled has no targetWorker, and UpdateUIData would take that for a lost worker
  // and remove the row. isActive holds it back until a homeless worker has been set.
  if (isActive) UpdateUIData();
}

void OrvUIItemCoordinateCenter::RemoveRow() { RemoveRowObject(gameObject()); }

void OrvUIItemCoordinateCenter::UpdateUIData() {
  VantorWorker* worker = targetWorker.get();
  if (!worker || worker->targetDoorRestArea) return RemoveRow();
  isActive = true;
  texts.Write(*worker, false);
}

// Fills the row at once. A worker that already has a home makes the row remove itself here.
void OrvUIItemCoordinateCenter::SetWorker(VantorWorker& worker) {
  targetWorker = Ref<VantorWorker>(&worker);
  UpdateUIData();
}

void OrvUIItemCoordinateCenter::FollowWorker() {
  if (VantorWorker* worker = targetWorker.get()) OpenWorkerPanel(*worker);
}

void OrvUIItemCoordinateCenter::FindRestArea() {
  if (OrvUIRestArea* restAreas = OrvUIRestArea::current.get()) restAreas->FixRestArea();
  VantorWorker* worker = targetWorker.get();
  bool placed = false;
  // The worker may have been housed or lost since the row was last drawn, so both are tested again
  // before it is moved.
  if (worker && !worker->targetDoorRestArea) {
    GameObject* door = scene().FindWithTag(VantorDoorRestArea::kOpenTag);
    _objectFinding = Ref<GameObject>(door);
    if (door) {
      // Only the position changes here. targetDoorRestArea stays empty until the door is claimed,
      // so the row remains in the list for now and another press would search again.
      OrvUIWorker::MoveAt(*worker, door->Position());
      placed = true;
    }
  }
  PlayCue(placed ? LumoAudioController::kPress : LumoAudioController::kRefused);
  if (VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get()) center->UpdateUIData();
}

}  // namespace vantor
