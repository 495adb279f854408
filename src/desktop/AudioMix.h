#pragma once
// Mixes the clips the game plays into stereo frames. No sound card here: the SDL device feeds
// what Mix writes to one, holding its lock around every call, and tests read it directly.
//
// A looping clip plays once however many sources loop it (ten vineyards are one sound): each Play
// counts one more source, each Stop one fewer, and it ends with the last. One-shot clips start a
// voice each, at most kSameClip of one clip and kVoices in all (the oldest goes first); Stop
// ends the one-shot voices of that clip. Level changes and stops glide over a few milliseconds,
// so that nothing clicks.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

class AudioMix {
 public:
  static constexpr size_t kVoices = 32;
  static constexpr size_t kSameClip = 4;

  explicit AudioMix(int sampleRate);
  int sampleRate() const { return rate_; }

  // Mono samples in [-1, 1]; replaces a clip of the same name (voices playing it stop).
  void AddClip(std::string name, std::vector<float> samples);
  bool HasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }
  const std::vector<float>* Samples(std::string_view name) const;

  // `level` is a linear gain, 0 silent and 1 the clip as made. An unknown clip plays nothing.
  void Play(std::string_view clip, float level, bool loop);
  void Stop(std::string_view clip);
  void SetLevel(std::string_view clip, float level);

  // Writes `frames` interleaved stereo frames (left, right) into `out`, each within [-1, 1].
  void Mix(float* out, size_t frames);
  size_t Voices() const { return voices_.size(); }

 private:
  struct Voice {
    const std::string* name;  // the key in clips_
    std::shared_ptr<const std::vector<float>> samples;
    size_t position = 0;
    float gain = 0, target = 0;
    bool loop = false;
    int users = 1;         // sources sharing a loop
    bool ending = false;   // fading out, then gone
  };
  Voice* LoopOf(std::string_view clip);
  void Start(std::string_view clip, float level, bool loop);

  int rate_;
  float glide_;  // gain change per sample
  std::map<std::string, std::shared_ptr<const std::vector<float>>, std::less<>> clips_;
  std::vector<Voice> voices_;  // oldest first
};

}  // namespace vantor
