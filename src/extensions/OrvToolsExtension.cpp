/*
 * Drives the panel for the object in targetExtension: it shows the name, refreshes it every frame
 * while a target is set, and pulls the extension down once the dialog is confirmed. The caller
 * sets targetExtension before ShowUI, which reads it for both the label and the camera.
 */
#include "extensions/OrvToolsExtension.h"

#include "buildings/VantorTap.h"
#include "engagement/LumoAudioController.h"
#include "extensions/VantorExtension.h"
#include "extensions/VantorIExtension.h"
#include "platform/Scene.h"
#include "ui/OrvUIWorker.h"
#include "ui/UIBuilding.h"
#include "world/CameraController.h"

namespace vantor {
namespace {

void SetShown(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.get()) g->SetActive(shown);
}

void CloseAllPanels() {
  if (UIBuilding* ui = UIBuilding::current.get()) ui->HiddenAllUIContainers();
}

}  // namespace

void OrvToolsExtension::RemapRefs(CloneMap& map) {
  map.Remap(textName);
  map.Remap(container);
  map.Remap(dialogDestroy);
}

void OrvToolsExtension::Update() {
  if (targetExtension) UpdateUIData();
}

void OrvToolsExtension::Start() {
  UIBuilding::EnlistPanel(container);
  UIBuilding::EnlistPanel(dialogDestroy);
}

void OrvToolsExtension::ShowUI() {
  if (!container) return;
  PlayCue(LumoAudioController::kPress);
  CloseAllPanels();  // this also stops the camera following anything
  SetShown(container, true);
  UpdateUIData();  // named from the first frame it is seen
  // This has to follow CloseAllPanels, which would otherwise end the following again. With no
  // living target the camera follows the panel's own object.
  if (CameraController* camera = CameraController::current.get()) {
    GameObject* shown = targetExtension.get();
    camera->targetFollowing = Ref<GameObject>(shown ? shown : &gameObject());
    camera->isFollow = true;
  }
}

void OrvToolsExtension::HiddenUI() {
  if (!container) return;
  PlayCue(LumoAudioController::kPress);
  CloseAllPanels();
  SetShown(container, false);
}

void OrvToolsExtension::ShowDialog() {
  PlayCue(LumoAudioController::kPress);
  SetShown(dialogDestroy, true);
}

void OrvToolsExtension::HiddenDialog() {
  PlayCue(LumoAudioController::kPress);
  SetShown(dialogDestroy, false);
}

void OrvToolsExtension::DestroyExtension() {
  GameObject* target = targetExtension.get();
  // A target that is gone or already marked as destroyed is left alone, without a cue.
  if (!target || target->IsDestroyed()) return;
  PlayCue(LumoAudioController::kDestroyed);
  // A VantorExtension is wrecked on the spot, so its registry entry and its Trash are settled
  // before this call returns; another kind of VantorIExtension loses its full maximum health
  // instead.
  if (VantorExtension* site = target->GetComponent<VantorExtension>()) {
    site->Demolish();
  } else if (VantorIExtension* e = target->GetComponent<VantorIExtension>()) {
    e->SubstractHealth(e->GetMaxHealth());
  }
  CloseAllPanels();
  // Both are hidden directly as well, because CloseAllPanels does nothing when there is no
  // UIBuilding.
  SetShown(container, false);
  SetShown(dialogDestroy, false);
  // The extension leaves the registry when it is destroyed (its OnDestroy), if not before.
  scene().Destroy(*target);
}

void OrvToolsExtension::UpdateUIData() {
  Label* label = textName.get();
  if (!label) return;
  const GameObject* target = targetExtension.get();
  // A target without a VantorIExtension is treated like no target, and the label reads "-".
  const VantorIExtension* e = target ? target->GetComponent<VantorIExtension>() : nullptr;
  if (e) {
    // Written only when it changes: the panel refreshes every frame.
    std::string name = e->GetName();
    if (label->text != name) label->text = std::move(name);
  } else if (label->text != "-") {
    label->text = "-";
  }
}

}  // namespace vantor
