// Work areas list the sites that touch them, by the keyword in the site's name.

#include "buildings/VantorBuildingKitchen.h"
#include "buildings/VantorBuildingMinprod.h"
#include "buildings/VantorBuildingWaremine.h"
#include "buildings/BuildingsFixture.h"
#include "platform/Physics.h"

namespace vantor::test {
namespace {

// A site standing on the ground, seen by the area through its volume.
GameObject& Site(Scene& scene, const std::string& name, Vec3 at) {
  GameObject& o = scene.CreateObject(name);
  o.SetLocalPosition(at);
  auto& box = o.AddComponent<BoxCollider>();
  box.SetTrigger(true);
  box.SetSize({1.5f, 2, 1.5f});
  box.SetCenter({0, 1, 0});
  return o;
}

// Which of the building's site lists hold the object, and how often.
std::vector<int> Holding(VantorJobBuilding& b, GameObject& site) {
  std::vector<int> counts;
  for (int32_t i = 0; i < b.SiteListCount(); ++i)
    counts.push_back(static_cast<int>(std::count(b.SiteListAt(i).begin(), b.SiteListAt(i).end(), Ref<GameObject>(&site))));
  return counts;
}

std::vector<int> Only(int32_t list, int32_t lists) {
  std::vector<int> counts(static_cast<size_t>(lists), 0);
  if (list >= 0) counts[static_cast<size_t>(list)] = 1;
  return counts;
}

struct KeywordCase {
  std::string name;
  TypeBuilding kind;
  std::string site;
  int32_t list;  // index of the site list, -1: none
  int32_t lists;
};

class Keywords : public ::testing::TestWithParam<KeywordCase>, public ColonyFixture {};

TEST_P(Keywords, SiteLandsInTheListOfItsFirstKeyword) {
  const KeywordCase& c = GetParam();
  VantorJobBuilding& b = PlaceJob(c.kind, Spot(0));
  GameObject& site = Site(scene, c.site, Spot(0) + Vec3{8, 0, -8});
  Frames(10);  // reported again on every step: still listed once
  EXPECT_EQ(Holding(b, site), Only(c.list, c.lists));
}

// Waremine lists: allCorn, allCornField, allAsdiumOre, allGrape, allVineyard. Minprod: anvil, cactus,
// minpress, pumpjack.
INSTANTIATE_TEST_SUITE_P(
    Table, Keywords,
    ::testing::Values(KeywordCase{"OreDeposit", TypeBuilding::Waremine, "asdiumore 12", 2, 5},
                      KeywordCase{"CornFieldIsNoCorn", TypeBuilding::Waremine, "cornfield 3", 1, 5},
                      KeywordCase{"RipeCorn", TypeBuilding::Waremine, "corn 4", 0, 5},
                      KeywordCase{"GrapefieldIsAVineyard", TypeBuilding::Waremine, "grapefield 5", 4, 5},
                      KeywordCase{"GrapeBunch", TypeBuilding::Waremine, "grape 6", 3, 5},
                      KeywordCase{"UnknownWordIgnored", TypeBuilding::Waremine, "rock 1", -1, 5},
                      KeywordCase{"KeywordsAreCaseSensitive", TypeBuilding::Waremine, "Corn 2", -1, 5},
                      KeywordCase{"Anvil", TypeBuilding::Minprod, "anvil 1", 0, 4},
                      KeywordCase{"Cactus", TypeBuilding::Minprod, "cactus 2", 1, 4},
                      KeywordCase{"Minpress", TypeBuilding::Minprod, "minpress 3", 2, 4},
                      KeywordCase{"Pumpjack", TypeBuilding::Minprod, "pumpjack 4", 3, 4},
                      KeywordCase{"CampfireIsNoMinprodSite", TypeBuilding::Minprod, "campfire 5", -1, 4},
                      KeywordCase{"Campfire", TypeBuilding::Kitchen, "campfire 1", 0, 1},
                      KeywordCase{"MinpressIsNoKitchenSite", TypeBuilding::Kitchen, "minpress 2", -1, 1}),
    ByName{});

TEST_F(ColonyTest, SiteLeavesEveryListWhenItLeavesTheArea) {
  VantorJobBuilding& b = PlaceJob(TypeBuilding::Waremine, Spot(0));
  GameObject& site = Site(scene, "asdiumore 1", Spot(0) + Vec3{6, 0, 6});
  Frames(2);
  ASSERT_EQ(Holding(b, site), Only(2, 5));
  site.SetLocalPosition(Spot(0) + Vec3{30, 0, 30});
  Frames(2);
  EXPECT_EQ(Holding(b, site), Only(-1, 5));
  site.SetLocalPosition(Spot(0) + Vec3{6, 0, 6});  // back in: listed again, once
  Frames(3);
  EXPECT_EQ(Holding(b, site), Only(2, 5));
}

// The area remembers what it learnt of the names it saw: a renamed object is read again, and a crowd
// larger than its memory still lands in the right lists.
TEST_F(ColonyTest, AreaReadsARenamedObjectAgainAndListsACrowdOfSites) {
  VantorJobBuilding& b = PlaceJob(TypeBuilding::Waremine, Spot(0));
  GameObject& renamed = Site(scene, "rock 1", Spot(0) + Vec3{6, 0, 6});
  Frames(2);
  EXPECT_EQ(Holding(b, renamed), Only(-1, 5));
  renamed.SetName("asdiumore 1");
  Frames(1);
  EXPECT_EQ(Holding(b, renamed), Only(2, 5));

  std::vector<GameObject*> crowd;
  for (int i = 0; i < 20; ++i)
    crowd.push_back(&Site(scene, (i % 2 ? "corn " : "grape ") + std::to_string(i),
                          Spot(0) + Vec3{-9.0f + static_cast<float>(i % 5) * 4, 0, -8.0f + static_cast<float>(i / 5) * 4}));
  Frames(2);
  for (size_t i = 0; i < crowd.size(); ++i) EXPECT_EQ(Holding(b, *crowd[i]), Only(i % 2 ? 0 : 3, 5)) << i;
}

TEST_F(ColonyTest, SiteDestroyedInsideTheAreaIsDroppedOnTheBuildingsNextFrame) {
  VantorJobBuilding& b = PlaceJob(TypeBuilding::Minprod, Spot(0));
  GameObject& first = Site(scene, "pumpjack 1", Spot(0) + Vec3{6, 0, 6});
  Frames(2);
  GameObject& second = Site(scene, "pumpjack 2", Spot(0) + Vec3{-6, 0, 6});
  Frames(2);
  ASSERT_EQ(b.SiteListAt(3).size(), 2u);
  scene.Destroy(first);
  Frames(1);
  ASSERT_EQ(b.SiteListAt(3).size(), 1u);
  EXPECT_EQ(b.SiteListAt(3)[0].get(), &second);
}

TEST_F(ColonyTest, SiteInsideTwoAreasIsListedByEveryBuildingOfTheRightKind) {
  Vec3 middle = Spot(0);
  VantorJobBuilding& west = PlaceJob(TypeBuilding::Minprod, middle + Vec3{-10, 0, 0});
  VantorJobBuilding& east = PlaceJob(TypeBuilding::Minprod, middle + Vec3{10, 0, 0});
  VantorJobBuilding& kitchen = PlaceJob(TypeBuilding::Kitchen, middle + Vec3{0, 0, 10});
  GameObject& press = Site(scene, "minpress 9", middle);
  Frames(2);
  EXPECT_EQ(Holding(west, press), Only(2, 4));
  EXPECT_EQ(Holding(east, press), Only(2, 4));
  EXPECT_EQ(Holding(kitchen, press), Only(-1, 1));
}

// The area keeps to the map's axes: a turned building still reaches the corner of its square.
TEST_F(ColonyTest, TurnedBuildingsAreaKeepsToTheMapsAxes) {
  auto& b = PlaceAs<VantorJobBuilding>(TypeBuilding::Waremine, Spot(0), 45);
  GameObject& corner = Site(scene, "asdiumore 3", Spot(0) + Vec3{10, 0, 10});
  Frames(2);
  EXPECT_EQ(Holding(b, corner), Only(2, 5));
}

// A spot of open ground, away from the coordinate center; the tests turn the camera to it.
constexpr Vec3 kInView{200, 0, 188};

TEST_F(ColonyTest, ToggleAreaShowsAndHidesTheMarker) {
  LookAt(kInView);
  VantorJobBuilding& b = PlaceJob(TypeBuilding::Kitchen, kInView);
  Frames(1);
  int presses = Played("cue.press");
  EXPECT_FALSE(b.AreaObject()->activeSelf());
  EXPECT_TRUE(b.ToggleArea());
  EXPECT_TRUE(b.AreaObject()->activeSelf());
  EXPECT_FALSE(b.ToggleArea());
  EXPECT_FALSE(b.AreaObject()->activeSelf());
  EXPECT_EQ(Played("cue.press"), presses + 2);
}

TEST_F(ColonyTest, ToggleAreaShowsAMarkerThatIsOffScreen) {
  VantorJobBuilding& b = PlaceJob(TypeBuilding::Kitchen, Spot(0));
  Frames(1);
  EXPECT_TRUE(b.ToggleArea());
  EXPECT_TRUE(b.ToggleArea());  // shown, but not seen: shown again
  EXPECT_TRUE(b.AreaObject()->activeSelf());
}

}  // namespace
}  // namespace vantor::test
