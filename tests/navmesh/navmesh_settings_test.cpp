// Settings out of their limits, and ground that cannot be meshed, stop the service from being made
// with a message that names the cause, instead of a mesh that misbehaves later.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/HeadlessPlatform.h"
#include "platform/NavGeometry.h"
#include "platform/Scene.h"
#include "platform/navmesh/NavMeshNavigation.h"

namespace vantor {
namespace {

// One way to break a single setting, starting from the defaults. The name is searched for in the
// refusal message and also begins the test's own name, so it must match the field's spelling.
struct BadSetting {
  std::string name;  // the setting the message must name
  std::function<void(NavMeshSettings&)> spoil;
};

class SettingsOutOfLimits : public ::testing::TestWithParam<BadSetting> {};

// Each case is checked twice: Problem() must name the setting, and making the service must throw
// std::invalid_argument with that name in its text. The ground is a plain 20 by 20, so that the
// spoiled setting is the only cause for refusal.
TEST_P(SettingsOutOfLimits, AreRefusedByName) {
  NavMeshSettings settings;
  GetParam().spoil(settings);
  EXPECT_NE(settings.Problem().find(GetParam().name), std::string::npos) << settings.Problem();
  HeadlessPlatform platform;
  Scene scene{platform};
  scene.CreateObject("ground").AddComponent<NavSurface>().size = {20, 0, 20};
  try {
    MakeNavMeshNavigation(scene, settings);
    // Reached only when nothing was thrown. An exception of another type is not caught below, and
    // GoogleTest then reports the test as failed.
    FAIL() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().name), std::string::npos) << e.what();
  }
}

// Every ordered comparison with NaN is false, so a check that only asks whether a value is too
// small would let it through. The NaN cases cover that.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Several settings appear more than once, and test names must differ, so the case's index is
// appended: the first two become cellSize0 and cellSize1.
INSTANTIATE_TEST_SUITE_P(
    Navigation, SettingsOutOfLimits,
    ::testing::Values(BadSetting{"cellSize", [](NavMeshSettings& s) { s.cellSize = 0; }},
                      BadSetting{"cellSize", [](NavMeshSettings& s) { s.cellSize = kNaN; }},
                      BadSetting{"cellHeight", [](NavMeshSettings& s) { s.cellHeight = -0.2f; }},
                      BadSetting{"tileCells", [](NavMeshSettings& s) { s.tileCells = 8; }},
                      BadSetting{"tileCells", [](NavMeshSettings& s) { s.tileCells = 256; }},
                      BadSetting{"agentRadius", [](NavMeshSettings& s) { s.agentRadius = -0.1f; }},
                      BadSetting{"agentRadius", [](NavMeshSettings& s) { s.agentRadius = 5; }},
                      BadSetting{"agentHeight", [](NavMeshSettings& s) { s.agentHeight = 80; }},
                      BadSetting{"maxClimb", [](NavMeshSettings& s) { s.maxClimb = kNaN; }},
                      BadSetting{"maxObstacles", [](NavMeshSettings& s) { s.maxObstacles = 0; }},
                      BadSetting{"maxSearchNodes", [](NavMeshSettings& s) { s.maxSearchNodes = 70000; }},
                      BadSetting{"pathBudgetPerFrame", [](NavMeshSettings& s) { s.pathBudgetPerFrame = 0; }},
                      BadSetting{"pathWaitSeconds", [](NavMeshSettings& s) { s.pathWaitSeconds = 0; }},
                      BadSetting{"pathWaitSeconds", [](NavMeshSettings& s) { s.pathWaitSeconds = kNaN; }},
                      BadSetting{"neighbourRange", [](NavMeshSettings& s) { s.neighbourRange = 0; }}),
    [](const ::testing::TestParamInfo<BadSetting>& c) { return c.param.name + std::to_string(c.index); });

// An empty string means no problem. This also shows that the cases above are refused for the one
// field they change.
TEST(Navigation, DefaultSettingsAreWithinTheirLimits) { EXPECT_EQ(NavMeshSettings{}.Problem(), ""); }

// The settings are the defaults here, so the refusal comes as std::runtime_error.
// std::invalid_argument does not derive from it, so that type would escape the catch and fail the
// test.
TEST(Navigation, GroundTooLargeForTheMeshIsRefusedWithTheReason) {
  HeadlessPlatform platform;
  Scene scene{platform};
  // 2 km at 16 m tiles: 125 x 125 tiles, far more than one mesh holds.
  scene.CreateObject("ground").AddComponent<NavSurface>().size = {2000, 0, 2000};
  try {
    MakeNavMeshNavigation(scene);
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("tileCells"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vantor
