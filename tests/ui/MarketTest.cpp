// The market on the real colony: its rows by class points, and the placement a purchase starts,
// confirmed at a good spot and at a bad one, or cancelled.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "buildings/BuildingsFixture.h"
#include "buildings/VantorIBuilding.h"
#include "core/VantorManager.h"
#include "market/UIDigitalMarket.h"
#include "platform/Camera.h"
#include "platform/Ui.h"
#include "ui/UIBuilding.h"

namespace vantor::test {
namespace {

class MarketTest : public ::testing::Test, public ColonyFixture {
 public:
  ~MarketTest() override { platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr); }

  UIDigitalMarket& Market() const { return *UIDigitalMarket::current; }

  // The name terms of the rows the open panel shows, in row order.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (GameObject* row : Market().parentItems->children()) {
      if (row->IsDestroyed()) continue;
      if (auto* item = row->GetComponent<UIItemDigitalMarketBuilding>()) names.push_back(item->buildingName->termKey);
      if (auto* item = row->GetComponent<UIItemDigitalMarketExtension>()) names.push_back(item->extensionName->termKey);
    }
    return names;
  }

  // Presses a widget's button found by its object's name under `root`.
  static Button* ButtonNamed(GameObject& root, const std::string& name) {
    if (root.name() == name)
      if (Button* b = root.GetComponent<Button>()) return b;
    for (GameObject* child : root.children())
      if (Button* b = ButtonNamed(*child, name)) return b;
    return nullptr;
  }

  // Opens the market from the HUD and buys the row of `term`.
  void BuyFromTheMarket(const std::string& term) {
    Button* open = ButtonNamed(*colony.interface, "market");
    ASSERT_NE(open, nullptr);
    open->Click();
    Frames(1);
    ASSERT_TRUE(Market().containerDigitalMarket->activeInHierarchy());
    for (GameObject* row : Market().parentItems->children())
      if (auto* item = row->GetComponent<UIItemDigitalMarketBuilding>(); item && item->buildingName->termKey == term) {
        Button* buy = ButtonNamed(*row, "market.buy");
        ASSERT_NE(buy, nullptr);
        buy->Click();
        return;
      }
    FAIL() << "no market row for " << term;
  }

  // Points at `spot` on the ground as the player does and runs a frame: the ghost follows the ray,
  // and hears what it touches there on the next fixed step.
  void PointAt(Vec3 spot) {
    LookAt(spot);
    Frames(1);
    auto at = scene.mainCamera()->WorldToScreenPoint(spot);
    ASSERT_TRUE(at);
    platform.input.pointerPosition = *at;
    Frames(2);
  }

  int32_t Credit() const { return Manager().GetDataResource(TypeConsumable::CloudCredit); }
  size_t BuildingCount() const { return Manager().buildings.size(); }
};

struct RowsCase {
  int32_t classPoints;
  int menu;  // 1 buildings, 2 extensions
  std::vector<std::string> listed;  // in row order, all of them
};

// Only what the class points have reached, an item needing exactly the points included; never the
// coordinate center.
TEST_F(MarketTest, EachMenuListsWhatTheClassPointsUnlockAndNeverTheCoordinateCenter) {
  const std::vector<std::string> buildings0 = {"building.restarea.name", "building.waremine.name",
                                               "building.kitchen.name"};
  std::vector<std::string> buildings5 = buildings0;
  buildings5.push_back("building.minprod.name");
  const std::vector<std::string> extensions0 = {"extension.cornfield.name", "extension.campfire.name",
                                                "extension.anvil.name"};
  std::vector<std::string> extensions5 = extensions0, extensions30, extensions45, extensions60;
  extensions5.push_back("extension.cactus.name");
  extensions30 = extensions5;
  extensions30.push_back("extension.minpress.name");
  extensions45 = extensions30;
  extensions45.push_back("extension.vineyard.name");
  extensions60 = extensions30;
  extensions60.insert(extensions60.end(), {"extension.pumpjack.name", "extension.vineyard.name"});
  const std::vector<RowsCase> cases = {
      {0, 1, buildings0},   {5, 1, buildings5},   {30, 1, buildings5},  {45, 1, buildings5},  {60, 1, buildings5},
      {0, 2, extensions0},  {5, 2, extensions5},  {30, 2, extensions30}, {45, 2, extensions45}, {60, 2, extensions60},
      {4, 2, extensions0},  {29, 2, extensions5}, {59, 2, extensions45},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE("class points " + std::to_string(c.classPoints) + ", menu " + std::to_string(c.menu));
    Manager().classPointExperiences = c.classPoints;
    Market().ShowDigitalMarketing();
    Market().ChangeMenu(c.menu);
    Frames(1);
    EXPECT_EQ(RowNames(), c.listed);
    EXPECT_EQ(Market().offers().size(), c.listed.size());
    EXPECT_EQ(Market().textMenuResource->termKey,
              c.menu == 1 ? "digital-market.menu.buildings" : "digital-market.menu.extensions");
    Market().HiddenDigitalMarketing();
  }
}

TEST_F(MarketTest, TheMarketOpensOnBuildingsAndReopensOnTheLastMenu) {
  Market().ShowDigitalMarketing();
  Frames(1);
  EXPECT_EQ(Market().menuActive(), DigitalMarketMenu::BUILDINGS);
  EXPECT_EQ(RowNames().front(), "building.restarea.name");
  EXPECT_TRUE(Market().tabMarkerBuildings->activeSelf());
  EXPECT_FALSE(Market().tabMarkerExtensions->activeSelf());
  Market().ChangeMenu(2);
  Market().HiddenDigitalMarketing();
  Frames(1);
  EXPECT_FALSE(Market().containerDigitalMarket->activeInHierarchy());
  Manager().classPointExperiences = 5;  // the rows are made afresh at the opening
  Market().ShowDigitalMarketing();
  Frames(1);
  EXPECT_EQ(Market().menuActive(), DigitalMarketMenu::EXTENSIONS);
  EXPECT_EQ(RowNames().back(), "extension.cactus.name");
  EXPECT_FALSE(Market().tabMarkerBuildings->activeSelf()) << "the open menu's tab is marked, the other not";
  EXPECT_TRUE(Market().tabMarkerExtensions->activeSelf());
  // A row shows its description, price and the icon of what pays.
  for (GameObject* row : Market().parentItems->children())
    if (auto* item = row->GetComponent<UIItemDigitalMarketExtension>(); item && !row->IsDestroyed()) {
      EXPECT_EQ(item->buildingDescription->termKey, Manager().GetDescription(item->dataItem->extension));
      EXPECT_EQ(item->extensionPrice->args, std::vector<std::string>{std::to_string(item->dataItem->price)});
      EXPECT_EQ(item->iconResource->sprite, Manager().GetIcon(item->dataItem->paidIn));
    }
}

// The header's stocks follow the ledger while the market is open, whoever changes it.
TEST_F(MarketTest, TheStocksFollowTheLedgerWhileOpen) {
  Market().ShowDigitalMarketing();
  Frames(1);
  const struct {
    TypeConsumable kind;
    Ref<Label> UIDigitalMarket::*label;
  } stocks[] = {{TypeConsumable::CloudCredit, &UIDigitalMarket::textResourceCloudCredit},
                {TypeConsumable::SolidAsdium, &UIDigitalMarket::textResourceSolidAsdium},
                {TypeConsumable::AsdiumOre, &UIDigitalMarket::textResourceAsdiumOre}};
  for (const auto& s : stocks) {
    SCOPED_TRACE(NameOf(s.kind));
    Manager().AddResource(s.kind, 7);
    Frames(1);
    EXPECT_EQ((Market().*s.label)->text, std::to_string(Manager().GetDataResource(s.kind)));
    Manager().SubResource(s.kind, 3);
    Frames(1);
    EXPECT_EQ((Market().*s.label)->text, std::to_string(Manager().GetDataResource(s.kind)));
  }
}

// The icon shows the description on a card over the row, with a press; a tap on the card hides it, silently.
TEST_F(MarketTest, ARowsCardShowsItsDescriptionUntilTapped) {
  Market().ShowDigitalMarketing();
  Frames(1);
  GameObject& row = *Market().parentItems->children().front();
  auto& item = *row.GetComponent<UIItemDigitalMarketBuilding>();
  ASSERT_FALSE(item.cardDetailItem->activeSelf());
  const int pressed = Played("cue.press");
  ButtonNamed(row, "market.details")->Click();
  Frames(1);
  EXPECT_TRUE(item.cardDetailItem->activeInHierarchy());
  EXPECT_EQ(Played("cue.press"), pressed + 1);
  EXPECT_EQ(item.cardDetailItem->GetComponentInChildren<Label>()->termKey, Manager().GetDescription(TypeBuilding::RestArea));
  ButtonNamed(*item.cardDetailItem, "market.details.close")->Click();
  Frames(1);
  EXPECT_FALSE(item.cardDetailItem->activeSelf());
  EXPECT_EQ(Played("cue.press"), pressed + 1);
}

// A build with too little of the paying resource is refused and starts nothing.
TEST_F(MarketTest, ABuildWithTooLittleToPayIsRefused) {
  Manager().SubResource(TypeConsumable::CloudCredit, Credit());
  const int refused = Played("cue.refused");
  BuyFromTheMarket("building.restarea.name");
  Frames(1);
  EXPECT_EQ(Played("cue.refused"), refused + 1);
  EXPECT_EQ(Market().ghost(), nullptr);
  EXPECT_TRUE(Market().containerDigitalMarket->activeInHierarchy());
}

struct PlaceCase {
  const char* name;
  Vec3 spot;
  bool placed;
};

TEST_F(MarketTest, ConfirmPaysAndBuildsOnlyWhereTheRuleAllows) {
  const PlaceCase cases[] = {
      {"inside the buildable area", {60, 0, 290}, true},
      {"outside the buildable area", {330, 0, 60}, false},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuyFromTheMarket("building.restarea.name");
    ASSERT_NE(Market().ghost(), nullptr);
    EXPECT_TRUE(Market().toolsPrototype->activeInHierarchy());
    EXPECT_FALSE(Market().containerDigitalMarket->activeInHierarchy());
    PointAt(c.spot);
    const Vec3 at = Market().ghost()->Position();
    EXPECT_NEAR(at.x, c.spot.x, 0.05f);
    EXPECT_NEAR(at.z, c.spot.z, 0.05f);
    EXPECT_EQ(Market().spotAllowed(), c.placed);

    const int32_t credit = Credit();
    const size_t buildings = BuildingCount();
    const int refusedBefore = Played("cue.refused");
    Market().Confirm();
    Frames(1);
    if (c.placed) {
      EXPECT_EQ(Credit(), credit - Market().offers().front().price);
      EXPECT_EQ(BuildingCount(), buildings + 1);
      EXPECT_EQ(Market().ghost(), nullptr);
      EXPECT_FALSE(Market().toolsPrototype->activeInHierarchy());
    } else {
      EXPECT_EQ(Credit(), credit);
      EXPECT_EQ(BuildingCount(), buildings);
      EXPECT_EQ(Played("cue.refused"), refusedBefore + 1);
      EXPECT_NE(Market().ghost(), nullptr);  // the player may move it on
      Market().Cancel();
    }
  }
}

TEST_F(MarketTest, CancelRemovesTheGhostAndTheControls) {
  const int32_t credit = Credit();
  BuyFromTheMarket("building.waremine.name");
  Frames(1);
  ASSERT_NE(Market().ghost(), nullptr);
  for (int i = 0; i < 25; ++i) Market().Rotate();
  EXPECT_FLOAT_EQ(Market().rotation(), 15);  // once round and one step on
  Market().Cancel();
  Frames(1);
  EXPECT_EQ(Market().ghost(), nullptr);
  EXPECT_TRUE(UIBuilding::current->containerPrototype->children().empty());
  EXPECT_FALSE(Market().toolsPrototype->activeInHierarchy());
  EXPECT_EQ(Credit(), credit);

  // With no ghost left, confirm refuses and hides the controls.
  const int refused = Played("cue.refused");
  Market().Confirm();
  EXPECT_EQ(Played("cue.refused"), refused + 1);
}

struct HoldCase {
  int framesPerSecond;
  float heldSeconds;  // 0: pressed and released in one frame
  float degrees;      // where the ghost has turned to
};

// A tap turns one step; holding adds one step at 0.3 s and one every 0.12 s after, at any frame rate.
TEST_F(MarketTest, RotateTurnsByPressLengthTheSameAtEveryFrameRate) {
  const HoldCase cases[] = {
      {30, 0, 15}, {120, 0, 15}, {30, 0.2f, 15}, {120, 0.2f, 15}, {30, 1.2f, 135}, {120, 1.2f, 135},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.framesPerSecond) + " fps, held " + std::to_string(c.heldSeconds) + " s");
    BuyFromTheMarket("building.waremine.name");
    Frames(1);
    Button* rotate = ButtonNamed(*Market().toolsPrototype, "placement.rotate");
    ASSERT_NE(rotate, nullptr);
    rotate->Press();
    const int frames = static_cast<int>(std::lround(c.heldSeconds * static_cast<float>(c.framesPerSecond)));
    for (int i = 0; i < frames; ++i) scene.Frame(1.0f / static_cast<float>(c.framesPerSecond));
    rotate->Release();
    Frames(3);  // released: no more turning
    EXPECT_FLOAT_EQ(Market().rotation(), c.degrees);
    EXPECT_FLOAT_EQ(std::fmod(Market().rotation(), 15.0f), 0.0f);
    Market().Cancel();
  }
}

}  // namespace
}  // namespace vantor::test
