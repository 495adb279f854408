#pragma once
// The real colony scene, with helpers to place buildings from their templates, add workers and
// run frames. Buildings are placed well away from the map's ore deposits and the coordinate center.

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "buildings/VantorBuildingRestArea.h"
#include "buildings/VantorJobBuilding.h"
#include "content/ColonyScene.h"
#include "content/GameContent.h"
#include "core/VantorManager.h"
#include "platform/Camera.h"
#include "platform/EngineTestFixture.h"  // ByName
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"
#include "TempFolder.h"

namespace vantor::test {

class ColonyFixture {
 public:
  static constexpr float kStep = 0.02f;  // one fixed step per frame

  ColonyFixture() : platform(1, /*realFiles=*/true) {
    // A data folder of this case's own and empty: a save left by another run is not restored.
    platform.headlessDevice.dataPath = dataFolder.path();
    content = LoadGameContent(platform, VANTOR_DATA_DIR);
    colony = BuildColonyScene(scene, content);
    scene.Frame(kStep);
  }

  VantorManager& Manager() const { return *VantorManager::current; }

  // Moves the camera, as it is turned, to look at `spot` on the ground from its present height.
  void LookAt(Vec3 spot) {
    GameObject& eye = scene.mainCamera()->gameObject();
    const Vec3 forward = eye.Rotation() * Vec3{0, 0, 1};
    const float height = eye.Position().y - spot.y;
    eye.SetLocalPosition(spot - forward * (height / -forward.y));
  }

  GameObject& Place(TypeBuilding kind, Vec3 at, float heading = 0) {
    return scene.Instantiate(*colony.buildingTemplates.For(kind), at, Quat::Yaw(heading));
  }
  template <class T>
  T& PlaceAs(TypeBuilding kind, Vec3 at, float heading = 0) {
    return *Place(kind, at, heading).GetComponent<T>();
  }
  VantorJobBuilding& PlaceJob(TypeBuilding kind, Vec3 at) { return PlaceAs<VantorJobBuilding>(kind, at); }

  // A worker from the colony's worker template; it registers and draws its name on its first frame.
  VantorWorker& NewWorker(Vec3 at) {
    GameObject& o = scene.Instantiate(*Manager().workerTemplate, at, Quat{});
    return *o.GetComponent<VantorWorker>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kStep);
  }

  // How often a cue's clip has been played ("cue.press", "cue.refused", "cue.destroyed", "cue.alarm").
  int Played(const std::string& clip) const {
    return static_cast<int>(std::count_if(platform.audioDevice.played.begin(), platform.audioDevice.played.end(),
                                          [&](const auto& p) { return p.clip == clip; }));
  }

  bool Registered(const VantorIBuilding& b) const {
    const auto& list = Manager().buildings;
    return std::any_of(list.begin(), list.end(), [&](const Ref<VantorIBuilding>& r) { return r.get() == &b; });
  }

  TempDir dataFolder{"vantor-buildings"};  // declared first: removed once the scene is gone
  HeadlessPlatform platform;
  GameContent content;
  Scene scene{platform};
  ColonyScene colony;
};

class ColonyTest : public ::testing::Test, public ColonyFixture {};

// An empty stretch of the map, away from the deposits, the center and each other.
inline Vec3 Spot(int i) { return {260.0f + 40.0f * static_cast<float>(i % 3), 0, 60.0f + 40.0f * static_cast<float>(i / 3)}; }

}  // namespace vantor::test
