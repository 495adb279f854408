// A mixer level that moves reaches the loops playing under it; a loop ends with its source.

#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"

namespace vantor::test {
namespace {

class AudioLevels : public ::testing::Test {
 protected:
  AudioSource& Source(const std::string& clip, const std::string& level, bool loop) {
    auto& s = scene.CreateObject(clip).AddComponent<AudioSource>();
    s.clip = clip;
    s.mixerLevel = level;
    s.loop = loop;
    s.volume = 0.5f;
    return s;
  }
  HeadlessPlatform platform;
  Scene scene{platform};
};

TEST_F(AudioLevels, AMovedLevelReachesTheLoopsUnderItOnly) {
  platform.mixer.SetFloat("MusicVolume", 0);
  AudioSource& music = Source("music.colony", "MusicVolume", true);
  AudioSource& cue = Source("cue.press", "AudioVolume", false);
  AudioSource& site = Source("site.loop", "AudioVolume", true);
  music.Play();
  cue.Play();
  site.Play();

  platform.mixer.SetFloat("MusicVolume", -80);  // music switched off
  EXPECT_EQ(platform.audioDevice.levels.at("music.colony"), 0.0f);
  EXPECT_EQ(platform.audioDevice.levels.count("site.loop"), 0u);

  platform.audioDevice.levels.clear();
  platform.mixer.SetFloat("MusicVolume", -80);  // pushed again every frame: nothing new to say
  EXPECT_TRUE(platform.audioDevice.levels.empty());

  platform.mixer.SetFloat("AudioVolume", -20);
  EXPECT_NEAR(platform.audioDevice.levels.at("site.loop"), 0.05f, 1e-6f);
  EXPECT_EQ(platform.audioDevice.levels.count("cue.press"), 0u);  // a one-shot keeps its level

  music.Stop();
  platform.audioDevice.levels.clear();
  platform.mixer.SetFloat("MusicVolume", 0);
  EXPECT_TRUE(platform.audioDevice.levels.empty());  // stopped: no longer followed
}

TEST_F(AudioLevels, ALoopStopsWhenItsSourceIsDestroyed) {
  AudioSource& music = Source("music.colony", "MusicVolume", true);
  AudioSource& cue = Source("cue.press", "AudioVolume", false);
  music.Play();
  cue.Play();
  scene.Destroy(music.gameObject());
  scene.Destroy(cue.gameObject());
  scene.Frame(0.02f);
  ASSERT_EQ(platform.audioDevice.stopped.size(), 1u);
  EXPECT_EQ(platform.audioDevice.stopped.front(), "music.colony");
}

}  // namespace
}  // namespace vantor::test
