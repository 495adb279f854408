// The class panel on the real colony scene: its header at the ladder's boundaries, the next-unlock
// preview, completing class tasks (refused one short of the target, paid at it, never twice), what
// the tutorial hears, and the finished tasks through the real save file and back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/VantorIBuilding.h"
#include "content/ColonyScene.h"
#include "content/GameContent.h"
#include "core/VantorBuildings.h"
#include "core/VantorManager.h"
#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSystem.h"
#include "engagement/LumoItemToast.h"
#include "extensions/VantorIExtension.h"
#include "engagement/LumoToast.h"
#include "platform/EngineTestFixture.h"  // ByName
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "progression/VantorClassHub.h"
#include "progression/VantorClassTask.h"
#include "progression/VantorIClassTutorial.h"
#include "TempFolder.h"

namespace vantor {
namespace {

constexpr float kStep = 0.02f;

// Empty stretches of the map, away from the ore deposits, the coordinate center and each other.
Vec3 Spot(int i) { return {260.0f + 40.0f * static_cast<float>(i % 3), 0, 60.0f + 40.0f * static_cast<float>(i / 3)}; }

// A tutorial that only counts what the class panel tells it.
class CountingTutorial : public ComponentOf<CountingTutorial>, public VantorIClassTutorial {
 public:
  int opened = 0, completed = 0, closed = 0;
  void OnClassPanelOpened() override { ++opened; }
  void OnClassTaskCompleted() override { ++completed; }
  void OnClassPanelClosed() override { ++closed; }
};

// The colony scene on the machine's files, in a data folder of its own that outlives a scene, so
// that a second scene restores what the first one saved.
class ClassHubTest : public ::testing::Test {
 protected:
  ClassHubTest() : platform(1, /*realFiles=*/true) {
    platform.headlessDevice.dataPath = dataFolder.path();
    content = LoadGameContent(platform, VANTOR_DATA_DIR);
    VantorSaveSystem::log = [this](const std::string& line) { logLines.push_back(line); };
  }
  ~ClassHubTest() override {
    scene.reset();
    VantorSaveSystem::log = nullptr;
  }

  // A fresh colony scene; `before` may change it before its first frame (the restore's).
  void Open(const std::function<void()>& before = {}) {
    scene.reset();
    scene = std::make_unique<Scene>(platform);
    colony = BuildColonyScene(*scene, content);
    if (before) before();
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(kStep);
  }

  VantorManager& Manager() const { return *VantorManager::current; }
  VantorClassHub& Hub() const { return *VantorClassHub::current; }
  VantorClassTask& Registry() const { return *VantorClassTask::current; }
  int32_t Have(TypeConsumable kind) const { return Manager().GetDataResource(kind); }
  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& p : platform.audioDevice.played) n += p.clip == clip;
    return n;
  }

  void Place(TypeBuilding kind, int spot) { scene->Instantiate(*Manager().GetObject(kind), Spot(spot), Quat{}); }
  void Place(TypeExtension kind, int spot) { scene->Instantiate(*Manager().GetObject(kind), Spot(spot), Quat{}); }

  // Brings `task` to its target: its resource in storage, or enough buildings or sites standing.
  void Reach(const VantorITask& task) {
    if (auto* r = dynamic_cast<const DataTaskResource*>(&task)) Manager().SetDataResource(r->targetResource, r->targetValue);
    for (int i = task.GetTotalHave(); i < task.GetTargetValue(); ++i) {
      if (auto* b = dynamic_cast<const DataTaskBuilding*>(&task)) Place(b->targetBuilding, placed_++);
      if (auto* e = dynamic_cast<const DataTaskExtension*>(&task)) Place(e->targetExtension, placed_++);
    }
    Frames(1);  // what was placed registers on its first frame
  }
  // The offered tasks that `points` class points reach.
  std::vector<VantorITask*> OfferedAt(int32_t points) const {
    std::vector<VantorITask*> tasks;
    for (VantorITask* task : Registry().allTask)
      if (task->GetNeedPoint() <= points) tasks.push_back(task);
    return tasks;
  }

  // The rows the open panel lists (rows being destroyed left out).
  template <class Item>
  std::vector<Item*> Rows(const Ref<GameObject>& list) const {
    std::vector<Item*> rows;
    for (GameObject* row : list->children())
      if (auto* item = row->GetComponent<Item>(); item && !row->IsDestroyed()) rows.push_back(item);
    return rows;
  }
  std::vector<std::string> PreviewNames() const {
    std::vector<std::string> names;
    for (auto* row : Rows<VantorItemClassUnlock>(Hub().containerNextUnlock)) names.push_back(row->textUnlock->termKey);
    return names;
  }
  VantorItemClassTask* RowOf(int32_t id) const {
    for (auto* row : Rows<VantorItemClassTask>(Hub().parentItem))
      if (row->dataTask->GetTaskID() == id) return row;
    return nullptr;
  }
  // The complete button of the row of task `id`.
  Button* CompleteButton(int32_t id) const {
    VantorItemClassTask* row = RowOf(id);
    GameObject* button = row ? row->gameObject().FindChild("class.complete") : nullptr;
    return button ? button->GetComponent<Button>() : nullptr;
  }
  // Taps it, as the player does.
  void TapComplete(int32_t id) {
    Button* button = CompleteButton(id);
    ASSERT_NE(button, nullptr) << "no row for task " << id;
    button->Click();
  }
  std::vector<std::string> Toasts() const {
    std::vector<std::string> texts;
    for (GameObject* toast : LumoToast::current->parentToast->children())
      if (auto* item = toast->GetComponent<LumoItemToast>(); item && !toast->IsDestroyed())
        texts.push_back(item->textMessage->text);
    return texts;
  }
  // The save file as the game reads it; an empty record when there is none.
  std::optional<VantorSaveDataCollection> Saved() const {
    auto bytes = platform.files->ReadFile(VantorSaveSystem::SavePath(), nullptr, UINT64_C(1) << 30);
    if (!bytes) return std::nullopt;
    auto decoded = DecodeSave(*bytes, nullptr);
    EXPECT_TRUE(decoded);
    if (!decoded) return std::nullopt;
    return decoded->record;
  }
  bool Logged(const std::string& words) const {
    for (const std::string& line : logLines)
      if (line.find(words) != std::string::npos) return true;
    return false;
  }

  test::TempDir dataFolder{"vantor-class"};  // declared first: removed once the scene is gone
  HeadlessPlatform platform;
  GameContent content;
  std::unique_ptr<Scene> scene;
  ColonyScene colony;
  std::vector<std::string> logLines;
  int placed_ = 0;
};

// --- The header and the preview.

struct HeaderCase {
  int32_t points;
  const char* grade;
  const char* progress;
  float sliderMax;
};

TEST_F(ClassHubTest, HeaderShowsTheGradeAndThePointsAgainstTheNextThresholdAtEveryBoundary) {
  Open();
  const HeaderCase cases[] = {{0, "-", "0/5", 5},
                              {4, "-", "4/5", 5},
                              {5, "E", "5/10", 10},
                              {9, "E", "9/10", 10},
                              {10, "D", "10/20", 20},
                              {149, "DDD+++", "149/150", 150},
                              {150, "C", "150/200", 200},
                              {50000, "SSS+++", "50000/1000000000", 1e9f},
                              // Beyond the ladder: no grade, and the points over 0.
                              {1000000000, "", "1000000000/0", 0}};
  Hub().ShowUI();
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.points);
    Manager().classPointExperiences = c.points;
    Frames(1);  // the open panel follows the points within a frame
    EXPECT_EQ(Hub().textMyClass->text, std::string("My class: ") + c.grade);
    EXPECT_EQ(Hub().textClassInfoPoint->text, c.progress);
    EXPECT_EQ(Hub().sliderProgressClass->maxValue, c.sliderMax);
    EXPECT_EQ(Hub().sliderProgressClass->minValue, 0.0f);
    EXPECT_EQ(Hub().sliderProgressClass->value(), std::min(static_cast<float>(c.points), c.sliderMax));
  }
}

struct PreviewCase {
  const char* name;
  int32_t points;
  int32_t kitchenNeeds;  // the kitchen's threshold, moved to sit between two grades
  std::vector<std::string> listed;
};

class ClassPreview : public ClassHubTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(ClassPreview, ListsEveryItemAboveThePointsUpToTheNextThreshold) {
  const PreviewCase& c = GetParam();
  Open();
  for (VantorDataBuilding& record : VantorBuildings::current->buildings)
    if (record.typeBuilding == TypeBuilding::Kitchen) record.needClassPoint = c.kitchenNeeds;
  Manager().classPointExperiences = c.points;
  Hub().ShowUI();
  Frames(1);  // each row shows its record from its first frame
  EXPECT_EQ(PreviewNames(), c.listed);
  EXPECT_EQ(Hub().emptyNextUnlock->activeSelf(), c.listed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, ClassPreview,
    ::testing::Values(
        // Buildings first, then extensions, then resources.
        PreviewCase{"NewColony", 0, 0, {"building.minprod.name", "extension.cactus.name", "resource.water.name"}},
        // The vineyard and grapes unlock at 45, between the thresholds 40 and 50.
        PreviewCase{"BetweenTwoThresholds", 40, 0, {"extension.vineyard.name", "resource.grape.name"}},
        PreviewCase{"NothingUntilTheNextThreshold", 45, 0, {}},
        PreviewCase{"KitchenAtSevenFromFive", 5, 7, {"building.kitchen.name", "resource.grits.name"}},
        PreviewCase{"KitchenAtSevenReached", 7, 7, {"resource.grits.name"}},
        PreviewCase{"BeyondTheLadder", 1000000000, 0, {}}),
    test::ByName());

// --- Completing tasks.

struct TaskCase {
  const char* name;
  TypeTask kind;
  int32_t target;
};

// Three tasks of the three kinds, all offered from 0 points: 50 corn, 2 kitchens, 3 campfires.
class ClassTasks : public ClassHubTest, public ::testing::WithParamInterface<TaskCase> {
 protected:
  static constexpr int32_t kCornTask = 11, kKitchenTask = 12, kCampfireTask = 13;

  // A task of group 1, offered from 0 points.
  template <class Task>
  static Task& Offer(std::vector<Task>& list, int32_t id, int32_t value, const char* description) {
    list.assign(1, Task{});
    Task& task = list[0];
    task.categoryTask = 1;
    task.id = id;
    task.targetValue = value;
    task.description = description;
    return task;
  }
  void OpenWithTasks() {
    Open([] {
      VantorClassTask& registry = *VantorClassTask::current;
      registry.maxGroup = 1;
      Offer(registry.allTaskResource, kCornTask, 50, "class.task.corn").targetResource = TypeConsumable::Corn;
      Offer(registry.allTaskBuilding, kKitchenTask, 2, "class.task.kitchen").targetBuilding = TypeBuilding::Kitchen;
      Offer(registry.allTaskExtension, kCampfireTask, 3, "class.task.campfire").targetExtension = TypeExtension::Campfire;
    });
  }
  int32_t IdOf(TypeTask kind) const {
    return kind == TypeTask::TaskResource ? kCornTask : kind == TypeTask::TaskBuilding ? kKitchenTask : kCampfireTask;
  }
  // Brings the task of `kind` to `amount`: corn in storage, or that many kitchens or campfires.
  void Reach(TypeTask kind, int32_t amount) {
    if (kind == TypeTask::TaskResource) Manager().SetDataResource(TypeConsumable::Corn, amount);
    for (int i = Count(kind); i < amount; ++i) {
      if (kind == TypeTask::TaskBuilding) Place(TypeBuilding::Kitchen, i);
      if (kind == TypeTask::TaskExtension) Place(TypeExtension::Campfire, i);
    }
    Frames(1);  // what was placed registers on its first frame
  }
  int32_t Count(TypeTask kind) const {
    int32_t n = 0;
    if (kind == TypeTask::TaskBuilding)
      for (const auto& b : Manager().buildings) n += b && b->GetBuildingType() == TypeBuilding::Kitchen;
    if (kind == TypeTask::TaskExtension)
      for (const auto& e : Manager().extensions) n += e && e->GetType() == TypeExtension::Campfire;
    return n;
  }
};

TEST_P(ClassTasks, OneShortOfTheTargetIsRefusedAndAtTheTargetEveryEffectFollows) {
  const TaskCase& c = GetParam();
  OpenWithTasks();
  const int32_t id = IdOf(c.kind);
  Reach(c.kind, c.target - 1);
  Hub().ShowUI();
  Frames(1);
  ASSERT_NE(RowOf(id), nullptr);
  EXPECT_EQ(RowOf(id)->textInfoProgress->text, std::to_string(c.target - 1) + "/" + std::to_string(c.target));

  const int32_t credit = Have(TypeConsumable::CloudCredit), corn = Have(TypeConsumable::Corn);
  const int refused = Played("cue.refused"), pressed = Played("cue.press");
  TapComplete(id);
  Frames(1);
  EXPECT_EQ(Played("cue.refused"), refused + 1);
  EXPECT_EQ(Played("cue.press"), pressed) << "a refusal plays only the refusal cue";
  EXPECT_EQ(Manager().classPointExperiences, 0);
  EXPECT_EQ(Have(TypeConsumable::CloudCredit), credit);
  EXPECT_EQ(Have(TypeConsumable::Corn), corn);
  EXPECT_TRUE(Manager().tasksFinished.empty());
  EXPECT_FALSE(Registry().FindTask(id)->CheckIfFinished());
  EXPECT_TRUE(Toasts().empty());
  EXPECT_FALSE(Saved()) << "a refusal saves nothing";
  ASSERT_NE(RowOf(id), nullptr);

  Reach(c.kind, c.target);
  const int32_t cornAtTarget = Have(TypeConsumable::Corn);
  TapComplete(id);
  EXPECT_EQ(Played("cue.press"), pressed + 2) << "the completion's cue and the save's";
  EXPECT_EQ(Manager().classPointExperiences, 1);
  EXPECT_EQ(Have(TypeConsumable::CloudCredit), credit + 1);
  // Only a resource task hands its target over; buildings and sites stay standing.
  EXPECT_EQ(Have(TypeConsumable::Corn), c.kind == TypeTask::TaskResource ? 0 : cornAtTarget);
  EXPECT_EQ(Count(c.kind), c.kind == TypeTask::TaskResource ? 0 : c.target);
  EXPECT_TRUE(Registry().FindTask(id)->CheckIfFinished());
  EXPECT_EQ(Manager().tasksFinished, std::vector<int32_t>{id});
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Task complete: +1 class point, +1 Cloud Credit"});
  const std::optional<VantorSaveDataCollection> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(std::vector<int32_t>(saved->game_tasksFinished.begin(), saved->game_tasksFinished.end()),
            std::vector<int32_t>{id});
  EXPECT_EQ(saved->game_classPoint, 1);
  Frames(1);
  EXPECT_EQ(RowOf(id), nullptr) << "a finished task leaves the list";
  EXPECT_EQ(Rows<VantorItemClassTask>(Hub().parentItem).size(), 2u) << "the other two stay";
}

TEST_P(ClassTasks, TwoTapsInOneFrameCompleteTheTaskOnce) {
  const TaskCase& c = GetParam();
  OpenWithTasks();
  const int32_t id = IdOf(c.kind);
  Reach(c.kind, 2 * c.target);  // enough for two completions, were a second one paid
  Hub().ShowUI();
  Frames(1);
  const int32_t credit = Have(TypeConsumable::CloudCredit), corn = Have(TypeConsumable::Corn);
  const int refused = Played("cue.refused");
  // The row's operation twice in one frame, as two taps delivered before the rows are rebuilt call it
  // (the row itself stays until the frame ends).
  VantorItemClassTask* row = RowOf(id);
  ASSERT_NE(row, nullptr);
  row->MarkCompleted();
  row->MarkCompleted();
  Frames(1);
  EXPECT_EQ(Played("cue.refused"), refused + 1);
  EXPECT_EQ(Manager().classPointExperiences, 1);
  EXPECT_EQ(Have(TypeConsumable::CloudCredit), credit + 1);
  EXPECT_EQ(Have(TypeConsumable::Corn), c.kind == TypeTask::TaskResource ? corn - c.target : corn);
  EXPECT_EQ(Manager().tasksFinished, std::vector<int32_t>{id});
  EXPECT_EQ(Toasts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClassTasks,
                         ::testing::Values(TaskCase{"Resource", TypeTask::TaskResource, 50},
                                           TaskCase{"Building", TypeTask::TaskBuilding, 2},
                                           TaskCase{"Extension", TypeTask::TaskExtension, 3}),
                         test::ByName());

TEST_F(ClassHubTest, AnEmptyRegistryListsNoTask) {
  Open([] { VantorClassTask::current->maxGroup = 0; });
  Hub().ShowUI();
  Frames(1);
  EXPECT_TRUE(Rows<VantorItemClassTask>(Hub().parentItem).empty());
}

TEST_F(ClassHubTest, ReachingAGradeMovesThePreviewAndOffersTheTasksOfTheNewPoints) {
  Open();
  // Four points earned and one task of those four points left open.
  const std::vector<VantorITask*> open = OfferedAt(4);
  ASSERT_GE(open.size(), 5u);
  VantorITask* last = nullptr;
  for (VantorITask* task : open)
    if (dynamic_cast<DataTaskResource*>(task)) last = task;
  ASSERT_NE(last, nullptr);
  for (VantorITask* task : open)
    if (task != last) task->SetFinished(true);
  Manager().classPointExperiences = 4;
  Reach(*last);
  Hub().ShowUI();
  Frames(1);
  const std::vector<VantorITask*> atFive = OfferedAt(5);
  ASSERT_GT(atFive.size(), open.size()) << "the shipped list offers tasks at 5 points";
  for (VantorITask* task : atFive) {
    if (task->GetNeedPoint() == 5) {
      EXPECT_EQ(RowOf(task->GetTaskID()), nullptr) << task->GetTaskID();
    }
  }
  TapComplete(last->GetTaskID());
  Frames(1);
  EXPECT_EQ(Manager().classPointExperiences, 5);
  for (VantorITask* task : atFive) {
    if (task->GetNeedPoint() == 5) {
      EXPECT_NE(RowOf(task->GetTaskID()), nullptr) << task->GetTaskID();
    }
  }
  EXPECT_EQ(PreviewNames(), std::vector<std::string>{"resource.grits.name"}) << "the next grade, D, at 10";
}

// --- What the tutorial hears.

TEST_F(ClassHubTest, TheTutorialHearsOpeningsCompletionsAndClosingsThatHappened) {
  Open();
  GameObject& holder = scene->CreateObject("tutorial");
  CountingTutorial& tutorial = holder.AddComponent<CountingTutorial>();
  Hub().tutorial = Ref<VantorIClassTutorial>(&tutorial);
  GameObject* open = colony.interface->FindChild("HUD/class tasks");
  ASSERT_NE(open, nullptr);
  open->GetComponent<Button>()->Click();
  Frames(1);
  EXPECT_TRUE(Hub().containerUI->activeInHierarchy());
  EXPECT_EQ(tutorial.opened, 1);

  DataTaskResource* task = nullptr;
  for (VantorITask* t : OfferedAt(0))
    if (!task) task = dynamic_cast<DataTaskResource*>(t);
  ASSERT_NE(task, nullptr);
  Manager().SetDataResource(task->targetResource, task->targetValue - 1);
  TapComplete(task->GetTaskID());
  EXPECT_EQ(tutorial.completed, 0) << "a refused completion is not reported";
  Manager().SetDataResource(task->targetResource, task->targetValue);
  TapComplete(task->GetTaskID());
  EXPECT_EQ(tutorial.completed, 1);

  Hub().containerUI->FindChild("class.close")->GetComponent<Button>()->Click();
  EXPECT_FALSE(Hub().containerUI->activeSelf());
  EXPECT_EQ(tutorial.closed, 1);
  Hub().HiddenUI();  // already closed
  EXPECT_EQ(tutorial.closed, 1);
  EXPECT_EQ(tutorial.opened, 1);
}

// --- The finished tasks and the save.

TEST_F(ClassHubTest, FinishedTasksGoThroughTheSaveFileAndStayHiddenAfterTheRestore) {
  Open();
  const std::vector<VantorITask*> first = OfferedAt(0);
  ASSERT_GE(first.size(), 3u);
  // The first and the third task a new colony is offered, completed in the other order.
  const int32_t a = first[2]->GetTaskID(), b = first[0]->GetTaskID(), open = first[1]->GetTaskID();
  Reach(*first[2]);
  Reach(*first[0]);
  Hub().ShowUI();
  Frames(1);
  TapComplete(a);
  TapComplete(b);
  Frames(1);
  const std::optional<VantorSaveDataCollection> saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(std::vector<int32_t>(saved->game_tasksFinished.begin(), saved->game_tasksFinished.end()),
            (std::vector<int32_t>{a, b}));

  Open();  // a new scene restores the save
  EXPECT_EQ(Manager().classPointExperiences, 2);
  EXPECT_EQ(Manager().tasksFinished, (std::vector<int32_t>{a, b}));
  for (const VantorITask* task : Registry().allTask)
    EXPECT_EQ(task->CheckIfFinished(), task->GetTaskID() == a || task->GetTaskID() == b) << task->GetTaskID();
  Hub().ShowUI();
  Frames(1);
  EXPECT_EQ(RowOf(a), nullptr);
  EXPECT_EQ(RowOf(b), nullptr);
  EXPECT_NE(RowOf(open), nullptr);
}

TEST_F(ClassHubTest, ASaveOfPlacesInTheOfferingOrderMarksThoseTasksAndLeavesUnknownNumbersOut) {
  // A save written when the finished list held places in the offering order (the shipped list's
  // ids are those places), with a number no task has and one listed twice.
  VantorSaveSystem::Use(platform.headlessDevice, *platform.files);
  VantorSaveDataCollection old;
  old.systemID = VantorSaveSystem::IDAsNumber();
  old.game_classPoint = 2;
  old.game_tasksFinished = {3, 9999, 2, 3};
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(old));
  VantorSaveSystem::Release();

  Open();
  EXPECT_EQ(Manager().tasksFinished, (std::vector<int32_t>{3, 2}));
  EXPECT_TRUE(Registry().allTask[1]->CheckIfFinished()) << "the second offered task";
  EXPECT_TRUE(Registry().allTask[2]->CheckIfFinished()) << "the third offered task";
  EXPECT_FALSE(Registry().allTask[0]->CheckIfFinished());
  EXPECT_TRUE(Logged("finished class task 9999 is not in the task list"));
  EXPECT_TRUE(Logged("finished class task 3 is listed twice"));
  EXPECT_EQ(Manager().classPointExperiences, 2);
}

}  // namespace
}  // namespace vantor
