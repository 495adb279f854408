// Saving the colony and restoring it on the colony scene's first frame: what the save writes, how
// restored buildings and doors are named, how workers are bound to them by those names, and the
// saves that must restore only in part (records from another device, damaged records, workers
// beyond the worker capacity, all kept beside the save) or not at all (a save from another device,
// which is kept aside).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "buildings/VantorBuildingKitchen.h"
#include "buildings/VantorBuildingRestArea.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorJobDoor.h"
#include "content/ColonyScene.h"
#include "content/GameContent.h"
#include "core/VantorManager.h"
#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSystem.h"
#include "extensions/VantorExtension.h"
#include "platform/EngineTestFixture.h"  // ByName
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "progression/VantorClassTask.h"
#include "ui/VantorSettings.h"
#include "workers/VantorWorker.h"
#include "world/CameraController.h"

namespace vantor {
namespace {

using Kind = TypeConsumable;
// One frame is 0.02 s, so Frames(50) runs one second of the game.
constexpr float kStep = 0.02f;

// Empty stretches of the map, away from the ore deposits, the coordinate center and each other.
Vec3 Spot(int i) { return {260.0f + 40.0f * static_cast<float>(i % 3), 0, 60.0f + 40.0f * static_cast<float>(i / 3)}; }

// Stands the record at `at`, unturned.
template <class Record>
void AtSpot(Record& r, Vec3 at) {
  r.position = {at.x, at.y, at.z};
  r.rotation = {0, 0, 0, 1};
}

// The tag is the number of the device that wrote the record, and the restore skips a record whose
// tag is not its own. The id becomes the building's saveInstance and goes into its name and its
// doors' names. Products are listed in door order.
std::shared_ptr<VantorBuildingSaveData> BuildingRecord(int32_t tag, TypeBuilding kind, int32_t id, Vec3 at,
                                                       std::vector<Kind> products = {}) {
  // The constructor is given the number of products so that targetResources has a slot for each
  // before the loop below writes by index.
  auto r = std::make_shared<VantorBuildingSaveData>(products.size());
  r->systemID = tag;
  r->targetBuilding = kind;
  r->instanceID = id;
  AtSpot(*r, at);
  // Health is below its maximum, and both are unlike other values in these records, so a restore
  // that mixes them up or keeps the template's values shows.
  r->currentHealth = 40;
  r->maxHealth = 90;
  for (size_t i = 0; i < products.size(); ++i) r->targetResources[i] = products[i];
  return r;
}

// An extension's record. Its health of 70 out of 80 is looked for again in the ForeignRecord test.
std::shared_ptr<VantorExtensionSaveData> SiteRecord(int32_t tag, TypeExtension kind, Vec3 at) {
  auto r = std::make_shared<VantorExtensionSaveData>();
  r->systemID = tag;
  r->targetExtension = kind;
  AtSpot(*r, at);
  r->currentHealth = 70;
  r->maxHealth = 80;
  return r;
}

// Home and job are door names, such as "door1-restarea4" and "door1-minprod9". Left out, they are
// absent from the record, which is how the save writes a worker without them.
std::shared_ptr<VantorWorkerData> WorkerRecord(int32_t tag, const std::string& name, Vec3 at,
                                               std::optional<std::string> home = {},
                                               std::optional<std::string> job = {}) {
  auto r = std::make_shared<VantorWorkerData>();
  r->systemID = tag;
  r->name = name;
  AtSpot(*r, at);
  // Four different numbers for health and energy, so that WorkerBinding notices if any two change
  // places.
  r->maxHealth = 30;
  r->currentHealth = 25;
  r->maxEnergy = 90;
  r->currentEnergy = 12;
  r->targetDoorRestArea = std::move(home);
  r->targetJob = std::move(job);
  return r;
}

// The real colony scene on files in memory. Content is read from the data folder on disk; the
// persistent data folder, where the save lives, is in memory.
class Restore : public ::testing::Test {
 protected:
  Restore() : platform(1, /*realFiles=*/false) {
    // The platform reads real files just while the content loads and then turns to memory. The
    // save system is bound after that, to the memory files, so no test writes a save to the disk.
    platform.files = &platform.posixFiles;
    content = LoadGameContent(platform, VANTOR_DATA_DIR);
    platform.files = &platform.memoryFiles;
    VantorSaveSystem::Use(platform.headlessDevice, platform.memoryFiles);
    // The lambda holds a pointer to this fixture, and the log is shared by the whole process. The
    // destructor has to clear it before logLines goes.
    VantorSaveSystem::log = [this](const std::string& line) { logLines.push_back(line); };
  }
  ~Restore() override {
    // The scene goes first, while the save system is still bound and the platform still there for
    // anything its objects do on the way out.
    scene.reset();
    VantorSaveSystem::log = nullptr;
    VantorSaveSystem::Release();
  }

  // Derived from the device the save system is bound to at the moment of the call. Within
  // WriteFromAnotherDevice it would give the other phone's number.
  int32_t Tag() const { return VantorSaveSystem::IDAsNumber(); }
  // An otherwise empty colony of this device, the starting point for the saves the tests put
  // together.
  VantorSaveDataCollection Colony() const {
    VantorSaveDataCollection c;
    c.systemID = Tag();
    return c;
  }
  // A failed ASSERT in a helper returns from the helper alone. The test goes on and its later
  // checks fail too, so look at the first failure.
  void Write(const VantorSaveDataCollection& save) { ASSERT_TRUE(VantorSaveSystem::SaveGameData(save)); }
  // A save written on another phone, into this device's data folder.
  void WriteFromAnotherDevice(VantorSaveDataCollection save) {
    HeadlessDevice other;
    // The same data folder gives the same save path, so the file lands where this device will look
    // for its own. Only the device id differs.
    other.dataPath = platform.headlessDevice.dataPath;
    other.deviceId = "another-phone";
    VantorSaveSystem::Use(other, platform.memoryFiles);
    const int32_t theirs = VantorSaveSystem::IDAsNumber();
    // The records are held by shared pointers, so although the collection is a copy, the caller's
    // building records get the new tag as well.
    for (auto& r : save.buildings) r->systemID = theirs;
    ASSERT_TRUE(VantorSaveSystem::SaveGameData(save));
    // Back to this device before any scene opens, or the restore would take the foreign save for
    // its own.
    VantorSaveSystem::Use(platform.headlessDevice, platform.memoryFiles);
  }

  // Builds the colony scene (a fresh one each time); its first frame restores the save and the
  // next lets the restored objects take their own first frame. `before` runs between the two.
  void Open(const std::function<void(ColonyScene&)>& before = {}) {
    // The old scene is destroyed before the new one is built, since the manager, settings and
    // camera are each reached through a single `current`. Pointers taken from the earlier scene
    // are dead after this.
    scene.reset();
    scene = std::make_unique<Scene>(platform);
    colony = BuildColonyScene(*scene, content);
    // The scene is built but has not run, so the hook can still change what the manager will find
    // when it restores.
    if (before) before(colony);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(kStep);
  }

  VantorManager& Manager() const { return *VantorManager::current; }
  GameObject* Find(const std::string& name) const { return scene->Find(name); }
  template <class T>
  T* Part(const std::string& name) const {
    GameObject* o = Find(name);
    // Null both when no object has the name and when it lacks the component, so tests assert the
    // result before using it.
    return o ? o->GetComponent<T>() : nullptr;
  }
  VantorWorker* Worker(const std::string& name) const { return Part<VantorWorker>(name); }
  int Count(TypeBuilding kind) const {
    int n = 0;
    // The registry can hold empty references, hence the check before the call. The comparison adds
    // 0 or 1.
    for (const auto& b : Manager().buildings) n += b && b->GetBuildingType() == kind;
    return n;
  }
  // The save file as the game would read it.
  VantorSaveDataCollection Saved() const {
    auto bytes = platform.memoryFiles.ReadFile(VantorSaveSystem::SavePath(), nullptr, UINT64_C(1) << 30);
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded and an
    // empty save handed back.
    EXPECT_TRUE(bytes);
    if (!bytes) return {};
    auto decoded = DecodeSave(*bytes, nullptr);
    EXPECT_TRUE(decoded);
    return decoded ? decoded->record : VantorSaveDataCollection();
  }
  // The records the restore could not take, kept beside the save ("data.vantor.dropped", then
  // ".dropped.1" and so on); none when there is no such file.
  std::optional<VantorSaveDataCollection> Dropped(int n = 0) const {
    const std::string path = VantorSaveSystem::SavePath() + ".dropped" + (n ? "." + std::to_string(n) : "");
    auto bytes = platform.memoryFiles.ReadFile(path, nullptr, UINT64_C(1) << 30);
    // A missing side file is an ordinary answer, which tests use to show that nothing was dropped.
    // A file that is there but does not decode is a failure.
    if (!bytes) return std::nullopt;
    auto decoded = DecodeSave(*bytes, nullptr);
    EXPECT_TRUE(decoded) << path << " is to be a save file";
    if (!decoded) return std::nullopt;
    return decoded->record;
  }
  bool Logged(const std::string& words) const {
    // Looks through all lines gathered since the fixture was made, across every Open, and not just
    // the last one.
    return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(words) != std::string::npos; });
  }
  // The names in registry order, which the capacity test compares with the order in the file.
  std::vector<std::string> WorkerNames() const {
    std::vector<std::string> names;
    for (const auto& w : Manager().workers)
      if (w) names.push_back(w->gameObject().name());
    return names;
  }
  // Puts down a new building from its template while the scene runs, as opposed to one that comes
  // from a save. It has no number or registration until it has had its first frame, so callers run
  // one before they use those.
  GameObject& Place(TypeBuilding kind, Vec3 at) {
    return scene->Instantiate(*colony.buildingTemplates.For(kind), at, Quat{}, Manager().parentBuilding.get());
  }

  HeadlessPlatform platform;
  GameContent content;
  // The scene keeps a reference to the platform and must not outlive it, so it is declared after
  // the platform and reset first in the destructor.
  std::unique_ptr<Scene> scene;
  ColonyScene colony;
  std::vector<std::string> logLines;
};

// --- What a save holds.

TEST_F(Restore, SaveWritesEachBuildingsDoorProductsAndEachWorkersDoorNamesOnlyBesideAHome) {
  Open();
  auto& rest = *Place(TypeBuilding::RestArea, Spot(0)).GetComponent<VantorBuildingRestArea>();
  auto& kitchen = *Place(TypeBuilding::Kitchen, Spot(1)).GetComponent<VantorBuildingKitchen>();
  // The buildings take their first frame here. Until then they are not in the manager's list, and
  // a save would leave them out.
  Frames(1);
  // The template has both doors on roasted corn. With one changed, the saved list shows whether it
  // follows the doors.
  kitchen.allDoor[1]->targetResource = Kind::Grits;
  auto worker = [&](const char* name) -> VantorWorker& {
    GameObject& o = scene->Instantiate(*Manager().workerTemplate, Spot(3), Quat{}, Manager().parentWorker.get());
    o.SetName(name);
    // Restored workers carry this flag and keep their saved names. It is set before the first
    // frame, and the save is later checked for the names given here.
    o.GetComponent<VantorWorker>()->isBackup = true;
    return *o.GetComponent<VantorWorker>();
  };
  auto employ = [](VantorWorker& w, VantorJobDoor& door) {
    // Worker and door point at each other, and the game reads both sides, so both have to be set.
    // The same goes for the homes below.
    door.SetTargetWorker(&w);
    w.targetJob = RefToInterface<VantorIJobDoor>(&door);
  };
  VantorWorker& working = worker("Ada");
  VantorWorker& idle = worker("Ben");
  VantorWorker& assignedHomeless = worker("Cid");
  for (VantorWorker* w : {&working, &idle}) {
    // Ada gets the first door of the rest area and Ben the second. Cid is left out of this loop,
    // so he has a job and no home.
    VantorDoorRestArea& door = *rest.allDoors[w == &working ? 0 : 1];
    door.targetWorker = w;
    w->targetDoorRestArea = &door;
  }
  employ(working, *kitchen.allDoor[0]);
  employ(assignedHomeless, *kitchen.allDoor[1]);
  Frames(1);
  // Counted just before the save, so that the sounds of placing and opening are not mistaken for
  // its cue.
  const int cues = static_cast<int>(platform.audioDevice.played.size());

  Manager().SaveGameData();

  EXPECT_EQ(static_cast<int>(platform.audioDevice.played.size()), cues + 1);
  EXPECT_EQ(platform.audioDevice.played.back().clip, "cue.press");
  const VantorSaveDataCollection saved = Saved();
  // A fresh colony has no buildings in the manager's list, so the two records are the two placed
  // here, in the order they registered.
  ASSERT_EQ(saved.buildings.size(), 2u);
  const auto& restRecord = *saved.buildings[0];
  const auto& kitchenRecord = *saved.buildings[1];
  EXPECT_EQ(restRecord.targetBuilding, TypeBuilding::RestArea);
  EXPECT_TRUE(restRecord.targetResources.empty()) << "a rest area employs nobody";
  EXPECT_EQ(restRecord.instanceID, rest.saveInstance);
  EXPECT_EQ(kitchenRecord.targetResources, (VantorSaveArray<Kind>{Kind::RoastedCorn, Kind::Grits})) << "in door order";
  EXPECT_EQ(kitchenRecord.position, (VantorSaveArray<float>{Spot(1).x, Spot(1).y, Spot(1).z}));
  EXPECT_EQ(kitchenRecord.rotation, (VantorSaveArray<float>{0, 0, 0, 1}));
  ASSERT_EQ(saved.workers.size(), 3u);
  struct Expect {
    const char* name;
    std::optional<std::string> home, job;
  };
  // DoorName counts from 1 while the door arrays count from 0: allDoors[0] is DoorName(1).
  const Expect expected[] = {
      {"Ada", rest.DoorName(1), kitchen.DoorName(1)},
      {"Ben", rest.DoorName(2), std::nullopt},
      {"Cid", std::nullopt, std::nullopt},  // homeless: its job is not saved either
  };
  for (size_t i = 0; i < 3; ++i) {
    const auto& r = *saved.workers[i];
    EXPECT_EQ(r.name, expected[i].name);
    EXPECT_EQ(r.targetDoorRestArea, expected[i].home) << expected[i].name;
    EXPECT_EQ(r.targetJob, expected[i].job) << expected[i].name;
    EXPECT_EQ(r.systemID, Tag());
  }
  EXPECT_TRUE(saved.extensions.empty());
  // Once saved, a colony is not a new one any more. The manager's theFirst comes back false from
  // such a save.
  EXPECT_FALSE(saved.setting_theFirst);
}

// --- Naming of restored buildings and doors.

struct NamingCase {
  // One saved building with the names expected for it and its doors. Workers are saved with door
  // names and bound again by them, so a change in these strings breaks the link in saves that
  // exist already.
  std::string name;
  TypeBuilding kind;
  int32_t id;
  std::vector<Kind> products;  // saved per door
  std::string buildingName;
  std::vector<std::string> doorNames;
};
// GoogleTest finds this by name and prints the case's name in its messages. Without it the struct
// would be shown as raw bytes.
void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.name; }


class RestoredNames : public Restore, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(RestoredNames, BuildingAndDoorsAreNamedFromTheSavedNumberAndKeepTheNames) {
  const NamingCase& c = GetParam();
  VantorSaveDataCollection save = Colony();
  save.buildings.push_back(BuildingRecord(Tag(), c.kind, c.id, Spot(0), c.products));
  Write(save);
  Open();
  // Open has already given the building its first frame. Three more make sure that no later one
  // renames it or its doors.
  Frames(3);  // the building's own first frame gives it no new names
  GameObject* object = Find(c.buildingName);
  ASSERT_TRUE(object) << c.buildingName;
  auto* building = object->GetComponent<VantorBuilding>();
  ASSERT_TRUE(building);
  EXPECT_TRUE(building->isBackup);
  EXPECT_EQ(building->saveInstance, c.id);
  EXPECT_EQ(building->currentHealth, 40);
  EXPECT_EQ(building->maxHealth, 90);
  EXPECT_EQ(Count(c.kind), 1) << "registered on its first frame";
  ASSERT_EQ(building->DoorCount(), static_cast<int32_t>(c.doorNames.size()));
  for (int32_t i = 0; i < building->DoorCount(); ++i) {
    EXPECT_EQ(building->DoorObjectAt(i)->name(), c.doorNames[static_cast<size_t>(i)]);
    // A rest area is not a job building, so the cast gives null and the products are skipped. They
    // have to be, as its list is empty and indexing it would run past the end.
    if (auto* job = dynamic_cast<VantorJobBuilding*>(building)) {
      EXPECT_EQ(job->DoorAt(i)->targetResource, c.products[static_cast<size_t>(i)]) << "door " << i + 1;
    }
  }
}

// The forms differ by kind: kitchen, minprod and waremine have a space before the number in the
// building's name, the rest area has none, and no door name has one. In "door1-kitchen-1234" the
// second dash is the minus sign of -1234.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RestoredNames,
    ::testing::Values(
        NamingCase{"KitchenWithANegativeNumber", TypeBuilding::Kitchen, -1234, {Kind::Grits, Kind::RoastedCorn},
                   "kitchen -1234", {"door1-kitchen-1234", "door2-kitchen-1234"}},
        NamingCase{"RestAreaWithANegativeNumber", TypeBuilding::RestArea, -1234, {}, "restarea-1234",
                   {"door1-restarea-1234", "door2-restarea-1234"}},
        NamingCase{"Minprod", TypeBuilding::Minprod, 77, {Kind::Water, Kind::BlackOil, Kind::Bowl}, "minprod 77",
                   {"door1-minprod77", "door2-minprod77", "door3-minprod77"}},
        NamingCase{"WaremineWithTheLargestNumber", TypeBuilding::Waremine, std::numeric_limits<int32_t>::max(),
                   {Kind::Grape, Kind::Corn, Kind::AsdiumOre}, "waremine 2147483647",
                   {"door1-waremine2147483647", "door2-waremine2147483647", "door3-waremine2147483647"}}),
    test::ByName());

// --- Workers bound by door names.

struct BindingCase {
  std::string name;
  std::optional<std::string> home, job;  // as saved
  // The outcome can differ from what was saved: a job name given without a usable home leaves the
  // worker unemployed.
  bool housed, employed;                 // as restored
};
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }


class WorkerBinding : public Restore, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(WorkerBinding, SavedDoorNamesBindTheWorkerToTheRestoredDoors) {
  const BindingCase& c = GetParam();
  VantorSaveDataCollection save = Colony();
  save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::RestArea, -1234, Spot(0)));
  // Both buildings carry the number -1234, so their door names differ only in the kind. A lookup
  // by number alone would bind the worker to the wrong building.
  save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::Kitchen, -1234, Spot(1), {Kind::RoastedCorn, Kind::Grits}));
  save.workers.push_back(WorkerRecord(Tag(), "Nadia", Spot(0) + Vec3{0, 0, 8}, c.home, c.job));
  Write(save);
  Open();
  VantorWorker* w = Worker("Nadia");
  ASSERT_TRUE(w) << "keeps its saved name";
  EXPECT_TRUE(w->isBackup);
  ASSERT_EQ(Manager().workers.size(), 1u);
  EXPECT_EQ(Manager().workers[0].get(), w);
  EXPECT_EQ(w->maxHealth, 30);
  EXPECT_EQ(w->currentHealth, 25);
  EXPECT_EQ(w->maxEnergy, 90);
  EXPECT_EQ(w->currentEnergy, 12);

  auto* homeDoor = Part<VantorDoorRestArea>("door1-restarea-1234");
  auto* jobDoor = Part<VantorJobDoor>("door2-kitchen-1234");
  ASSERT_TRUE(homeDoor && jobDoor);
  // Each link is checked from both ends. A worker that knows its door while the door does not know
  // the worker would leave the door open to somebody else.
  EXPECT_EQ(w->targetDoorRestArea.get() == homeDoor, c.housed);
  EXPECT_EQ(homeDoor->targetWorker.get() == w, c.housed);
  EXPECT_EQ(static_cast<bool>(w->targetJob), c.employed);
  EXPECT_EQ(jobDoor->GetTargetWorker() == w, c.employed);
  if (c.housed) {
    // The closed tag is set by the door in a frame of its own, so one more has to pass before it
    // can be read.
    Frames(1);
    EXPECT_TRUE(homeDoor->gameObject().CompareTag(VantorDoorRestArea::kClosedTag)) << "the door houses it again";
  }
}

// A job is bound only beside a home that was bound. With "door1-restarea999" no such door exists,
// so the worker stays homeless and its valid kitchen door is left free too. The other way round, a
// bad job name does not cost the worker its home.
INSTANTIATE_TEST_SUITE_P(
    Records, WorkerBinding,
    ::testing::Values(
        BindingCase{"HomeAndJob", "door1-restarea-1234", "door2-kitchen-1234", true, true},
        BindingCase{"HomeButNoJob", "door1-restarea-1234", std::nullopt, true, false},
        // What the save writes for a worker that was homeless while assigned to a job door.
        BindingCase{"SavedHomelessWhileAssigned", std::nullopt, std::nullopt, false, false},
        BindingCase{"JobWithoutAHome", std::nullopt, "door2-kitchen-1234", false, false},
        BindingCase{"HomeDoorGone", "door1-restarea999", "door2-kitchen-1234", false, false},
        BindingCase{"HomeNameIsAJobDoor", "door2-kitchen-1234", "door2-kitchen-1234", false, false},
        BindingCase{"JobNameIsAHomeDoor", "door1-restarea-1234", "door2-restarea-1234", true, false}),
    test::ByName());

// --- Class progress, play time, settings and the camera.

TEST_F(Restore, FinishedTasksComeBackInTheirSavedOrderAfterTheTaskListIsFilled) {
  VantorSaveDataCollection save = Colony();
  // 7 stands before 3 on purpose, so that a restore which walks the task list, and not the saved
  // list, would give them back in the wrong order.
  save.game_tasksFinished = {7, 3, 99};  // 99 names no task
  save.game_classPoint = 2;
  Write(save);
  // Eight tasks in two groups, authored out of group order and without numbers of their own (they
  // take their places in the offering order); the registry's first frame comes after the manager's
  // in the scene, yet the restore sees the tasks numbered.
  Open([](ColonyScene&) {
    VantorClassTask& registry = *VantorClassTask::current;
    // Groups above 2 are not offered, which leaves seven of the eight tasks: four for buildings,
    // two for resources and one for an extension.
    registry.maxGroup = 2;
    registry.allTaskBuilding.clear();
    registry.allTaskExtension.clear();
    registry.allTaskResource.clear();
    for (int32_t group : {2, 1, 2, 1}) registry.allTaskBuilding.emplace_back().categoryTask = group;
    for (int32_t group : {1, 2, 3}) registry.allTaskResource.emplace_back().categoryTask = group;
    registry.allTaskExtension.emplace_back().categoryTask = 1;
  });
  const VantorClassTask& registry = *VantorClassTask::current;
  ASSERT_EQ(registry.allTask.size(), 7u) << "the group-3 task is never offered";
  // The saved order is kept, and the number without a task is left out and logged, not carried
  // along.
  EXPECT_EQ(Manager().tasksFinished, (std::vector<int32_t>{7, 3}));
  for (const VantorITask* task : registry.allTask)
    EXPECT_EQ(task->CheckIfFinished(), task->GetTaskID() == 3 || task->GetTaskID() == 7) << task->GetTaskID();
  // Offering order: group 1's building, extension and resource tasks, then group 2's.
  EXPECT_EQ(registry.allTask[1], &registry.allTaskBuilding[3]);
  // Group 1 gives the building tasks 1 and 3, the extension task and the resource task 0. Group 2
  // then gives the building tasks 0 and 2 and the resource task 1, which ends up at index 6.
  EXPECT_EQ(registry.allTask[2], &registry.allTaskExtension[0]);
  EXPECT_EQ(registry.allTask[6], &registry.allTaskResource[1]);
  EXPECT_EQ(Manager().classPointExperiences, 2);
  EXPECT_TRUE(Logged("finished class task 99 is not in the task list"));
}

TEST_F(Restore, EveryAmountComesBackAsSavedOverCapacityAndBelowZeroToo) {
  VantorSaveDataCollection save = Colony();
  // Each amount gets a value of its own, from 1017 for the first to 1255 for the fifteenth, so two
  // fields swapped in saving or restoring cannot pass unnoticed.
  int32_t value = 1;
  for (int32_t* amount : {&save.resource_tokenTransaction, &save.resource_cloudCredit, &save.resource_uniqueBone,
                          &save.resource_trash, &save.resource_solidAsdium, &save.resource_grits,
                          &save.resource_asdiumOre, &save.resource_corn, &save.resource_roastedCorn,
                          &save.resource_barrel, &save.resource_water, &save.resource_cornOil, &save.resource_bowl,
                          &save.resource_blackOil, &save.resource_grape})
    *amount = 1000 + 17 * value++;
  // Corn, asdium ore and trash are then replaced by the awkward values: a debt, an amount far over
  // capacity, and one just below the exchange.
  save.resource_corn = -7;
  save.resource_asdiumOre = 5000;  // far beyond the storage of a colony without buildings
  save.resource_trash = 999;      // one short of an exchange
  Write(save);
  Open();
  // Several fixed steps follow the restore, since each could clamp an amount to the capacity or
  // exchange trash. None of them may change what was saved.
  Frames(5);
  const std::pair<Kind, int32_t> expected[] = {
      {Kind::TokenTransaction, 1017}, {Kind::CloudCredit, 1034}, {Kind::UniqueBone, 1051}, {Kind::Trash, 999},
      {Kind::SolidAsdium, 1085},      {Kind::Grits, 1102},       {Kind::AsdiumOre, 5000},  {Kind::Corn, -7},
      {Kind::RoastedCorn, 1153},      {Kind::Barrel, 1170},      {Kind::Water, 1187},      {Kind::CornOil, 1204},
      {Kind::Bowl, 1221},             {Kind::BlackOil, 1238},    {Kind::Grape, 1255}};
  for (const auto& [kind, amount] : expected) EXPECT_EQ(Manager().GetDataResource(kind), amount) << NameOf(kind);
  // The full storage is what makes this test: had the restore added the amounts through
  // AddResource, most of them would have been dropped.
  EXPECT_GT(Manager().currentStorage, Manager().maxStorage);
  EXPECT_FALSE(Manager().theFirst);
}

TEST_F(Restore, SettingsCameraPlayTimeAndDailyRewardComeBackAsSaved) {
  Open();
  EXPECT_TRUE(Manager().theFirst) << "no save yet";
  VantorSettings& settings = *VantorSettings::current;
  settings.SetMoveSpeed(7.25f);
  settings.setting_canZoomView = true;
  settings.setting_music = false;
  settings.setting_audio = true;
  settings.targetQuality = 2;
  settings.SetLightRotationX(30);
  CameraController::current->gameObject().SetLocalPosition({111, 42.5f, -3});
  Manager().gameTime = 3725;
  // 2^40 does not fit in 32 bits, so the value shows any step on the way through the file that
  // narrows it.
  Manager().dailyReward = int64_t{1} << 40;
  Manager().SaveGameData();
  // The light's rotation is compared with a tolerance because it is read back from a rotation and
  // not from a stored number. The move speed and the camera position must come back exactly.
  EXPECT_NEAR(Saved().setting_lightRotation, 30, 1e-3);

  Open();
  // Fetched again, because the reference taken before belongs to the scene that the second Open
  // destroyed.
  const VantorSettings& back = *VantorSettings::current;
  EXPECT_EQ(back.MoveSpeed(), 7.25f);
  EXPECT_TRUE(back.setting_canZoomView);
  EXPECT_FALSE(back.setting_music);
  EXPECT_TRUE(back.setting_audio);
  EXPECT_EQ(back.targetQuality, 2);
  EXPECT_EQ(CameraController::current->gameObject().localPosition(), (Vec3{111, 42.5f, -3}));
  EXPECT_EQ(Manager().gameTime, 3725);
  EXPECT_EQ(Manager().dailyReward, int64_t{1} << 40);
  EXPECT_FALSE(Manager().theFirst);
}

// --- Saves from another device.

TEST_F(Restore, SaveFromAnotherDeviceIsNotRestoredAndIsKeptAsideFromLaterSaves) {
  VantorSaveDataCollection save = Colony();
  save.resource_cloudCredit = 4321;
  // The 0 is only a placeholder for the tag: WriteFromAnotherDevice puts the other phone's number
  // in its place.
  save.buildings.push_back(BuildingRecord(0, TypeBuilding::Kitchen, 5, Spot(0), {Kind::Grits, Kind::Grits}));
  WriteFromAnotherDevice(save);
  // Copied before the colony opens, as the restore moves the file away and the copy is what the
  // kept one is measured against.
  const auto foreignBytes = platform.memoryFiles.files.at(VantorSaveSystem::SavePath());
  Open();
  EXPECT_TRUE(Manager().theFirst) << "the colony starts fresh";
  EXPECT_TRUE(Manager().buildings.empty());
  EXPECT_NE(Manager().GetDataResource(Kind::CloudCredit), 4321);
  const std::string aside = VantorSaveSystem::SavePath() + ".foreign";
  ASSERT_TRUE(platform.memoryFiles.Exists(aside));
  // The file was moved and not copied. That leaves the save path free for this colony's own save.
  EXPECT_FALSE(platform.memoryFiles.Exists(VantorSaveSystem::SavePath()));
  ASSERT_FALSE(logLines.empty());
  EXPECT_NE(logLines.back().find("another device"), std::string::npos) << logLines.back();

  // Saving twice would have turned the foreign file into the backup and then dropped it.
  Manager().SaveGameData();
  Manager().SaveGameData();
  EXPECT_EQ(platform.memoryFiles.files.at(aside), foreignBytes);
  EXPECT_EQ(Saved().systemID, Tag());

  // A second foreign save arriving later is kept beside the first.
  WriteFromAnotherDevice(save);
  Open();
  EXPECT_TRUE(Manager().buildings.empty());
  // The number is added to the name because the first place is taken. Moving the second file there
  // would have replaced the first.
  EXPECT_TRUE(platform.memoryFiles.Exists(aside + ".1"));
  EXPECT_EQ(platform.memoryFiles.files.at(aside), foreignBytes);
}

// --- A save asked before the saved colony is in the scene.

// Saves in its first frame: after the manager's restore, before the objects that made have had
// theirs (they join the registries there).
class SavesOnItsFirstFrame : public ComponentOf<SavesOnItsFirstFrame> {
 public:
  // Holds what SaveGameData answered, so the test can tell a refused save from one that was never
  // asked.
  bool saved = false;
  void Start() override { saved = VantorManager::current->SaveGameData(); }
};

// The moment of the save: on a scene that has run no frame, during the first frame once the
// manager has restored, or between the first frame and the second.
enum class Asked { BeforeTheFirstFrame, InTheRestoreBeforeTheRestoredStart, AfterTheRestore };
// What the save folder holds when the scene is built. In the second case this device's save
// survives only as the backup, with another phone's file in the main place.
enum class Folder { ThisDevicesSave, ForeignSaveBeforeThisDevicesBackup, ForeignSaveAlone, Empty };
struct EarlySaveCase {
  std::string name;
  Asked asked;
  Folder folder;
  // False just where the folder has no save of this device, so there is nothing to keep and the
  // fresh scene is the right thing to write.
  bool keepsTheColony;  // the save holds the saved colony; else the fresh scene's
};
void PrintTo(const EarlySaveCase& c, std::ostream* os) { *os << c.name; }

class EarlySave : public Restore, public ::testing::WithParamInterface<EarlySaveCase> {
 protected:
  // A rest area and a kitchen with a worker at home in the rest area, and an amount the fresh
  // colony never has.
  VantorSaveDataCollection Saved4321() const {
    VantorSaveDataCollection save = Colony();
    // 4321 and 777 serve as marks: a save holding them can only have come from this colony, since
    // a new one starts with other values.
    save.resource_cloudCredit = 4321;
    save.setting_gameTime = 777;
    save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::RestArea, 11, Spot(0)));
    save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::Kitchen, 12, Spot(1), {Kind::Grits, Kind::Grits}));
    save.workers.push_back(WorkerRecord(Tag(), "Olga", Spot(2), "door1-restarea11"));
    return save;
  }
  void ExpectTheColony(const VantorSaveDataCollection& saved) const {
    EXPECT_EQ(saved.resource_cloudCredit, 4321);
    EXPECT_EQ(saved.setting_gameTime, 777);
    EXPECT_EQ(saved.buildings.size(), 2u);
    // This has to be an ASSERT, as the lines below index the first worker and would read past an
    // empty list.
    ASSERT_EQ(saved.workers.size(), 1u);
    EXPECT_EQ(saved.workers[0]->name, "Olga");
    EXPECT_EQ(saved.workers[0]->targetDoorRestArea, "door1-restarea11");
  }
};

// The mend: a save before the restore (or while what it made waits for its first frame) writes the
// saved colony as it stands, never the still empty scene in its place; with no colony of this
// device's to keep, it writes the scene's.
TEST_P(EarlySave, NeverReplacesTheSavedColonyWithAnEmptyOne) {
  const EarlySaveCase& c = GetParam();
  switch (c.folder) {
    case Folder::ThisDevicesSave: Write(Saved4321()); break;
    case Folder::ForeignSaveBeforeThisDevicesBackup:
      Write(Saved4321());
      // The rename leaves the main place empty. The foreign save that follows then has no file to
      // turn into a backup, so it does not push this device's save out.
      platform.memoryFiles.Rename(VantorSaveSystem::SavePath(), VantorSaveSystem::BackupPath(), nullptr);
      WriteFromAnotherDevice(Colony());
      break;
    case Folder::ForeignSaveAlone: WriteFromAnotherDevice(Colony()); break;
    case Folder::Empty: break;
  }
  // Open is not used here because it runs two frames at once, and these cases need to save before
  // or between them.
  scene = std::make_unique<Scene>(platform);
  colony = BuildColonyScene(*scene, content);
  SavesOnItsFirstFrame* early = nullptr;
  switch (c.asked) {
    case Asked::BeforeTheFirstFrame: EXPECT_TRUE(Manager().SaveGameData()); break;
    case Asked::InTheRestoreBeforeTheRestoredStart:
      // Made after the colony scene, so its first frame comes after the manager's within the same
      // pass.
      early = &scene->CreateObject("saves early").AddComponent<SavesOnItsFirstFrame>();
      break;
    // Just one frame: the restored buildings and workers exist, but have not joined the manager's
    // lists. A save taken from those lists would be an empty colony.
    case Asked::AfterTheRestore: Frames(1); EXPECT_TRUE(Manager().SaveGameData()); break;
  }
  if (c.asked == Asked::BeforeTheFirstFrame && c.folder == Folder::ThisDevicesSave) {
    // The file already held this very colony. Rotating it would have used up the backup for an
    // identical copy.
    EXPECT_FALSE(platform.memoryFiles.Exists(VantorSaveSystem::BackupPath())) << "nothing changed: nothing rotated";
  }
  // Runs the early saver where there is one and lets the restore finish, so the file read next is
  // the one left after everything has settled.
  Frames(2);
  if (early) {
    EXPECT_TRUE(early->saved);
  }
  const VantorSaveDataCollection saved = Saved();
  if (c.keepsTheColony) {
    ExpectTheColony(saved);
  } else {
    EXPECT_TRUE(saved.buildings.empty());
    EXPECT_TRUE(saved.workers.empty());
    EXPECT_NE(saved.resource_cloudCredit, 4321);
  }
  // Whatever was found in the folder, the file in the main place now belongs to this device.
  EXPECT_EQ(saved.systemID, Tag());
  // And the colony restored afterwards is the saved one too, whole.
  if (c.keepsTheColony) {
    // Reading the file is not enough: a save could decode well and still fail to bind the worker
    // to its home, so the colony is opened once more.
    Open();
    EXPECT_EQ(Manager().GetDataResource(Kind::CloudCredit), 4321);
    EXPECT_EQ(Manager().buildings.size(), 2u);
    ASSERT_NE(Worker("Olga"), nullptr);
    EXPECT_TRUE(Worker("Olga")->targetDoorRestArea);
  }
  // Nothing another device wrote was replaced.
  if (c.folder == Folder::ForeignSaveBeforeThisDevicesBackup || c.folder == Folder::ForeignSaveAlone) {
    EXPECT_TRUE(platform.memoryFiles.Exists(VantorSaveSystem::ForeignPath()));
  }
}

// The expected outcome follows the folder and not the moment: the colony is kept wherever this
// device's save is there, as the main file or as the backup.
INSTANTIATE_TEST_SUITE_P(
    When, EarlySave,
    ::testing::Values(
        EarlySaveCase{"BeforeTheFirstFrame", Asked::BeforeTheFirstFrame, Folder::ThisDevicesSave, true},
        EarlySaveCase{"BeforeTheFirstFrameBehindAForeignSave", Asked::BeforeTheFirstFrame,
                      Folder::ForeignSaveBeforeThisDevicesBackup, true},
        EarlySaveCase{"BeforeTheFirstFrameWithOnlyAForeignSave", Asked::BeforeTheFirstFrame,
                      Folder::ForeignSaveAlone, false},
        EarlySaveCase{"BeforeTheFirstFrameWithNoSave", Asked::BeforeTheFirstFrame, Folder::Empty, false},
        EarlySaveCase{"InTheRestoreBeforeTheRestoredObjectsStart", Asked::InTheRestoreBeforeTheRestoredStart,
                      Folder::ThisDevicesSave, true},
        EarlySaveCase{"AfterTheRestore", Asked::AfterTheRestore, Folder::ThisDevicesSave, true},
        EarlySaveCase{"AfterTheRestoreBehindAForeignSave", Asked::AfterTheRestore,
                      Folder::ForeignSaveBeforeThisDevicesBackup, true}),
    test::ByName());

// One colony with one record of each list from another device: that record alone is skipped.
struct ForeignRecordCase {
  std::string name;
  // Picks which single record gets the other tag. The minprod and the second worker always carry
  // this device's, so buildings and workers each have a neighbour that must survive.
  int foreign;  // 0: the site, 1: the rest area, 2: the first worker
};
void PrintTo(const ForeignRecordCase& c, std::ostream* os) { *os << c.name; }


class ForeignRecord : public Restore, public ::testing::WithParamInterface<ForeignRecordCase> {};

TEST_P(ForeignRecord, IsSkippedAloneAndTheRestIsRestored) {
  const int foreign = GetParam().foreign;
  // Any number but this device's own will do.
  const int32_t other = Tag() + 1;
  auto tag = [&](int which) { return which == foreign ? other : Tag(); };
  VantorSaveDataCollection save = Colony();
  save.extensions.push_back(SiteRecord(tag(0), TypeExtension::Cactus, Spot(2)));
  save.buildings.push_back(BuildingRecord(tag(1), TypeBuilding::RestArea, 8, Spot(0)));
  save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::Minprod, 9, Spot(1), {Kind::Water, Kind::Water, Kind::Water}));
  save.workers.push_back(WorkerRecord(tag(2), "Olga", Spot(3), "door1-restarea8"));
  // Pim lives in the rest area that may be skipped and works in the minprod that never is, so the
  // case tells whether losing a home reaches the job.
  save.workers.push_back(WorkerRecord(Tag(), "Pim", Spot(3), "door2-restarea8", "door1-minprod9"));
  Write(save);
  Open();
  EXPECT_EQ(Manager().extensions.size(), foreign == 0 ? 0u : 1u);
  EXPECT_EQ(Count(TypeBuilding::RestArea), foreign == 1 ? 0 : 1);
  EXPECT_EQ(Count(TypeBuilding::Minprod), 1);
  EXPECT_EQ(Worker("Olga") != nullptr, foreign != 2);
  VantorWorker* pim = Worker("Pim");
  ASSERT_TRUE(pim);
  EXPECT_EQ(static_cast<bool>(pim->targetDoorRestArea), foreign != 1) << "its home stood on the skipped record";
  // The minprod stands in all three cases, yet without the rest area Pim does not get its job
  // back: a job is bound only beside a home.
  EXPECT_EQ(static_cast<bool>(pim->targetJob), foreign != 1);
  // The skipped record is kept beside the save, as the only record there.
  const auto dropped = Dropped();
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->extensions.size() + dropped->buildings.size() + dropped->workers.size(), 1u);
  // Uses at(), so a record that was kept in the wrong list ends in an exception and not in a read
  // past the end.
  const int32_t keptTag = foreign == 0   ? dropped->extensions.at(0)->systemID
                          : foreign == 1 ? dropped->buildings.at(0)->systemID
                                         : dropped->workers.at(0)->systemID;
  EXPECT_EQ(keptTag, other);
  if (foreign != 0) {
    auto* site = Manager().extensions[0].As<VantorExtension>().get();
    ASSERT_TRUE(site);
    EXPECT_EQ(site->currentHealth, 70);
    EXPECT_EQ(site->maxHealth, 80);
    EXPECT_EQ(site->gameObject().Position(), Spot(2));
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, ForeignRecord,
                         ::testing::Values(ForeignRecordCase{"Extension", 0}, ForeignRecordCase{"Building", 1},
                                           ForeignRecordCase{"Worker", 2}),
                         test::ByName());

// --- Damaged records.

struct DamageCase {
  std::string name;
  // Spoils one field of an otherwise good kitchen record, so what happens can be put down to that
  // field.
  std::function<void(VantorBuildingSaveData&)> damage;
  bool stands;  // the damaged kitchen is restored all the same
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }


class DamagedBuilding : public Restore, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedBuilding, DoesNotStopTheRestOfTheRestore) {
  const DamageCase& c = GetParam();
  VantorSaveDataCollection save = Colony();
  auto damaged = BuildingRecord(Tag(), TypeBuilding::Kitchen, 3, Spot(1), {Kind::Grits, Kind::Grits});
  c.damage(*damaged);
  // The damaged record comes first and the good ones after it, so a restore that gave up at the
  // first bad record would lose the rest area and its worker.
  save.buildings.push_back(damaged);
  save.buildings.push_back(nullptr);  // a file may hold empty entries
  save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::RestArea, 4, Spot(0)));
  save.workers.push_back(WorkerRecord(Tag(), "Quin", Spot(3), "door2-restarea4"));
  save.resource_water = 12;
  Write(save);
  Open();
  EXPECT_EQ(Count(TypeBuilding::Kitchen), c.stands ? 1 : 0);
  EXPECT_EQ(Count(TypeBuilding::RestArea), 1);
  EXPECT_EQ(static_cast<int>(Manager().buildings.size()), c.stands ? 2 : 1) << "nothing else appeared";
  VantorWorker* quin = Worker("Quin");
  ASSERT_TRUE(quin);
  EXPECT_TRUE(quin->targetDoorRestArea);
  EXPECT_EQ(Manager().GetDataResource(Kind::Water), 12);

  // A record that does not stand is kept beside the save, bit for bit, with the colony's own
  // values, and outlives the saves that no longer hold it.
  const auto dropped = Dropped();
  // The side file exists exactly when the kitchen does not: a record is either in the colony or
  // kept, and never silently gone.
  ASSERT_EQ(dropped.has_value(), !c.stands);
  if (c.stands) return;
  // One building, not two: the empty entry in the list holds nothing to keep and is not counted.
  EXPECT_TRUE(Logged("restored without 1 building")) << (logLines.empty() ? "" : logLines.back());
  EXPECT_TRUE(Logged(VantorSaveSystem::SavePath() + ".dropped"));
  EXPECT_EQ(dropped->systemID, Tag());
  EXPECT_EQ(dropped->resource_water, 12);
  EXPECT_TRUE(dropped->workers.empty() && dropped->extensions.empty());
  // Taking the kept file and putting in only the original building narrows the comparison to that
  // record. SameContent is needed because one case holds a NaN, which is unequal to itself under
  // ==.
  VantorSaveDataCollection expected = *dropped;
  expected.buildings = {damaged};
  EXPECT_TRUE(SameContent(*dropped, expected)) << "the damaged record as it was saved";
  Manager().SaveGameData();
  // Only the rest area is left in the save, so from here on the side file is the one place that
  // still has the kitchen.
  EXPECT_EQ(Saved().buildings.size(), 1u);
  EXPECT_TRUE(Dropped()) << "still there after the next save";
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A building is refused when its kind cannot be built or its position or rotation holds no usable
// numbers. A rotation of four zeros is finite and is let through, and a product list of the wrong
// length only affects the doors: missing entries leave the template's product and extra ones are
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedBuilding,
    ::testing::Values(
        DamageCase{"UnknownKind", [](auto& r) { r.targetBuilding = static_cast<TypeBuilding>(99); }, false},
        DamageCase{"CoordinateCenter", [](auto& r) { r.targetBuilding = TypeBuilding::CoordinateCenter; }, false},
        DamageCase{"NoKind", [](auto& r) { r.targetBuilding = TypeBuilding::None; }, false},
        DamageCase{"PositionTooShort", [](auto& r) { r.position = {1, 2}; }, false},
        DamageCase{"PositionMissing", [](auto& r) { r.position = {}; r.position.absent = true; }, false},
        DamageCase{"PositionNotANumber", [](auto& r) { r.position = {kNaN, 0, 0}; }, false},
        DamageCase{"RotationInfinite", [](auto& r) { r.rotation = {0, std::numeric_limits<float>::infinity(), 0, 1}; }, false},
        DamageCase{"RotationZero", [](auto& r) { r.rotation = {0, 0, 0, 0}; }, true},
        DamageCase{"FewerProductsThanDoors", [](auto& r) { r.targetResources = {Kind::Grits}; }, true},
        DamageCase{"MoreProductsThanDoors", [](auto& r) { r.targetResources = {Kind::Grits, Kind::Grits, Kind::Bowl}; }, true}),
    test::ByName());

// --- Workers without a usable place.

struct WorkerDamage {
  std::string name;
  std::function<void(VantorWorkerData&)> damage;
  // Tells a bad position from a bad rotation. With the second the worker keeps its saved place and
  // only loses its turn.
  bool atSpawn;  // its position cannot be used: it stands at the spawn point
};
void PrintTo(const WorkerDamage& c, std::ostream* os) { *os << c.name; }

class DamagedWorker : public Restore, public ::testing::WithParamInterface<WorkerDamage> {};

TEST_P(DamagedWorker, IsRestoredWithItsHomeAtTheSpawnPointOrUnturned) {
  const WorkerDamage& c = GetParam();
  VantorSaveDataCollection save = Colony();
  save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::RestArea, 4, Spot(0)));
  // A good home in a good rest area, so that whatever goes wrong with the worker's place can be
  // seen not to touch the binding.
  auto record = WorkerRecord(Tag(), "Uma", Spot(3), "door1-restarea4");
  c.damage(*record);
  save.workers.push_back(record);
  Write(save);
  Open();
  VantorWorker* uma = Worker("Uma");
  ASSERT_TRUE(uma);
  EXPECT_TRUE(uma->targetDoorRestArea) << "it keeps its home";
  EXPECT_EQ(uma->currentEnergy, 12);
  const VantorBuildingCoordinateCenter& center = *VantorBuildingCoordinateCenter::current;
  const Vec3 spawn = center.positionSpawn->Position();
  const Vec3 at = uma->gameObject().Position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
  if (c.atSpawn) {
    // Half a unit of tolerance and not an exact match, as the worker has already lived through a
    // frame by now.
    EXPECT_LT((at - spawn).Length(), 0.5f);
    EXPECT_TRUE(Logged("1 worker(s)")) << "the move is told";
  } else {
    EXPECT_LT((at - Spot(3)).Length(), 0.5f) << "where it was saved";
  }
  const Quat turn = uma->gameObject().Rotation();
  EXPECT_TRUE(std::isfinite(turn.x) && std::isfinite(turn.y) && std::isfinite(turn.z) && std::isfinite(turn.w));
  // Unlike a building, a worker with a bad place is not dropped, so no side file may appear.
  EXPECT_FALSE(Dropped()) << "nothing was lost";
  // A second of play before saving. A NaN left anywhere in the worker's movement would spread to
  // its position by then and end up in the file.
  Frames(50);
  Manager().SaveGameData();
  ASSERT_EQ(Saved().workers.size(), 1u) << "the next save holds it";
  for (float v : Saved().workers[0]->position) EXPECT_TRUE(std::isfinite(v));
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// The same damage that makes a building fail leaves a worker standing: an unusable position is
// replaced by the spawn point and an unusable rotation by no turn at all.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedWorker,
    ::testing::Values(
        WorkerDamage{"PositionNotANumber", [](auto& r) { r.position = {kNaN, 0, 0}; }, true},
        WorkerDamage{"PositionInfinite", [](auto& r) { r.position = {0, 0, -kInf}; }, true},
        WorkerDamage{"PositionTooShort", [](auto& r) { r.position = {1, 2}; }, true},
        WorkerDamage{"PositionMissing", [](auto& r) { r.position = {}; r.position.absent = true; }, true},
        WorkerDamage{"RotationNotANumber", [](auto& r) { r.rotation = {0, kNaN, 0, 1}; }, false},
        WorkerDamage{"RotationInfinite", [](auto& r) { r.rotation = {kInf, 0, 0, 1}; }, false},
        WorkerDamage{"RotationMissing", [](auto& r) { r.rotation = {}; r.rotation.absent = true; }, false}),
    test::ByName());

// --- Workers beyond the worker capacity.

TEST_F(Restore, WorkersBeyondTheRestoredCapacityAreKeptAsideThoseWithAHomeFirst) {
  VantorSaveDataCollection save = Colony();
  save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::RestArea, 4, Spot(0)));  // room for 3
  struct Entry {
    const char* name;
    std::optional<std::string> home;
  };
  // Three places for six workers. Cy and Ed have homes that exist and go first, and the last place
  // falls to Ann, the first of the others. Di's door is in no restored building, so Di counts as
  // homeless.
  const Entry saved[] = {{"Ann", {}}, {"Bo", {}}, {"Cy", "door1-restarea4"}, {"Di", "door9-restarea9"},
                         {"Ed", "door2-restarea4"}, {"Fay", {}}};
  for (const Entry& w : saved) save.workers.push_back(WorkerRecord(Tag(), w.name, Spot(3), w.home));
  Write(save);
  Open();
  // One more frame, so that the capacity has been summed with the rest area in the manager's list.
  Frames(1);
  ASSERT_EQ(Manager().maxWorker, 3);
  // Homes decide who gets in, but not the order: those let in still stand as they did in the file.
  EXPECT_EQ(WorkerNames(), (std::vector<std::string>{"Ann", "Cy", "Ed"})) << "those with a home, then the first";
  EXPECT_TRUE(Worker("Cy")->targetDoorRestArea && Worker("Ed")->targetDoorRestArea);
  EXPECT_FALSE(Worker("Bo"));
  EXPECT_TRUE(Logged("3 workers beyond the worker capacity of 3")) << (logLines.empty() ? "" : logLines.back());

  const auto dropped = Dropped();
  ASSERT_TRUE(dropped);
  std::vector<std::string> kept;
  for (const auto& w : dropped->workers) kept.push_back(w->name.value_or(""));
  EXPECT_EQ(kept, (std::vector<std::string>{"Bo", "Di", "Fay"})) << "in file order";
  EXPECT_EQ(dropped->workers[1]->targetDoorRestArea, "door9-restarea9") << "as saved";
  EXPECT_TRUE(dropped->buildings.empty());
}

// A crowd at one spot comes in up to the capacity its buildings give, whatever the file holds.
TEST_F(Restore, CrowdOfAThousandWorkersOnOneSpotComesInUpToTheCapacity) {
  VantorSaveDataCollection save = Colony();
  // Four rest areas with room for 3 each make a capacity of 12, so 1000 - 12 = 988 workers are
  // kept aside.
  for (int i = 0; i < 4; ++i) save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::RestArea, 10 + i, Spot(i)));
  // None of them has a home, and all stand at the same point, so coming in cannot depend on
  // finding free ground.
  for (int i = 0; i < 1000; ++i) save.workers.push_back(WorkerRecord(Tag(), "crowd " + std::to_string(i), {0, 0, 0}));
  Write(save);
  Open();
  Frames(5);
  EXPECT_EQ(Manager().workers.size(), 12u);
  ASSERT_TRUE(Dropped());
  EXPECT_EQ(Dropped()->workers.size(), 988u);
}

// --- The side file.

TEST_F(Restore, KeptRecordsAreNeverOverwrittenNorKeptTwice) {
  // Writes a save whose buildings, with kinds from 90 up, can none of them be restored. The count
  // makes the dropped sets differ from one call to the next.
  auto saveWith = [&](int unknownKinds) {
    VantorSaveDataCollection save = Colony();
    for (int i = 0; i < unknownKinds; ++i)
      save.buildings.push_back(BuildingRecord(Tag(), static_cast<TypeBuilding>(90 + i), i, Spot(i)));
    Write(save);
  };
  saveWith(1);
  Open();
  ASSERT_TRUE(Dropped());
  // A copy of the bytes, since the later restore must leave this file exactly as it is.
  const Bytes first = platform.memoryFiles.files.at(VantorSaveSystem::SavePath() + ".dropped");
  Open();  // started again before any save: the same records, kept already
  EXPECT_FALSE(Dropped(1));
  saveWith(2);
  Open();
  // Two records are not the same set as the one kept before, so they get a file of their own
  // beside it.
  ASSERT_TRUE(Dropped(1));
  EXPECT_EQ(Dropped(1)->buildings.size(), 2u);
  EXPECT_EQ(platform.memoryFiles.files.at(VantorSaveSystem::SavePath() + ".dropped"), first);
  EXPECT_FALSE(Dropped(2));
}

TEST_F(Restore, ShortProductListLeavesTheLaterDoorsTheirOwnProduct) {
  VantorSaveDataCollection save = Colony();
  // One product for a kitchen with two doors: the first door takes it, and the second must not be
  // cleared or given the same one.
  save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::Kitchen, 3, Spot(1), {Kind::Grits}));
  Write(save);
  Open();
  auto* kitchen = Part<VantorBuildingKitchen>("kitchen 3");
  ASSERT_TRUE(kitchen);
  EXPECT_EQ(kitchen->allDoor[0]->targetResource, Kind::Grits);
  EXPECT_EQ(kitchen->allDoor[1]->targetResource, Kind::RoastedCorn) << "the template's";
  EXPECT_EQ(kitchen->allDoor[1]->gameObject().name(), "door2-kitchen3");
}

// --- Numbers of buildings placed after a restore.

TEST_F(Restore, BuildingPlacedAfterARestoreNeverTakesARestoredNumber) {
  // The restore and the placement below make the same objects in the same order whatever the
  // kitchen's saved number, so a first run tells which instance number the placed kitchen gets.
  auto saveWith = [&](int32_t number) {
    VantorSaveDataCollection save = Colony();
    save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::Kitchen, number, Spot(0), {Kind::Grits, Kind::Grits}));
    // The rest area takes the next number up, so two numbers in a row are in use and stepping on
    // by one is not enough for the placed kitchen.
    save.buildings.push_back(BuildingRecord(Tag(), TypeBuilding::RestArea, number + 1, Spot(2)));
    save.workers.push_back(WorkerRecord(Tag(), "Rue", Spot(3), "door1-restarea" + std::to_string(number + 1),
                                        "door1-kitchen" + std::to_string(number)));
    Write(save);
  };
  // The number does not matter in this run, which only serves to read the instance number below.
  saveWith(-50);
  Open();
  const int32_t upcoming = Place(TypeBuilding::Kitchen, Spot(1)).GetInstanceID();

  // Now the restored kitchen has the very number that the placed one would take from its instance.
  saveWith(upcoming);
  Open();
  GameObject& placed = Place(TypeBuilding::Kitchen, Spot(1));
  // The test rests on both runs making the same objects. Should that change, this stops it here,
  // where it would otherwise pass without any clash to settle.
  ASSERT_EQ(placed.GetInstanceID(), upcoming);
  // The building settles its number in its first frame, and reading saveInstance before that would
  // tell nothing.
  Frames(1);
  const int32_t number = placed.GetComponent<VantorBuilding>()->saveInstance;
  EXPECT_NE(number, upcoming) << "the restored kitchen keeps that number";
  EXPECT_NE(number, upcoming + 1) << "and the restored rest area this one";
  for (const std::string door : {"door1-kitchen", "door2-kitchen"}) {
    int named = 0;
    // Counts across the whole scene, the placed kitchen's doors included. Two doors with one name
    // would leave it to chance which of them a saved worker is bound to.
    for (const auto& o : scene->objects()) named += o->name() == door + std::to_string(upcoming);
    EXPECT_EQ(named, 1) << door;
  }

  // Saved and restored again, the worker goes back to the door it had.
  Manager().SaveGameData();
  Open();
  auto* door = Part<VantorJobDoor>("door1-kitchen" + std::to_string(upcoming));
  ASSERT_TRUE(door);
  // A door of the right name could still hang on the wrong kitchen, so its building is checked as
  // well.
  EXPECT_EQ(door->GetJob()->GetBuildingObject().name(), "kitchen " + std::to_string(upcoming));
  ASSERT_TRUE(Worker("Rue"));
  // The worker holds the door through its interface, so the door is cast to that same type before
  // the two pointers are compared.
  EXPECT_EQ(Worker("Rue")->targetJob.get(), static_cast<VantorIJobDoor*>(door));
  // The placed kitchen was saved under its own number and came back beside the restored one.
  EXPECT_EQ(Count(TypeBuilding::Kitchen), 2);
}

}  // namespace
}  // namespace vantor
