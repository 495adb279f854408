#include "extensions/OrvToolsExtension.h"

#include "buildings/VantorTap.h"
#include "engagement/LumoAudioController.h"
#include "extensions/VantorIExtension.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

void SetShown(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.get()) g->SetActive(shown);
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

void OrvToolsExtension::ShowUI() {
  if (!container) return;
  PlayCue(LumoAudioController::kPress);
  SetShown(container, true);
}

void OrvToolsExtension::HiddenUI() {
  if (!container) return;
  PlayCue(LumoAudioController::kPress);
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
  if (!target || target->IsDestroyed()) return;
  PlayCue(LumoAudioController::kDestroyed);
  if (VantorIExtension* e = target->GetComponent<VantorIExtension>()) e->SubstractHealth(e->GetMaxHealth());
  SetShown(container, false);
  SetShown(dialogDestroy, false);
  // The extension leaves the registry when it is destroyed (its OnDestroy).
  scene().Destroy(*target);
}

void OrvToolsExtension::UpdateUIData() {
  Label* label = textName.get();
  if (!label) return;
  const GameObject* target = targetExtension.get();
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
