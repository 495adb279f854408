// The production chain on the real colony scene: each site kind worked by workers sent from
// their job building's door, and one colony that turns raw ore, corn and grapes into black oil.
// Every case waits, within a budget of game seconds, for what the player would see in storage.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <ostream>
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

// One job building with a rest area beside it, east of the coordinate center. The sites stand in
// front of the building, a few steps clear of its doors and wholly inside its work area (12 m each
// way): a field reaching in with only part of it lists the field but not every corn or grape. One
// worker is recruited once the buildings count toward the capacity, and employed once it has found
// its home.
std::string SiteColony(const std::string& resources, const std::string& building, const std::string& sites,
                       const std::string& product) {
  return R"({"classPoints": 60, "resources": {"CloudCredit": 500, )" + resources + R"(},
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
    options.memoryFiles = true;  // never the player's own save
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
  double Seconds() const { return runner->seconds(); }
  // Game seconds a step took, kept in the test report (--gtest_output=xml) for budgeting.
  static void Measured(const std::string& what, double seconds) {
    ::testing::Test::RecordProperty(what + "_seconds", std::to_string(seconds));
  }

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

void PrintTo(const SiteCase& c, std::ostream* os) { *os << c.name; }

class SiteJob : public ChainColony, public ::testing::WithParamInterface<SiteCase> {};

TEST_P(SiteJob, MakesItsProductFromStock) {
  const SiteCase& c = GetParam();
  Start(c.scenario);
  std::map<Kind, int32_t> before;
  for (const auto& [kind, change] : c.changes) before[kind] = Amount(kind);
  const double from = Seconds();
  ASSERT_TRUE(Within(c.budget, [&] { return Amount(c.product) > before[c.product]; }))
      << NameOf(c.product) << " within " << c.budget << " s";
  Measured("made", Seconds() - from);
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
                 SiteColony(R"("AsdiumOre": 12)", "Minprod", R"({"at": 0, "place": "Anvil", "x": 163, "z": 273})",
                            "Bowl"),
                 Kind::Bowl, {{Kind::Bowl, 1}, {Kind::AsdiumOre, -1}}, 1, 60},
        SiteCase{"OreToBarrelAtAnvil",
                 SiteColony(R"("AsdiumOre": 12)", "Minprod", R"({"at": 0, "place": "Anvil", "x": 163, "z": 273})",
                            "Barrel"),
                 Kind::Barrel, {{Kind::Barrel, 1}, {Kind::AsdiumOre, -3}}, 1, 60},
        SiteCase{"BarrelToWaterAtCactus",
                 SiteColony(R"("Barrel": 2)", "Minprod", R"({"at": 0, "place": "Cactus", "x": 163, "z": 273})",
                            "Water"),
                 Kind::Water, {{Kind::Water, 1}, {Kind::Barrel, -1}}, 1, 120},
        SiteCase{"CornRoastedAtCampfire",
                 SiteColony(R"("Corn": 4, "RoastedCorn": 0)", "Kitchen",
                            R"({"at": 0, "place": "Campfire", "x": 163, "z": 273})", "RoastedCorn"),
                 Kind::RoastedCorn, {{Kind::RoastedCorn, 1}, {Kind::Corn, -1}}, 1, 60},
        SiteCase{"GritsFromFourTripsToCampfire",
                 SiteColony(R"("Bowl": 2, "Water": 2, "Corn": 4)", "Kitchen",
                            R"({"at": 0, "place": "Campfire", "x": 163, "z": 273})", "Grits"),
                 Kind::Grits, {{Kind::Grits, 1}, {Kind::Bowl, -1}, {Kind::Water, -1}, {Kind::Corn, -2}}, 4, 90},
        SiteCase{"MinpressLoadedWithBarrelAndFiveRoastedCornPressesCornOil",
                 SiteColony(R"("Barrel": 2, "RoastedCorn": 10)", "Minprod",
                            R"({"at": 0, "place": "Minpress", "x": 163, "z": 273})", "CornOil"),
                 Kind::CornOil, {{Kind::CornOil, 1}, {Kind::Barrel, -1}, {Kind::RoastedCorn, -5}}, 6, 120},
        // Three empty barrels, then corn oil, start the first pumping; four more trips fill the
        // slots it emptied and the three corn-oil slots, so the pump stands full. The second
        // pumping starts as the first ends, and the trip that tops it up carries the black oil out.
        SiteCase{"PumpjackFilledWithBarrelsAndCornOilPumpsBlackOil",
                 SiteColony(R"("Barrel": 6, "CornOil": 5)", "Minprod",
                            R"({"at": 0, "place": "Pumpjack", "x": 163, "z": 273})", "BlackOil"),
                 Kind::BlackOil, {{Kind::BlackOil, 1}, {Kind::Barrel, -5}, {Kind::CornOil, -4}}, 9, 150}),
    [](const auto& row) { return std::string(row.param.name); });

// The waremine's fields: one worker grows the field in one job, then picks what ripened, one
// unit per trip; the last pick leaves the field bare and the worker tends it again.
struct FieldCase {
  const char* name;
  const char* site;  // the place action
  Kind product;
  bool (*ripe)();     // open for picking
  bool (*bare)();     // started over: nothing ripe, growth from the start
  bool (*growing)();  // the worker has grown it some way again
  double ripeBudget, pickBudget;
};

template <class Site>
Site* FirstSite() {
  for (auto& e : VantorManager::current->extensions)
    if (e)
      if (auto* site = e->GetTransform().GetComponent<Site>()) return site;
  return nullptr;
}
VantorExtensionCornField& Field() { return *FirstSite<VantorExtensionCornField>(); }
VantorExtensionVineyard& Vines() { return *FirstSite<VantorExtensionVineyard>(); }

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldHarvest : public ChainColony, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldHarvest, GrownByOneWorkerGivesThreeAndStartsOver) {
  const FieldCase& c = GetParam();
  Start(SiteColony(R"("RoastedCorn": 10)", "Waremine", c.site, std::string(NameOf(c.product))));
  ASSERT_EQ(Manager().extensions.size(), 1u);
  const double from = Seconds();
  ASSERT_TRUE(Within(c.ripeBudget, c.ripe)) << "ripe within " << c.ripeBudget << " s";
  EXPECT_EQ(trips, 1) << "grown in one job";
  Measured("ripe", Seconds() - from);

  const int32_t start = Amount(c.product);
  std::vector<int32_t> seen{start};
  ASSERT_TRUE(Within(c.pickBudget, [&] {
    if (Amount(c.product) != seen.back()) seen.push_back(Amount(c.product));
    return seen.back() >= start + 3;
  })) << "three picked within " << c.pickBudget << " s";
  Measured("picked", Seconds() - from);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 1] + 1) << "delivery " << i;
  EXPECT_EQ(trips, 4) << "one trip per pick";
  EXPECT_TRUE(Within(0.1, c.bare)) << "the last pick starts it over";
  EXPECT_TRUE(Within(60, c.growing)) << "and the worker tends it again";
}

INSTANTIATE_TEST_SUITE_P(
    Chain, FieldHarvest,
    ::testing::Values(
        FieldCase{"CornField", R"({"at": 0, "place": "CornField", "x": 150, "z": 272})", Kind::Corn,
                  [] { return Field().canHarvest && Field().nextStage == 4 && Field().totalFruit == 3; },
                  [] { return !Field().canHarvest && Field().nextStage == 0; },
                  [] { return Field().nextStage >= 1; }, 90, 60},
        FieldCase{"Vineyard", R"({"at": 0, "place": "Vineyard", "x": 150, "z": 272})", Kind::Grape,
                  [] { return Vines().canHarvest; },
                  [] { return !Vines().canHarvest && Vines().fruit1->localScale().x == 0; },
                  [] { return Vines().fruit1->localScale().x > 0; }, 100, 150}),
    [](const auto& row) { return std::string(row.param.name); });

// A cactus right beside the door: its worker touches door and cactus at once, so the door takes
// the cactus off its mind while the cactus keeps it, works on and holds it at the working spot.
// The water still comes, and the worker, put back on its way, walks to its door trip after trip.
TEST_F(ChainColony, CactusBesideTheDoorServesItsWorkerTripAfterTrip) {
  Start(SiteColony(R"("Barrel": 5)", "Minprod", R"({"at": 0, "place": "Cactus", "x": 157, "z": 270})", "Water"));
  const int32_t start = Amount(Kind::Water);
  const double from = Seconds();
  EXPECT_TRUE(Within(350, [&] { return Amount(Kind::Water) >= start + 3; })) << "three waters";
  Measured("three", Seconds() - from);
}

// The designer's example colony (data/scenarios/whole_chain.json): nothing in store but the
// anvil's price in ore and grapes to eat; miners, corn and grape pickers feed two kitchens and two
// minprods until black oil comes out of the pumpjack. Every product of the chain must be made.
TEST_F(ChainColony, WholeChainFromRawOreCornAndGrapesToBlackOil) {
  std::ifstream file(std::string(VANTOR_DATA_DIR) + "/scenarios/whole_chain.json");
  ASSERT_TRUE(file) << "data/scenarios/whole_chain.json";
  std::stringstream text;
  text << file.rdbuf();
  Start(text.str());
  const std::vector<Kind> chain{Kind::AsdiumOre, Kind::Corn,   Kind::Grape,   Kind::RoastedCorn, Kind::Grits,
                                Kind::Bowl,      Kind::Barrel, Kind::Water,   Kind::CornOil,     Kind::BlackOil};
  std::map<Kind, int32_t> last;
  std::map<Kind, double> madeAt;
  for (Kind k : chain) last[k] = Amount(k);
  const double from = Seconds();
  const bool done = Within(900, [&] {
    for (Kind k : chain) {
      if (Amount(k) > last[k] && !madeAt.count(k)) madeAt[k] = Seconds() - from;
      last[k] = Amount(k);
    }
    return madeAt.size() == chain.size();
  });
  for (Kind k : chain) {
    EXPECT_TRUE(madeAt.count(k)) << NameOf(k) << " never made";
    if (madeAt.count(k)) Measured(std::string(NameOf(k)), madeAt[k]);
  }
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace vantor
