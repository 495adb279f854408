// Sound cues and toasts on the real colony scene.

#include <gtest/gtest.h>
#include "content/ColonyScene.h"
#include "content/GameContent.h"
#include "engagement/LumoAudioController.h"
#include "engagement/LumoItemToast.h"
#include "engagement/LumoToast.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "TempFolder.h"

namespace vantor {
namespace {

class ColonyFixture : public ::testing::Test {
 protected:
  ColonyFixture() : platform(1, /*realFiles=*/true) {
    // A data folder of this case's own and empty: a save left by another run is not restored.
    platform.headlessDevice.dataPath = dataFolder.path();
    content = LoadGameContent(platform, VANTOR_DATA_DIR);
    colony = BuildColonyScene(scene, content);
    scene.Frame(0.02f);
  }
  size_t VisibleToasts() const { return colony.interface->FindChild("Toasts")->children().size(); }
  void RunSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) scene.Frame(0.02f);
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> clips;
    for (const auto& p : platform.audioDevice.played) clips.push_back(p.clip);
    return clips;
  }

  test::TempDir dataFolder{"vantor-toasts"};  // declared first: removed once the scene is gone
  HeadlessPlatform platform;
  GameContent content;
  Scene scene{platform};
  ColonyScene colony;
};

TEST_F(ColonyFixture, CuesWrapAroundTheirSources) {
  auto& audio = *LumoAudioController::current;
  ASSERT_EQ(audio.allAudio.size(), 4u);
  audio.Play(5);
  audio.Play(0);
  audio.Play(-1);
  EXPECT_EQ(Played(), (std::vector<std::string>{content.cueClips[1], content.cueClips[0], content.cueClips[3]}));
}

TEST_F(ColonyFixture, NoSourcesMeansSilence) {
  LumoAudioController::current->allAudio.clear();
  LumoAudioController::current->Play(0);
  EXPECT_TRUE(platform.audioDevice.played.empty());
}

TEST_F(ColonyFixture, EveryToastCloses5SecondsAfterItAppears) {
  // Ten toasts over one second are all on screen together.
  for (int i = 0; i < 10; ++i) {
    LumoToast::current->MakeToast("toast " + std::to_string(i));
    RunSeconds(0.1f);
  }
  EXPECT_EQ(VisibleToasts(), 10u);
  auto* first = colony.interface->FindChild("Toasts")->children().front()->GetComponent<LumoItemToast>();
  EXPECT_EQ(first->textMessage->text, "toast 0");

  // The first was made 1 s ago: it goes 4 s from now, the last one 0.9 s after it.
  RunSeconds(3.9f);
  EXPECT_EQ(VisibleToasts(), 10u);
  RunSeconds(0.2f);
  EXPECT_EQ(VisibleToasts(), 9u);
  RunSeconds(0.8f);
  EXPECT_EQ(VisibleToasts(), 1u);
  RunSeconds(0.2f);
  EXPECT_EQ(VisibleToasts(), 0u);
  EXPECT_TRUE(platform.audioDevice.played.empty());  // closing by time is silent
}

TEST_F(ColonyFixture, TappingAToastClosesItAtOnceWithTheClick) {
  LumoToast::current->MakeToast("hello");
  scene.Frame(0.02f);
  GameObject* toast = colony.interface->FindChild("Toasts")->children().front();
  Ref<GameObject> ref(toast);
  toast->GetComponent<Button>()->Click();
  scene.Frame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Played(), std::vector<std::string>{content.cueClips[0]});
}

}  // namespace
}  // namespace vantor
