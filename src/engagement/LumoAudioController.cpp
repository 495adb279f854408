/*
 * Makes itself the current controller on Awake and restarts a cue's source by wrapped index.
 */
#include "engagement/LumoAudioController.h"

#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

void LumoAudioController::Awake() {
  current = this;
  if (!audioController) audioController = &scene().platform().mixer;
}

void LumoAudioController::Play(int index) {
  if (allAudio.empty()) return;
  int n = static_cast<int>(allAudio.size());
  // C++ remainders keep the sign: with 4 sources, index -1 gives -1, then 3 after adding `n`.
  int i = ((index % n) + n) % n;
  if (AudioSource* source = allAudio[static_cast<size_t>(i)].get()) {
    source->Stop();
    source->Play();
  }
}

void LumoAudioController::RemapRefs(CloneMap& map) {
  for (auto& a : allAudio) map.Remap(a);
  map.Remap(gameMusic);
}

}  // namespace vantor
