/*
 * Everything turns on HiddenAllUIContainers, which resets what the building panels share: zone,
 * placement ghosts and tools, worker selection and camera. ShowPanel and HiddenPanel run it first;
 * the dialog methods and HiddenPanelIsEnd touch only the panel they are given, so a dialog can
 * open over a panel.
 */
#include "ui/UIBuilding.h"

#include <algorithm>
#include <vector>

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "engagement/LumoAudioController.h"
#include "platform/Scene.h"
#include "ui/OrvUIWorker.h"
#include "world/CameraController.h"

namespace vantor {
namespace {

void Cue0() {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(0);
}

}  // namespace

void UIBuilding::RemapRefs(CloneMap& map) {
  for (Ref<GameObject>& c : containersUI) map.Remap(c);
  for (Ref<GameObject>& t : placementTools) map.Remap(t);
  map.Remap(containerPrototype);
}

namespace {

// Emptied references are dropped before the search, so the list does not grow with dead entries,
// and enlisting the same object twice has no effect.
void AddOnce(std::vector<Ref<GameObject>>& list, GameObject& object) {
  std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });  // destroyed ones go
  for (const Ref<GameObject>& r : list)
    if (r.get() == &object) return;
  list.emplace_back(&object);
}

}  // namespace

void UIBuilding::Enlist(GameObject& container) { AddOnce(containersUI, container); }

void UIBuilding::EnlistPanel(const Ref<GameObject>& container) {
  if (UIBuilding* ui = current.get(); ui && container) ui->Enlist(*container);
}

void UIBuilding::EnlistPlacementTool(GameObject& tool) { AddOnce(placementTools, tool); }

void UIBuilding::HiddenAllUIContainers() {
  if (VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get())
    if (GameObject* zone = center->areaConnected.get()) zone->SetActive(false);
  if (GameObject* ghosts = containerPrototype.get())
    for (GameObject* ghost : std::vector<GameObject*>(ghosts->children())) scene().Destroy(*ghost);
  for (Ref<GameObject>& t : placementTools)  // no control is left for a placement that is gone
    if (GameObject* tool = t.get()) tool->SetActive(false);
  // Only the reference is cleared; OrvUIWorker::Update notices and removes the marker.
  if (OrvUIWorker* workerPanel = OrvUIWorker::current.get()) workerPanel->targetWorker.Reset();
  if (CameraController* camera = CameraController::current.get()) {
    camera->targetFollowing = Ref<GameObject>();
    camera->isFollow = false;
  }
  for (Ref<GameObject>& c : containersUI)
    if (GameObject* panel = c.get()) panel->SetActive(false);
}

void UIBuilding::ShowDialog(GameObject& panel) {
  Cue0();
  panel.SetActive(true);
}

void UIBuilding::HiddenDialog(GameObject& panel) {
  Cue0();
  panel.SetActive(false);
}

void UIBuilding::ShowPanel(GameObject& panel) {
  HiddenAllUIContainers();
  Cue0();
  // Comes after the close-all, which would hide this panel again if it is enlisted.
  panel.SetActive(true);
}

void UIBuilding::HiddenPanel(GameObject& panel) {
  HiddenAllUIContainers();
  Cue0();
  panel.SetActive(false);
}

void UIBuilding::HiddenPanelIsEnd(GameObject& panel) {
  Cue0();
  panel.SetActive(false);
}

}  // namespace vantor
