// The repair and demolition dialogs on the real colony, opened on a job building from its panel
// and on a rest area as its own panel opens them: every press with the cue it plays, what it
// spends, and a demolition that gives exactly its Trash whatever else happens in the frame.

#include "BuildingPanelFixture.h"

namespace vantor::test {
namespace {

// Names a case of a table crossed with the two building families.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& p) const {
    return std::string(std::get<0>(p.param).name) +
           (std::get<1>(p.param) == TypeBuilding::Waremine ? "_Waremine" : "_RestArea");
  }
};

struct RepairCase {
  const char* name;
  int health;  // of 100 before the press
  int ore, solid, classPoints;
  const char* button;
  int healthAfter;  // after the building's next frame
  int oreAfter, solidAfter;
  int cue;
};

const RepairCase kRepairs[] = {
    {"OreOnADamagedBuilding", 60, 10, 0, 0, "repair.with-ore", 65, 9, 0, 0},
    {"OreAtFullHealth", 100, 10, 0, 0, "repair.with-ore", 100, 10, 0, 1},
    {"SolidAtFullHealth", 100, 0, 5, 80, "repair.with-solid", 100, 0, 5, 1},
    {"SolidIsCappedAtTheMaximum", 99, 0, 1, 80, "repair.with-solid", 100, 0, 0, 0},
    {"NoOreInStorage", 60, 0, 5, 80, "repair.with-ore", 60, 0, 5, 1},
    {"NegativeOreBalance", 60, -3, 0, 0, "repair.with-ore", 60, -3, 0, 1},
    {"SolidStillLockedByClassPoints", 60, 0, 5, 79, "repair.with-solid", 60, 0, 5, 1},
};

class Repairing : public ::testing::TestWithParam<std::tuple<RepairCase, TypeBuilding>>, public BuildingPanelFixture {
 protected:
  // Opens the repair dialog on `building`: a job building from its panel's button, a rest area
  // as its own panel does.
  void OpenRepair(VantorBuilding& building) {
    if (auto* job = dynamic_cast<VantorJobBuilding*>(&building)) {
      JobPanel().ShowBuilding(job->gameObject());
      Frames(1);
      PressOnJobPanel("buildingjob.repair");
    } else {
      Repair().ShowUI(building.gameObject());
    }
  }
};

TEST_P(Repairing, APressRepairsOnceOrIsRefusedSpendingNothing) {
  const auto& [c, kind] = GetParam();
  auto& building = PlaceAs<VantorBuilding>(kind, Spot(1));
  Frames(1);
  ASSERT_EQ(building.GetMaxHealth(), 100);
  building.currentHealth = c.health;
  Manager().SetDataResource(TypeConsumable::AsdiumOre, c.ore);
  Manager().SetDataResource(TypeConsumable::SolidAsdium, c.solid);
  Manager().classPointExperiences = c.classPoints;
  OpenRepair(building);
  ASSERT_TRUE(Shown(Repair().containerUI));
  EXPECT_EQ(Repair().textHealth->text, std::to_string(c.health) + "/100");
  EXPECT_EQ(Repair().textResourceAsdiumOre->text, std::to_string(c.ore));
  EXPECT_EQ(Repair().textResourceSolidAsdium->text, std::to_string(c.solid));
  EXPECT_EQ(Repair().textBenefitAsdiumOre->text, "+5");
  EXPECT_EQ(Repair().textBenefitSolidAsdium->text, "+100");

  const int presses = Cue(0), refusals = Cue(1);
  Press(*Repair().containerUI, c.button);
  EXPECT_EQ(Cue(0) - presses, c.cue == 0 ? 1 : 0);
  EXPECT_EQ(Cue(1) - refusals, c.cue == 1 ? 1 : 0);
  Frames(1);
  EXPECT_EQ(building.GetCurrentHealth(), c.healthAfter);
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::AsdiumOre), c.oreAfter);
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::SolidAsdium), c.solidAfter);
  EXPECT_EQ(Repair().textHealth->text, std::to_string(c.healthAfter) + "/100");
}

INSTANTIATE_TEST_SUITE_P(Cases, Repairing,
                         ::testing::Combine(::testing::ValuesIn(kRepairs),
                                            ::testing::Values(TypeBuilding::Waremine, TypeBuilding::RestArea)),
                         CaseName{});

class PanelsWithoutABuilding : public ::testing::Test, public BuildingPanelFixture {};

TEST_F(PanelsWithoutABuilding, RepairAndDemolitionAreRefused) {
  const int refusals = Cue(1);
  Repair().RepairWithAsdiumOre();
  Repair().RepairWithSolidAsdium();
  Destroy().BuildingDestroy();
  EXPECT_EQ(Cue(1), refusals + 3);
}

// --- Demolition: the confirmation, then exactly 100 Trash once, whatever the frame held.

struct DemolishCase {
  const char* name;
  // What happens to the building earlier in the frame of the confirmation.
  void (*before)(VantorBuilding&);
  bool pressTwice;
  bool repairAfter;  // the repair dialog's solid repair pressed after the confirmation
};

const DemolishCase kDemolitions[] = {
    {"Damaged", [](VantorBuilding& b) { b.currentHealth = 40; }, false, false},
    {"RepairedAboveTheMaximumThisFrame",
     [](VantorBuilding& b) {
       b.currentHealth = 99;
       b.AddHealth(100);  // 199 until the building's next frame
     },
     false, false},
    {"ShotDownThisFrameToo", [](VantorBuilding& b) { b.SubstractHealth(500); }, false, false},
    {"ConfirmedTwice", [](VantorBuilding&) {}, true, false},
    {"RepairedAfterTheConfirmation", [](VantorBuilding&) {}, false, true},
};

class Demolishing : public ::testing::TestWithParam<std::tuple<DemolishCase, TypeBuilding>>,
                    public BuildingPanelFixture {};

TEST_P(Demolishing, GivesExactly100TrashOnceAndTheBuildingIsGone) {
  const auto& [c, kind] = GetParam();
  auto& building = PlaceAs<VantorBuilding>(kind, Spot(1));
  Frames(1);
  Manager().SetDataResource(TypeConsumable::Trash, 0);
  Manager().SetDataResource(TypeConsumable::SolidAsdium, 5);
  Manager().classPointExperiences = 80;
  if (auto* job = dynamic_cast<VantorJobBuilding*>(&building)) {
    JobPanel().ShowBuilding(job->gameObject());
    Frames(1);
    PressOnJobPanel("buildingjob.demolish");
  } else {
    Destroy().ShowUI(building.gameObject());  // as the rest-area panel opens it
  }
  EXPECT_EQ(Cue(3), 1);  // the alarm of the question
  ASSERT_TRUE(Shown(Destroy().containerUI));
  Repair().targetBuilding = Ref<GameObject>(&building.gameObject());  // chosen for repair before

  c.before(building);
  Press(*Destroy().containerUI, "demolish.confirm");
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::Trash), 100);  // on the press itself
  EXPECT_EQ(Cue(2), 1);
  EXPECT_FALSE(Shown(Destroy().containerUI));
  EXPECT_FALSE(Shown(JobPanel().containerUI));
  if (c.pressTwice) {
    const int refusals = Cue(1);
    Destroy().BuildingDestroy();  // the same frame: the building is already coming down
    EXPECT_EQ(Cue(1), refusals + 1);
  }
  if (c.repairAfter) {
    const int refusals = Cue(1);
    Repair().RepairWithSolidAsdium();
    EXPECT_EQ(Cue(1), refusals + 1);
    EXPECT_EQ(Manager().GetDataResource(TypeConsumable::SolidAsdium), 5);
  }
  Ref<GameObject> gone(&building.gameObject());
  Frames(3);
  EXPECT_FALSE(gone);
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::Trash), 100);
  EXPECT_EQ(Cue(2), 1);
  for (const Ref<VantorIBuilding>& b : Manager().buildings) EXPECT_NE(b.get(), static_cast<VantorIBuilding*>(&building));
}

INSTANTIATE_TEST_SUITE_P(Cases, Demolishing,
                         ::testing::Combine(::testing::ValuesIn(kDemolitions),
                                            ::testing::Values(TypeBuilding::Waremine, TypeBuilding::RestArea)),
                         CaseName{});

TEST_F(PanelsWithoutABuilding, CancellingTheDemolitionKeepsTheBuilding) {
  auto& building = PlaceAs<VantorBuilding>(TypeBuilding::Kitchen, Spot(1));
  Frames(1);
  JobPanel().ShowBuilding(building.gameObject());
  Frames(1);
  PressOnJobPanel("buildingjob.demolish");
  const int presses = Cue(0);
  Press(*Destroy().containerUI, "demolish.cancel");
  EXPECT_EQ(Cue(0), presses + 1);
  EXPECT_FALSE(Shown(Destroy().containerUI));
  Frames(2);
  EXPECT_EQ(building.GetCurrentHealth(), 100);
  EXPECT_TRUE(Registered(building));
}

}  // namespace
}  // namespace vantor::test
