// Sites that grow: the corn field's four stages and its three corn, the cactus's steps, the
// vineyard's grapes and its ripeness reset.

#include "SiteFixture.h"
#include "extensions/OrvAsdiumOre.h"
#include "extensions/OrvCorn.h"
#include "extensions/OrvGrape.h"
#include "extensions/VantorExtensionCactus.h"
#include "extensions/VantorExtensionCornField.h"
#include "extensions/VantorExtensionVineyard.h"

namespace vantor::test {
namespace {

// Grows corn, cactus water and grapes in simulated time and checks what a worker leaves behind,
// whether it finishes or not. A test places a site, has Touch offer it a worker, lets Run pass the
// waits, then reads the site, the worker and the colony's stock. Growing and picking are separate
// jobs joined by canHarvest: while it is false the field and the vines take growers, and once
// growth sets it the fruit take pickers, until the third pick clears it. The cactus goes from
// growth straight to drawing within one job.
class CornFieldTest : public SiteTest {
 public:
  VantorExtensionCornField& field = Place<VantorExtensionCornField>(sites.cornField);
  // Must stay below field: members are initialized in the order they are declared, and this one
  // reads through that reference.
  float stage = static_cast<float>(field.timeWorking);

  // Which stage visual shows: 'A'..'D', '-' for none, '?' for more than one.
  char ShownStage() const {
    char shown = '-';
    const Ref<GameObject>* stages[] = {&field.stageA, &field.stageB, &field.stageC, &field.stageD};
    // The first active visual sets the letter and a second turns it into '?', which no later one
    // changes back. With B and D active, shown goes from '-' to 'B' to '?'.
    for (int i = 0; i < 4; ++i)
      if ((*stages[i])->activeSelf()) shown = shown == '-' ? static_cast<char>('A' + i) : '?';
    return shown;
  }
  OrvCorn& Corn(int i) const {
    const Ref<GameObject>* fruits[] = {&field.fruit1, &field.fruit2, &field.fruit3};
    return *(*fruits[i])->GetComponent<OrvCorn>();
  }
  // A failed ASSERT returns from Pick alone, so the calling test goes on and its later checks
  // still run.
  void Pick(int i) {
    VantorWorker& picker = Worker(TypeExtension::CornField, TypeConsumable::Corn);
    ASSERT_TRUE(Touch(Corn(i), picker));
    Run(static_cast<float>(Corn(i).timeWorking) + 1);
    ASSERT_TRUE(picker.job_Finished);
  }
};

TEST_F(CornFieldTest, OneWorkerGrowsItThroughFourStagesToThreeCorn) {
  VantorWorker& w = Worker(TypeExtension::CornField, TypeConsumable::Corn);
  ASSERT_TRUE(Touch(field, w));
  Run(kStep);  // the job begins on the worker's first frame there
  const char expected[] = {'A', 'B', 'C', 'D'};
  for (int s = 0; s < 4; ++s) {
    // The single step run above keeps each check one step past the end of its stage, so none falls
    // exactly on the boundary.
    Run(stage);
    EXPECT_EQ(field.nextStage, s + 1);
    EXPECT_EQ(ShownStage(), expected[s]) << "after stage " << s + 1;
  }
  EXPECT_TRUE(field.canHarvest);
  EXPECT_EQ(field.totalFruit, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Corn(i).gameObject().activeSelf());
  EXPECT_TRUE(w.job_Finished);
  EXPECT_EQ(w.job_TargetResource, TypeConsumable::None);
  EXPECT_EQ(w.job_TargetExtension, TypeExtension::CornField);  // the field keeps the errand
  EXPECT_EQ(w.currentEnergy, 100);
  EXPECT_EQ(Stock(TypeConsumable::Corn), 0);  // the field itself gives nothing

  // Ripe, it admits nobody until its corn is picked.
  VantorWorker& late = Worker(TypeExtension::CornField, TypeConsumable::Corn);
  EXPECT_FALSE(Touch(field, late));
}

TEST_F(CornFieldTest, AFieldLeftAfterTheFirstStageShowsNothingThenResumesAtTheSecond) {
  VantorWorker& w = Worker(TypeExtension::CornField, TypeConsumable::Corn);
  ASSERT_TRUE(Touch(field, w));
  Run(kStep + stage);
  ASSERT_EQ(field.nextStage, 1);
  field.SetNoWorker();
  // This passes the end of the second wait with nobody at the field: the stage is not counted, and
  // the first visual is gone as well.
  Run(stage);
  EXPECT_EQ(field.nextStage, 1);
  EXPECT_EQ(ShownStage(), '-');
  // Two of the four waits are still ahead here, and three stage lengths outlast them. Otherwise
  // the old routine could finish a stage for the new worker, and the count below would not come
  // from its own job.
  Run(3 * stage);  // the routine runs out its remaining waits

  VantorWorker& next = Worker(TypeExtension::CornField, TypeConsumable::Corn);
  ASSERT_TRUE(Touch(field, next));
  Run(kStep + stage);
  EXPECT_EQ(field.nextStage, 2);
  EXPECT_EQ(ShownStage(), 'B');
}

TEST_F(CornFieldTest, TheThirdCornPickedStartsTheFieldOver) {
  VantorWorker& w = Worker(TypeExtension::CornField, TypeConsumable::Corn);
  ASSERT_TRUE(Touch(field, w));
  Run(4 * stage + 1);
  ASSERT_TRUE(field.canHarvest);

  Pick(0);
  Pick(1);
  EXPECT_EQ(field.totalFruit, 1);
  EXPECT_FALSE(Corn(0).gameObject().activeSelf());
  EXPECT_TRUE(field.canHarvest);
  Pick(2);

  EXPECT_EQ(Stock(TypeConsumable::Corn), 3);
  EXPECT_FALSE(field.canHarvest);
  EXPECT_EQ(field.nextStage, 0);
  EXPECT_EQ(ShownStage(), '-');
  // The corn are shown again but refuse pickers until the field is ripe once more.
  EXPECT_TRUE(Corn(0).gameObject().activeSelf());
  VantorWorker& picker = Worker(TypeExtension::CornField, TypeConsumable::Corn);
  EXPECT_FALSE(Touch(Corn(0), picker));
  VantorWorker& grower = Worker(TypeExtension::CornField, TypeConsumable::Corn);
  ASSERT_TRUE(Touch(field, grower));
  Run(kStep + stage);
  EXPECT_EQ(field.nextStage, 1);
}

TEST_F(CornFieldTest, ACornLeftEarlyStaysOpenAndTheCountKeeps) {
  // Ripeness is set by hand to skip the growth. nextStage can stay as it was, since no pick is
  // completed here and the field does not start over.
  field.canHarvest = true;
  field.totalFruit = 3;
  field.ShowAllFruit();
  VantorWorker& w = Worker(TypeExtension::CornField, TypeConsumable::Corn);
  ASSERT_TRUE(Touch(Corn(0), w));
  Run(1);
  Corn(0).SetNoWorker();
  // Together with the unit already run, this goes past the end of the picking wait, when the corn
  // would have been hidden and counted off.
  Run(static_cast<float>(Corn(0).timeWorking));
  EXPECT_TRUE(Corn(0).gameObject().activeSelf());
  EXPECT_EQ(field.totalFruit, 3);
  VantorWorker& next = Worker(TypeExtension::CornField, TypeConsumable::Corn);
  EXPECT_TRUE(Touch(Corn(0), next));
}

// Errands that the field places refuse: ore workers at corn and grapes, field workers at ore.
TEST_F(SiteTest, FieldPlacesRefuseWorkersSentForSomethingElse) {
  auto& field = Place<VantorExtensionCornField>(sites.cornField);
  field.canHarvest = true;
  field.ShowAllFruit();
  auto& vines = Place<VantorExtensionVineyard>(sites.vineyard, {40, 0, 40});
  vines.canHarvest = true;
  auto& ore = Place<OrvAsdiumOre>(sites.oreDeposit, {60, 0, 60});
  VantorWorker& miner = Worker(TypeExtension::None, TypeConsumable::AsdiumOre);
  EXPECT_FALSE(Touch(*field.fruit1->GetComponent<OrvCorn>(), miner));
  EXPECT_FALSE(Touch(*vines.fruit1->GetComponent<OrvGrape>(), miner));
  EXPECT_FALSE(Touch(field, miner));
  VantorWorker& farmer = Worker(TypeExtension::CornField, TypeConsumable::Corn);
  EXPECT_FALSE(Touch(ore, farmer));
}

TEST_F(SiteTest, ACactusFromScaleZeroGrowsInTwentyStepsBeforeItsWater) {
  SetStock(TypeConsumable::Barrel, 1);
  auto& cactus = Place<VantorExtensionCactus>(sites.cactus);
  cactus.targetCactus->SetLocalScale({0, 0, 0});
  VantorWorker& w = Worker(TypeExtension::Cactus, TypeConsumable::Water);
  ASSERT_TRUE(Touch(cactus, w));
  Run(kStep);
  EXPECT_EQ(Stock(TypeConsumable::Barrel), 0);  // the barrel goes under the pipe at once

  // From 0 to 2.0 in twenty steps averages 0.1 a step, so nineteen leave the cactus near 1.9 and
  // the pipe still hidden.
  Run(19 * cactus.timePlantWorking);
  EXPECT_LT(cactus.targetCactus->localScale().x, 2.0f);
  EXPECT_FALSE(cactus.objectPipe->activeSelf());
  Run(cactus.timePlantWorking + kStep);
  EXPECT_FLOAT_EQ(cactus.targetCactus->localScale().x, 2.0f);
  EXPECT_TRUE(cactus.objectPipe->activeSelf());
  EXPECT_EQ(Stock(TypeConsumable::Water), 0);

  Run(cactus.timeWorking);
  EXPECT_EQ(Stock(TypeConsumable::Water), 1);
  EXPECT_TRUE(w.job_Finished);
  EXPECT_FALSE(cactus.objectBarrel->activeSelf());
  EXPECT_EQ(cactus.targetCactus->localScale().x, 0.0f);
}

TEST_F(SiteTest, ACactusLeftAtHalfSizeKeepsItAndItsBarrelForTheNextWorker) {
  SetStock(TypeConsumable::Barrel, 1);
  auto& cactus = Place<VantorExtensionCactus>(sites.cactus);
  // Half of the full size of 2.0, so three more steps cannot finish the growth.
  cactus.targetCactus->SetLocalScale({1, 1, 1});
  VantorWorker& w = Worker(TypeExtension::Cactus, TypeConsumable::Water);
  ASSERT_TRUE(Touch(cactus, w));
  Run(kStep + 3 * cactus.timePlantWorking);
  cactus.SetNoWorker();
  Run(cactus.timePlantWorking + cactus.timeWorking + 1);  // the wait it was in, then the drawing wait
  float kept = cactus.targetCactus->localScale().x;
  EXPECT_GT(kept, 1.0f);
  EXPECT_TRUE(cactus.objectBarrel->activeSelf());
  EXPECT_EQ(Stock(TypeConsumable::Water), 0);

  // The first job spent the only barrel. A spare is stocked to show whether the second job takes
  // one; it must still be there at the end.
  SetStock(TypeConsumable::Barrel, 1);
  VantorWorker& next = Worker(TypeExtension::Cactus, TypeConsumable::Water);
  ASSERT_TRUE(Touch(cactus, next));
  ASSERT_TRUE(RunUntil([&] { return next.job_Finished; }, 100));
  EXPECT_EQ(Stock(TypeConsumable::Water), 1);
  EXPECT_EQ(Stock(TypeConsumable::Barrel), 1);  // the barrel left in place served
}

class VineyardTest : public SiteTest {
 public:
  VantorExtensionVineyard& vines = Place<VantorExtensionVineyard>(sites.vineyard);
  OrvGrape& Grape(int i) const {
    const Ref<GameObject>* fruits[] = {&vines.fruit1, &vines.fruit2, &vines.fruit3};
    return *(*fruits[i])->GetComponent<OrvGrape>();
  }
};

TEST_F(VineyardTest, BareVinesRipenAfterEightStepsAndTheThirdPickResetsThem) {
  VantorWorker& w = Worker(TypeExtension::Vineyard, TypeConsumable::Grape);
  ASSERT_TRUE(Touch(vines, w));
  const float step = static_cast<float>(vines.timeWorking);
  // Eight steps take a bunch from 0 to 0.8, 0.1 each, so after seven it stands at 0.7 and the
  // vines are not yet ripe.
  Run(kStep + 7 * step);
  EXPECT_FALSE(vines.canHarvest);
  Run(step + kStep);
  EXPECT_TRUE(vines.canHarvest);
  EXPECT_FLOAT_EQ(Grape(0).gameObject().localScale().x, 0.8f);
  EXPECT_TRUE(w.job_Finished);
  EXPECT_EQ(w.currentEnergy, 100 - vines.energyConsume);  // once per growth job

  for (int i = 0; i < 3; ++i) {
    VantorWorker& picker = Worker(TypeExtension::Vineyard, TypeConsumable::Grape);
    ASSERT_TRUE(Touch(Grape(i), picker));
    Run(static_cast<float>(Grape(i).timeWorking) + 1);
    // A picked bunch is shrunk to zero, where a picked corn is deactivated, so regrowth starts
    // from this scale.
    EXPECT_EQ(Grape(i).gameObject().localScale().x, 0.0f);
    // True after the first and second pick (i of 0 and 1), false after the third (i of 2).
    EXPECT_EQ(vines.canHarvest, i < 2) << "after pick " << i + 1;
  }
  EXPECT_EQ(Stock(TypeConsumable::Grape), 3);
  VantorWorker& grower = Worker(TypeExtension::Vineyard, TypeConsumable::Grape);
  EXPECT_TRUE(Touch(vines, grower));
}

TEST_F(VineyardTest, AGrapePickerGainsEnergyEvenIfItLeavesAndTheBunchStays) {
  vines.canHarvest = true;
  Grape(0).gameObject().SetLocalScale({0.8f, 0.8f, 0.8f});
  VantorWorker& w = Worker(TypeExtension::Vineyard, TypeConsumable::Grape, 50);
  ASSERT_TRUE(Touch(Grape(0), w));
  Run(1);
  // The point of energy comes early in the picking, not with the grape, so leaving before the end
  // does not take it back.
  EXPECT_EQ(w.currentEnergy, 51);
  Grape(0).SetNoWorker();
  Run(static_cast<float>(Grape(0).timeWorking));
  EXPECT_EQ(w.currentEnergy, 51);
  EXPECT_FLOAT_EQ(Grape(0).gameObject().localScale().x, 0.8f);
  EXPECT_EQ(Stock(TypeConsumable::Grape), 0);
}

TEST_F(VineyardTest, HalfGrownGrapesKeepTheirSizeForTheNextJob) {
  VantorWorker& w = Worker(TypeExtension::Vineyard, TypeConsumable::Grape);
  ASSERT_TRUE(Touch(vines, w));
  const float step = static_cast<float>(vines.timeWorking);
  Run(kStep + 3 * step + kStep);
  vines.SetNoWorker();
  // Long enough for the fourth wait to end without a worker, which must add nothing.
  Run(2 * step);
  EXPECT_FLOAT_EQ(Grape(0).gameObject().localScale().x, 0.3f);
  VantorWorker& next = Worker(TypeExtension::Vineyard, TypeConsumable::Grape);
  ASSERT_TRUE(Touch(vines, next));
  // Growth goes on from 0.3, so five steps of 0.1 reach the ripe 0.8; a start from zero would
  // stand at 0.5 here and fail.
  Run(kStep + 5 * step + kStep);
  EXPECT_TRUE(vines.canHarvest);
}

}  // namespace
}  // namespace vantor::test
