#pragma once
// Sound sources on scene objects, the audio device that plays them, and the mixer's named levels.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace vantor {

// What actually makes sound. The headless device records what it was asked to play.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts `clip` from its beginning; `level` is the source's volume times its mixer group's level.
  virtual void Play(std::string_view clip, float level, bool loop) = 0;
  virtual void Stop(std::string_view clip) = 0;
  // The level of a looping clip that is playing changed (its mixer level moved): it goes on at
  // `level` from now. A device that plays nothing for long may ignore it.
  virtual void SetLevel(std::string_view /*clip*/, float /*level*/) {}
};

class AudioSource;

// Levels in decibels by name ("AudioVolume", "MusicVolume"); 0 dB is full volume, -80 dB silence.
class AudioMixer {
 public:
  // A change of a level reaches the looping sources playing under it at once (the music goes
  // quiet while it plays); one-shot sounds keep the level they started with.
  void SetFloat(const std::string& name, float decibels);
  // False when the level was never set; `decibels` is left alone then.
  bool GetFloat(std::string_view name, float& decibels) const;
  // The linear gain of a level, 1 for unknown names.
  float Gain(std::string_view name) const;
  // A looping source started playing: it hears of later changes of its level.
  void Follow(AudioSource& source);

 private:
  std::map<std::string, float, std::less<>> levels_;
  std::vector<Ref<AudioSource>> looping_;  // pruned of stopped and destroyed sources on each change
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
  // Tells the device this source's current level (its volume times its mixer level's gain).
  void ApplyLevel();
  // A loop does not outlive its source (a scene that closes stops its music).
  void OnDestroy() override;
  float Level() const;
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
  void SetLevel(std::string_view clip, float level) override { levels[std::string(clip)] = level; }
  std::deque<Played> played;
  std::deque<std::string> stopped;
  std::map<std::string, float, std::less<>> levels;  // the latest level set per looping clip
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
