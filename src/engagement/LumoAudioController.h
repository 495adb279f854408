#pragma once
// The game's sound cues: 0 an ordinary press or success, 1 a refused action, 2 a building or
// extension destroyed, 3 an alarm dialog. A scene singleton.

#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"

namespace vantor {

class LumoAudioController : public ComponentOf<LumoAudioController> {
 public:
  static inline Ref<LumoAudioController> current;
  static constexpr int kPress = 0, kRefused = 1, kDestroyed = 2, kAlarm = 3;

  std::vector<Ref<AudioSource>> allAudio;  // one source per cue, in cue order
  Ref<AudioSource> gameMusic;
  AudioMixer* audioController = nullptr;  // levels "AudioVolume" and "MusicVolume"

  void Awake() override;
  // Starts cue `index` (wrapped into the list) from its beginning; silence when there are none.
  void Play(int index);
  void RemapRefs(CloneMap& map) override;
};

}  // namespace vantor
