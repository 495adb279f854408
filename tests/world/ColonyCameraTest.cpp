// The colony's camera rig as data/colony.json builds it: where it starts, the jump asked for before
// the first frame, and its 16:9 frame on a wide phone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "content/CameraRigData.h"
#include "content/ColonyScene.h"
#include "content/DataFile.h"
#include "content/GameContent.h"
#include "core/VantorManager.h"
#include "platform/Camera.h"
#include "platform/FileSystem.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "world/CameraController.h"

namespace vantor::test {
namespace {

// Gives each test a platform of its own with a scene and the colony built from the data directory.
// Nothing runs a frame here, so a test can still change the screen or leave a jump waiting before
// it calls Frame.
class ColonyCamera : public ::testing::Test {
 protected:
  ColonyCamera() : platform(1, /*realFiles=*/true) {
    // The process id keeps test processes that run side by side out of each other's directory. The
    // directory is cleared first, since an earlier process with the same id may have left files
    // there.
    platform.headlessDevice.dataPath = ::testing::TempDir() + "vantor-camera-" + std::to_string(::getpid());
    platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr);
    platform.files->CreateDirectories(platform.headlessDevice.dataPath, nullptr);
    content = LoadGameContent(platform, VANTOR_DATA_DIR);
    colony = BuildColonyScene(scene, content);
  }
  ~ColonyCamera() override { platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr); }
  Vec3 At() const { return colony.camera->localPosition(); }

  // Declared before the scene, which is built on it; members go in reverse order, so the platform
  // outlives the scene.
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
  // The height of 500 is far above the box, so the jump must land at the box's top, while 120 and
  // 216 pass unchanged. Afterwards the waiting position must be zero again, or the next frame
  // would find a jump once more.
  VantorManager::current->backupTargetPosition = {120, 500, 216};
  scene.Frame(0.02f);
  EXPECT_EQ(At(), (Vec3{120, content.camera.max.y, 216}));
  EXPECT_EQ(VantorManager::current->backupTargetPosition, Vec3{});
}

TEST_F(ColonyCamera, AWidePhoneGetsBarsLeftAndRight) {
  // 2400 / 1080 is 2.222 and 16 / 9 is 1.778, so the picture takes 0.8 of the width, 1920 pixels.
  // The other 480 are the two bars; x = 100 falls in the left one and x = 1200 is the middle of
  // the screen.
  platform.screen = {2400, 1080};
  scene.Frame(0.02f);
  const Camera& camera = *scene.mainCamera();
  EXPECT_NEAR(camera.viewportRect.width, 0.8f, 1e-5f);
  EXPECT_FALSE(camera.InViewport({100, 540}));
  EXPECT_TRUE(camera.InViewport({1200, 540}));
}

// A camera block a designer got wrong is refused with the place and what belongs there.
TEST(CameraData, MistakesAreNamed) {
  const std::string good =
      R"("start": [200, 40, 160], "pitch": 50, "heading": 0, "box": {"min": [0, 10, -40], "max": [400, 80, 400]},
         "followOffset": [0, -34], "smoothTime": 0.3, "wheelStep": 3, "pinchPerPixel": 0.1, "dragThreshold": 8,
         "touchMarker": false, "letterbox": true)";
  // Swaps the first match in the good text. If `from` is not found, replace throws
  // std::out_of_range, so a row that no longer fits the good text fails the test.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = "{" + good + "}";
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Row {
    std::string text;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {with(R"("min": [0, 10, -40])", R"("min": [0, 90, -40])"), "at /box/max: expected a corner at least as large"},
      {with("[200, 40, 160]", "[200, 5, 160]"), "at /start: expected a position inside the box"},
      {with("[200, 40, 160]", "[200, 40]"), "at /start: expected [x, y, z] in metres"},
      {with(R"("pitch": 50)", R"("pitch": 90)"), "at /pitch: expected a number from 1 to 89"},
      {with(R"("smoothTime": 0.3)", R"("smoothTime": 0)"), "at /smoothTime: expected a number from 0.01 to 10"},
      {with(R"("wheelStep": 3)", R"("wheelStep": -3)"), "at /wheelStep: expected a number from 0 to 100"},
      {with(R"("letterbox": true)", R"("letterbox": true, "zoom": 2)"), "unexpected member \"zoom\""},
      {with(R"("followOffset": [0, -34])", R"("followOffset": [0])"), "at /followOffset: expected [x, z] in metres"},
  };
  auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
  MemoryFileSystem files;
  files.files["/d/c.json"] = bytes("{" + good + "}");
  // The unchanged text has to load first; otherwise a row could be refused for something that is
  // wrong in all of them.
  ASSERT_NO_THROW(ParseCameraRig(LoadJsonFile(files, "/d", "c.json")));
  for (const Row& r : rows) {
    files.files["/d/c.json"] = bytes(r.text);
    try {
      ParseCameraRig(LoadJsonFile(files, "/d", "c.json"));
      ADD_FAILURE() << "accepted: " << r.text;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(r.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vantor::test
