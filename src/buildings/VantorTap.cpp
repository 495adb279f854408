#include "buildings/VantorTap.h"

#include "engagement/LumoAudioController.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "workers/VantorWorker.h"
#include "workers/WorkerTapPick.h"

namespace vantor {

bool ConsumeTap(const Component& self, bool& isMe) {
  Scene& scene = self.scene();
  const Input& input = scene.platform().input;
  if (!input.GetMouseButtonDown(0)) return false;
  if (scene.ui().worldTapsHeld) {
    isMe = false;
    return false;
  }
  bool tapped = isMe && !scene.ui().IsPointerOverUi(input.pointerPosition);
  isMe = false;
  // A worker picked near the press takes it from the building or site behind it (and a worker
  // is tapped when picked, whether or not its own small collider was hit).
  if (const VantorWorker* picked = WorkerUnderPress(scene)) return picked == &self;
  return tapped;
}

void ShowPanelWithCue(const Ref<GameObject>& panel, bool shown, int cue) {
  PlayCue(cue);
  if (GameObject* p = panel.get()) p->SetActive(shown);
}

void PlayCue(int cue) {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(cue);
}

}  // namespace vantor
