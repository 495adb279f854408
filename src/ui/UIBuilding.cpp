#include "ui/UIBuilding.h"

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
  map.Remap(containerPrototype);
}

void UIBuilding::HiddenAllUIContainers() {
  if (VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get())
    if (GameObject* zone = center->areaConnected.get()) zone->SetActive(false);
  if (GameObject* ghosts = containerPrototype.get())
    for (GameObject* ghost : std::vector<GameObject*>(ghosts->children())) scene().Destroy(*ghost);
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
