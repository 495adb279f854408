// A walker put somewhere at once (NavAgent::Warp) stands there: whatever walk it was on, searched
// or still waiting for its way, it neither walks back to where it was nor goes on from there.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/HeadlessPlatform.h"
#include "platform/NavGeometry.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"
#include "platform/navmesh/NavMeshNavigation.h"

namespace vantor {
namespace {

constexpr float kFrame = 0.02f;

float Flat(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  d.y = 0;
  return d.Length();
}

struct WarpCase {
  const char* name;
  int framesBefore;  // how far into its walk the walker is when it is put elsewhere
};

class Warp : public ::testing::TestWithParam<WarpCase> {};

TEST_P(Warp, TheWalkerStandsWhereItWasPutAndWalksOnFromThere) {
  HeadlessPlatform platform;
  Scene scene{platform};
  scene.CreateObject("ground").AddComponent<NavSurface>().size = {80, 0, 80};
  // A wall across the middle, so that the way from the start is long and bends.
  GameObject& wall = scene.CreateObject("wall");
  wall.SetPosition({0, 0, 0});
  wall.AddComponent<NavObstacle>().size = {50, 2, 2};
  scene.SetNavigation(std::make_unique<NavMeshNavigation>(scene));

  GameObject& walker = scene.CreateObject("walker");
  const Vec3 start{-20, 0, -20};
  walker.SetPosition(start);
  NavAgent& agent = walker.AddComponent<NavAgent>();
  agent.SetDestination({-20, 0, 20});
  for (int f = 0; f < GetParam().framesBefore; ++f) scene.Frame(kFrame);

  const Vec3 put{25, 0, -25};
  const Vec3 before = walker.Position();
  agent.Warp(put);
  EXPECT_LT(Flat(walker.Position(), put), 1e-3f);
  for (int f = 0; f < 100; ++f) scene.Frame(kFrame);
  EXPECT_LT(Flat(walker.Position(), put), 0.05f) << "from " << before.x << ", " << before.z;
  EXPECT_TRUE(agent.HasArrived());

  // Sent on, it walks from where it was put, never back past its old place.
  const Vec3 next{25, 0, -10};
  agent.SetDestination(next);
  float nearestToOld = Flat(walker.Position(), before);
  for (int f = 0; f < 400 && Flat(walker.Position(), next) > 0.2f; ++f) {
    scene.Frame(kFrame);
    nearestToOld = std::min(nearestToOld, Flat(walker.Position(), before));
  }
  EXPECT_LT(Flat(walker.Position(), next), 0.2f);
  EXPECT_GT(nearestToOld, Flat(put, before) - 16.0f);
}

INSTANTIATE_TEST_SUITE_P(Walks, Warp,
                         ::testing::Values(WarpCase{"WaitingForItsWay", 0}, WarpCase{"HalfWay", 60},
                                           WarpCase{"Standing", 1500}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vantor
