/*
 * Turns calls made by clip name into voices and sums those voices into one stereo buffer. Stop and
 * SetLevel only set target gains; Mix moves each gain toward its target sample by sample and drops
 * voices that have faded or run out. Voices share their samples with the clip table and point at
 * its keys, and their list stays in starting order, which is how the oldest is found.
 */
#include "desktop/AudioMix.h"

#include <algorithm>
#include <cmath>

namespace vantor {
namespace {

float Level(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 4.0f) : 0.0f; }

// Passes quiet sums untouched and bends loud ones smoothly under full scale.
float Limit(float x) {
  constexpr float knee = 0.75f, room = 1.0f - knee;
  const float a = std::fabs(x);
  if (a <= knee) return x;
  // The curve leaves the straight part at the knee with the same slope, so there is no kink: a sum
  // of 1.0 gives 0.75 + 0.25 * tanh(1), about 0.94.
  const float bent = knee + room * std::tanh((a - knee) / room);
  return x < 0 ? -bent : bent;
}

}  // namespace

AudioMix::AudioMix(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) {
  glide_ = 1.0f / (0.01f * static_cast<float>(rate_));  // 10 ms from silence to full
  voices_.reserve(kVoices + 1);
}

void AudioMix::AddClip(std::string name, std::vector<float> samples) {
  std::erase_if(voices_, [&](const Voice& v) { return *v.name == name; });
  clips_[std::move(name)] = std::make_shared<const std::vector<float>>(std::move(samples));
}

const std::vector<float>* AudioMix::Samples(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

// Passes over a loop that is fading out, so a Play during the fade starts a new voice beside it
// instead of reviving the old one.
AudioMix::Voice* AudioMix::LoopOf(std::string_view clip) {
  for (Voice& v : voices_)
    if (v.loop && !v.ending && *v.name == clip) return &v;
  return nullptr;
}

void AudioMix::Play(std::string_view clip, float level, bool loop) {
  if (loop) {
    if (Voice* v = LoopOf(clip)) {
      ++v->users;
      v->target = Level(level);
      return;
    }
  }
  Start(clip, level, loop);
}

void AudioMix::Start(std::string_view clip, float level, bool loop) {
  auto it = clips_.find(clip);
  if (it == clips_.end() || it->second->empty()) return;
  if (!loop) {
    size_t same = 0;
    for (const Voice& v : voices_) same += !v.loop && *v.name == clip;
    if (same >= kSameClip) {
      auto oldest = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return !v.loop && *v.name == clip; });
      voices_.erase(oldest);
    }
  }
  if (voices_.size() >= kVoices) {
    // The oldest one-shot makes room; loops (the music) keep playing.
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (oldest == voices_.end()) return;
    voices_.erase(oldest);
  }
  Voice v;
  // Map nodes keep their address and no clip is ever erased, so this pointer stays valid as long
  // as the voice.
  v.name = &it->first;
  v.samples = it->second;
  v.gain = v.target = Level(level);  // clips begin with their own attack
  v.loop = loop;
  voices_.push_back(std::move(v));
}

void AudioMix::Stop(std::string_view clip) {
  if (Voice* v = LoopOf(clip)) {
    if (--v->users <= 0) {
      v->ending = true;
      v->target = 0;
    }
    return;
  }
  for (Voice& v : voices_)
    if (!v.loop && *v.name == clip) {
      v.ending = true;
      v.target = 0;
    }
}

void AudioMix::SetLevel(std::string_view clip, float level) {
  if (Voice* v = LoopOf(clip)) v->target = Level(level);
}

void AudioMix::Mix(float* out, size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    for (size_t f = 0; f < frames; ++f) {
      if (v.position >= s.size()) {
        if (!v.loop) break;
        // Start refuses empty clips, so index 0 exists after the wrap.
        v.position = 0;
      }
      // min and max land exactly on the target, which the tests for a gain of 0 below depend on.
      if (v.gain != v.target) v.gain = v.gain < v.target ? std::min(v.target, v.gain + glide_) : std::max(v.target, v.gain - glide_);
      const float x = s[v.position++] * v.gain;
      out[2 * f] += x;
      out[2 * f + 1] += x;
      if (v.ending && v.gain == 0) break;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return (v.ending && v.gain == 0) || (!v.loop && v.position >= v.samples->size());
  });
  for (size_t i = 0; i < frames * 2; ++i) out[i] = Limit(out[i]);
}

}  // namespace vantor
