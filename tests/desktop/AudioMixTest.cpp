// The mixer behind the SDL sound device, and the sounds it is given at start-up.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/AudioMix.h"
#include "desktop/ClipSynth.h"

namespace vantor::test {
namespace {

constexpr int kRate = 48000;

// Interleaved stereo from one Mix call of `frames` frames.
std::vector<float> Mixed(AudioMix& mix, size_t frames) {
  std::vector<float> out(frames * 2, 99.0f);
  mix.Mix(out.data(), frames);
  return out;
}

float Peak(const std::vector<float>& s) {
  float most = 0;
  for (float v : s) most = std::max(most, std::fabs(v));
  return most;
}

class Mix : public ::testing::Test {
 protected:
  Mix() {
    mix.AddClip("ramp", {0.1f, 0.2f, 0.3f, 0.4f});
    mix.AddClip("long", std::vector<float>(kRate, 0.5f));  // one second
  }
  AudioMix mix{kRate};
};

TEST_F(Mix, AOneShotPlaysAtItsLevelOnBothSidesAndEnds) {
  mix.Play("ramp", 0.5f, false);
  std::vector<float> out = Mixed(mix, 6);
  const std::vector<float> expected = {0.05f, 0.05f, 0.1f, 0.1f, 0.15f, 0.15f, 0.2f, 0.2f, 0, 0, 0, 0};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
  EXPECT_EQ(mix.Voices(), 0u);
}

TEST_F(Mix, ALoopWrapsAroundUntilStopped) {
  mix.Play("ramp", 1.0f, true);
  std::vector<float> out = Mixed(mix, 10);
  for (size_t f = 0; f < 10; ++f) EXPECT_NEAR(out[2 * f], 0.1f * static_cast<float>(f % 4 + 1), 1e-6f) << f;
  EXPECT_EQ(mix.Voices(), 1u);
  mix.Stop("ramp");
  Mixed(mix, kRate / 50);  // the stop glides out within 10 ms
  EXPECT_EQ(mix.Voices(), 0u);
  EXPECT_EQ(Peak(Mixed(mix, 100)), 0.0f);
}

TEST_F(Mix, SourcesSharingALoopHearItUntilTheLastStops) {
  mix.Play("long", 0.4f, true);
  mix.Play("long", 0.4f, true);
  EXPECT_EQ(mix.Voices(), 1u);  // one sound, however many play it
  EXPECT_NEAR(Mixed(mix, 10)[0], 0.2f, 1e-6f);
  mix.Stop("long");
  Mixed(mix, kRate / 50);
  EXPECT_NEAR(Mixed(mix, 10)[0], 0.2f, 1e-6f);
  mix.Stop("long");
  Mixed(mix, kRate / 50);
  EXPECT_EQ(mix.Voices(), 0u);
}

TEST_F(Mix, ALevelChangeOfALoopGlidesToTheNewLevel) {
  mix.Play("long", 1.0f, true);
  Mixed(mix, 10);
  mix.SetLevel("long", 0.0f);  // the music switched off in the settings
  std::vector<float> out = Mixed(mix, kRate / 100 + 10);
  EXPECT_GT(out[0], 0.45f);  // no jump: it glides
  EXPECT_LT(out[0], 0.5f);
  EXPECT_EQ(out[out.size() - 1], 0.0f);
  EXPECT_EQ(mix.Voices(), 1u);  // still playing, silently, as the mixer's -80 dB does
  mix.SetLevel("long", 0.5f);
  out = Mixed(mix, kRate / 50);
  EXPECT_NEAR(out[out.size() - 1], 0.25f, 1e-5f);
}

TEST_F(Mix, OneShotsOfOneClipAndAllVoicesAreCapped) {
  for (int i = 0; i < 10; ++i) mix.Play("long", 0.1f, false);
  EXPECT_EQ(mix.Voices(), AudioMix::kSameClip);
  mix.AddClip("music", std::vector<float>(kRate, 0.1f));
  mix.Play("music", 1.0f, true);
  for (int i = 0; i < 100; ++i) {
    std::string name = "clip" + std::to_string(i);
    mix.AddClip(name, std::vector<float>(kRate, 0.01f));
    mix.Play(name, 1.0f, false);
  }
  EXPECT_EQ(mix.Voices(), AudioMix::kVoices);
  // The music was never the one to make room.
  mix.Stop("music");
  Mixed(mix, kRate / 50);
  EXPECT_EQ(mix.Voices(), AudioMix::kVoices - 1);
}

TEST_F(Mix, StopEndsTheOneShotsOfThatClipOnly) {
  mix.Play("long", 0.5f, false);
  mix.AddClip("other", std::vector<float>(kRate, 0.25f));
  mix.Play("other", 1.0f, false);
  mix.Stop("long");
  Mixed(mix, kRate / 50);
  EXPECT_EQ(mix.Voices(), 1u);
  EXPECT_NEAR(Mixed(mix, 1)[0], 0.25f, 1e-6f);
}

TEST_F(Mix, ManyLoudVoicesStayWithinFullScaleAndBadLevelsAreSilence) {
  mix.AddClip("loud", std::vector<float>(kRate, 1.0f));
  for (int i = 0; i < 4; ++i) mix.Play("loud", 1.0f, false);
  std::vector<float> out = Mixed(mix, 100);
  EXPECT_LE(Peak(out), 1.0f);
  EXPECT_GT(Peak(out), 0.9f);

  AudioMix quiet(kRate);
  quiet.AddClip("x", std::vector<float>(100, 1.0f));
  quiet.Play("x", std::nanf(""), false);
  quiet.Play("nothing by this name", 1.0f, false);
  EXPECT_EQ(Peak(Mixed(quiet, 50)), 0.0f);
}

// Every sound the game names is made, audible, within full scale and of a sensible length.
TEST(Synth, EveryClipIsAudibleAndWithinFullScale) {
  ClipSynth synth(kRate);
  std::vector<std::string> names = ClipSynth::KnownClips();
  names.push_back("site.somethingnew");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::vector<float> s = synth.Make(name);
    ASSERT_FALSE(s.empty());
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
    EXPECT_LE(Peak(s), 1.0f);
    EXPECT_GT(Peak(s), 0.1f);
    const float seconds = static_cast<float>(s.size()) / kRate;
    if (name.rfind("music.", 0) == 0) {
      EXPECT_GE(seconds, 30.0f);
      EXPECT_LE(seconds, 60.0f);
    } else {
      EXPECT_LE(seconds, 2.0f);
    }
  }
  // Another name, another tone; the same name, the same sound.
  EXPECT_NE(synth.Make("site.a"), synth.Make("site.b"));
  EXPECT_EQ(synth.Make("site.a"), synth.Make("site.a"));
}

TEST(Synth, TheMusicRunsOnFromItsEndIntoItsBeginning) {
  std::vector<float> m = ClipSynth(kRate).Music();
  // The step across the seam is no bigger than the steps the music takes anyway.
  float largest = 0;
  for (size_t i = 1; i < m.size(); ++i) largest = std::max(largest, std::fabs(m[i] - m[i - 1]));
  EXPECT_LE(std::fabs(m.front() - m.back()), largest);
  // And it is sounding there, not a silence that hides the seam.
  float edge = 0;
  for (size_t i = 0; i < 4800; ++i) edge = std::max(edge, std::fabs(m[i]));
  EXPECT_GT(edge, 0.02f);
}

}  // namespace
}  // namespace vantor::test
