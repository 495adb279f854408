// The class panel on the real colony, as the player reaches it: the HUD's Tasks button opens it,
// the first task a new colony is offered is completed from its row, and the panel shares the
// screen with no other panel.

#include <gtest/gtest.h>

#include <string>

#include "buildings/BuildingsFixture.h"
#include "core/VantorManager.h"
#include "market/UIDigitalMarket.h"
#include "platform/Ui.h"
#include "progression/VantorClassHub.h"
#include "progression/VantorClassTask.h"

namespace vantor::test {
namespace {

class ClassPanelTest : public ColonyTest {
 public:
  VantorClassHub& Hub() const { return *VantorClassHub::current; }
  void Tap(const std::string& path) {
    GameObject* o = colony.interface->FindChild(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_NE(o->GetComponent<Button>(), nullptr) << path;
    o->GetComponent<Button>()->Click();
  }
  bool Open(const Ref<GameObject>& panel) const { return panel->activeInHierarchy(); }
};

TEST_F(ClassPanelTest, TheHudOpensThePanelAndTheFirstTaskIsCompletedFromItsRow) {
  Tap("HUD/class tasks");
  Frames(1);
  ASSERT_TRUE(Open(Hub().containerUI));
  EXPECT_EQ(Hub().textMyClass->text, "My class: -");
  EXPECT_EQ(Hub().textClassInfoPoint->text, "0/5");

  // The first row is the first task offered; a new colony finishes it with its first building.
  VantorITask* first = VantorClassTask::current->allTask.front();
  ASSERT_EQ(first->GetTypeTask(), TypeTask::TaskBuilding);
  ASSERT_FALSE(Hub().parentItem->children().empty());
  GameObject* row = Hub().parentItem->children().front();
  ASSERT_EQ(row->GetComponent<VantorItemClassTask>()->dataTask, first);
  EXPECT_EQ(row->GetComponent<VantorItemClassTask>()->textInfoProgress->text, "0/1");
  PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(0));
  Frames(1);
  EXPECT_EQ(row->GetComponent<VantorItemClassTask>()->textInfoProgress->text, "1/1");

  const int32_t credit = Manager().GetDataResource(TypeConsumable::CloudCredit);
  row->FindChild("class.complete")->GetComponent<Button>()->Click();
  Frames(1);
  EXPECT_EQ(Manager().classPointExperiences, 1);
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::CloudCredit), credit + 1);
  EXPECT_EQ(Manager().tasksFinished, std::vector<int32_t>{first->GetTaskID()});
  EXPECT_EQ(Hub().textClassInfoPoint->text, "1/5");
  EXPECT_NE(Hub().parentItem->children().front()->GetComponent<VantorItemClassTask>()->dataTask, first);

  Tap("ClassHub/panel/class.close");
  EXPECT_FALSE(Open(Hub().containerUI));
}

TEST_F(ClassPanelTest, OnlyOnePanelIsOpenAtATime) {
  Tap("HUD/market");
  Frames(1);
  ASSERT_TRUE(Open(UIDigitalMarket::current->containerDigitalMarket));
  Tap("HUD/class tasks");
  Frames(1);
  EXPECT_TRUE(Open(Hub().containerUI));
  EXPECT_FALSE(Open(UIDigitalMarket::current->containerDigitalMarket)) << "the class panel closes the market";
  Tap("HUD/market");
  Frames(1);
  EXPECT_TRUE(Open(UIDigitalMarket::current->containerDigitalMarket));
  EXPECT_FALSE(Open(Hub().containerUI)) << "the market closes the class panel";
}

}  // namespace
}  // namespace vantor::test
