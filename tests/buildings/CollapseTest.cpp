// Health, collapse into Trash, and what the collapse takes with it.

#include <limits>

#include "buildings/VantorBuildingKitchen.h"
#include "buildings/VantorBuildingWaremine.h"
#include "buildings/VantorJobDoor.h"
#include "buildings/BuildingsFixture.h"

namespace vantor::test {
namespace {

struct KindCase {
  std::string name;
  TypeBuilding kind;
};

class Collapse : public ::testing::TestWithParam<KindCase>, public ColonyFixture {};

TEST_P(Collapse, HealthBelowOneLeavesOneHeapOfTrashAndNothingElse) {
  auto& b = PlaceAs<VantorBuilding>(GetParam().kind, Spot(0));
  Frames(1);
  ASSERT_TRUE(Registered(b));
  int32_t trash = Manager().GetDataResource(TypeConsumable::Trash);
  int destroyedCues = Played("cue.destroyed");
  GameObject* door = b.DoorObjectAt(0);
  Ref<GameObject> building(&b.gameObject()), firstDoor(door);

  b.SubstractHealth(150);
  EXPECT_EQ(b.GetCurrentHealth(), -50);  // no floor
  Frames(1);
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::Trash), trash + VantorBuilding::kCollapseTrash);
  EXPECT_EQ(Played("cue.destroyed"), destroyedCues + 1);
  EXPECT_FALSE(building);
  EXPECT_FALSE(firstDoor);  // the doors go with it
  Frames(3);
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::Trash), trash + VantorBuilding::kCollapseTrash);
  EXPECT_EQ(Manager().buildings.size(), 0u);
}

TEST_P(Collapse, RepairIsCappedOnTheNextFrameAndRefusedAtFullHealth) {
  auto& b = PlaceAs<VantorBuilding>(GetParam().kind, Spot(0));
  Frames(1);
  b.currentHealth = 90;
  EXPECT_TRUE(b.AddHealth(25));
  EXPECT_EQ(b.GetCurrentHealth(), 115);
  Frames(1);
  EXPECT_EQ(b.GetCurrentHealth(), b.GetMaxHealth());
  EXPECT_FALSE(b.AddHealth(25));
  EXPECT_EQ(b.GetCurrentHealth(), b.GetMaxHealth());
  // A save may give the largest health as the maximum: a repair stops at the int32 limit.
  b.maxHealth = std::numeric_limits<int32_t>::max();
  b.currentHealth = std::numeric_limits<int32_t>::max() - 3;
  EXPECT_TRUE(b.AddHealth(25));
  EXPECT_EQ(b.GetCurrentHealth(), std::numeric_limits<int32_t>::max());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Collapse,
                         ::testing::Values(KindCase{"RestArea", TypeBuilding::RestArea},
                                           KindCase{"Kitchen", TypeBuilding::Kitchen},
                                           KindCase{"Minprod", TypeBuilding::Minprod},
                                           KindCase{"Waremine", TypeBuilding::Waremine}),
                         ByName{});

// A worker with a home and a job at a waremine.
class Employed : public ColonyTest {
 protected:
  Employed() {
    home.allDoors[0]->targetWorker = &worker;
    Frames(1);  // the door makes itself the worker's home
    VantorIJobDoor* door = waremine.GetAvailableDoor();
    door->SetTargetWorker(&worker);
    worker.targetJob = RefToInterface(door);
  }
  VantorBuildingRestArea& home = PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(3));
  VantorBuildingWaremine& waremine = PlaceAs<VantorBuildingWaremine>(TypeBuilding::Waremine, Spot(4));
  VantorWorker& worker = NewWorker(Spot(3) + Vec3{0, 0, 6});
};

TEST_F(Employed, CollapsedJobBuildingCostsTheWorkersTheirJobsNotTheirHomes) {
  ASSERT_TRUE(worker.targetDoorRestArea);
  ASSERT_TRUE(worker.targetJob);
  waremine.SubstractHealth(waremine.GetMaxHealth());
  Frames(3);
  EXPECT_FALSE(worker.targetJob);
  EXPECT_FALSE(worker.job_Ready);
  EXPECT_TRUE(worker.targetDoorRestArea);
}

TEST_F(Employed, CollapsedRestAreaLeavesItsResidentsHomelessAndJobless) {
  home.SubstractHealth(home.GetMaxHealth());
  Frames(3);
  EXPECT_FALSE(worker.targetDoorRestArea);
  EXPECT_FALSE(worker.targetJob);
  EXPECT_EQ(waremine.TotalWorker(), 0);  // the worker freed its door
}

// Sites a work area listed are dropped once they are destroyed, the others keeping their order.
TEST_F(ColonyTest, DestroyedSitesLeaveTheListsInPlaceAndInOrder) {
  auto& kitchen = PlaceAs<VantorBuildingKitchen>(TypeBuilding::Kitchen, Spot(1));
  std::vector<GameObject*> fires;
  for (int i = 0; i < 4; ++i) {
    fires.push_back(&scene.CreateObject("campfire " + std::to_string(i)));
    kitchen.allCampFire.push_back(fires.back());
  }
  Frames(1);
  const Ref<GameObject>* storage = kitchen.allCampFire.data();
  scene.Destroy(*fires[1]);
  scene.Destroy(*fires[3]);
  Frames(1);
  ASSERT_EQ(kitchen.allCampFire.size(), 2u);
  EXPECT_EQ(kitchen.allCampFire[0].get(), fires[0]);
  EXPECT_EQ(kitchen.allCampFire[1].get(), fires[2]);
  EXPECT_EQ(kitchen.allCampFire.data(), storage);  // pruned in place, not rebuilt
}

}  // namespace
}  // namespace vantor::test
