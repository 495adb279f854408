// The HUD on the real colony: the grade ladder at its boundaries, the live sentences, and the
// strip's numbers following the ledger.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ColonyRunner.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "core/VantorManager.h"
#include "platform/GameObject.h"
#include "production/OrvUIItemRecipe.h"
#include "production/VantorRecipes.h"
#include "progression/VantorClass.h"
#include "ui/OrvUIRestAreaItems.h"
#include "ui/UIBuilding.h"
#include "ui/UIGame.h"
#include "ui/VantorLocalizationCallback.h"
#include "ui/VantorSettings.h"
#include "workers/VantorWorker.h"
#include "world/CameraController.h"

namespace vantor {
namespace {

class HudTest : public ::testing::Test {
 protected:
  HudTest() {
    RunnerOptions options;
    options.memoryFiles = true;
    runner = std::make_unique<ColonyRunner>(options);
    runner->Step();
  }
  const Label& HudLabel(const char* name) {
    GameObject* hud = runner->scene().Find("HUD");
    EXPECT_NE(hud, nullptr);
    GameObject* child = hud ? hud->FindChild(name) : nullptr;
    Label* label = child ? child->GetComponent<Label>() : nullptr;
    if (!label) throw std::runtime_error(std::string("no HUD label ") + name);
    return *label;
  }
  std::unique_ptr<ColonyRunner> runner;
};

struct GradeCase {
  int32_t points;
  const char* grade;
  int32_t next;
};

TEST_F(HudTest, GradeLadderAtItsBoundaries) {
  const GradeCase cases[] = {{0, "-", 5},          {4, "-", 5},           {5, "E", 10},
                             {9, "E", 10},         {10, "D", 20},         {149, "DDD+++", 150},
                             {150, "C", 200},      {50000, "SSS+++", 1000000000},
                             {999999999, "SSS+++", 1000000000},          {1000000000, "", 0},
                             {-3, "-", 5}};
  const VantorClass& ladder = *VantorClass::current;
  EXPECT_EQ(ladder.dataClass.size(), 62u);
  for (const GradeCase& c : cases) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(ladder.GetClassNama(c.points), c.grade);
    EXPECT_EQ(ladder.GetNextClassPoint(c.points), c.next);
  }
  EXPECT_EQ(ladder.GetClassPointWithName("C+"), 250);
  EXPECT_EQ(ladder.GetClassPointWithName("Z"), 0);
}

TEST_F(HudTest, StripFollowsTheLedgerAndTheClassPoints) {
  VantorManager& state = *VantorManager::current;
  state.SetDataResource(TypeConsumable::CloudCredit, 1234);
  state.SetDataResource(TypeConsumable::SolidAsdium, -2);
  state.classPointExperiences = 150;
  runner->Step();
  EXPECT_EQ(HudLabel("credit").text, "1234");
  EXPECT_EQ(HudLabel("solid").text, "-2");
  EXPECT_EQ(HudLabel("grade").text, "C");
}

TEST_F(HudTest, SentencesCarryTheLiveCapacities) {
  VantorManager& state = *VantorManager::current;
  runner->Step();
  const std::string storage = HudLabel("storage").text;
  EXPECT_NE(storage.find(std::to_string(state.currentStorage) + " / " + std::to_string(state.maxStorage)),
            std::string::npos)
      << storage;
  EXPECT_EQ(storage.find("{["), std::string::npos) << storage;
  const std::string workers = HudLabel("workers").text;
  EXPECT_NE(workers.find("0 / " + std::to_string(state.maxWorker)), std::string::npos) << workers;
}

TEST(HudSentence, EveryPlaceholderIsReplaced) {
  EXPECT_EQ(VantorLocalizationCallback::ReplaceAll("{[n]} of {[n]}", "{[n]}", 3), "3 of 3");
  EXPECT_EQ(VantorLocalizationCallback::ReplaceAll("no numbers", "{[n]}", 3), "no numbers");
  // A value whose text holds the placeholder's start is not replaced again.
  EXPECT_EQ(VantorLocalizationCallback::ReplaceAll("{[n]}{[n]}", "{[n]}", -12), "-12-12");
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

// The recipe panel, opened from the HUD: rows one under the other, and a product made at no site
// shows no site icon.
TEST_F(HudTest, RecipeRowsStackAndAProductOfNoSiteShowsNoSiteIcon) {
  GameObject* book = runner->scene().Find("HUD")->FindChild("recipes");
  ASSERT_NE(book, nullptr);
  book->GetComponent<Button>()->Click();
  for (int i = 0; i < 3; ++i) runner->Step();
  GameObject* rows = runner->scene().Find("RecipePanel")->FindChild("rows");
  ASSERT_NE(rows, nullptr);
  std::vector<Rect> placed;
  bool sawNoSite = false;
  for (GameObject* row : rows->children()) {
    if (!row->activeInHierarchy()) continue;
    const Rect r = row->GetComponent<Panel>()->ScreenRect();
    for (const Rect& other : placed)
      EXPECT_TRUE(r.y >= other.y + other.height || other.y >= r.y + r.height) << row->name() << " overlaps a row above";
    placed.push_back(r);
    const auto* item = row->GetComponent<OrvUIItemRecipe>();
    if (item && item->dataItemRecipe && item->dataItemRecipe->targetExtension == TypeExtension::None) {
      sawNoSite = true;
      EXPECT_FALSE(item->iconExtension->enabled()) << "a blank site icon on " << row->name();
    }
  }
  EXPECT_GE(placed.size(), 2u);
  EXPECT_TRUE(sawNoSite);
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

// The coordinate center's homeless rows carry their worker: its name, and a follow button that
// opens the worker panel with the camera on that worker.
TEST_F(HudTest, HomelessRowsFollowTheirWorker) {
  auto& center = *VantorBuildingCoordinateCenter::current;
  VantorManager::current->SetDataResource(TypeConsumable::CloudCredit, 1000);
  VantorManager::current->maxWorker = 5;  // room for one without a rest area: it stays homeless
  center.ShowUI();
  ASSERT_EQ(center.TryRecruitWorker(), VantorBuildingCoordinateCenter::Recruit::Recruited);
  for (int i = 0; i < 3; ++i) runner->Step();
  GameObject* rows = center.parentItemContent.get();
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->children().size(), 1u);
  GameObject& row = *rows->children()[0];
  const VantorWorker* worker = VantorManager::current->workers.at(0).get();
  auto* item = row.GetComponent<OrvUIItemCoordinateCenter>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->targetWorker.get(), worker);
  EXPECT_EQ(row.FindChild("name")->GetComponent<Label>()->text, worker->gameObject().name());
  row.FindChild("coordinatecenter.follow")->GetComponent<Button>()->Click();
  runner->Step();
  EXPECT_EQ(CameraController::current->targetFollowing.get(), &worker->gameObject());
}

// The recipe book is one panel among the others: opening it closes the settings, opening the
// settings closes it, and the close-all closes it too; so two panels never lie over each other.
TEST_F(HudTest, RecipeBookAndSettingsNeverOpenTogether) {
  Scene& scene = runner->scene();
  GameObject* book = VantorRecipes::current ? VantorRecipes::current->container.get() : nullptr;
  GameObject* settings = VantorSettings::current ? VantorSettings::current->containerUI.get() : nullptr;
  ASSERT_NE(book, nullptr);
  ASSERT_NE(settings, nullptr);
  auto press = [&](GameObject* button) {
    ASSERT_NE(button, nullptr);
    button->GetComponent<Button>()->Click();
    runner->Step();
  };
  GameObject* openBook = scene.Find("HUD")->FindChild("recipes");
  GameObject* openSettings = scene.Find("open settings");

  press(openSettings);
  ASSERT_TRUE(settings->activeSelf());
  press(openBook);
  EXPECT_TRUE(book->activeSelf());
  EXPECT_FALSE(settings->activeSelf()) << "the settings stay open under the recipe book";
  press(openSettings);
  EXPECT_TRUE(settings->activeSelf());
  EXPECT_FALSE(book->activeSelf()) << "the recipe book stays open under the settings";
  press(openBook);
  UIBuilding::current->HiddenAllUIContainers();
  EXPECT_FALSE(book->activeSelf()) << "the close-all leaves the recipe book open";

  // Its close button is a touch target of the size of every other panel's close, not a sliver.
  const Rect close = book->FindChild("close")->GetComponent<Button>()->rect;
  EXPECT_GE(close.width, 80);
  EXPECT_GE(close.height, 40);
}

}  // namespace
}  // namespace vantor
