#include "platform/Audio.h"

#include <cmath>

#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
  auto it = levels_.find(name);
  if (it == levels_.end()) return false;
  decibels = it->second;
  return true;
}

float AudioMixer::Gain(std::string_view name) const {
  float db = 0;
  if (!GetFloat(name, db)) return 1.0f;
  return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
}

void AudioSource::Play() {
  Platform& p = scene().platform();
  playing_ = true;
  if (p.audio) p.audio->Play(clip, volume * p.mixer.Gain(mixerLevel), loop);
}

void AudioSource::Stop() {
  Platform& p = scene().platform();
  if (playing_ && p.audio) p.audio->Stop(clip);
  playing_ = false;
}

}  // namespace vantor
