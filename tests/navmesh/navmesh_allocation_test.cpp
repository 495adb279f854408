// A steady frame of walkers allocates nothing, path searches and new destinations included: every
// worker walks every frame, and the allocator's cost and jitter would grow with the colony.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/HeadlessPlatform.h"
#include "platform/NavGeometry.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/navmesh/NavMeshNavigation.h"

#include "CountingAllocator.h"

namespace vantor {
namespace {

TEST(Navigation, SteadyWalkingAllocatesNothing) {
  HeadlessPlatform platform;
  Scene scene{platform};
  scene.CreateObject("ground").AddComponent<NavSurface>().size = {80, 0, 80};
  for (int i = 0; i < 12; ++i) {
    GameObject& b = scene.CreateObject("building");
    b.SetPosition({-30.0f + 12.0f * static_cast<float>(i % 6), 0, i < 6 ? -10.0f : 10.0f});
    b.SetRotation(Quat::Yaw(20.0f * static_cast<float>(i)));
    b.AddComponent<NavObstacle>().size = {6, 3, 5};
  }
  auto service = std::make_unique<NavMeshNavigation>(scene);
  NavMeshNavigation& nav = *service;
  scene.SetNavigation(std::move(service));
  Random random(3);
  auto somewhere = [&] {
    for (;;) {
      Vec3 p{random.Range(-38.0f, 38.0f), 0, random.Range(-38.0f, 38.0f)};
      if (nav.IsWalkable(p)) return p;
    }
  };
  std::vector<NavAgent*> walkers;
  for (int i = 0; i < 200; ++i) {
    GameObject& o = scene.CreateObject("walker");
    o.SetPosition(somewhere());
    walkers.push_back(&o.AddComponent<NavAgent>());
  }
  // Walkers that stop get somewhere new to go, and a few are re-targeted on their way.
  int retargets = 0;
  auto frame = [&](int f) {
    for (size_t i = 0; i < walkers.size(); ++i)
      if (!nav.IsWalking(*walkers[i]) || (f + static_cast<int>(i)) % 97 == 0) {
        walkers[i]->SetDestination(somewhere());
        ++retargets;
      }
    scene.Frame(0.02f);
  };
  for (int f = 0; f < 300; ++f) frame(f);

  uint64_t before = counting::allocations.load();
  retargets = 0;
  for (int f = 300; f < 800; ++f) frame(f);
  EXPECT_EQ(counting::allocations.load() - before, 0u);
  EXPECT_GT(retargets, 500) << "too few path searches to show anything";
}

}  // namespace
}  // namespace vantor
