/*
 * Turns a source's volume and a named decibel level into the linear level handed to the audio
 * device. Play registers looping sources with the mixer, and SetFloat walks that list to push a
 * changed level to them. Without a device, the playing flag is still kept.
 */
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

void AudioMixer::SetFloat(const std::string& name, float decibels) {
  auto [it, added] = levels_.try_emplace(name, decibels);
  if (!added) {
    if (it->second == decibels) return;  // the settings push their levels every frame
    it->second = decibels;
  }
  // Stopped, destroyed and no longer looping sources go first, so the loop below can dereference
  // every entry left.
  std::erase_if(looping_, [](const Ref<AudioSource>& s) { return !s || !s->isPlaying() || !s->loop; });
  for (const Ref<AudioSource>& s : looping_)
    if (s->mixerLevel == name) s->ApplyLevel();
}

void AudioMixer::Follow(AudioSource& source) {
  for (const Ref<AudioSource>& s : looping_)
    if (s.get() == &source) return;
  looping_.emplace_back(&source);
}

float AudioMixer::Gain(std::string_view name) const {
  float db = 0;
  if (!GetFloat(name, db)) return 1.0f;
  // -20 dB gives 0.1; at -80 dB and below the gain is exactly 0, not 0.0001.
  return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
}

float AudioSource::Level() const { return volume * scene().platform().mixer.Gain(mixerLevel); }

void AudioSource::Play() {
  Platform& p = scene().platform();
  playing_ = true;
  if (loop) p.mixer.Follow(*this);
  if (p.audio) p.audio->Play(clip, Level(), loop);
}

void AudioSource::ApplyLevel() {
  Platform& p = scene().platform();
  if (playing_ && p.audio) p.audio->SetLevel(clip, Level());
}

void AudioSource::OnDestroy() {
  if (loop) Stop();
}

void AudioSource::Stop() {
  Platform& p = scene().platform();
  if (playing_ && p.audio) p.audio->Stop(clip);
  playing_ = false;
}

}  // namespace vantor
