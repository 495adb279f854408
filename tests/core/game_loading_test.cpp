// The loading screen: the wait, the background load of the colony scene and its progress slider,
// and the dialog's two answers.

#include <gtest/gtest.h>

#include <memory>

#include "content/GameContent.h"
#include "content/LoadingScene.h"
#include "core/GameLoading.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

// Runs the real loading scene on a headless platform and reads what it asked of the scene loader,
// which here only records the request. Each test steps the scene by hand in frames of 0.02 s, so
// waits are exact counts of frames. The fixture sets the wait to 2 s with the dialog shown, and
// the tests place their checks just before or after that mark.
constexpr float kStep = 0.02f;

class LoadingScreen : public ::testing::Test {
 protected:
  LoadingScreen() {
    content.loadingSeconds = 2;
    content.loadingDialog = true;
    screen = BuildLoadingScene(scene, content);
    loading = screen.screen->GetComponent<GameLoading>();
  }
  void Seconds(double seconds) {
    // The half rounds to the nearest whole frame, as the cast alone cuts fractions off: 1.05 s is
    // 52.5 steps and runs 53 frames.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) scene.Frame(kStep);
  }
  float Bar() const { return loading->slider->value(); }

  HeadlessPlatform platform;
  GameContent content;
  Scene scene{platform};
  LoadingScene screen;
  GameLoading* loading = nullptr;
  HeadlessSceneLoader& loader = platform.headlessScenes;
};

TEST_F(LoadingScreen, LoadsTheColonyInTheBackgroundOnceItsWaitIsOverWithoutWaitingForTheDialog) {
  Seconds(1.9);
  EXPECT_EQ(loader.requested, -1);
  Seconds(0.2);
  EXPECT_EQ(loader.requested, GameLoading::kColonyScene);
  EXPECT_TRUE(loader.async);
  EXPECT_TRUE(loader.activateWhenReady);
  EXPECT_TRUE(screen.dialog->activeSelf()) << "still unanswered";
}

TEST_F(LoadingScreen, SliderFollowsTheProgressUpToFullAtNinetyPercent) {
  Seconds(2.1);
  ASSERT_EQ(loader.requested, GameLoading::kColonyScene);
  // The slider shows progress / 0.9, stopped at 1: 0.45 gives 0.5, 0.81 gives 0.9, and 0.95 stays
  // at 1.
  const std::pair<float, float> steps[] = {{0, 0}, {0.45f, 0.5f}, {0.81f, 0.9f}, {0.9f, 1}, {0.95f, 1}, {1, 1}};
  for (const auto& [progress, shown] : steps) {
    loader.loadProgress = progress;
    scene.Frame(kStep);
    EXPECT_NEAR(Bar(), shown, 1e-6) << "progress " << progress;
  }
}

TEST_F(LoadingScreen, AgreeingShowsTheTextHidesTheDialogAndStartsAnotherLoad) {
  screen.screen->FindChild("loading text")->SetActive(false);
  Seconds(1);
  loading->DialogAgree();
  EXPECT_TRUE(loading->textLoading->activeSelf());
  EXPECT_FALSE(screen.dialog->activeSelf());
  // At 2.05 s the first routine's wait is over, while the one started by agreeing at 1 s ends at 3
  // s.
  Seconds(1.05);
  EXPECT_EQ(loader.requested, GameLoading::kColonyScene) << "the first routine's load";
  loader.requested = -1;  // as if that load had been refused
  Seconds(1);
  EXPECT_EQ(loader.requested, GameLoading::kColonyScene) << "the second routine loads on its own";
}

TEST_F(LoadingScreen, RejectingQuits) {
  loading->DialogReject();
  EXPECT_TRUE(platform.headlessDevice.quitRequested);
}

}  // namespace
}  // namespace vantor
