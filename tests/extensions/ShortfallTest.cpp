// Shortfalls are silent: a worker short of a site's energy is sent home to eat without losing any;
// a site short of an input makes nothing and ends the trip the way its kind does.

#include <string>

#include "SiteFixture.h"
#include "extensions/OrvAsdiumOre.h"
#include "extensions/VantorExtensionAnvil.h"
#include "extensions/VantorExtensionCactus.h"
#include "extensions/VantorExtensionCampfire.h"
#include "extensions/VantorExtensionCornField.h"
#include "extensions/VantorExtensionMinpress.h"
#include "extensions/VantorExtensionPumpjack.h"
#include "extensions/VantorExtensionVineyard.h"

namespace vantor::test {
namespace {

// ---------------------------------------------------------------- too tired

struct TiredCase {
  // Becomes part of the GoogleTest case name, so it must be unique and hold only letters, digits
  // and underscores.
  std::string name;
  // Places the site and supplies what it needs. It is a plain function taking the fixture, because
  // the table is built before any test object exists to place something in.
  OrvIJobPlace& (*place)(SiteTest&);
  // Goes into the worker as its target extension, and the plan below as its planned resource;
  // together they are what a dispatched worker brings to the site.
  TypeExtension sentFor;
  TypeConsumable plan;
};

class TooTired : public SiteTest, public ::testing::WithParamInterface<TiredCase> {};

// This and the next functions supply the site's input, so that low energy is the only thing that
// can stop the job.
OrvIJobPlace& Anvil(SiteTest& t) {
  t.SetStock(TypeConsumable::AsdiumOre, 5);
  return t.Place<VantorExtensionAnvil>(t.sites.anvil);
}
OrvIJobPlace& Cactus(SiteTest& t) {
  t.SetStock(TypeConsumable::Barrel, 1);
  return t.Place<VantorExtensionCactus>(t.sites.cactus);
}
OrvIJobPlace& Campfire(SiteTest& t) {
  t.SetStock(TypeConsumable::Corn, 1);
  return t.Place<VantorExtensionCampfire>(t.sites.campfire);
}
// An unloaded press would treat the visit as a delivery trip; with barrel and corn in place the
// worker arrives to press, which is the step that charges energy.
OrvIJobPlace& FullMinpress(SiteTest& t) {
  auto& m = t.Place<VantorExtensionMinpress>(t.sites.minpress);
  m.objectBarrel->SetActive(true);
  m.counterResource = VantorExtensionMinpress::kLoad;
  return m;
}
OrvIJobPlace& Pumpjack(SiteTest& t) {
  t.SetStock(TypeConsumable::Barrel, 1);
  return t.Place<VantorExtensionPumpjack>(t.sites.pumpjack);
}
OrvIJobPlace& Ore(SiteTest& t) { return t.Place<OrvAsdiumOre>(t.sites.oreDeposit); }
OrvIJobPlace& Vineyard(SiteTest& t) { return t.Place<VantorExtensionVineyard>(t.sites.vineyard); }

const TiredCase kTired[] = {
    {"Anvil", Anvil, TypeExtension::Anvil, TypeConsumable::Bowl},
    {"Cactus", Cactus, TypeExtension::Cactus, TypeConsumable::Water},
    {"Campfire", Campfire, TypeExtension::Campfire, TypeConsumable::RoastedCorn},
    {"Minpress", FullMinpress, TypeExtension::Minpress, TypeConsumable::CornOil},
    {"Pumpjack", Pumpjack, TypeExtension::Pumpjack, TypeConsumable::BlackOil},
    {"OreDeposit", Ore, TypeExtension::None, TypeConsumable::AsdiumOre},
    // Kept waiting here, a tired worker would never get to eat: the vineyard sends it home too.
    {"Vineyard", Vineyard, TypeExtension::Vineyard, TypeConsumable::Grape},
};

// The worker gets one unit less than the site charges: for a charge of 3 it arrives with 2 and
// must leave with 2. It ends with the no-energy flag set but neither working nor finished, and the
// place is free for someone else.
TEST_P(TooTired, TheWorkerIsSentHomeWithItsEnergyAndTheStockUntouched) {
  const TiredCase& c = GetParam();
  OrvIJobPlace& place = c.place(*this);
  // With a charge of 0 the worker would start at -1 and the case would prove nothing about a
  // shortage.
  ASSERT_GT(place.GetEnergyConsume(), 0) << "the template should charge energy";
  int32_t energy = place.GetEnergyConsume() - 1;
  VantorWorker& w = Worker(c.sentFor, c.plan, energy);
  // Indexed directly by consumable number, which starts at 1, so entry 0 stays unused and the
  // array needs one more place. The snapshot is taken after the site function has stocked its
  // input and before the worker touches the site.
  int32_t stock[VantorConstant::kConsumableCount + 1];
  for (int32_t k = 1; k <= VantorConstant::kConsumableCount; ++k) stock[k] = Stock(static_cast<TypeConsumable>(k));

  ASSERT_TRUE(Touch(place, w));
  // 600 frames, so a charge or a withdrawal that came late would show as well.
  Run(60);

  EXPECT_TRUE(w.job_NoEnergy);
  EXPECT_EQ(w.currentEnergy, energy);
  EXPECT_FALSE(w.job_Working);
  EXPECT_FALSE(w.job_Finished);
  EXPECT_FALSE(place.HaveWorker());
  for (int32_t k = 1; k <= VantorConstant::kConsumableCount; ++k)
    EXPECT_EQ(Stock(static_cast<TypeConsumable>(k)), stock[k]) << NameOf(static_cast<TypeConsumable>(k));
}

INSTANTIATE_TEST_SUITE_P(EverySiteThatCharges, TooTired, ::testing::ValuesIn(kTired),
                         [](const auto& row) { return row.param.name; });

// The corn field is the exception to the cases above: a worker with 0 energy is accepted, the
// field reaches its next stage after one working time, and the worker is not sent home.
TEST_F(SiteTest, TheCornFieldGrowsForATiredWorker) {
  auto& field = Place<VantorExtensionCornField>(sites.cornField);
  VantorWorker& w = Worker(TypeExtension::CornField, TypeConsumable::Corn, 0);
  ASSERT_TRUE(Touch(field, w));
  Run(static_cast<float>(field.timeWorking) + 1);
  EXPECT_EQ(field.nextStage, 1);
  EXPECT_FALSE(w.job_NoEnergy);
}

// ---------------------------------------------------------------- short of an input

struct StockCase {
  std::string name;
  OrvIJobPlace& (*place)(SiteTest&);
  TypeExtension sentFor;
  TypeConsumable plan;
  int32_t ore;  // AsdiumOre in stock; nothing else is
  // What the trip ends with.
  bool finished;
  // What the worker names as its result, which is not proof that anything was made: roasting
  // without corn reports RoastedCorn while the stock stays at 0.
  TypeConsumable report;
  // The resource whose stock is compared with the amount made; it can differ from the report, as
  // for the anvil's barrel, which reports None.
  TypeConsumable product;
  int32_t made;
  // Tells only whether the worker fell below its 100 energy, not by how much.
  bool energySpent;
};

class ShortStock : public SiteTest, public ::testing::WithParamInterface<StockCase> {};

// These functions place a site and stock nothing; the ore a row asks for is set by the test
// itself.
OrvIJobPlace& BareAnvil(SiteTest& t) { return t.Place<VantorExtensionAnvil>(t.sites.anvil); }
OrvIJobPlace& BareCactus(SiteTest& t) { return t.Place<VantorExtensionCactus>(t.sites.cactus); }
OrvIJobPlace& BareCampfire(SiteTest& t) { return t.Place<VantorExtensionCampfire>(t.sites.campfire); }
OrvIJobPlace& BareMinpress(SiteTest& t) { return t.Place<VantorExtensionMinpress>(t.sites.minpress); }
OrvIJobPlace& BarePumpjack(SiteTest& t) { return t.Place<VantorExtensionPumpjack>(t.sites.pumpjack); }
// Bowl, water and the first corn on the fire; the trip for the second corn finds none.
OrvIJobPlace& GritsWaitingForCorn(SiteTest& t) {
  auto& c = t.Place<VantorExtensionCampfire>(t.sites.campfire);
  c.object_Bowl->SetActive(true);
  c.object_WaterBowl->SetActive(true);
  c.object_Corn1->SetActive(true);
  return c;
}

// The rows show three endings. Anvil and campfire finish the job and spend the energy, whatever
// was made. Cactus and minpress let the worker go unfinished with its energy intact. The pumpjack
// finishes but charges nothing, since nothing was delivered or collected.
const StockCase kStock[] = {
    // Barrels cost 3 ore: with 2 nothing is made, yet the job is over and its energy spent.
    {"AnvilBarrelWithTwoOre", BareAnvil, TypeExtension::Anvil, TypeConsumable::Barrel, 2, true,
     TypeConsumable::None, TypeConsumable::Barrel, 0, true},
    {"AnvilBowlWithOneOre", BareAnvil, TypeExtension::Anvil, TypeConsumable::Bowl, 1, true, TypeConsumable::Bowl,
     TypeConsumable::Bowl, 1, true},
    // Roasting reports its product even without corn.
    {"RoastingWithoutCorn", BareCampfire, TypeExtension::Campfire, TypeConsumable::RoastedCorn, 0, true,
     TypeConsumable::RoastedCorn, TypeConsumable::RoastedCorn, 0, true},
    // The trip meant for the second corn cooks anyway.
    {"GritsWithoutTheSecondCorn", GritsWaitingForCorn, TypeExtension::Campfire, TypeConsumable::Grits, 0, true,
     TypeConsumable::Grits, TypeConsumable::Grits, 1, true},
    {"CactusWithoutBarrel", BareCactus, TypeExtension::Cactus, TypeConsumable::Water, 0, false,
     TypeConsumable::None, TypeConsumable::Water, 0, false},
    {"MinpressWithoutBarrel", BareMinpress, TypeExtension::Minpress, TypeConsumable::CornOil, 0, false,
     TypeConsumable::None, TypeConsumable::CornOil, 0, false},
    {"PumpjackWithNothingToDoOrCollect", BarePumpjack, TypeExtension::Pumpjack, TypeConsumable::BlackOil, 0, true,
     TypeConsumable::None, TypeConsumable::BlackOil, 0, false},
};

// Two rows do yield one item: a bowl, for which a single ore is enough, and the grits. For the
// others the stock of the product must stay at 0. In each row the place must be free again at the
// end.
TEST_P(ShortStock, NothingIsMadeAndTheTripEndsTheKindsWay) {
  const StockCase& c = GetParam();
  SetStock(TypeConsumable::AsdiumOre, c.ore);
  OrvIJobPlace& place = c.place(*this);
  VantorWorker& w = Worker(c.sentFor, c.plan);
  ASSERT_TRUE(Touch(place, w));

  // Has to outlast the working times of the anvil and the campfire, because their workers are
  // released only when the job is over.
  Run(60);

  EXPECT_FALSE(place.HaveWorker());
  EXPECT_FALSE(w.job_Working);
  EXPECT_FALSE(w.job_NoEnergy);
  EXPECT_EQ(w.job_Finished, c.finished);
  EXPECT_EQ(w.job_TargetResource, c.report);
  EXPECT_EQ(Stock(c.product), c.made);
  EXPECT_EQ(w.currentEnergy < 100, c.energySpent);
}

INSTANTIATE_TEST_SUITE_P(EveryInput, ShortStock, ::testing::ValuesIn(kStock),
                         [](const auto& row) { return row.param.name; });

// Looks closer at the minpress ending from the table: the worker is let go within one frame, with
// what it shows in its hands reset but its trip flags left alone.
TEST_F(SiteTest, AMinpressShortOfBarrelsResetsTheWorkersPoseAndKeepsItsFlags) {
  auto& press = Place<VantorExtensionMinpress>(sites.minpress);
  VantorWorker& w = Worker(TypeExtension::Minpress, TypeConsumable::CornOil);
  GameObject& carried = scene->CreateObject("barrel carried", &w.gameObject());
  // Worker() assigns no carried parts, so the case hangs its own object here to be able to see it
  // hidden.
  w.part_ResourceBarrel = Ref<GameObject>(&carried);
  ASSERT_TRUE(Touch(press, w));
  Run(kStep);
  EXPECT_FALSE(carried.activeSelf());
  // Worker() set this flag, and the press must not clear it: the worker is turned away without its
  // trip counting as done.
  EXPECT_TRUE(w.job_Ready);
  EXPECT_FALSE(w.job_Finished);
}

}  // namespace
}  // namespace vantor::test
