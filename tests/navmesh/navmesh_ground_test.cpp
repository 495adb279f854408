// The mesh over the ground: every place a walker's centre may stand, up to the clearance from the
// ground's edge, across tiles built from Recast and tiles copied from like ones.

#include <gtest/gtest.h>

#include <string>

#include "platform/GameObject.h"
#include "platform/HeadlessPlatform.h"
#include "platform/NavGeometry.h"
#include "platform/Scene.h"
#include "platform/navmesh/NavMeshNavigation.h"

namespace vantor {
namespace {

// One ground to mesh and probe: where it is placed, its size, and its turn about the vertical
// axis. The name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
struct GroundCase {
  std::string name;
  Vec3 at;
  Vec3 size;
  float yaw;
};

class GroundMesh : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundMesh, IsWalkableExactlyUpToTheClearanceFromTheEdge) {
  const GroundCase& c = GetParam();
  HeadlessPlatform platform;
  Scene scene{platform};
  GameObject& ground = scene.CreateObject("ground");
  ground.SetPosition(c.at);
  ground.SetRotation(Quat::Yaw(c.yaw));
  auto& surface = ground.AddComponent<NavSurface>();
  surface.size = c.size;
  NavMeshNavigation nav(scene);
  const NavBox box = surface.WorldBox();
  const float clear = nav.settings().agentRadius, cell = nav.settings().cellSize;

  int open = 0, shut = 0;
  // The sweep starts and ends 2 units outside the mesh, so places off the ground are probed too.
  // Every probe has y 0, even over the ground raised to 2.
  for (float x = nav.mesh().minX() - 2; x < nav.mesh().maxX() + 2; x += 0.37f)
    for (float z = nav.mesh().minZ() - 2; z < nav.mesh().maxZ() + 2; z += 0.37f) {
      Vec3 p{x, 0, z};
      // Rasterising to cells blurs the edge, so points between one cell less and two cells more
      // than the clearance are left unjudged.
      if (box.ContainsXZ(p, -(clear + 2 * cell))) {
        ++open;
        ASSERT_TRUE(nav.IsWalkable(p)) << "closed at " << x << ", " << z;
      } else if (!box.ContainsXZ(p, -(clear - cell))) {
        ++shut;
        ASSERT_FALSE(nav.IsWalkable(p)) << "open at " << x << ", " << z;
      }
    }
  // Without these counts, a sweep that judged no points would pass.
  EXPECT_GT(open, 1000);
  EXPECT_GT(shut, 100);
}

INSTANTIATE_TEST_SUITE_P(Navigation, GroundMesh,
                         ::testing::Values(GroundCase{"Square", {50, 0, 50}, {100, 0, 100}, 0},
                                           GroundCase{"Raised", {0, 2, 0}, {70, 1, 40}, 0},
                                           GroundCase{"Turned", {0, 0, 0}, {80, 0, 60}, 30}),
                         [](const ::testing::TestParamInfo<GroundCase>& c) { return c.param.name; });

}  // namespace
}  // namespace vantor
