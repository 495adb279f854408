// Rest-area doors: claiming, tags, the list of open doors, and homes lost to another worker.

#include "buildings/OrvBuildingController.h"
#include "buildings/VantorBuildingWaremine.h"
#include "buildings/VantorJobDoor.h"
#include "buildings/BuildingsFixture.h"

namespace vantor::test {
namespace {

class RestAreas : public ColonyTest {
 protected:
  VantorBuildingRestArea& rest = PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(0));
  VantorDoorRestArea& Door(int i) { return *rest.allDoors[static_cast<size_t>(i)]; }
  const OrvBuildingController& Controller() const { return *OrvBuildingController::current; }
  // Runs frames until the condition holds, at most `budget` of them; true when it held.
  template <class F>
  bool RunUntil(F done, int budget) {
    for (int i = 0; i < budget; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
};

TEST_F(RestAreas, ClaimedDoorBecomesTheWorkersHomeAndCloses) {
  VantorWorker& w = NewWorker(Spot(2));
  Frames(1);
  EXPECT_TRUE(Door(0).gameObject().CompareTag(VantorDoorRestArea::kOpenTag));
  Door(0).targetWorker = &w;  // as the worker's contact claims it
  Frames(1);
  EXPECT_EQ(w.targetDoorRestArea.get(), &Door(0));
  EXPECT_TRUE(Door(0).gameObject().CompareTag(VantorDoorRestArea::kClosedTag));
  EXPECT_TRUE(Door(1).gameObject().CompareTag(VantorDoorRestArea::kOpenTag));
}

TEST_F(RestAreas, DoorNamingAResidentOfAnotherDoorStaysOpen) {
  VantorWorker& w = NewWorker(Spot(2));
  Door(1).targetWorker = &w;
  Frames(1);
  Door(0).targetWorker = &w;  // the worker already lives behind door 2
  Frames(1);
  EXPECT_TRUE(Door(0).gameObject().CompareTag(VantorDoorRestArea::kOpenTag));
  EXPECT_TRUE(Door(1).gameObject().CompareTag(VantorDoorRestArea::kClosedTag));
}

TEST_F(RestAreas, DoorOfADestroyedResidentOpensAgain) {
  VantorWorker& w = NewWorker(Spot(2));
  Door(0).targetWorker = &w;
  Frames(2);
  ASSERT_TRUE(Door(0).gameObject().CompareTag(VantorDoorRestArea::kClosedTag));
  scene.Destroy(w.gameObject());
  Frames(2);
  EXPECT_FALSE(Door(0).targetWorker);
  EXPECT_TRUE(Door(0).gameObject().CompareTag(VantorDoorRestArea::kOpenTag));
}

TEST_F(RestAreas, ControllerListsTheOpenDoorsAndOffersTheLast) {
  auto& other = PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(1));
  Frames(1);
  ASSERT_EQ(Controller().TotalOpenRestArea(), 4);
  EXPECT_EQ(Controller().GetOpenRestArea(), &other.allDoors[1]->gameObject());
  other.allDoors[1]->targetWorker = &NewWorker(Spot(2));
  Frames(1);  // the door closes
  Frames(1);  // and leaves the list
  EXPECT_EQ(Controller().TotalOpenRestArea(), 3);
  EXPECT_EQ(Controller().GetOpenRestArea(), &other.allDoors[0]->gameObject());
}

// Every homeless worker heads for the same door, the last open one; two doors house two of three
// workers, and the third stands still.
TEST_F(RestAreas, TwoDoorsHouseTwoOfThreeHomelessWorkers) {
  Vec3 near = Spot(0) + Vec3{0, 0, 14};
  std::vector<VantorWorker*> workers{&NewWorker(near + Vec3{-3, 0, 0}), &NewWorker(near), &NewWorker(near + Vec3{3, 0, 0})};
  Frames(2);
  Vec3 lastDoor = Door(1).gameObject().Position();
  for (VantorWorker* w : workers) EXPECT_LT(Vec3::Distance(w->agent->destination(), lastDoor), 0.01f);

  auto homes = [&] {
    return std::count_if(workers.begin(), workers.end(), [](VantorWorker* w) { return bool(w->targetDoorRestArea); });
  };
  ASSERT_TRUE(RunUntil([&] { return homes() == 2; }, 50 * 60));
  Frames(2);
  EXPECT_EQ(homes(), 2);
  EXPECT_EQ(Controller().TotalOpenRestArea(), 0);
  VantorWorker* homeless = *std::find_if(workers.begin(), workers.end(), [](VantorWorker* w) { return !w->targetDoorRestArea; });
  Vec3 before = homeless->gameObject().Position();
  Frames(50);
  EXPECT_LT(Vec3::Distance(homeless->gameObject().Position(), before), 0.01f);
}

// A worker whose home door is claimed for another worker loses home and job.
TEST_F(RestAreas, HomeTakenByAnotherWorkersNameCostsHomeAndJob) {
  auto& waremine = PlaceAs<VantorBuildingWaremine>(TypeBuilding::Waremine, Spot(1));
  VantorWorker& resident = NewWorker(Spot(0) + Vec3{0, 0, 8});
  VantorWorker& newcomer = NewWorker(Spot(2));
  Door(0).targetWorker = &resident;
  Frames(1);
  VantorIJobDoor* job = waremine.GetAvailableDoor();
  job->SetTargetWorker(&resident);
  resident.targetJob = RefToInterface(job);
  resident.job_Ready = true;
  Frames(1);
  ASSERT_EQ(resident.targetDoorRestArea.get(), &Door(0));

  Door(0).targetWorker = &newcomer;
  Frames(1);
  EXPECT_FALSE(resident.targetDoorRestArea);
  EXPECT_FALSE(resident.job_Ready);
  Frames(1);
  EXPECT_FALSE(resident.targetJob);
  EXPECT_EQ(job->GetTargetWorker(), nullptr);
  EXPECT_EQ(newcomer.targetDoorRestArea.get(), &Door(0));
}

}  // namespace
}  // namespace vantor::test
