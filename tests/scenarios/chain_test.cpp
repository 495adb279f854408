// The production chain on the real colony scene: each site kind worked by workers sent from
// their job building's door, and one colony that turns raw ore, corn and grapes into black oil.
// Every case waits, within a budget of game seconds, for what the player would see in storage.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ColonyRunner.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "core/VantorManager.h"
#include "extensions/VantorExtensionCornField.h"
#include "extensions/VantorExtensionVineyard.h"
#include "extensions/VantorIExtension.h"
#include "platform/GameObject.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

using Kind = TypeConsumable;

// One job building with a rest area beside it, east of the coordinate center; the sites stand in
// front of the building's doors, inside its work area (12 m each way). One worker is recruited
// once the buildings count toward the capacity and employed once it has found its home.
std::string SiteColony(const std::string& resources, const std::string& building, const std::string& sites,
                       const std::string& product) {
  return R"({"resources": {"CloudCredit": 500, )" + resources + R"(},
    "actions": [
      {"at": 0, "place": "RestArea", "x": 140, "z": 262},
      {"at": 0, "place": ")" + building + R"(", "x": 160, "z": 262},
      )" + sites + R"(,
      {"at": 1, "recruit": 1},
      {"at": 25, "employ": {"worker": 0, "building": 1, "product": ")" + product + R"("}}]})";
}

class ChainColony : public ::testing::Test {
 protected:
  void Start(const std::string& scenarioJson) {
    std::string error;
    auto scenario = ParseScenario(scenarioJson, "scenario", error);
    ASSERT_TRUE(scenario) << error;
    actions = scenario->actions.size();
    RunnerOptions options;
    options.saveDir = ::testing::TempDir() + "vantor-chain";
    options.seed = 7;
    runner = std::make_unique<ColonyRunner>(options);
    ASSERT_EQ(runner->error(), "");
    play = std::make_unique<ScenarioRunner>(*runner, std::move(*scenario));
    ASSERT_TRUE(Within(60, [&] { return play->outcomes().size() == actions; })) << "every action carried out";
    for (const ActionOutcome& o : play->outcomes()) ASSERT_TRUE(o.done) << o.where << ": " << o.detail;
  }
  // Runs until `done` holds or `seconds` of game time have passed; counts the jobs the workers
  // finish on the way (a finished job is one trip to a site and back).
  template <class Done>
  bool Within(double seconds, Done done) {
    return play->RunUntil(
        [&] {
          CountTrips();
          return done();
        },
        seconds);
  }
  void CountTrips() {
    if (!VantorManager::current) return;
    auto& list = Manager().workers;
    finishedBefore.resize(list.size(), false);
    for (size_t i = 0; i < list.size(); ++i) {
      const bool finished = list[i] && list[i]->job_Finished;
      if (finished && !finishedBefore[i]) ++trips;
      finishedBefore[i] = finished;
    }
  }
  VantorManager& Manager() { return *VantorManager::current; }
  int32_t Amount(Kind kind) { return Manager().GetDataResource(kind); }
  template <class Site>
  Site* FirstSite() {
    for (auto& e : Manager().extensions)
      if (e)
        if (auto* site = e->GetTransform().GetComponent<Site>()) return site;
    return nullptr;
  }
  double Seconds() const { return runner->seconds(); }

  size_t actions = 0;
  std::unique_ptr<ColonyRunner> runner;
  std::unique_ptr<ScenarioRunner> play;
  int trips = 0;
  std::vector<bool> finishedBefore;
};

// A site case: a colony with one worker employed for a product; the product must rise by 1 within
// the budget, after that many trips, with the storage changed by exactly `changes` at that moment.
struct SiteCase {
  const char* name;
  std::string scenario;
  Kind product;
  std::vector<std::pair<Kind, int32_t>> changes;  // the product's own +1 included
  int trips;                                      // jobs the worker finished by then
  double budget;                                  // game seconds after the employment
};

class SiteJob : public ChainColony, public ::testing::WithParamInterface<SiteCase> {};

TEST_P(SiteJob, MakesItsProductFromStock) {
  const SiteCase& c = GetParam();
  Start(c.scenario);
  std::map<Kind, int32_t> before;
  for (const auto& [kind, change] : c.changes) before[kind] = Amount(kind);
  const double from = Seconds();
  ASSERT_TRUE(Within(c.budget, [&] { return Amount(c.product) > before[c.product]; }))
      << NameOf(c.product) << " within " << c.budget << " s";
  std::cout << "[ measured ] " << c.name << ": " << (Seconds() - from) << " game s\n";
  for (const auto& [kind, change] : c.changes)
    EXPECT_EQ(Amount(kind) - before[kind], change) << NameOf(kind);
  EXPECT_EQ(trips, c.trips) << "trips to the site";
}

// Roomy stocks: the dispatcher sends a worker only while every material of the recipe is in
// stock, so a job spread over trips needs its full recipe in store until its last trip.
INSTANTIATE_TEST_SUITE_P(
    Chain, SiteJob,
    ::testing::Values(
        SiteCase{"OreToBowlAtAnvil",
                 SiteColony(R"("AsdiumOre": 12)", "Minprod", R"({"at": 0, "place": "Anvil", "x": 163, "z": 270})",
                            "Bowl"),
                 Kind::Bowl, {{Kind::Bowl, 1}, {Kind::AsdiumOre, -1}}, 1, 120},
        SiteCase{"OreToBarrelAtAnvil",
                 SiteColony(R"("AsdiumOre": 12)", "Minprod", R"({"at": 0, "place": "Anvil", "x": 163, "z": 270})",
                            "Barrel"),
                 Kind::Barrel, {{Kind::Barrel, 1}, {Kind::AsdiumOre, -3}}, 1, 120},
        SiteCase{"BarrelToWaterAtCactus",
                 SiteColony(R"("Barrel": 2)", "Minprod", R"({"at": 0, "place": "Cactus", "x": 163, "z": 270})",
                            "Water"),
                 Kind::Water, {{Kind::Water, 1}, {Kind::Barrel, -1}}, 1, 200},
        SiteCase{"CornRoastedAtCampfire",
                 SiteColony(R"("Corn": 4, "RoastedCorn": 0)", "Kitchen",
                            R"({"at": 0, "place": "Campfire", "x": 163, "z": 270})", "RoastedCorn"),
                 Kind::RoastedCorn, {{Kind::RoastedCorn, 1}, {Kind::Corn, -1}}, 1, 120},
        SiteCase{"GritsFromFourTripsToCampfire",
                 SiteColony(R"("Bowl": 2, "Water": 2, "Corn": 4)", "Kitchen",
                            R"({"at": 0, "place": "Campfire", "x": 163, "z": 270})", "Grits"),
                 Kind::Grits, {{Kind::Grits, 1}, {Kind::Bowl, -1}, {Kind::Water, -1}, {Kind::Corn, -2}}, 4, 300},
        SiteCase{"MinpressLoadedWithBarrelAndFiveRoastedCornPressesCornOil",
                 SiteColony(R"("Barrel": 2, "RoastedCorn": 10)", "Minprod",
                            R"({"at": 0, "place": "Minpress", "x": 163, "z": 270})", "CornOil"),
                 Kind::CornOil, {{Kind::CornOil, 1}, {Kind::Barrel, -1}, {Kind::RoastedCorn, -5}}, 6, 400},
        // Three empty barrels, then corn oil, start the first pumping; four more trips fill the
        // slots it emptied and the three corn-oil slots, so the pump stands full. The second
        // pumping starts as the first ends, and the trip that tops it up carries the black oil out.
        SiteCase{"PumpjackFilledWithBarrelsAndCornOilPumpsBlackOil",
                 SiteColony(R"("Barrel": 6, "CornOil": 5)", "Minprod",
                            R"({"at": 0, "place": "Pumpjack", "x": 163, "z": 270})", "BlackOil"),
                 Kind::BlackOil, {{Kind::BlackOil, 1}, {Kind::Barrel, -5}, {Kind::CornOil, -4}}, 9, 300}),
    [](const auto& row) { return std::string(row.param.name); });

// The waremine's fields: one worker grows the field, then picks what ripened one per trip.
class FieldHarvest : public ChainColony {
 protected:
  // Runs until `count` more units of `kind` are in storage, one unit per delivery.
  bool Picked(Kind kind, int32_t count, double budget) {
    const int32_t start = Amount(kind);
    std::vector<int32_t> seen{start};
    const bool done = Within(budget, [&] {
      if (Amount(kind) != seen.back()) seen.push_back(Amount(kind));
      return seen.back() >= start + count;
    });
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 1] + 1) << NameOf(kind) << " delivery " << i;
    return done;
  }
};

TEST_F(FieldHarvest, CornFieldGrownByOneWorkerGivesThreeCornAndStartsOver) {
  Start(SiteColony(R"("RoastedCorn": 10)", "Waremine", R"({"at": 0, "place": "CornField", "x": 160, "z": 272})",
                   "Corn"));
  auto* field = FirstSite<VantorExtensionCornField>();
  ASSERT_NE(field, nullptr);
  const double from = Seconds();
  ASSERT_TRUE(Within(120, [&] { return field->canHarvest; })) << "four growth stages";
  EXPECT_EQ(field->nextStage, 4);
  EXPECT_EQ(field->totalFruit, 3);
  EXPECT_EQ(trips, 1) << "grown in one job";
  std::cout << "[ measured ] corn field ripe: " << (Seconds() - from) << " game s\n";
  ASSERT_TRUE(Picked(Kind::Corn, 3, 120)) << "the three corn picked";
  std::cout << "[ measured ] three corn picked: " << (Seconds() - from) << " game s\n";
  EXPECT_EQ(trips, 4) << "one trip per corn";
  EXPECT_FALSE(field->canHarvest) << "the third pick starts the field over";
  EXPECT_EQ(field->nextStage, 0);
  EXPECT_TRUE(Within(60, [&] { return field->nextStage >= 1; })) << "and the worker grows it again";
  std::cout << "[ measured ] growing again: " << (Seconds() - from) << " game s\n";
}

TEST_F(FieldHarvest, VineyardRipensAndItsThreeGrapesArePicked) {
  Start(SiteColony(R"("RoastedCorn": 10)", "Waremine", R"({"at": 0, "place": "Vineyard", "x": 160, "z": 271})",
                   "Grape"));
  auto* vineyard = FirstSite<VantorExtensionVineyard>();
  ASSERT_NE(vineyard, nullptr);
  const double from = Seconds();
  ASSERT_TRUE(Within(150, [&] { return vineyard->canHarvest; })) << "eight growth steps";
  EXPECT_EQ(trips, 1) << "ripened in one job";
  std::cout << "[ measured ] vineyard ripe: " << (Seconds() - from) << " game s\n";
  ASSERT_TRUE(Picked(Kind::Grape, 3, 200)) << "the three grapes picked";
  std::cout << "[ measured ] three grapes picked: " << (Seconds() - from) << " game s\n";
  EXPECT_EQ(trips, 4) << "one trip per bunch";
  EXPECT_TRUE(Within(0.1, [&] { return !vineyard->canHarvest; })) << "bare vines are not ripe";
  EXPECT_TRUE(Within(60, [&] { return vineyard->fruit1->localScale.x > 0; })) << "and the worker tends them again";
}

}  // namespace
}  // namespace vantor
