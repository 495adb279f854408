// The worker loop on the real colony scene, driven the way a designer drives vantor-sim: a
// scenario places buildings, recruits and employs, and each test waits (within a budget of game
// seconds) for what a player would see happen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ColonyRunner.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIBuilding.h"
#include "buildings/VantorIBuildingExtend.h"
#include "buildings/VantorIJobDoor.h"
#include "core/VantorManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

// A rest area and a waremine beside the ore deposits north-west of the coordinate center; the first
// worker is employed once it has had the time to find a home.
constexpr const char* kMiningColony = R"({
  "resources": {"CloudCredit": 200, "Corn": 10, "RoastedCorn": 10},
  "actions": [
    {"at": 0, "place": "RestArea", "x": 60, "z": 290},
    {"at": 0, "place": "Waremine", "x": 75, "z": 300},
    {"at": 0.5, "recruit": 2},
    {"at": 20, "employ": {"worker": 0, "building": 1, "product": "AsdiumOre"}}]})";

class WorkerLoop : public ::testing::Test {
 protected:
  void Start(const std::string& scenarioJson) {
    std::string error;
    auto scenario = ParseScenario(scenarioJson, "scenario", error);
    ASSERT_TRUE(scenario) << error;
    RunnerOptions options;
    options.memoryFiles = true;  // never the player's own save
    options.seed = 7;
    runner = std::make_unique<ColonyRunner>(options);
    ASSERT_EQ(runner->error(), "");
    play = std::make_unique<ScenarioRunner>(*runner, std::move(*scenario));
  }
  template <class Done>
  bool Within(double seconds, Done done) {
    return play->RunUntil(done, seconds);
  }
  VantorManager& Manager() { return *VantorManager::current; }
  int32_t Amount(TypeConsumable kind) { return Manager().GetDataResource(kind); }
  VantorWorker* Worker(size_t index) {
    auto& list = Manager().workers;
    return index < list.size() ? list[index].get() : nullptr;
  }
  VantorIBuilding* BuildingOfKind(TypeBuilding kind) {
    for (auto& b : Manager().buildings)
      if (b && b->GetBuildingType() == kind) return b.get();
    return nullptr;
  }
  bool ActionDone(size_t index) const { return index < play->outcomes().size() && play->outcomes()[index].done; }

  std::unique_ptr<ColonyRunner> runner;
  std::unique_ptr<ScenarioRunner> play;
};

TEST_F(WorkerLoop, RecruitedWorkerClaimsARestAreaDoorAndGoesHome) {
  Start(kMiningColony);
  ASSERT_TRUE(Within(2, [&] { return Worker(1) != nullptr; })) << "two workers recruited";
  VantorWorker& w = *Worker(1);
  ASSERT_TRUE(Within(120, [&] { return w._inHome; })) << "the unemployed worker walks home";
  ASSERT_TRUE(w.targetDoorRestArea);
  EXPECT_EQ(w.targetDoorRestArea->targetWorker.get(), &w) << "the door names its resident";
  EXPECT_FALSE(w.targetJob);
}

TEST_F(WorkerLoop, WaremineWorkerMinesOreOneUnitPerDelivery) {
  Start(kMiningColony);
  for (size_t i = 0; i < 4; ++i) ASSERT_TRUE(Within(30, [&] { return ActionDone(i); })) << "action " << i;
  VantorWorker& miner = *Worker(0);
  ASSERT_TRUE(miner.targetJob);
  const int32_t start = Amount(TypeConsumable::AsdiumOre);
  std::vector<int32_t> seen{start};
  ASSERT_TRUE(Within(400, [&] {
    if (Amount(TypeConsumable::AsdiumOre) != seen.back()) seen.push_back(Amount(TypeConsumable::AsdiumOre));
    return seen.back() >= start + 3;
  })) << "three deliveries within the budget";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 1] + 1) << "delivery " << i;
}

TEST_F(WorkerLoop, TiredWorkerWalksHomeEatsAndGoesBackToWork) {
  Start(kMiningColony);
  for (size_t i = 0; i < 4; ++i) ASSERT_TRUE(Within(30, [&] { return ActionDone(i); }));
  VantorWorker& miner = *Worker(0);
  miner.currentEnergy = 0;  // too tired for the next job
  const int32_t food = Amount(TypeConsumable::Corn) + Amount(TypeConsumable::RoastedCorn);
  ASSERT_TRUE(Within(200, [&] { return miner.job_NoEnergy; })) << "a site finds it too tired";
  ASSERT_TRUE(Within(200, [&] { return miner.currentEnergy > 0; })) << "it eats at home";
  EXPECT_EQ(Amount(TypeConsumable::Corn) + Amount(TypeConsumable::RoastedCorn), food - 1) << "one unit eaten";
  const int32_t ore = Amount(TypeConsumable::AsdiumOre);
  EXPECT_TRUE(Within(400, [&] { return Amount(TypeConsumable::AsdiumOre) > ore; })) << "and mines again";
}

TEST_F(WorkerLoop, FullStorageStopsEveryWorkerWhereItStands) {
  Start(kMiningColony);
  for (size_t i = 0; i < 4; ++i) ASSERT_TRUE(Within(30, [&] { return ActionDone(i); }));
  ASSERT_TRUE(Within(30, [&] { return Worker(0)->gameObject().Position().z > 0 && !Worker(0)->_inHome; }));
  Within(10, [] { return false; });  // on the way
  Manager().SetDataResource(TypeConsumable::AsdiumOre, Manager().maxStorage + 10);
  Within(0.1, [] { return false; });  // the next fixed step sees the storage full
  std::vector<Vec3> before;
  for (auto& w : Manager().workers) before.push_back(w->gameObject().Position());
  const int32_t ore = Amount(TypeConsumable::AsdiumOre);
  Within(30, [] { return false; });
  for (size_t i = 0; i < before.size(); ++i) {
    const Vec3 now = Manager().workers[i]->gameObject().Position();
    EXPECT_NEAR(now.x, before[i].x, 0.3) << "worker " << i;
    EXPECT_NEAR(now.z, before[i].z, 0.3) << "worker " << i;
  }
  EXPECT_EQ(Amount(TypeConsumable::AsdiumOre), ore) << "nothing is delivered";
}

TEST_F(WorkerLoop, CollapsedJobBuildingLeavesTrashAndItsWorkersLoseTheirJobs) {
  Start(kMiningColony);
  for (size_t i = 0; i < 4; ++i) ASSERT_TRUE(Within(30, [&] { return ActionDone(i); }));
  VantorWorker& miner = *Worker(0);
  ASSERT_TRUE(miner.targetJob);
  const int32_t trash = Amount(TypeConsumable::Trash);
  BuildingOfKind(TypeBuilding::Waremine)->SubstractHealth(1000);
  ASSERT_TRUE(Within(1, [&] { return BuildingOfKind(TypeBuilding::Waremine) == nullptr; }));
  EXPECT_EQ(Amount(TypeConsumable::Trash), trash + 100);
  EXPECT_TRUE(Within(1, [&] { return !miner.targetJob; })) << "its job door is gone";
  EXPECT_TRUE(miner.targetDoorRestArea) << "it keeps its home";
}

TEST_F(WorkerLoop, WorkerWhoseHomeDoorNamesAnotherLosesHomeAndJobAtOnce) {
  Start(kMiningColony);
  for (size_t i = 0; i < 4; ++i) ASSERT_TRUE(Within(30, [&] { return ActionDone(i); }));
  VantorWorker& miner = *Worker(0);
  VantorWorker& other = *Worker(1);
  ASSERT_TRUE(Within(60, [&] { return miner.targetDoorRestArea && other.targetDoorRestArea; }));
  VantorIJobDoor* job = miner.targetJob.get();
  ASSERT_NE(job, nullptr);
  miner.targetDoorRestArea->targetWorker = Ref<VantorWorker>(&other);
  ASSERT_TRUE(Within(0.1, [&] { return !miner.targetDoorRestArea && !miner.targetJob; }));
  EXPECT_EQ(job->GetTargetWorker(), nullptr) << "the job door is free again";
}

}  // namespace
}  // namespace vantor
