// Placement on the real colony: where a building may stand (by the tags it touches, with its
// footprint within the buildable area; the same verdict for the scenario runner's place and for
// the market's ghost), the ghost's contacts when what it touches is demolished, the fading of what
// a refused ghost stands in, and the one-finger drag of the ghost.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buildings/BuildingsFixture.h"
#include "construction/VantorPlacement.h"
#include "construction/VantorPlacementRule.h"
#include "construction/VantorPrototype.h"
#include "core/VantorBuildings.h"
#include "core/VantorExtensions.h"
#include "market/UIDigitalMarket.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Visual.h"
#include "ui/OrvUIWorker.h"
#include "ui/UIBuilding.h"

namespace vantor::test {
namespace {

class PlacementTest : public ::testing::Test, public ColonyFixture {
 public:
  ~PlacementTest() override { platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr); }

  UIDigitalMarket& Market() const { return *UIDigitalMarket::current; }

  // Starts placing `kind` as the market's buy button does, with the view over `spot`.
  void StartPlacing(TypeBuilding kind, Vec3 spot) {
    LookAt(spot);
    Market().ShowDigitalMarketing();
    Frames(1);
    const auto& offers = Market().offers();
    const auto it = std::find_if(offers.begin(), offers.end(), [&](const PlacementOffer& o) { return o.building == kind; });
    ASSERT_NE(it, offers.end()) << NameOf(kind);
    Market().StartPlacement(static_cast<int32_t>(it - offers.begin()));
    ASSERT_NE(Market().prototype(), nullptr);
  }
  // Puts the ghost at the spot and lets it hear what it touches there (one fixed step) and judge.
  void GhostTo(Vec3 spot) {
    Market().MoveGhostTo(spot);
    Frames(2);
  }
  int32_t Credit() const { return Manager().GetDataResource(TypeConsumable::CloudCredit); }
};

struct SpotCase {
  const char* name;
  Vec3 spot;
  float heading;
  SpotVerdict verdict;
};

// The buildable area spans x 0..240 and z 160..360, its west edge the edge of the map; a rest area
// is 8 m wide and 6 m deep, with its doors reaching 5.2 m in front (+z) of its centre.
const SpotCase kRestAreaSpots[] = {
    {"wholly inside", {60, 0, 290}, 0, SpotVerdict::Allowed},
    {"turned, its doors still inside", {10, 0, 290}, 90, SpotVerdict::Allowed},
    {"straddling the west edge", {2, 0, 290}, 0, SpotVerdict::OutsideArea},
    {"mostly off the map", {-3, 0, 290}, 0, SpotVerdict::OutsideArea},
    {"its doors over the north edge", {60, 0, 357}, 0, SpotVerdict::OutsideArea},
    {"off the map", {-50, 0, 290}, 0, SpotVerdict::OutsideArea},
    {"far outside the area", {330, 0, 60}, 0, SpotVerdict::OutsideArea},
    {"over the coordinate center", {120, 0, 250}, 0, SpotVerdict::TouchesForbidden},
};

// The runner's place (no ghost: what the template overlaps) and the market's confirmation (what the
// ghost touches) reach the same verdict, and only an allowed spot is paid for and built.
TEST_F(PlacementTest, AFootprintMustLieWhollyWithinTheBuildableArea) {
  const std::optional<PlacementOffer> offer = OfferOf(TypeBuilding::RestArea);
  ASSERT_TRUE(offer);
  Manager().SetDataResource(TypeConsumable::CloudCredit, 10000);
  for (const SpotCase& c : kRestAreaSpots) {
    SCOPED_TRACE(c.name);
    // The market's ghost, confirmed.
    StartPlacing(TypeBuilding::RestArea, c.spot);
    for (int i = 0; i < static_cast<int>(c.heading / UIDigitalMarket::kRotateStep); ++i) Market().Rotate();
    GhostTo(c.spot);
    EXPECT_EQ(Market().spotAllowed(), c.verdict == SpotVerdict::Allowed);
    const int32_t credit = Credit();
    const size_t buildings = Manager().buildings.size();
    Market().Confirm();
    Frames(1);
    EXPECT_EQ(Manager().buildings.size(), buildings + (c.verdict == SpotVerdict::Allowed ? 1 : 0));
    EXPECT_EQ(Credit(), credit - (c.verdict == SpotVerdict::Allowed ? offer->price : 0));
    if (Market().prototype()) Market().Cancel();
    Frames(1);
    // The same spot once more without a ghost, as the runner places: now taken where it was built.
    const PlaceAttempt again = TryPlace(scene, *offer, c.spot, c.heading);
    if (c.verdict == SpotVerdict::Allowed) {
      EXPECT_EQ(again.verdict, SpotVerdict::TouchesForbidden) << "the first one stands there";
    } else {
      EXPECT_EQ(again.verdict, c.verdict);
      EXPECT_EQ(again.outcome, PlaceAttempt::Outcome::SpotRefused);
    }
    Frames(1);
  }
}

struct TagCase {
  const char* name;
  std::vector<const char*> touched;  // tags of the volumes touched ("" untagged); "area" the area
  SpotVerdict verdict;
};

// The rule by the tags touched, over a footprint that lies inside the area when the area is touched.
TEST_F(PlacementTest, TheSpotIsJudgedByTheTagsItTouches) {
  const TagCase cases[] = {
      {"nothing at all", {}, SpotVerdict::OutsideArea},
      {"only the ground", {"Ground"}, SpotVerdict::OutsideArea},
      {"only a worker", {"Player"}, SpotVerdict::OutsideArea},
      {"the ground and the area", {"Ground", "AreaConnected"}, SpotVerdict::Allowed},
      {"and a worker", {"Ground", "AreaConnected", "Player"}, SpotVerdict::Allowed},
      {"and a building", {"Ground", "AreaConnected", "Building"}, SpotVerdict::TouchesForbidden},
      {"and an alien", {"Ground", "AreaConnected", "Alien"}, SpotVerdict::TouchesForbidden},
      {"and something untagged", {"Ground", "AreaConnected", ""}, SpotVerdict::TouchesForbidden},
  };
  const std::vector<WorldShape> footprint = {{WorldShape::Kind::Box, {0, 1, 0}, 0, {4, 1, 3}}};
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Collider*> touched;
    for (const char* tag : c.touched) {
      GameObject& o = scene.CreateObject(std::string("volume ") + tag);
      o.SetTag(tag);
      auto& box = o.AddComponent<BoxCollider>();
      box.SetSize({40, 10, 40});
      touched.push_back(&box);
    }
    EXPECT_EQ(JudgeSpot(touched, footprint), c.verdict);
    for (Collider* t : touched) scene.Destroy(t->gameObject());
    Frames(1);
  }
}

struct AreasCase {
  const char* name;
  float footprintX;  // the footprint's centre; it is 8 m wide
  SpotVerdict verdict;
};

// Two areas side by side (x -20..0 and 0..20) hold a footprint across their seam; one reaching past
// either outer edge does not lie within them.
TEST_F(PlacementTest, AFootprintMayLieAcrossTwoAreasButNotBeyondThem) {
  const AreasCase cases[] = {
      {"across the seam", 0, SpotVerdict::Allowed},
      {"inside the east one", 10, SpotVerdict::Allowed},
      {"along the east edge", 16, SpotVerdict::Allowed},
      {"over the east edge", 18, SpotVerdict::OutsideArea},
      {"over the west edge", -17, SpotVerdict::OutsideArea},
  };
  std::vector<Collider*> areas;
  for (float x : {-10.0f, 10.0f}) {
    GameObject& o = scene.CreateObject("area");
    o.SetTag("AreaConnected");
    o.SetLocalPosition({x, 0, 0});
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize({20, 10, 20});
    areas.push_back(&box);
  }
  for (const AreasCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<WorldShape> footprint = {{WorldShape::Kind::Box, {c.footprintX, 1, 0}, 0, {4, 1, 3}}};
    EXPECT_EQ(JudgeSpot(areas, footprint), c.verdict);
  }
}

// A building demolished under the ghost never says it left; the ghost drops it and turns green.
TEST_F(PlacementTest, ABuildingDestroyedUnderTheGhostNoLongerRefusesTheSpot) {
  const Vec3 spot{60, 0, 290};
  GameObject& standing = Place(TypeBuilding::Waremine, spot);
  Frames(1);
  StartPlacing(TypeBuilding::RestArea, spot);
  GhostTo(spot);
  VantorPrototype& ghost = *Market().prototype();
  ASSERT_FALSE(ghost.canBuild);
  ASSERT_FALSE(ghost._colliders_wrong.empty());
  scene.Destroy(standing);
  Frames(2);
  EXPECT_TRUE(ghost._colliders_wrong.empty());
  for (const Ref<Collider>& r : ghost._colliders_correct) EXPECT_TRUE(r) << "a dead volume is kept";
  EXPECT_TRUE(ghost.canBuild);
}

// Every placeable kind has its own ghost template, pointed at by its catalog record: the real
// model's looks, translucent and tinted, with a building's work area shown untinted.
TEST_F(PlacementTest, EveryPlaceableKindHasAGhostOfItsOwnModel) {
  for (const VantorDataBuilding& r : VantorBuildings::current->buildings) {
    SCOPED_TRACE(std::string(NameOf(r.typeBuilding)));
    if (r.typeBuilding == TypeBuilding::CoordinateCenter) {
      EXPECT_FALSE(r.prototype) << "never sold, so never placed";
      continue;
    }
    ASSERT_TRUE(r.prototype);
    EXPECT_EQ(r.prototype->targetBuilding.get(), r.building.get());
    EXPECT_FALSE(r.prototype->tinted.empty());
    for (const Ref<Visual>& v : r.prototype->tinted) EXPECT_EQ(v->material, VisualMaterial::Translucent);
    if (r.typeBuilding != TypeBuilding::RestArea) {
      GameObject* area = r.prototype->gameObject().FindChild("area_working");
      ASSERT_NE(area, nullptr);
      const Visual* marker = area->children().empty() ? nullptr : area->children().front()->GetComponent<Visual>();
      ASSERT_NE(marker, nullptr);
      EXPECT_TRUE(area->children().front()->activeSelf());
      EXPECT_TRUE(std::none_of(r.prototype->tinted.begin(), r.prototype->tinted.end(),
                               [&](const Ref<Visual>& t) { return t.get() == marker; }));
    }
  }
  for (const VantorDataExtension& r : VantorExtensions::current->extensions) {
    SCOPED_TRACE(std::string(NameOf(r.typeExtension)));
    ASSERT_TRUE(r.prototype);
    EXPECT_EQ(r.prototype->targetBuilding.get(), r.extension.get());
    EXPECT_FALSE(r.prototype->tinted.empty());
  }
}

// A red ghost standing inside a building fades that building, so the player sees the ghost; the
// building's own looks come back once the ghost moves off or the placement ends.
TEST_F(PlacementTest, WhatARefusedGhostStandsInIsFadedUntilItMovesOff) {
  const Vec3 spot{60, 0, 290};
  GameObject& standing = Place(TypeBuilding::Kitchen, spot);
  Frames(1);
  Visual* body = standing.GetComponent<Visual>();
  ASSERT_NE(body, nullptr);
  const VisualMaterial own = body->material;
  const float alpha = body->color.a;
  ASSERT_NE(own, VisualMaterial::Translucent);
  StartPlacing(TypeBuilding::RestArea, spot);
  GhostTo(spot);
  ASSERT_FALSE(Market().spotAllowed());
  EXPECT_EQ(body->material, VisualMaterial::Translucent);
  EXPECT_LT(body->color.a, alpha);
  GhostTo({60, 0, 320});
  EXPECT_EQ(body->material, own);
  EXPECT_FLOAT_EQ(body->color.a, alpha);
  GhostTo(spot);
  ASSERT_EQ(body->material, VisualMaterial::Translucent);
  Market().Cancel();
  Frames(1);
  EXPECT_EQ(body->material, own);
  EXPECT_FLOAT_EQ(body->color.a, alpha);
}

struct DragCase {
  const char* name;
  bool startsOnGhost;
  bool ghostMoves;
  bool cameraMoves;
};

// On a touch screen one finger landing on the ghost drags the ghost and not the view; landing
// beside it, the finger pans the view and leaves the ghost where it stands.
TEST_F(PlacementTest, OneFingerOnTheGhostDragsItAndElsewherePansTheView) {
  const DragCase cases[] = {
      {"on the ghost", true, true, false},
      {"beside the ghost", false, false, true},
  };
  const Vec3 spot{60, 0, 290};
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlacing(TypeBuilding::RestArea, spot);
    GhostTo(spot);
    Input& input = platform.input;
    input.touches = {{7, {1, 1}, {}, TouchPhase::Stationary}};  // a finger rests in the corner: touch screen
    Frames(1);
    input.touches.clear();
    Frames(2);
    const std::optional<Rect> outline = Market().GhostOnScreen();
    ASSERT_TRUE(outline);
    const Vec2 centre{outline->x + outline->width * 0.5f, outline->y + outline->height * 0.5f};
    const Vec2 from = c.startsOnGhost ? centre : Vec2{centre.x, outline->y + outline->height + 120};
    const Vec3 ghostBefore = Market().ghost()->Position();
    const Vec3 cameraBefore = scene.mainCamera()->gameObject().Position();

    input.touches = {{1, from, {}, TouchPhase::Began}};
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      input.touches = {{1, from + Vec2{-12.0f * static_cast<float>(i), 0}, {-12, 0}, TouchPhase::Moved}};
      Frames(1);
    }
    input.touches = {{1, from + Vec2{-120, 0}, {}, TouchPhase::Ended}};
    Frames(1);
    input.touches.clear();
    Frames(1);

    const float ghostMoved = Vec3::Distance(Market().ghost()->Position(), ghostBefore);
    const float cameraMoved = Vec3::Distance(scene.mainCamera()->gameObject().Position(), cameraBefore);
    EXPECT_EQ(ghostMoved > 1, c.ghostMoves) << ghostMoved << " m";
    EXPECT_EQ(cameraMoved > 1, c.cameraMoves) << cameraMoved << " m";
    if (c.ghostMoves) {
      // The point grabbed stays under the finger: the ghost stands where the finger let go.
      const std::optional<Vec2> now = scene.mainCamera()->WorldToScreenPoint(Market().ghost()->Position());
      const std::optional<Vec2> was = scene.mainCamera()->WorldToScreenPoint(ghostBefore);
      ASSERT_TRUE(now && was);
      EXPECT_NEAR(now->x - was->x, -120, 3);
    }
    Market().Cancel();
    Frames(1);
  }
}

// While a placement runs, a tap in the world goes to the placement: a worker picked near the
// press (its pick wins over whatever the ray hit, the ghost included) does not open its panel, and
// the ghost stays. Once the placement ends, the same tap opens the worker's panel again.
TEST_F(PlacementTest, ATapInTheWorldDuringAPlacementOpensNothing) {
  const Vec3 spot{60, 0, 290};
  VantorWorker& worker = NewWorker(spot + Vec3{6, 0, 0});
  StartPlacing(TypeBuilding::RestArea, spot);
  GhostTo(spot + Vec3{-20, 0, 0});
  const auto tapOnTheWorker = [&] {
    const auto at = scene.mainCamera()->WorldToScreenPoint(worker.gameObject().Position() + Vec3{0, 1, 0});
    ASSERT_TRUE(at);
    platform.input.Tap(*at);
    Frames(1);
  };
  const GameObject& workerPanel = *OrvUIWorker::current->containerToolsWorker;
  tapOnTheWorker();
  EXPECT_FALSE(workerPanel.activeSelf()) << "the tap went through the placement to the worker";
  EXPECT_NE(Market().prototype(), nullptr) << "the placement was thrown away";
  Market().Cancel();
  Frames(1);
  tapOnTheWorker();
  EXPECT_TRUE(workerPanel.activeSelf()) << "after the placement the worker answers taps again";
}

}  // namespace
}  // namespace vantor::test
