/*
 * Runs the rest-area panel, whose figures and rows come from the manager's whole worker list,
 * while the rest area tapped serves only for the camera, the repair and demolition dialogs and the
 * panel's lifetime. ShowBuilding stores the target, ShowUI sets chosen_ and fills the panel, and
 * Update then keeps it current. chosen_ stays set when the panel is merely hidden and is cleared
 * once the rest area is gone. listed_ holds the ids behind the rows and is compared with the
 * housed workers to decide on a rebuild.
 */
#include "ui/OrvUIRestArea.h"

#include <string>

#include "buildings/VantorBuildingDestroy.h"
#include "buildings/VantorBuildingRepair.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorTap.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "platform/Scene.h"
#include "ui/OrvUIRestAreaItems.h"
#include "ui/OrvUIWorker.h"
#include "ui/UIBuilding.h"
#include "workers/VantorWorker.h"
#include "world/CameraController.h"

namespace vantor {
namespace {

void SetText(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get(); l && l->text != text) l->text = std::move(text);
}

// The single test of who belongs in the list. UpdateUIItem and ListChanged must both use it, or
// their orders would drift apart and the list would be rebuilt every frame.
bool Housed(const Ref<VantorWorker>& w) { return w && w->targetDoorRestArea; }

}  // namespace

void OrvUIRestArea::Awake() {
  current = this;
  restAreaPanel = Ref<VantorIBuildingPanel>(this);
}

void OrvUIRestArea::Start() {
  UIBuilding::EnlistPanel(containerUI);
}

void OrvUIRestArea::RemapRefs(CloneMap& map) {
  map.Remap(textWorkerInfo);
  map.Remap(textGrits);
  map.Remap(parentItem);
  map.Remap(itemContent);
  map.Remap(containerUI);
  map.Remap(targetBuilding);
}

GameObject* OrvUIRestArea::Building() const {
  GameObject* o = targetBuilding.get();
  return o && !o->IsDestroyed() ? o : nullptr;
}

void OrvUIRestArea::ShowBuilding(GameObject& building) {
  // Set before ShowUI, which refuses to open without a standing building.
  targetBuilding = Ref<GameObject>(&building);
  ShowUI();
  if (CameraController* camera = CameraController::current.get()) {
    camera->targetFollowing = Ref<GameObject>(&building);
    camera->isFollow = true;
  }
}

void OrvUIRestArea::ShowUI() {
  if (!Building()) {
    PlayCue(LumoAudioController::kRefused);
    return;
  }
  PlayCue(LumoAudioController::kPress);
  chosen_ = true;
  // Filled before it is shown, so no stale rows appear. The rows are rebuilt here without asking
  // ListChanged.
  UpdateUIData();
  UpdateUIItem();
  // Hiding all building panels comes first because this panel is enlisted among them; the other
  // way round it would close again at once.
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();
  if (GameObject* panel = containerUI.get()) panel->SetActive(true);
}

void OrvUIRestArea::HiddenUI() {
  PlayCue(LumoAudioController::kPress);
  // The target, the rows and chosen_ are left alone, so Update goes on refreshing the hidden
  // panel.
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();
  if (GameObject* panel = containerUI.get()) panel->SetActive(false);
}

void OrvUIRestArea::ShowDialogBuildingRepair() {
  GameObject* building = Building();
  if (!building) return;
  if (VantorBuildingRepair* repair = VantorBuildingRepair::current.get()) repair->ShowUI(*building);
}

void OrvUIRestArea::ShowDialogBuildingDestroy() {
  GameObject* building = Building();
  if (!building) return;
  if (VantorBuildingDestroy* demolition = VantorBuildingDestroy::current.get()) demolition->ShowUI(*building);
}

void OrvUIRestArea::UpdateUIData() {
  const VantorManager* manager = VantorManager::current.get();
  if (!manager) return;
  // Compared with the values last written, which start at -1 so that the first pass writes both
  // labels. With 3 housed and a capacity of 8 the first reads "3/8"; a change in Grits alone
  // builds only the second text.
  const int32_t now[3] = {manager->GetTotalWorkersHaveRestArea(), manager->maxWorker,
                          manager->GetDataResource(TypeConsumable::Grits)};
  if (now[0] != shown_[0] || now[1] != shown_[1])
    SetText(textWorkerInfo, std::to_string(now[0]) + "/" + std::to_string(now[1]));
  if (now[2] != shown_[2]) SetText(textGrits, std::to_string(now[2]));
  for (int i = 0; i < 3; ++i) shown_[i] = now[i];
}

void OrvUIRestArea::DestroyRows() {
  if (GameObject* parent = parentItem.get())
    for (GameObject* row : parent->children()) {
      row->SetActive(false);  // out of the list's layout at once; gone at the end of the frame
      scene().Destroy(*row);
    }
}

void OrvUIRestArea::UpdateUIItem() {
  DestroyRows();
  listed_.clear();
  const VantorManager* manager = VantorManager::current.get();
  GameObject* parent = parentItem.get();
  const GameObject* row = itemContent.get();
  if (!manager) return;
  for (const Ref<VantorWorker>& w : manager->workers) {
    if (!Housed(w)) continue;
    // Kept even when no row can be made, so that a missing parent or template does not read as a
    // changed list in ListChanged.
    listed_.push_back(w.id());
    if (!parent || !row) continue;
    GameObject& made = scene().Instantiate(*row, parent);
    // The copy is switched on explicitly, so the template itself may be kept inactive.
    made.SetActive(true);
    if (OrvUIItemRestArea* item = made.GetComponent<OrvUIItemRestArea>()) {
      item->objectWorker = Ref<GameObject>(&w->gameObject());
      item->texts.Write(*w, true);
    } else {
      scene().Destroy(made);
    }
  }
  totalWorker = static_cast<int32_t>(listed_.size());
}

bool OrvUIRestArea::ListChanged() const {
  const VantorManager* manager = VantorManager::current.get();
  // Without a manager there is nothing to compare with, so the rows stay as they are.
  if (!manager) return false;
  size_t n = 0;
  for (const Ref<VantorWorker>& w : manager->workers) {
    if (!Housed(w)) continue;
    // The size test comes first and guards the index. With A listed and A and B housed, A matches,
    // n becomes 1 and equals the size, so the new resident is reported. A resident leaving from
    // the end is caught by the final comparison instead.
    if (n >= listed_.size() || listed_[n] != w.id()) return true;
    ++n;
  }
  return n != listed_.size();
}

void OrvUIRestArea::Update() {
  if (!Building()) {
    // Clearing chosen_ makes the closing happen once; later frames return without touching the
    // panel until another rest area is shown.
    if (chosen_) {  // the rest area shown is gone: its panel closes, its rows with it
      chosen_ = false;
      DestroyRows();
      listed_.clear();
      if (GameObject* panel = containerUI.get()) panel->SetActive(false);
    }
    return;
  }
  if (!chosen_) return;
  UpdateUIData();
  if (ListChanged()) UpdateUIItem();
}

void OrvUIRestArea::FixRestArea() {
  for (GameObject* o : scene().FindGameObjectsWithTag(VantorDoorRestArea::kClosedTag)) {
    const VantorDoorRestArea* door = o->GetComponent<VantorDoorRestArea>();
    if (!door) continue;
    const VantorWorker* resident = door->targetWorker.get();
    const VantorDoorRestArea* home = resident ? resident->targetDoorRestArea.get() : nullptr;
    // A door stays closed only if its resident has a home whose object bears the same name as this
    // door. A resident without a home therefore also opens it. Only the tag changes; the door's
    // targetWorker is left as it was.
    if (!resident || !home || !home->gameObject().SameNameAs(*o)) o->SetTag(VantorDoorRestArea::kOpenTag);
  }
}

}  // namespace vantor
