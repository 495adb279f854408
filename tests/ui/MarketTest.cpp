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
    for (GameObject* row : Market().parentItems->children())
      if (auto* item = row->GetComponent<UIItemDigitalMarketBuilding>(); item && !row->IsDestroyed())
        names.push_back(item->textName->termKey);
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
      if (auto* item = row->GetComponent<UIItemDigitalMarketBuilding>(); item && item->textName->termKey == term) {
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
  std::vector<std::string> listed;
  std::vector<std::string> absent;
};

TEST_F(MarketTest, ListsWhatTheClassPointsUnlockAndNeverTheCoordinateCenter) {
  const std::vector<RowsCase> cases = {
      {0,
       {"building.restarea.name", "building.waremine.name", "building.kitchen.name", "extension.cornfield.name",
        "extension.campfire.name", "extension.anvil.name"},
       {"building.coordinatecenter.name", "building.minprod.name", "extension.cactus.name", "extension.minpress.name",
        "extension.pumpjack.name", "extension.vineyard.name"}},
      {5, {"building.minprod.name", "extension.cactus.name"}, {"building.coordinatecenter.name", "extension.minpress.name"}},
      {60,
       {"building.restarea.name", "building.minprod.name", "extension.minpress.name", "extension.pumpjack.name",
        "extension.vineyard.name"},
       {"building.coordinatecenter.name"}},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE("class points " + std::to_string(c.classPoints));
    Manager().classPointExperiences = c.classPoints;
    Market().ShowDigitalMarketing();
    Frames(1);
    const std::vector<std::string> names = RowNames();
    for (const std::string& n : c.listed) EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    for (const std::string& n : c.absent) EXPECT_EQ(std::find(names.begin(), names.end(), n), names.end()) << n;
    EXPECT_EQ(names.size(), Market().offers().size());
  }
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
