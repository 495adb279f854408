// The buildings' frame runs for every building, door and work area every frame: once the colony is
// standing it allocates nothing (site pruning, door tags, the open-door list, the center's texts).


#include "buildings/BuildingsFixture.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "platform/Physics.h"

#include "CountingAllocator.h"

namespace vantor::test {
namespace {

TEST_F(ColonyTest, StandingBuildingsAllocateNothingFrameByFrame) {
  const TypeBuilding kinds[] = {TypeBuilding::Kitchen, TypeBuilding::Minprod, TypeBuilding::Waremine,
                                TypeBuilding::RestArea, TypeBuilding::RestArea};
  const char* sites[] = {"campfire 1", "anvil 2", "asdiumore 3", "rock 4", "rock 5"};
  for (int i = 0; i < 5; ++i) {
    Place(kinds[i], Spot(i));
    GameObject& site = scene.CreateObject(sites[i]);
    site.SetLocalPosition(Spot(i) + Vec3{8, 0, -8});
    site.AddComponent<BoxCollider>().SetTrigger(true);
  }
  PlaceAs<VantorBuildingCoordinateCenter>(TypeBuilding::CoordinateCenter, Spot(6)).ShowUI();
  Frames(100);

  uint64_t before = counting::allocations.load();
  Frames(100);
  EXPECT_EQ(counting::allocations.load() - before, 0u);
}

}  // namespace
}  // namespace vantor::test
