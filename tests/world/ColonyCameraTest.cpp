// The colony's camera rig as data/colony.json builds it: where it starts, the jump asked for before
// the first frame, and its 16:9 frame on a wide phone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "content/ColonyScene.h"
#include "content/GameContent.h"
#include "core/VantorManager.h"
#include "platform/Camera.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "world/CameraController.h"

namespace vantor::test {
namespace {

class ColonyCamera : public ::testing::Test {
 protected:
  ColonyCamera() : platform(1, /*realFiles=*/true) {
    platform.headlessDevice.dataPath = ::testing::TempDir() + "vantor-camera-" + std::to_string(::getpid());
    platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr);
    platform.files->CreateDirectories(platform.headlessDevice.dataPath, nullptr);
    content = LoadGameContent(platform, VANTOR_DATA_DIR);
    colony = BuildColonyScene(scene, content);
  }
  ~ColonyCamera() override { platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr); }
  Vec3 At() const { return colony.camera->localPosition(); }

  HeadlessPlatform platform;
  Scene scene{platform};
  GameContent content;
  ColonyScene colony;
};

TEST_F(ColonyCamera, StartsWhereTheDataSaysWhenNoJumpWaits) {
  scene.Frame(0.02f);
  EXPECT_EQ(At(), content.camera.start);
  const CameraController& rig = *CameraController::current;
  EXPECT_EQ(rig.min, content.camera.min);
  EXPECT_EQ(rig.max, content.camera.max);
  EXPECT_EQ(rig.mainCamera.get(), scene.mainCamera());
}

TEST_F(ColonyCamera, TakesTheWaitingJumpOnceOnTheFirstFrame) {
  VantorManager::current->backupTargetPosition = {120, 500, 216};
  scene.Frame(0.02f);
  EXPECT_EQ(At(), (Vec3{120, content.camera.max.y, 216}));
  EXPECT_EQ(VantorManager::current->backupTargetPosition, Vec3{});
}

TEST_F(ColonyCamera, AWidePhoneGetsBarsLeftAndRight) {
  platform.screen = {2400, 1080};
  scene.Frame(0.02f);
  const Camera& camera = *scene.mainCamera();
  EXPECT_NEAR(camera.viewportRect.width, 0.8f, 1e-5f);
  EXPECT_FALSE(camera.InViewport({100, 540}));
  EXPECT_TRUE(camera.InViewport({1200, 540}));
}

}  // namespace
}  // namespace vantor::test
