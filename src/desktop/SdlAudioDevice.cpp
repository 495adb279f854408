/*
 * Fills a mixer with synthesized clips, then opens an SDL output whose audio thread pulls frames
 * from that mixer. Play, Stop and SetLevel change the same mixer from the caller's thread, so they
 * hold SDL's device lock while they do. With no device open, they return at once.
 */
#include "desktop/SdlAudioDevice.h"

#include <SDL.h>

#include <cstdio>

#include "desktop/ClipSynth.h"

namespace vantor {

SdlAudioDevice::SdlAudioDevice(const std::vector<std::string>& extraClips) : mix_(kSampleRate) {
  ClipSynth synth(kSampleRate);
  // No lock is needed here: the device is not open yet, so no callback can be reading the mixer.
  for (const std::string& name : ClipSynth::KnownClips()) mix_.AddClip(name, synth.Make(name));
  for (const std::string& name : extraClips)
    if (!mix_.HasClip(name)) mix_.AddClip(name, synth.Make(name));

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silence_ = std::string("no audio system: ") + SDL_GetError();
  } else {
    audioSystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms a buffer
    want.callback = &SdlAudioDevice::Callback;
    // SDL keeps this raw pointer, so the object must stay at its address until the device is
    // closed.
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // SDL opens a device paused; the callback runs only after the unpause below.
    if (device_ == 0)
      silence_ = std::string("no sound device: ") + SDL_GetError();
    else
      SDL_PauseAudioDevice(device_, 0);
  }
  if (!silence_.empty()) std::fprintf(stderr, "vantor: playing silently (%s)\n", silence_.c_str());
}

SdlAudioDevice::~SdlAudioDevice() {
  // Closing the device ends the callbacks, so it must come before the subsystem quits and before
  // `mix_` is destroyed.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audioSystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  // A stereo frame is two floats, 8 bytes: a buffer of 8192 bytes holds 1024 frames.
  const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
  device.mix_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::Lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioDevice::Unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Play(std::string_view clip, float level, bool loop) {
  if (device_ == 0) return;
  if (!mix_.HasClip(clip)) {
    // Made outside the lock: the sound card's thread never waits for a synthesizer.
    std::vector<float> samples = ClipSynth(kSampleRate).Make(clip);
    Lock();
    mix_.AddClip(std::string(clip), std::move(samples));
    Unlock();
  }
  Lock();
  mix_.Play(clip, level, loop);
  Unlock();
}

void SdlAudioDevice::Stop(std::string_view clip) {
  if (device_ == 0) return;
  Lock();
  mix_.Stop(clip);
  Unlock();
}

void SdlAudioDevice::SetLevel(std::string_view clip, float level) {
  if (device_ == 0) return;
  Lock();
  mix_.SetLevel(clip, level);
  Unlock();
}

}  // namespace vantor
