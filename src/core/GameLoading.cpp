/*
 * Waits out a delay, asks the platform's scene loader for the colony scene, then polls it once a
 * frame to move the slider; Start and DialogAgree both go through LoadingScene.
 */
#include "core/GameLoading.h"

#include <algorithm>

#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"

namespace vantor {

void GameLoading::Start() { StartRoutine(LoadingScene(kColonyScene)); }

void GameLoading::DialogAgree() {
  if (GameObject* text = textLoading.get()) text->SetActive(true);
  if (GameObject* dialog = containerDialog.get()) dialog->SetActive(false);
  // Waits the full delay again: agreeing at 2 s with a 5 s delay makes this routine's request at 7
  // s.
  StartRoutine(LoadingScene(kColonyScene));
}

void GameLoading::DialogReject() {
  if (Device* device = scene().platform().device) device->Quit();
}

void GameLoading::RemapRefs(CloneMap& map) {
  map.Remap(slider);
  map.Remap(textLoading);
  map.Remap(containerDialog);
}

Routine GameLoading::LoadingScene(int index) {
  co_await WaitSeconds{timeBeforeLoading};
  SceneLoader* scenes = scene().platform().scenes;
  // Without a scene loader the routine ends here and the screen stays up.
  if (!scenes) co_return;
  scenes->LoadSceneAsync(index, true);
  // Until the new scene takes over, which ends this scene and the routine with it.
  while (scenes->isLoading()) {
    // Progress 0.45 gives 0.45 / 0.9 = 0.5, and the clamp keeps anything past 0.9 at 1.
    if (Slider* bar = slider.get()) bar->SetValue(std::clamp(scenes->progress() / kReadyProgress, 0.0f, 1.0f));
    co_await NextFrame{};
  }
}

}  // namespace vantor
