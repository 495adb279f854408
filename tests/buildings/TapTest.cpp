// A tap on a building opens its panel, unless it started over the interface.

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "buildings/VantorIBuildingPanel.h"
#include "buildings/BuildingsFixture.h"
#include "platform/Camera.h"
#include "platform/Ui.h"

namespace vantor::test {
namespace {

// Presses on points of the world and checks which panel answers. A tap starts as a world position,
// goes through the camera to a screen point and into the input, and takes effect in the next
// frame, so the camera has to face the spot first. The recorder stands in for the shared building
// panels and keeps each building it is asked to show; the center is checked by its own container,
// and the work area by a ray cast without a tap.
class RecordingPanel : public ComponentOf<RecordingPanel>, public VantorIBuildingPanel {
 public:
  std::vector<GameObject*> shown;
  void ShowBuilding(GameObject& building) override { shown.push_back(&building); }
};

// A spot of open ground, away from the coordinate center; the tests turn the camera to it.
constexpr Vec3 kInView{200, 0, 188};

struct TapCase {
  std::string name;
  TypeBuilding kind;
  bool overInterface;
};

class Tap : public ::testing::TestWithParam<TapCase>, public ColonyFixture {
 protected:
  Tap() {
    GameObject& o = scene.CreateObject("panels");
    panel = &o.AddComponent<RecordingPanel>();
    // Both slots get the same recorder, so a case shows that a panel opened for the building, not
    // which of the two it was.
    VantorIBuildingPanel::jobPanel = Ref<VantorIBuildingPanel>(panel);
    VantorIBuildingPanel::restAreaPanel = Ref<VantorIBuildingPanel>(panel);
    LookAt(kInView);
  }
  void TapOn(const GameObject& o, float height) {
    // The height lifts the aim from the object's position on the ground up into its body.
    auto at = scene.mainCamera()->WorldToScreenPoint(o.Position() + Vec3{0, height, 0});
    ASSERT_TRUE(at);
    platform.input.Tap(*at);
    Frames(1);
  }
  RecordingPanel* panel = nullptr;
};

TEST_P(Tap, OpensTheKindsPanelOnlyFromTheWorld) {
  auto& b = PlaceAs<VantorBuilding>(GetParam().kind, kInView);
  Frames(1);
  // Set before the press, because whether a tap counts depends on where it started.
  scene.ui().overridePointerOver = GetParam().overInterface;
  TapOn(b.gameObject(), 2);
  EXPECT_FALSE(b._isMe);  // cleared by every press
  // Comparing the whole list also catches a panel opened twice by one tap.
  if (GetParam().overInterface)
    EXPECT_TRUE(panel->shown.empty());
  else
    EXPECT_EQ(panel->shown, std::vector<GameObject*>{&b.gameObject()});
}

INSTANTIATE_TEST_SUITE_P(Kinds, Tap,
                         ::testing::Values(TapCase{"Waremine", TypeBuilding::Waremine, false},
                                           TapCase{"RestArea", TypeBuilding::RestArea, false},
                                           TapCase{"KitchenUnderThePanel", TypeBuilding::Kitchen, true}),
                         ByName{});

// A worker standing inside a work area can still be tapped: the area lies flat on the ground.
TEST_F(ColonyTest, WorkAreaLetsTapsThroughToWhatStandsInside) {
  LookAt(kInView);
  PlaceJob(TypeBuilding::Kitchen, kInView);
  // The offset puts the worker clear of the kitchen's body but still within its work area.
  VantorWorker& w = NewWorker(kInView + Vec3{-8, 0, -8});
  Frames(1);
  auto at = scene.mainCamera()->WorldToScreenPoint(w.gameObject().Position() + Vec3{0, 1, 0});
  ASSERT_TRUE(at);
  auto hit = scene.physics().Raycast(scene.mainCamera()->ScreenPointToRay(*at), 1000);
  ASSERT_TRUE(hit);
  // If the area's volume stopped rays, the hit could belong to the kitchen's area instead of the
  // worker.
  EXPECT_EQ(&hit->collider->gameObject(), &w.gameObject());
}

TEST_F(ColonyTest, TappedCenterOpensItsOwnPanel) {
  LookAt(kInView);
  auto& center = PlaceAs<VantorBuildingCoordinateCenter>(TypeBuilding::CoordinateCenter, kInView);
  Frames(1);
  auto at = scene.mainCamera()->WorldToScreenPoint(center.gameObject().Position() + Vec3{0, 4, 0});
  ASSERT_TRUE(at);
  platform.input.Tap(*at);
  Frames(1);
  EXPECT_TRUE(center.containerUI->activeSelf());
  center.HiddenUI();
  // Hiding works within the call, so no frame is needed before this check.
  EXPECT_FALSE(center.containerUI->activeSelf());
}

}  // namespace
}  // namespace vantor::test
