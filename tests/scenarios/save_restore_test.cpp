// A colony saved and restored whole on the real colony scene, the way vantor-sim continues an
// economy: every building and site kind, workers at work, at home and homeless. The restored
// colony writes the same save and holds the same ledger, and its workers go back to work. And a
// hostile save, a crowd on one spot, comes in only as far as the colony has room for it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ColonyRunner.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "core/VantorManager.h"
#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSystem.h"
#include "platform/FileSystem.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

using Kind = TypeConsumable;

// Six rest areas (twelve homes), both waremines by the ore deposits, a kitchen and two minprods
// with a site of every kind in their work areas. Twelve workers find homes and nine of them are
// employed, one per product, with every material in stock; the two recruited last find every door
// taken.
constexpr const char* kWholeColony = R"({
  "classPoints": 60,
  "resources": {"CloudCredit": 1000, "AsdiumOre": 40, "Corn": 40, "RoastedCorn": 30, "Grape": 20,
                "Barrel": 10, "Bowl": 10, "Water": 10, "CornOil": 5},
  "actions": [
    {"at": 0, "place": "RestArea", "x": 88, "z": 225},
    {"at": 0, "place": "RestArea", "x": 100, "z": 225},
    {"at": 0, "place": "RestArea", "x": 112, "z": 225},
    {"at": 0, "place": "RestArea", "x": 124, "z": 225},
    {"at": 0, "place": "RestArea", "x": 136, "z": 225},
    {"at": 0, "place": "RestArea", "x": 148, "z": 225},
    {"at": 0, "place": "Waremine", "x": 82, "z": 300},
    {"at": 0, "place": "Waremine", "x": 110, "z": 300},
    {"at": 0, "place": "Kitchen", "x": 150, "z": 275},
    {"at": 0, "place": "Minprod", "x": 170, "z": 240},
    {"at": 0, "place": "Minprod", "x": 200, "z": 240},
    {"at": 0, "place": "CornField", "x": 73, "z": 309},
    {"at": 0, "place": "Vineyard", "x": 116, "z": 309},
    {"at": 0, "place": "Campfire", "x": 145, "z": 284},
    {"at": 0, "place": "Campfire", "x": 155, "z": 284},
    {"at": 0, "place": "Anvil", "x": 164, "z": 249},
    {"at": 0, "place": "Cactus", "x": 176, "z": 249},
    {"at": 0, "place": "Minpress", "x": 194, "z": 249},
    {"at": 0, "place": "Pumpjack", "x": 206, "z": 249},
    {"at": 1, "recruit": 12},
    {"at": 45, "employ": {"worker": 0, "building": 6, "product": "AsdiumOre"}},
    {"at": 45, "employ": {"worker": 1, "building": 6, "product": "Corn"}},
    {"at": 45, "employ": {"worker": 2, "building": 7, "product": "Grape"}},
    {"at": 45, "employ": {"worker": 3, "building": 8, "product": "RoastedCorn"}},
    {"at": 45, "employ": {"worker": 4, "building": 8, "product": "Grits"}},
    {"at": 45, "employ": {"worker": 5, "building": 9, "product": "Barrel"}},
    {"at": 45, "employ": {"worker": 6, "building": 9, "product": "Water"}},
    {"at": 45, "employ": {"worker": 7, "building": 10, "product": "CornOil"}},
    {"at": 45, "employ": {"worker": 8, "building": 10, "product": "BlackOil"}},
    {"at": 50, "recruit": 2}]})";

constexpr double kSavedAt = 150;

std::unique_ptr<ColonyRunner> Runner(const std::string& saveFile = {}) {
  RunnerOptions options;
  options.memoryFiles = true;
  options.seed = 7;
  options.saveFile = saveFile;
  auto runner = std::make_unique<ColonyRunner>(options);
  EXPECT_EQ(runner->error(), "");
  return runner;
}

// The ledger with the capacities as they stand now (the fixed step computes them only once a step).
std::string Ledger() {
  VantorManager& m = *VantorManager::current;
  m.UpdateMaxWorkerAndStorage();
  m.UpdateCurrentStorage();
  return LedgerLine(0);
}

// A file in the test's temporary folder, removed when the test is done with it.
struct TempFile {
  explicit TempFile(const std::string& name) : path(::testing::TempDir() + name) {}
  ~TempFile() { PosixFileSystem().Remove(path, nullptr); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string path;
};

// The save written to the file, and a colony started from it.
std::unique_ptr<ColonyRunner> RestoredFrom(const VantorSaveDataCollection& save, const TempFile& file) {
  std::string error;
  const auto bytes = EncodeSave(save);
  EXPECT_TRUE(bytes);
  PosixFileSystem disk;
  EXPECT_TRUE(bytes && WriteFileDurably(disk, file.path, *bytes, &error)) << error;
  return Runner(file.path);
}

Bytes FileBytes(const std::string& path) {
  PosixFileSystem disk;
  std::string error;
  auto bytes = disk.ReadFile(path, &error, UINT64_C(1) << 30);
  EXPECT_TRUE(bytes) << error;
  return bytes ? *bytes : Bytes{};
}

struct Census {
  int working = 0, idleAtHome = 0, homeless = 0;
};

Census Count() {
  Census c;
  for (const auto& ref : VantorManager::current->workers) {
    const VantorWorker* w = ref.get();
    if (!w) continue;
    if (!w->targetDoorRestArea)
      ++c.homeless;
    else if (w->targetJob)
      ++c.working;
    else
      ++c.idleAtHome;
  }
  return c;
}

TEST(SaveRestore, WholeColonyComesBackTheSameAndPlaysOn) {
  const TempFile firstFile("vantor-restore-first.vantor"), againFile("vantor-restore-again.vantor");
  const std::string& first = firstFile.path;
  const std::string& again = againFile.path;
  std::string ledger;
  {
    auto runner = Runner();
    std::string error;
    auto scenario = ParseScenario(kWholeColony, "scenario", error);
    ASSERT_TRUE(scenario) << error;
    const size_t actions = scenario->actions.size();
    ScenarioRunner play(*runner, std::move(*scenario));
    play.Run(kSavedAt);
    ASSERT_EQ(play.outcomes().size(), actions);
    for (const ActionOutcome& o : play.outcomes()) ASSERT_TRUE(o.done) << o.where << ": " << o.detail;
    const Census before = Count();
    ASSERT_EQ(before.working, 9);
    ASSERT_EQ(before.idleAtHome, 3);
    ASSERT_EQ(before.homeless, 2);
    ledger = Ledger();
    ASSERT_EQ(runner->WriteSave(first), "");
  }

  auto runner = Runner(first);
  // The manager's first frame restores; the next is the restored objects' own first frame. Neither
  // lets time pass, so that nobody has moved when the colony is saved again.
  runner->scene().Frame(0);
  runner->scene().Frame(0);
  ASSERT_EQ(runner->WriteSave(again), "");
  EXPECT_EQ(FileBytes(again), FileBytes(first)) << "the restored colony saves as the colony it came from";
  EXPECT_EQ(Ledger(), ledger);
  const Census restored = Count();
  EXPECT_EQ(restored.working, 9);
  EXPECT_EQ(restored.idleAtHome, 3);
  EXPECT_EQ(restored.homeless, 2);

  // Work in progress starts over: every employed worker walks to its door, is sent out and brings
  // its product back (a site marks the job finished once the product is in the storage).
  std::vector<Ref<VantorWorker>> employed;
  for (const auto& w : VantorManager::current->workers)
    if (w && w->targetJob) employed.push_back(w);
  std::vector<int> trips(employed.size(), 0);
  std::vector<bool> wasFinished(employed.size(), false);
  ScenarioRunner play(*runner, Scenario{});
  const bool everyoneDelivered = play.RunUntil(
      [&] {
        bool all = true;
        for (size_t i = 0; i < employed.size(); ++i) {
          const bool finished = employed[i] && employed[i]->job_Finished;
          if (finished && !wasFinished[i]) ++trips[i];
          wasFinished[i] = finished;
          all = all && trips[i] > 0;
        }
        return all;
      },
      400);
  for (size_t i = 0; i < employed.size(); ++i)
    EXPECT_GT(trips[i], 0) << (employed[i] ? employed[i]->gameObject().name() : "a worker that died") << " | "
                           << LedgerLine(0);
  EXPECT_TRUE(everyoneDelivered);
  EXPECT_EQ(Count().homeless, 2) << "no door came free";
}

TEST(SaveRestore, UnreadableSaveFileStopsTheStartWithAMessage) {
  const TempFile garbage("vantor-restore-garbage.vantor");
  const std::string& path = garbage.path;
  PosixFileSystem disk;
  std::string error;
  ASSERT_TRUE(WriteFileDurably(disk, path, Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}, &error)) << error;
  RunnerOptions options;
  options.memoryFiles = true;
  options.saveFile = path;
  ColonyRunner runner(options);
  EXPECT_NE(runner.error().find(path + ": not a save file"), std::string::npos) << runner.error();

  options.saveFile = path + ".missing";
  ColonyRunner missing(options);
  EXPECT_NE(missing.error().find("cannot read the save file"), std::string::npos) << missing.error();
}

// 400 rest areas on one spot give room for 1,200 workers; the file holds 2,000 more, all standing at
// the map's corner. The colony takes 1,200, keeps the others beside the save, and the crowd's
// contacts are those of each worker with what it stands in, not one for every two workers.
TEST(SaveRestore, CrowdOnOneSpotComesInUpToTheCapacityAndItsWorkersDoNotTouchEachOther) {
  VantorSaveDataCollection save;
  save.systemID = 77;  // taken as this machine's by the runner
  for (int i = 0; i < 400; ++i) {
    auto home = std::make_shared<VantorBuildingSaveData>(0);
    home->systemID = save.systemID;
    home->targetBuilding = TypeBuilding::RestArea;
    home->instanceID = 5000 + i;
    home->position = {300, 0, 100};
    home->rotation = {0, 0, 0, 1};
    home->currentHealth = home->maxHealth = 100;
    save.buildings.push_back(home);
  }
  for (int i = 0; i < 3200; ++i) {
    auto worker = std::make_shared<VantorWorkerData>();
    worker->systemID = save.systemID;
    worker->name = "crowd " + std::to_string(i);
    worker->position = {0, 0, 0};
    worker->rotation = {0, 0, 0, 1};
    worker->maxHealth = worker->currentHealth = 20;
    worker->maxEnergy = worker->currentEnergy = 100;
    save.workers.push_back(worker);
  }
  const TempFile file("vantor-restore-crowd.vantor");
  auto runner = RestoredFrom(save, file);
  std::string error;
  for (int i = 0; i < 25; ++i) runner->Step();  // half a second: everyone has stepped and touched
  EXPECT_EQ(VantorManager::current->workers.size(), 1200u);
  EXPECT_LE(runner->scene().physics().ContactCount(), 3u * 1200u) << "a contact per pair would be 719,400";

  const std::string aside = VantorSaveSystem::SavePath() + ".dropped";
  auto kept = runner->platform().memoryFiles.ReadFile(aside, &error, UINT64_C(1) << 30);
  ASSERT_TRUE(kept) << error;
  auto decoded = DecodeSave(*kept, nullptr);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->record.workers.size(), 2000u);
  EXPECT_EQ(decoded->record.workers.front()->name, "crowd 1200") << "the first that found no room";
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

// A hostile save piles one kind of building or site on one spot. Their work areas never touch one
// another (an area lists the sites inside it and nothing else), nor does anything touch the ground,
// so the pile costs contacts in proportion to it, not one for every two of its members.
struct Pile {
  const char* name;
  TypeBuilding building;     // None: a pile of sites
  TypeExtension extension;
  size_t contactsAtMost;
};

class PileOnOneSpot : public testing::TestWithParam<Pile> {};

TEST_P(PileOnOneSpot, CostsContactsInProportionToItsSize) {
  const Pile& c = GetParam();
  constexpr int kCount = 300;
  VantorSaveDataCollection save;
  save.systemID = 77;
  for (int i = 0; i < kCount; ++i) {
    if (c.building != TypeBuilding::None) {
      auto b = std::make_shared<VantorBuildingSaveData>(1);
      b->systemID = save.systemID;
      b->targetBuilding = c.building;
      b->instanceID = 7000 + i;
      b->position = {120, 0, 250};
      b->rotation = {0, 0, 0, 1};
      b->currentHealth = b->maxHealth = 100;
      save.buildings.push_back(b);
    } else {
      auto e = std::make_shared<VantorExtensionSaveData>();
      e->systemID = save.systemID;
      e->targetExtension = c.extension;
      e->position = {120, 0, 250};
      e->rotation = {0, 0, 0, 1};
      e->currentHealth = e->maxHealth = 100;
      save.extensions.push_back(e);
    }
  }
  const TempFile file(std::string("vantor-restore-pile-") + c.name + ".vantor");  // cases run side by side
  auto runner = RestoredFrom(save, file);
  for (int i = 0; i < 10; ++i) runner->Step();
  const size_t restored = c.building != TypeBuilding::None ? VantorManager::current->buildings.size()
                                                            : VantorManager::current->extensions.size();
  EXPECT_GE(restored, static_cast<size_t>(kCount));
  EXPECT_LE(runner->scene().physics().ContactCount(), c.contactsAtMost)
      << "one contact for every two of the pile would be " << kCount * (kCount - 1) / 2;
}

INSTANTIATE_TEST_SUITE_P(
    SaveRestore, PileOnOneSpot,
    testing::Values(Pile{"kitchens", TypeBuilding::Kitchen, TypeExtension::None, 10},
                    Pile{"minprods", TypeBuilding::Minprod, TypeExtension::None, 10},
                    Pile{"waremines", TypeBuilding::Waremine, TypeExtension::None, 10},
                    Pile{"rest_areas", TypeBuilding::RestArea, TypeExtension::None, 10},
                    Pile{"campfires", TypeBuilding::None, TypeExtension::Campfire, 10},
                    Pile{"vineyards", TypeBuilding::None, TypeExtension::Vineyard, 10}),
    [](const testing::TestParamInfo<Pile>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vantor
