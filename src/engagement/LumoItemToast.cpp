/*
 * Starts a routine that waits out the display time, then closes the toast through the same call a
 * tap can use.
 */
#include "engagement/LumoItemToast.h"

#include "engagement/LumoAudioController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantor {

void LumoItemToast::Start() { StartRoutine(CloseLater()); }

Routine LumoItemToast::CloseLater() {
  co_await WaitSeconds(static_cast<float>(timeShowing));
  CloseToast(false);
}

void LumoItemToast::CloseToast(bool activeAudio) {
  if (activeAudio)
    if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(LumoAudioController::kPress);
  // The whole object goes, not just this component.
  scene().Destroy(gameObject());
}

}  // namespace vantor
