#include "buildings/VantorTap.h"

#include "engagement/LumoAudioController.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace vantor {

bool ConsumeTap(const Component& self, bool& isMe) {
  Scene& scene = self.scene();
  const Input& input = scene.platform().input;
  if (!input.GetMouseButtonDown(0)) return false;
  bool tapped = isMe && !scene.ui().IsPointerOverUi(input.pointerPosition);
  isMe = false;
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
