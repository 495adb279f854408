#pragma once
// The game's sounds, made at start-up instead of read from files: the four cues, the production
// sites' working sounds and the colony's music loop. Mono samples in [-1, 1].

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

class ClipSynth {
 public:
  explicit ClipSynth(int sampleRate) : rate_(sampleRate) {}

  // The clip names the synthesizer has a sound of its own for.
  static const std::vector<std::string>& KnownClips();
  // The sound of `name`. A name it does not know gets a short soft tone whose pitch follows from
  // the name, so that a new site's sound is heard before it is given one of its own.
  std::vector<float> Make(std::string_view name) const;

  // The music: a slow chord loop with a bass and a plucked melody over it, about 48 seconds, whose
  // end runs on into its beginning.
  std::vector<float> Music() const;

 private:
  std::vector<float> Press() const;
  std::vector<float> Refused() const;
  std::vector<float> Destroyed() const;
  std::vector<float> Alarm() const;
  std::vector<float> Rustle(float seconds, uint32_t seed) const;
  std::vector<float> Crackle() const;
  std::vector<float> Strike(float pitch, float seconds, int hits) const;
  std::vector<float> Pluck(float pitch, float seconds) const;
  std::vector<float> Thump() const;
  std::vector<float> Tone(float pitch, float seconds) const;
  size_t Samples(float seconds) const { return static_cast<size_t>(seconds * static_cast<float>(rate_)); }

  int rate_;
};

}  // namespace vantor
