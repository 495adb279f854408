#pragma once
// The game's sound through SDL: one output stream of 48 kHz stereo fed by an AudioMix from SDL's
// audio thread. Every clip is synthesized when the device is made. Where no sound device can be
// opened (a server, a CI machine, SDL_AUDIODRIVER=dummy) it stays silent and says so once; nothing
// fails.

#include <string>
#include <string_view>
#include <vector>

#include "desktop/AudioMix.h"
#include "platform/Audio.h"

namespace vantor {

class SdlAudioDevice : public AudioDevice {
 public:
  static constexpr int kSampleRate = 48000;

  // `extraClips`: names to prepare beyond the synthesizer's own (a sound unknown to it is made
  // from its name on its first play otherwise).
  explicit SdlAudioDevice(const std::vector<std::string>& extraClips = {});
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Play(std::string_view clip, float level, bool loop) override;
  void Stop(std::string_view clip) override;
  void SetLevel(std::string_view clip, float level) override;

  // Whether a sound device is open; false means silence.
  bool IsOpen() const { return device_ != 0; }
  // Why it is silent, empty when it is not.
  const std::string& silenceReason() const { return silence_; }

 private:
  static void Callback(void* self, unsigned char* stream, int bytes);
  void Lock();
  void Unlock();

  AudioMix mix_;
  unsigned device_ = 0;  // SDL's device id; 0: none
  bool audioSystem_ = false;
  std::string silence_;
};

}  // namespace vantor
