// A worker's life as the frames run it: finding a home, the trip from door to ore and back,
// going home to eat when tired, and what stops or resets the cycle.

#include "platform/EngineTestFixture.h"
#include "workers/WorkerColony.h"

namespace vantor::test {
namespace {

using C = TypeConsumable;

// The test sets neither side of the home link. The worker's targetDoorRestArea and the door's
// targetWorker must both come from the frames, and they have to agree.
TEST_F(WorkerColony, AHomelessWorkerClaimsTheOpenDoorAndStaysHome) {
  VantorWorker& w = Recruit("Bob", {40, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return w.targetDoorRestArea.get() == home; }, 20));
  EXPECT_EQ(home->targetWorker.get(), &w);
  ASSERT_TRUE(RunUntil([&] { return w._inHome; }, 5));
  Frames(2);
  EXPECT_TRUE(home->gameObject().CompareTag(VantorDoorRestArea::kClosedTag));
  Vec3 at = w.MyPosition();
  Frames(50);
  EXPECT_LT(Vec3::Distance(w.MyPosition(), at), 0.01f) << "with no job it stands at home";
}

TEST_F(WorkerColony, WithNoOpenDoorAHomelessWorkerStandsStill) {
  // Ann is set on the door's side of the link, which is enough to take it. The colony has no
  // second home door, so Bob has nothing to claim.
  home->targetWorker = &Recruit("Ann", {60, 0, 0});  // taken by someone else
  VantorWorker& w = Recruit("Bob", {40, 0, 0});
  Frames(3);  // the door closes for its resident
  Vec3 at = w.MyPosition();
  Frames(100);
  EXPECT_FALSE(w.targetDoorRestArea);
  EXPECT_LT(Vec3::Distance(w.MyPosition(), at), 0.01f);
}

// Follows one trip through its flags in order: job_Ready at the door, job_Working at the deposit,
// job_Finished on the way back, then job_Finished cleared by the delivery.
TEST_F(WorkerColony, OreTripFromDoorToDepositAndBack) {
  Ore({10, 0, 45});
  VantorWorker& w = Employed("Bob", {20, 0, 0});
  const Vec3 office = door->gameObject().Position();

  ASSERT_TRUE(RunUntil([&] { return w.job_Ready; }, 20)) << "ready once inside the job door";
  EXPECT_LT(Vec3::Distance(w.MyPosition(), office), 3.0f);
  ASSERT_TRUE(RunUntil([&] { return w.job_Working; }, 20)) << "sent to the ore and taken by it";
  EXPECT_TRUE(w.targetJobPlace);
  // Ore() charges 10 energy by default, so 90 is a start of 100 less one charge. The charge is
  // already taken while the work is still going on.
  EXPECT_EQ(w.currentEnergy, 90);
  EXPECT_TRUE(w.anim->GetBool("isWorking"));

  ASSERT_TRUE(RunUntil([&] { return w.job_Finished; }, 10));
  // The ore is counted when the work ends, before the worker has walked back with it.
  EXPECT_EQ(manager->GetDataResource(C::AsdiumOre), 1);
  // The carried part follows the flags in the worker's own frame step, so it gets one more frame
  // after job_Finished turns true.
  Frames(1);
  EXPECT_TRUE(Shown(w.part_ResourceAsdiumOre)) << "carries the ore back";
  EXPECT_TRUE(w.anim->GetBool("isFinishedWorking"));

  ASSERT_TRUE(RunUntil([&] { return !w.job_Finished; }, 20)) << "the delivery ends at the door";
  EXPECT_LT(Vec3::Distance(w.MyPosition(), office), 3.0f);
  EXPECT_FALSE(Shown(w.part_ResourceAsdiumOre));
  ASSERT_TRUE(RunUntil([&] { return manager->GetDataResource(C::AsdiumOre) == 3; }, 60)) << "and again";
}

TEST_F(WorkerColony, ATiredWorkerGoesHomeEatsOnceAndComesBack) {
  Ore({10, 0, 45});
  Stock(C::RoastedCorn, 3);
  VantorWorker& w = Employed("Bob", {20, 0, 0});
  // 5 is less than the 10 that the deposit takes, so the worker is turned back before it can
  // start.
  w.currentEnergy = 5;
  ASSERT_TRUE(RunUntil([&] { return w.job_NoEnergy; }, 20)) << "the dispatcher finds it too tired";
  ASSERT_TRUE(RunUntil([&] { return !w.job_NoEnergy; }, 20)) << "it eats at home";
  EXPECT_EQ(manager->GetDataResource(C::RoastedCorn), 2);
  // The meal adds the 40 given to roasted corn in the colony's recipes: 5 + 40 = 45. This has to
  // be read before the next job, which would take 10 off again.
  EXPECT_EQ(w.currentEnergy, 45);
  EXPECT_LT(Vec3::Distance(w.MyPosition(), home->gameObject().Position()), 3.0f);
  ASSERT_TRUE(RunUntil([&] { return w.job_Working; }, 30)) << "back to work";
  // Still 2 after the walk back, so 45 energy was enough to work on and no second cob was eaten.
  EXPECT_EQ(manager->GetDataResource(C::RoastedCorn), 2);
}

TEST_F(WorkerColony, WithNoFoodAWorkerStillLeavesHomeAbleToWalk) {
  Ore({10, 0, 45}, 10);
  VantorWorker& w = Employed("Bob", {20, 0, 0});
  w.currentEnergy = 0;
  // Set by hand, so the worker starts out as tired without waiting for the dispatcher. Nothing was
  // stocked, so there is no meal to be had.
  w.job_NoEnergy = true;
  ASSERT_TRUE(RunUntil([&] { return !w.job_NoEnergy; }, 10));
  EXPECT_EQ(w.currentEnergy, 1);
}

TEST_F(WorkerColony, AFullStorageStopsAWorkerCarryingOreWhereItStands) {
  Ore({10, 0, 45});
  VantorWorker& w = Employed("Bob", {20, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return w.job_Finished; }, 40));
  // Gives the worker time to set off with the ore, so that the full storage catches it on the way
  // and not at the deposit.
  Frames(10);
  FillStorage();
  // The stop needs a frame to take hold; a position sampled before that could still change.
  Frames(2);
  Vec3 at = w.MyPosition();
  Frames(100);
  EXPECT_LT(Vec3::Distance(w.MyPosition(), at), 0.01f);
  EXPECT_TRUE(w.job_Finished) << "no delivery while the storage is full";
  EXPECT_FALSE(Shown(w.part_ResourceAsdiumOre));
  // Room is made by raising the limit, not by taking goods out. job_Finished was kept during the
  // stop, so the worker completes the same delivery without working again.
  manager->bonusMaxStorage = 100000;
  ASSERT_TRUE(RunUntil([&] { return !w.job_Finished; }, 20)) << "delivers once there is room";
}

TEST_F(WorkerColony, AHomeClaimedForAnotherNameDropsHomeAndJob) {
  Ore({10, 0, 45});
  VantorWorker& w = Employed("Bob", {20, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return w.job_Working; }, 40));
  // Changes the door's side alone; Bob still points at this home until the next frame compares the
  // two.
  home->targetWorker = &Recruit("Ann", {60, 0, 0});
  // A single frame, because the order matters here: the home and the job flags go in this frame,
  // while targetJob and the door's own worker are checked two frames later.
  scene->Frame(0.02f);
  EXPECT_FALSE(w.targetDoorRestArea) << "homeless in the same frame";
  EXPECT_FALSE(w.job_Ready || w.job_Working || w.job_Finished);
  Frames(2);
  EXPECT_FALSE(w.targetJob) << "and without a job from the next";
  EXPECT_EQ(door->GetTargetWorker(), nullptr);
}

TEST_F(WorkerColony, LosingTheJobDoorSendsTheWorkerHome) {
  VantorWorker& w = Employed("Bob", {20, 0, 0});
  // No deposit was placed, so the worker stays ready at the job door and is there when the
  // building goes.
  ASSERT_TRUE(RunUntil([&] { return w.job_Ready; }, 20));
  scene->Destroy(waremine->gameObject());
  Frames(2);
  EXPECT_FALSE(w.targetJob);
  EXPECT_FALSE(w.job_Ready);
  ASSERT_TRUE(RunUntil([&] { return w._inHome; }, 20));
}

// A worker remembers the object of the door it last asked about; these catch a memory gone stale.
TEST_F(WorkerColony, AWorkerMovedToAnotherDoorGoesToThatDoor) {
  VantorWorker& w = Employed("Bob", {20, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return w._inOffice; }, 20));
  VantorDoorWaremine* other = nullptr;
  JobBuilding<VantorBuildingWaremine>("second waremine", {-40, 0, 30}, other);
  // The old door lets go first, so that the worker is never held by two job doors.
  door->SetTargetWorker(nullptr);
  Employ(w, *other);
  // Still true from the first door; left alone, it would end the wait below at once.
  w._inOffice = false;
  ASSERT_TRUE(RunUntil([&] { return w._inOffice; }, 30));
  EXPECT_LT(Vec3::Distance(w.MyPosition(), other->gameObject().Position()), 3.0f);
}

TEST_F(WorkerColony, AWorkerGivenAnotherHomeEatsAtThatHome) {
  Stock(C::RoastedCorn, 3);
  VantorWorker& w = Employed("Bob", {20, 0, 0});
  Frames(5);  // touching the first home
  VantorDoorRestArea& other = Home("door2-restarea2", {-30, 0, 0});
  // Both sides of the home link are moved over with no frame between, so the worker is never seen
  // with half a home.
  home->targetWorker.Reset();
  other.targetWorker = &w;
  w.targetDoorRestArea = &other;
  w.job_NoEnergy = true;  // sent home to eat
  ASSERT_TRUE(RunUntil([&] { return !w.job_NoEnergy; }, 30)) << "it eats at its new home";
  // The two homes are 50 apart, so being within 3 of the new one rules out a meal at the old one.
  EXPECT_LT(Vec3::Distance(w.MyPosition(), other.gameObject().Position()), 3.0f);
}

// A door counts by its name: once the worker has learnt its doors, one of them is renamed, and an
// object bearing the new name on the worker's way counts as that door.
struct RenamedDoor {
  const char* name;
  bool home;  // the home door, else the office
};

class WorkerDoorRenamed : public WorkerColony, public ::testing::WithParamInterface<RenamedDoor> {};

TEST_P(WorkerDoorRenamed, AnObjectOfTheNewNameCountsAsTheDoor) {
  const bool toHome = GetParam().home;
  Stock(C::RoastedCorn, 3);
  VantorWorker& w = Employed("Bob", {20, 0, 0});
  Frames(5);  // at home: both doors learnt
  // A tired worker already at home would have no way to walk, so the home case first lets it reach
  // the office. The office case starts from home as it is.
  if (toHome) {
    ASSERT_TRUE(RunUntil([&] { return w._inOffice; }, 20));
  }
  GameObject& renamed = toHome ? home->gameObject() : door->gameObject();
  renamed.SetName("renamed door");
  // Navigation is a straight line, so the midpoint lies on the worker's way. The home door and the
  // waremine are about 36 apart, which puts the decoy about 18 from either, far beyond the limit
  // of 2 checked at the end.
  const Vec3 halfway = (w.MyPosition() + renamed.Position()) * 0.5f;
  GameObject& decoy = Object("renamed door", halfway);
  Volume(decoy, 1);
  if (toHome) {
    w.job_NoEnergy = true;  // sent home to eat
    ASSERT_TRUE(RunUntil([&] { return !w.job_NoEnergy; }, 20)) << "it eats where the name is";
  } else {
    w._inOffice = false;
    ASSERT_TRUE(RunUntil([&] { return w._inOffice; }, 20));
  }
  EXPECT_LT(Vec3::Distance(w.MyPosition(), halfway), 2.0f) << "the object of the door's new name, not the door";
}

INSTANTIATE_TEST_SUITE_P(Doors, WorkerDoorRenamed,
                         ::testing::Values(RenamedDoor{"Home", true}, RenamedDoor{"Office", false}), ByName());

TEST_F(WorkerColony, ADoorTornDownThisFrameIsNoOfficeAnyMore) {
  VantorWorker& w = Employed("Bob", {20, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return w._inOffice; }, 20));
  // Set by hand, so that a delivery is pending while the worker stands in its office.
  w.job_Finished = true;
  scene->Destroy(door->gameObject());
  w.GoToOffice();  // the door still answers, but it is being torn down
  Frames(1);
  EXPECT_FALSE(w.job_Finished) << "a worker without an office delivers nothing";
}

TEST_F(WorkerColony, FirstFrameLimits) {
  VantorWorker& dead = Recruit("Dead", {30, 0, 0});
  dead.currentHealth = 0;
  VantorWorker& rested = Recruit("Rested", {30, -2, 5});
  // Energy above the maximum is cut down to it, while health below the maximum, 90 here, is filled
  // up. The height of -2 is raised to 0 in the same frame.
  rested.currentEnergy = 250;
  rested.currentHealth = 90;
  scene->Frame(0.02f);
  EXPECT_EQ(manager->workers.size(), 1u) << "a worker below 1 health leaves the list on its first frame";
  EXPECT_EQ(rested.currentEnergy, rested.maxEnergy);
  EXPECT_EQ(rested.currentHealth, rested.maxHealth);
  EXPECT_EQ(rested.MyPosition().y, 0) << "lifted to the ground";
  // The dead worker goes in two steps: off the manager's list in the first frame, and no longer
  // found in the scene after the second.
  scene->Frame(0.02f);
  EXPECT_EQ(scene->Find("Dead"), nullptr);
}

TEST_F(WorkerColony, ResetJobStatusKeepsThePlanAndTiredness) {
  // No frame runs in this test, so what changes below comes from ResetJobStatus alone. The fields
  // start with values other than None or false, so that a cleared one can be told from a kept one.
  VantorWorker& w = Recruit("Bob", {});
  w.job_TargetResource = C::Corn;
  w.job_TargetExtension = TypeExtension::Anvil;
  w.job_TargetPreResource = C::Barrel;
  w.job_TargetPlanResource = C::Bowl;
  w.job_NoEnergy = w.job_Ready = w.job_Working = w.job_Finished = true;
  w.ResetJobStatus();
  EXPECT_EQ(w.job_TargetResource, C::None);
  EXPECT_EQ(w.job_TargetExtension, TypeExtension::None);
  EXPECT_FALSE(w.job_Ready || w.job_Working || w.job_Finished);
  EXPECT_EQ(w.job_TargetPreResource, C::Barrel);
  EXPECT_EQ(w.job_TargetPlanResource, C::Bowl);
  EXPECT_TRUE(w.job_NoEnergy);
}

}  // namespace
}  // namespace vantor::test
