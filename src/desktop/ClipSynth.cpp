#include "desktop/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace vantor {
namespace {

constexpr float kTau = 6.28318530718f;

// A small deterministic noise source: the same sounds every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }
  uint32_t Below(uint32_t n) { return (state_ = state_ * 1664525u + 1013904223u) % n; }

 private:
  uint32_t state_;
};

float Semitones(float base, int steps) { return base * std::pow(2.0f, static_cast<float>(steps) / 12.0f); }

// Scales a clip so that its loudest sample is `peak`.
void Normalize(std::vector<float>& s, float peak) {
  float most = 0;
  for (float v : s) most = std::max(most, std::fabs(v));
  if (most <= 0) return;
  for (float& v : s) v *= peak / most;
}

// Adds a decaying partial to `out` from sample `at`, wrapping around the end when `wrap`. The sine
// turns by a fixed rotation and the decay by a fixed factor per sample: start-up makes millions.
void AddPartial(std::vector<float>& out, size_t at, size_t length, float freq, float amp, float attack, float decay,
                int rate, bool wrap) {
  const double dt = 1.0 / rate;
  const double turn = static_cast<double>(kTau) * freq * dt;
  const double cosTurn = std::cos(turn), sinTurn = std::sin(turn);
  const double fade = std::exp(-dt / decay);
  const size_t rise = static_cast<size_t>(attack / dt) + 1;
  double re = 1, im = 0, env = 1;
  for (size_t i = 0; i < length; ++i) {
    size_t j = at + i;
    if (j >= out.size()) {
      if (!wrap) break;
      j %= out.size();
    }
    const double shape = i < rise ? static_cast<double>(i) / static_cast<double>(rise) : (env *= fade);
    if (shape < 1e-5 && i >= rise) break;
    out[j] += static_cast<float>(amp * shape * im);
    const double r = re * cosTurn - im * sinTurn;
    im = re * sinTurn + im * cosTurn;
    re = r;
  }
}

uint32_t NameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

}  // namespace

const std::vector<std::string>& ClipSynth::KnownClips() {
  static const std::vector<std::string> names = {
      "cue.press",    "cue.refused",  "cue.destroyed", "cue.alarm",      "site.cornfield", "site.campfire",
      "site.anvil",   "site.cactus",  "site.minpress", "site.pumpjack",  "site.vineyard",  "site.ore",
      "music.colony"};
  return names;
}

std::vector<float> ClipSynth::Make(std::string_view name) const {
  if (name == "cue.press") return Press();
  if (name == "cue.refused") return Refused();
  if (name == "cue.destroyed") return Destroyed();
  if (name == "cue.alarm") return Alarm();
  if (name == "site.cornfield") return Rustle(0.9f, 11);
  if (name == "site.vineyard") return Rustle(0.6f, 29);
  if (name == "site.campfire") return Crackle();
  if (name == "site.anvil") return Strike(620, 0.9f, 1);
  if (name == "site.ore") return Strike(340, 0.7f, 2);
  if (name == "site.cactus") return Pluck(392, 0.5f);
  if (name == "site.minpress" || name == "site.pumpjack") return Thump();
  if (name == "music.colony") return Music();
  // Somewhere between 300 and 900 Hz, the same for the same name.
  return Tone(300.0f + static_cast<float>(NameHash(name) % 600u), 0.3f);
}

std::vector<float> ClipSynth::Press() const {
  std::vector<float> s(Samples(0.09f));
  AddPartial(s, 0, s.size(), 880, 1.0f, 0.002f, 0.025f, rate_, false);
  AddPartial(s, 0, s.size(), 1760, 0.3f, 0.002f, 0.012f, rate_, false);
  Normalize(s, 0.5f);
  return s;
}

std::vector<float> ClipSynth::Refused() const {
  std::vector<float> s(Samples(0.32f));
  const size_t half = s.size() / 2;
  for (int k = 0; k < 2; ++k) {
    const float f = k == 0 ? 330.0f : 247.0f;
    // A hollow tone: odd partials only.
    for (int p = 1; p <= 5; p += 2)
      AddPartial(s, half * static_cast<size_t>(k), half, f * static_cast<float>(p), 1.0f / static_cast<float>(p),
                 0.004f, 0.07f, rate_, false);
  }
  Normalize(s, 0.5f);
  return s;
}

std::vector<float> ClipSynth::Destroyed() const {
  std::vector<float> s(Samples(1.1f));
  Noise noise(7);
  float low = 0;
  const float dt = 1.0f / static_cast<float>(rate_);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) * dt;
    low += (noise.Next() - low) * 0.04f;  // a rumble: the noise with its highs taken off
    s[i] = low * std::exp(-t / 0.35f) * 6.0f + noise.Next() * 0.3f * std::exp(-t / 0.06f);
  }
  AddPartial(s, 0, s.size(), 55, 0.6f, 0.005f, 0.3f, rate_, false);
  Normalize(s, 0.6f);
  return s;
}

std::vector<float> ClipSynth::Alarm() const {
  std::vector<float> s(Samples(1.2f));
  const size_t beep = s.size() / 4;
  for (size_t k = 0; k < 4; ++k)
    AddPartial(s, k * beep, beep, k % 2 == 0 ? 784.0f : 622.0f, 1.0f, 0.01f, 0.2f, rate_, false);
  Normalize(s, 0.55f);
  return s;
}

std::vector<float> ClipSynth::Rustle(float seconds, uint32_t seed) const {
  std::vector<float> s(Samples(seconds));
  Noise noise(seed);
  float band = 0, last = 0;
  const float dt = 1.0f / static_cast<float>(rate_);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) * dt;
    const float n = noise.Next();
    band += (n - band) * 0.3f;  // a soft hiss: the lows and the highest highs taken off
    const float hiss = band - last;
    last = band;
    const float swell = std::sin(kTau * 0.5f * t / seconds);  // in and out once
    const float flutter = 0.6f + 0.4f * std::sin(kTau * 7.0f * t);
    s[i] = hiss * swell * swell * flutter;
  }
  Normalize(s, 0.3f);
  return s;
}

std::vector<float> ClipSynth::Crackle() const {
  std::vector<float> s(Samples(1.4f));
  Noise noise(3);
  float low = 0;
  for (float& v : s) {
    low += (noise.Next() - low) * 0.02f;
    v = low * 2.0f;
  }
  // Sparse pops, each a short decaying burst.
  for (int k = 0; k < 26; ++k) {
    const size_t at = noise.Below(static_cast<uint32_t>(s.size() - Samples(0.01f)));
    const float amp = 0.3f + 0.7f * static_cast<float>(noise.Below(100)) / 100.0f;
    for (size_t i = 0, n = Samples(0.008f); i < n; ++i)
      s[at + i] += amp * noise.Next() * std::exp(-static_cast<float>(i) / static_cast<float>(n / 4 + 1));
  }
  // Fade the ends so the clip starts and stops without a click.
  const size_t edge = Samples(0.05f);
  for (size_t i = 0; i < edge; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(edge);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
  Normalize(s, 0.35f);
  return s;
}

std::vector<float> ClipSynth::Strike(float pitch, float seconds, int hits) const {
  std::vector<float> s(Samples(seconds));
  // Metal rings with partials that are not whole multiples of the first.
  const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
  const float amps[] = {1.0f, 0.5f, 0.25f, 0.12f};
  const size_t gap = s.size() / static_cast<size_t>(hits + 1);
  for (int h = 0; h < hits; ++h) {
    const size_t at = gap * static_cast<size_t>(h);
    for (int p = 0; p < 4; ++p)
      AddPartial(s, at, s.size() - at, pitch * ratios[p], amps[p] * (h == 0 ? 1.0f : 0.7f), 0.001f,
                 0.18f / (1.0f + static_cast<float>(p)), rate_, false);
  }
  Noise noise(5);
  for (size_t i = 0, n = Samples(0.01f); i < n; ++i) s[i] += 0.4f * noise.Next() * (1.0f - static_cast<float>(i) / static_cast<float>(n));
  Normalize(s, 0.45f);
  return s;
}

std::vector<float> ClipSynth::Pluck(float pitch, float seconds) const {
  std::vector<float> s(Samples(seconds));
  for (int p = 1; p <= 4; ++p)
    AddPartial(s, 0, s.size(), pitch * static_cast<float>(p), 1.0f / static_cast<float>(p * p), 0.003f,
               0.12f / static_cast<float>(p), rate_, false);
  Normalize(s, 0.35f);
  return s;
}

std::vector<float> ClipSynth::Thump() const {
  std::vector<float> s(Samples(1.0f));
  const float dt = 1.0f / static_cast<float>(rate_);
  float phase = 0;
  Noise noise(9);
  float hiss = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) * dt;
    const float f = 50.0f + 70.0f * std::exp(-t / 0.05f);  // a falling thud
    phase += kTau * f * dt;
    hiss += (noise.Next() - hiss) * 0.5f;
    const float steam = t > 0.35f ? hiss * 0.25f * std::exp(-(t - 0.35f) / 0.2f) * std::min(1.0f, (t - 0.35f) / 0.02f) : 0;
    s[i] = std::sin(phase) * std::exp(-t / 0.15f) + steam;
  }
  Normalize(s, 0.5f);
  return s;
}

std::vector<float> ClipSynth::Tone(float pitch, float seconds) const {
  std::vector<float> s(Samples(seconds));
  AddPartial(s, 0, s.size(), pitch, 1.0f, 0.01f, 0.08f, rate_, false);
  Normalize(s, 0.3f);
  return s;
}

std::vector<float> ClipSynth::Music() const {
  // 16 bars of 4/4 at 80 beats a minute: 48 seconds. Am, F, C, G, two bars each, twice.
  const float beat = 60.0f / 80.0f;
  const int bars = 16;
  std::vector<float> s(Samples(beat * 4 * bars));
  const size_t barSamples = Samples(beat * 4);
  const size_t beatSamples = Samples(beat);
  const float a3 = 220.0f;
  // Each chord as semitones from A3: root, third, fifth.
  const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
  // The melody walks the A minor pentatonic scale.
  const int scale[] = {0, 3, 5, 7, 10, 12, 15, 17};
  Noise noise(2026);
  int degree = 3;
  for (int bar = 0; bar < bars; ++bar) {
    const int (&chord)[3] = chords[(bar / 2) % 4];
    const size_t at = static_cast<size_t>(bar) * barSamples;
    if (bar % 2 == 0) {
      // A pad that swells over its two bars and rings into the next chord (the loop's last chord
      // rings into its first).
      for (int n : chord) {
        const float f = Semitones(a3, n);
        AddPartial(s, at, barSamples * 3, f, 0.10f, beat * 2, beat * 3, rate_, true);
        AddPartial(s, at, barSamples * 3, f * 2.001f, 0.03f, beat * 2, beat * 2, rate_, true);
      }
    }
    for (int b = 0; b < 4; b += 2)
      AddPartial(s, at + static_cast<size_t>(b) * beatSamples, beatSamples * 3, Semitones(a3 / 2, chord[0]), 0.16f,
                 0.01f, beat * 0.9f, rate_, true);
    // Eighth notes, with rests, leaning to the chord's own notes on the strong beats.
    for (int e = 0; e < 8; ++e) {
      if (noise.Below(100) < 35) continue;
      const int move = static_cast<int>(noise.Below(5)) - 2;
      degree = std::clamp(degree + move, 0, 7);
      int note = scale[degree];
      if (e % 4 == 0) note = chord[noise.Below(3)] + 12;
      AddPartial(s, at + static_cast<size_t>(e) * beatSamples / 2, beatSamples * 2, Semitones(a3 * 2, note), 0.07f,
                 0.005f, beat * 0.35f, rate_, true);
    }
  }
  Normalize(s, 0.5f);
  return s;
}

}  // namespace vantor
