#pragma once
// Sound sources on scene objects, the audio device that plays them, and the mixer's named levels.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace vantor {

// What actually makes sound. The headless device records what it was asked to play.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts `clip` from its beginning; `level` is the source's volume times its mixer group's level.
  virtual void Play(std::string_view clip, float level, bool loop) = 0;
  virtual void Stop(std::string_view clip) = 0;
};

// Levels in decibels by name ("AudioVolume", "MusicVolume"); 0 dB is full volume, -80 dB silence.
class AudioMixer {
 public:
  void SetFloat(const std::string& name, float decibels) { levels_[name] = decibels; }
  // False when the level was never set; `decibels` is left alone then.
  bool GetFloat(std::string_view name, float& decibels) const;
  // The linear gain of a level, 1 for unknown names.
  float Gain(std::string_view name) const;

 private:
  std::map<std::string, float, std::less<>> levels_;
};

class AudioSource : public ComponentOf<AudioSource> {
  // First, in the component's first line with the engine's flags: sites ask every frame whether
  // their sound runs.
  bool playing_ = false;

 public:
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  std::string mixerLevel = "AudioVolume";  // which mixer level scales this source

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
};

class HeadlessAudioDevice : public AudioDevice {
 public:
  struct Played {
    std::string clip;
    float level;
    bool loop;
  };
  void Play(std::string_view clip, float level, bool loop) override {
    played.push_back({std::string(clip), level, loop});
  }
  void Stop(std::string_view clip) override { stopped.emplace_back(clip); }
  std::vector<Played> played;
  std::vector<std::string> stopped;
};

}  // namespace vantor
