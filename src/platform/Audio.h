#pragma once
// Sound sources on scene objects, the audio device that plays them, and the mixer's named levels.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>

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

// Keeps the latest plays and stops for tests and the headless runner to read, and counts them
// all: a colony that runs for hours without a window starts and stops its sites' sounds thousands
// of times an hour, and an unbounded record would grow for as long as it runs.
class HeadlessAudioDevice : public AudioDevice {
 public:
  static constexpr size_t kKept = 4096;  // per list; the oldest go first
  struct Played {
    std::string clip;
    float level;
    bool loop;
  };
  void Play(std::string_view clip, float level, bool loop) override {
    Keep(played, Played{std::string(clip), level, loop});
    ++playCount;
  }
  void Stop(std::string_view clip) override {
    Keep(stopped, std::string(clip));
    ++stopCount;
  }
  std::deque<Played> played;
  std::deque<std::string> stopped;
  uint64_t playCount = 0;  // every play since the device was made, kept or not
  uint64_t stopCount = 0;

 private:
  template <class T>
  static void Keep(std::deque<T>& list, T entry) {
    if (list.size() == kKept) list.pop_front();
    list.push_back(std::move(entry));
  }
};

}  // namespace vantor
