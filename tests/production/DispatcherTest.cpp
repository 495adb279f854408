// The dispatcher as a job door calls it: one ready worker at its door, a building with a few sites,
// and what the worker is told to do. Each row sets up only what its case needs.

#include <functional>

#include "buildings/VantorDoorKitchen.h"
#include "buildings/VantorDoorMinprod.h"
#include "buildings/VantorDoorWaremine.h"
#include "extensions/OrvAsdiumOre.h"
#include "extensions/OrvCorn.h"
#include "extensions/OrvGrape.h"
#include "extensions/VantorExtensionAnvil.h"
#include "extensions/VantorExtensionCactus.h"
#include "extensions/VantorExtensionCampfire.h"
#include "extensions/VantorExtensionCornField.h"
#include "extensions/VantorExtensionMinpress.h"
#include "extensions/VantorExtensionPumpjack.h"
#include "extensions/VantorExtensionVineyard.h"
#include "platform/EngineTestFixture.h"
#include "production/SmallColony.h"

namespace vantor::test {
namespace {

using C = TypeConsumable;
using E = TypeExtension;

// No building or site in these tests stands at this point, so finding it as the destination
// afterwards means the worker was not sent anywhere.
constexpr Vec3 kNowhere{99, 0, 99};  // where the worker was heading before the call
// No row expects the dispatcher to write this resource, so a field that still holds it was left
// alone.
constexpr C kHeld = C::UniqueBone;   // what the worker's pre- and plan-resource held before

// Common ground for the rows and the single tests: a ready worker with a home, three job
// buildings, and helpers that add sites to their lists. The worker has no job yet, so each test
// calls Employ before LetsWorking.
class Dispatch : public SmallColony {
 public:
  Dispatch() {
    // Every material starts in stock, so a recipe runs short only where a row sets one to zero.
    StockEverything(20);
    home = &Home("home", {20, 0, 0});
    worker = &Worker("Bob", {5, 0, 5});
    // Home and worker point at each other. A test that makes the worker homeless has to decide
    // which of the two links to cut, and the outcome differs: see AHomelessWorkerLosesItsJob.
    home->targetWorker = worker;
    worker->targetDoorRestArea = home;
    worker->job_Ready = true;
    // 50 covers the default site cost of 10 but neither the 60 nor the 80 that the too-tired tests
    // use.
    worker->currentEnergy = 50;
    worker->job_TargetPreResource = kHeld;
    worker->job_TargetPlanResource = kHeld;
    worker->agent->SetDestination(kNowhere);
    // JobBuilding returns the building and sets the door pointer passed as its last argument.
    // DoorFor dereferences these pointers, so all three buildings must exist before a worker is
    // employed.
    waremine = &JobBuilding<VantorBuildingWaremine>("waremine", {0, 0, 30}, waremineDoor);
    kitchen = &JobBuilding<VantorBuildingKitchen>("kitchen", {30, 0, 30}, kitchenDoor);
    minprod = &JobBuilding<VantorBuildingMinprod>("minprod", {60, 0, 30}, minprodDoor);
  }

  // The door of the building that makes `product`, with the worker employed there.
  VantorJobDoor& DoorFor(TypeConsumable product) {
    for (const VantorServedProduct& s : VantorRecipes::kServedProducts)
      if (s.product == product) {
        if (s.building == TypeBuilding::Kitchen) return *kitchenDoor;
        if (s.building == TypeBuilding::Minprod) return *minprodDoor;
      }
    // Reached for waremine products and also for a product missing from the table, so the worker
    // has a job even in the row whose product no door serves.
    return *waremineDoor;
  }

  // Adds a child named after its site, so the "spot" of "press" is found as "press spot". It
  // stands apart from the site, which lets a row tell a worker sent to the part from one sent to
  // the site itself.
  GameObject& Part(GameObject& site, const std::string& name, bool shown) {
    GameObject& p = Object(site.name() + " " + name, site.Position() + Vec3{0, 0, 1}, &site);
    p.SetActive(shown);
    return p;
  }
  // Creates a site and appends it to the given list. The search order is the order of these calls;
  // x only keeps the positions apart, so that the destination tells which site was chosen.
  template <class Site>
  Site& Place(SiteList& list, const std::string& name, float x, int32_t energy = 10) {
    GameObject& o = Object(name, {x, 0, 50});
    Site& s = o.AddComponent<Site>();
    s.energyConsume = energy;
    list.push_back(&o);
    return s;
  }
  // Gives the site a worker of its own, which makes it occupied. It returns the same site so that
  // it can wrap the call that places it.
  template <class Site>
  Site& Taken(Site& site) {
    site.targetWorker = &Worker(site.gameObject().name() + " worker", {0, 0, 0});
    return site;
  }
  static void Hide(Component& c) { c.gameObject().SetActive(false); }

  // Both bowls exist on every fire and only their visibility differs: a shown bowl means grits
  // have been started here, and a shown water bowl means the water has been brought.
  VantorExtensionCampfire& Campfire(const std::string& name, float x, bool bowl, bool water = false) {
    auto& fire = Place<VantorExtensionCampfire>(kitchen->allCampFire, name, x);
    fire.object_Bowl = &Part(fire.gameObject(), "bowl", bowl);
    fire.object_WaterBowl = &Part(fire.gameObject(), "water", water);
    return fire;
  }
  // The barrel's visibility says whether the press is loaded. The spot is a separate object
  // because the worker is sent there and not to the press.
  VantorExtensionMinpress& Minpress(const std::string& name, float x, bool barrel) {
    auto& press = Place<VantorExtensionMinpress>(minprod->allExtensionMinpress, name, x);
    press.objectBarrel = &Part(press.gameObject(), "barrel", barrel);
    press.positionResource = &Part(press.gameObject(), "spot", true);
    return press;
  }
  // Shows the first emptyBarrels of the three barrels: 2 shows empty1 and empty2 and hides empty3.
  // Barrels and oil have separate spots, so the destination reveals which of the two the worker
  // was asked to bring.
  VantorExtensionPumpjack& Pumpjack(const std::string& name, float x, bool open, int emptyBarrels) {
    auto& pump = Place<VantorExtensionPumpjack>(minprod->allExtensionPumpjack, name, x);
    pump.isEmptyMaterial = open;
    pump.objectEmptyBarrel1 = &Part(pump.gameObject(), "empty1", emptyBarrels > 0);
    pump.objectEmptyBarrel2 = &Part(pump.gameObject(), "empty2", emptyBarrels > 1);
    pump.objectEmptyBarrel3 = &Part(pump.gameObject(), "empty3", emptyBarrels > 2);
    pump.positionEmptyBarrel = &Part(pump.gameObject(), "barrel spot", true);
    pump.positionCornOilBarrel = &Part(pump.gameObject(), "oil spot", true);
    return pump;
  }
  VantorExtensionCornField& CornField(const std::string& name, float x, bool ripe) {
    auto& field = Place<VantorExtensionCornField>(waremine->allCornField, name, x);
    field.canHarvest = ripe;
    return field;
  }
  // The plant has no ripeness of its own here; it counts as ripe when the field it points to can
  // be harvested. Plants and fields sit in separate lists, so a row must place both.
  OrvCorn& Corn(const std::string& name, float x, VantorExtensionCornField& field) {
    auto& corn = Place<OrvCorn>(waremine->allCorn, name, x, 0);
    corn.targetCornField = &field;
    return corn;
  }
  VantorExtensionVineyard& Vineyard(const std::string& name, float x, bool ripe) {
    auto& v = Place<VantorExtensionVineyard>(waremine->allVineyard, name, x);
    v.canHarvest = ripe;
    return v;
  }
  // The scale stands for growth: the rows put 0.79 and 0.8 on either side of the limit at which a
  // grape may be picked.
  OrvGrape& Grape(const std::string& name, float x, VantorExtensionVineyard& vineyard, float scale) {
    auto& grape = Place<OrvGrape>(waremine->allGrape, name, x, 0);
    grape.targetVineyard = &vineyard;
    grape.gameObject().SetLocalScale({scale, scale, scale});
    return grape;
  }

  // These point into objects the scene holds. Once a test destroys a building, its pointers here
  // must not be used again.
  VantorDoorRestArea* home = nullptr;
  VantorWorker* worker = nullptr;
  VantorBuildingWaremine* waremine = nullptr;
  VantorBuildingKitchen* kitchen = nullptr;
  VantorBuildingMinprod* minprod = nullptr;
  VantorDoorWaremine* waremineDoor = nullptr;
  VantorDoorKitchen* kitchenDoor = nullptr;
  VantorDoorMinprod* minprodDoor = nullptr;
};

// One row: arrange changes the fixture, and the other members say what the worker must look like
// after the call. The defaults describe a worker that was not touched.
struct Case {
  std::string name;
  C product;
  std::function<void(Dispatch&)> arrange;
  const char* walkTo;  // the object the worker is sent to; nullptr: its destination stays
  // A row that leaves these out still checks them: both must hold what they held before the call.
  C plan = kHeld, pre = kHeld;
  E extension = E::None;
  bool tooTired = false;
};

// A row whose worker is sent nowhere and keeps its plan.
Case Stays(std::string name, C product, std::function<void(Dispatch&)> arrange) {
  // Only the first four members are given, so such a row also demands no extension and no
  // tiredness mark.
  return {std::move(name), product, std::move(arrange), nullptr};
}

// Each row runs on a fresh fixture, so rows cannot affect one another. What does matter is the
// order of the placing calls within a row.
const Case kCases[] = {
    // --- When nobody is sent.
    Stays("StorageFullStopsEveryone", C::AsdiumOre,
          [](Dispatch& d) {
            // A free ore is within reach, so the full storage is the only thing left to keep the
            // worker where it is.
            d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "ore", 10);
            d.FillStorage();
          }),
    Stays("StorageFullAtTheKitchenToo", C::RoastedCorn,
          [](Dispatch& d) {
            d.Campfire("fire", 10, false);
            d.FillStorage();
          }),
    Stays("RecipeShortOfMaterial", C::RoastedCorn,
          [](Dispatch& d) {
            d.Campfire("fire", 10, false);
            // Overrides the stock of 20 from the constructor; the empty fire alone would have been
            // a valid choice.
            d.Stock(C::Corn, 0);
          }),
    Stays("ProductWithoutRecipe", C::Barrel,
          [](Dispatch& d) {
            d.Place<VantorExtensionAnvil>(d.minprod->allExtensionAnvil, "anvil", 10);
            // The new book knows only the bowl, which is made at an anvil too. The barrel
            // therefore has a free site but no recipe.
            d.recipes->dataItemRecipes = {Recipe(C::Bowl)};
          }),
    Stays("ProductNoDoorServes", C::SolidAsdium, [](Dispatch&) {}),
    Stays("NotReadyYet", C::AsdiumOre,
          [](Dispatch& d) {
            d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "ore", 10);
            d.worker->job_Ready = false;
          }),
    Stays("AlreadyWorking", C::AsdiumOre,
          [](Dispatch& d) {
            d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "ore", 10);
            // The worker is still marked ready here, so the working mark has to stop it by itself.
            d.worker->job_Working = true;
          }),
    Stays("AlreadyHoldsASite", C::AsdiumOre,
          [](Dispatch& d) {
            auto& ore = d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "ore", 10);
            // Only the worker's side of the link is set; the ore still has no worker. The refusal
            // must come from what the worker holds, not from the site being occupied.
            d.worker->targetJobPlace = Ref<OrvAsdiumOre>(&ore);
          }),
    {"EnergyShortIsTooTired", C::AsdiumOre,
     [](Dispatch& d) { d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "ore", 10, 60); }, nullptr, kHeld, kHeld,
     E::None, true},
    {"BlackOilRecipeShortAfterSearch", C::BlackOil,
     [](Dispatch& d) {
       // The pump would take barrels, and those are in stock. Only the corn oil is missing, and
       // the row expects no trace of the pump in the worker's plan, resource or extension.
       d.Pumpjack("pump", 10, true, 0);
       d.Stock(C::CornOil, 0);
     },
     nullptr},

    // --- No site passes: back to the door, else home, else (corn and grape) to the book.
    {"NoFreeSiteBackToDoor", C::AsdiumOre,
     [](Dispatch& d) {
       // One ore fails for being occupied and the other for being hidden, so the list is not empty
       // and yet offers nothing.
       d.Taken(d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "taken ore", 10));
       Dispatch::Hide(d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "hidden ore", 12));
     },
     "waremine door"},
    {"WrongBuildingKindFindsNothing", C::Water,
     [](Dispatch& d) {
       d.Place<VantorExtensionCactus>(d.minprod->allExtensionCactus, "cactus", 10);
       // Replaces the employment made by the test body. The cactus is in the minprod list, but the
       // search looks in the building the worker is employed at, the kitchen.
       d.Employ(*d.worker, *d.kitchenDoor);
     },
     "kitchen door"},
    {"CandidateOfAnotherKindEndsTheSearch", C::RoastedCorn,
     [](Dispatch& d) {
       // The anvil comes first in the list. The usable fire behind it is not reached, because an
       // entry without the expected component ends the search instead of being skipped.
       d.Place<VantorExtensionAnvil>(d.kitchen->allCampFire, "anvil among fires", 10);
       d.Campfire("fire", 12, false);
     },
     "kitchen door"},
    {"NoSiteWithoutDoorObjectGoesHome", C::Grape,
     [](Dispatch& d) {
       d.worker->targetJob.Reset();
       // A ripe vineyard is no place to work by itself, since only a growing one passes, so the
       // search fails. With no door to return to, the worker goes home.
       d.Vineyard("ripe vineyard", 10, true);
     },
     "home"},
    {"CornWithNowhereToGoWalksToTheBook", C::Corn,
     [](Dispatch& d) {
       d.worker->targetJob.Reset();
       d.worker->targetDoorRestArea.Reset();
       d.home->targetWorker.Reset();
       // Neither field passes: one is growing but occupied, the other free but ripe. Job and home
       // are gone as well, which leaves the book as the last place to go.
       d.Taken(d.CornField("busy field", 10, false));
       d.CornField("ripe field", 12, true);
     },
     "Recipes"},
    {"OreWithNowhereToGoStaysPut", C::AsdiumOre,
     [](Dispatch& d) {
       // The same loss of job and home as in the corn row above, but ore has no walk to the book,
       // so the old destination remains.
       d.worker->targetJob.Reset();
       d.worker->targetDoorRestArea.Reset();
       d.home->targetWorker.Reset();
     },
     nullptr},

    // --- Each product searches its own list with its own test, in list order.
    {"OreFirstFreeAndShown", C::AsdiumOre,
     [](Dispatch& d) {
       d.Taken(d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "taken ore", 10));
       Dispatch::Hide(d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "hidden ore", 12));
       d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "ore", 14);
       // A second valid ore shows that the search stops at the first match and does not go on to
       // the last.
       d.Place<OrvAsdiumOre>(d.waremine->allAsdiumOre, "later ore", 16);
     },
     "ore", C::AsdiumOre, kHeld, E::None},
    {"CornRipePlantFirst", C::Corn,
     [](Dispatch& d) {
       // The growing field would be a valid choice when no plant is ripe. The row shows that a
       // ripe plant wins over it, and that a plant on a growing field is passed over.
       auto& growing = d.CornField("growing field", 10, false);
       auto& ripe = d.CornField("ripe field", 12, true);
       d.Corn("unripe corn", 14, growing);
       d.Corn("corn", 16, ripe);
     },
     "corn", C::Corn, C::RoastedCorn, E::CornField},
    {"CornElseAGrowingFieldShownOrNot", C::Corn,
     [](Dispatch& d) {
       d.CornField("ripe field", 10, true);
       // Unlike ore, a growing field is accepted while hidden.
       Dispatch::Hide(d.CornField("growing field", 12, false));
     },
     "growing field", C::Corn, kHeld, E::CornField},
    {"RoastingTakesAnEmptyFire", C::RoastedCorn,
     [](Dispatch& d) {
       d.Campfire("grits fire", 10, true);
       d.Campfire("fire", 12, false);
     },
     "fire", C::RoastedCorn, kHeld, E::Campfire},
    {"GritsPreferTheFireWithABowl", C::Grits,
     [](Dispatch& d) {
       // Grits move through three stages over these rows: an empty fire asks for a bowl, a fire
       // with a bowl asks for water, and one with both asks for corn. A started fire wins even
       // when an empty one precedes it.
       d.Campfire("empty fire", 10, false);
       d.Campfire("grits fire", 12, true);
     },
     "grits fire", C::Grits, C::Water, E::Campfire},
    {"GritsBringCornOnceWaterIsThere", C::Grits, [](Dispatch& d) { d.Campfire("grits fire", 10, true, true); },
     "grits fire", C::Grits, C::Corn, E::Campfire},
    {"GritsStartAnEmptyFireWithABowl", C::Grits, [](Dispatch& d) { d.Campfire("empty fire", 10, false); },
     "empty fire", C::Grits, C::Bowl, E::Campfire},
    {"BarrelAtTheFirstFreeAnvil", C::Barrel,
     [](Dispatch& d) {
       d.Taken(d.Place<VantorExtensionAnvil>(d.minprod->allExtensionAnvil, "busy anvil", 10));
       d.Place<VantorExtensionAnvil>(d.minprod->allExtensionAnvil, "anvil", 12);
     },
     "anvil", C::Barrel, C::Barrel, E::Anvil},
    {"BowlAtAnAnvil", C::Bowl, [](Dispatch& d) { d.Place<VantorExtensionAnvil>(d.minprod->allExtensionAnvil, "anvil", 10); },
     "anvil", C::Bowl, kHeld, E::Anvil},
    {"WaterAtACactus", C::Water,
     [](Dispatch& d) { d.Place<VantorExtensionCactus>(d.minprod->allExtensionCactus, "cactus", 10); }, "cactus",
     C::Water, kHeld, E::Cactus},
    {"CornOilPrefersALoadedPressAndItsSpot", C::CornOil,
     [](Dispatch& d) {
       // A press with its barrel is chosen over an earlier empty one and asks for roasted corn; an
       // empty press asks for the barrel first.
       d.Minpress("empty press", 10, false);
       d.Minpress("press", 12, true);
     },
     "press spot", C::CornOil, C::RoastedCorn, E::Minpress},
    {"CornOilLoadsAnEmptyPressWithABarrel", C::CornOil, [](Dispatch& d) { d.Minpress("press", 10, false); },
     "press spot", C::CornOil, C::Barrel, E::Minpress},
    {"BlackOilOilOnceTheBarrelsAreIn", C::BlackOil,
     [](Dispatch& d) {
       // The first pump has its barrels but is not open for material, so it is skipped. The second
       // has all three and asks for oil; with two, as in the next row, it would still ask for a
       // barrel.
       d.Pumpjack("full pump", 10, false, 3);
       d.Pumpjack("pump", 12, true, 3);
     },
     "pump oil spot", kHeld, C::CornOil, E::Pumpjack},
    {"BlackOilBarrelsFirst", C::BlackOil, [](Dispatch& d) { d.Pumpjack("pump", 10, true, 2); }, "pump barrel spot",
     kHeld, C::Barrel, E::Pumpjack},
    {"GrapeOnlyOnceGrown", C::Grape,
     [](Dispatch& d) {
       auto& v = d.Vineyard("vineyard", 10, true);
       d.Grape("small grape", 12, v, 0.79f);
       d.Grape("grape", 14, v, 0.8f);
     },
     "grape", C::Grape, C::Grape, E::Vineyard},
    {"GrapeElseAGrowingVineyard", C::Grape,
     [](Dispatch& d) {
       // Ripe, but only the grape on it could be picked, and at 0.5 that is too small. The search
       // falls back to a growing vineyard, which may be hidden.
       auto& v = d.Vineyard("ripe vineyard", 10, true);
       d.Grape("small grape", 12, v, 0.5f);
       Dispatch::Hide(d.Vineyard("vineyard", 14, false));
     },
     "vineyard", C::Grape, kHeld, E::Vineyard},
};

class DispatchCases : public Dispatch, public ::testing::WithParamInterface<Case> {};

TEST_P(DispatchCases, SendsTheWorkerWhereTheRulesSay) {
  const Case& c = GetParam();
  // Employ comes before arrange so that a row can change the employment or take it away.
  Employ(*worker, DoorFor(c.product));
  c.arrange(*this);
  // Rows that removed the job have no door to ask for the building, so the waremine is passed in
  // its place.
  recipes->LetsWorking(worker, c.product, worker->targetJob ? worker->targetJob->GetJob() : waremineDoor->GetJob());

  Vec3 expected = kNowhere;
  if (c.walkTo) {
    GameObject* target = nullptr;  // hidden sites are sought too
    // The first object with the name is taken, so object names within a row must be unique.
    for (const auto& o : scene->objects())
      if (!target && o->name() == c.walkTo) target = o.get();
    // Stops the row when walkTo names no object, before the null pointer would be read.
    ASSERT_NE(target, nullptr) << c.walkTo;
    expected = target->Position();
  }
  EXPECT_EQ(worker->agent->destination(), expected);
  EXPECT_EQ(worker->job_TargetPlanResource, c.plan);
  EXPECT_EQ(worker->job_TargetPreResource, c.pre);
  EXPECT_EQ(worker->job_TargetExtension, c.extension);
  EXPECT_EQ(worker->job_NoEnergy, c.tooTired);
  if (c.walkTo && c.extension != E::None) {
    // A choice reserves nothing: the worker stays ready and holds no site until one takes it.
    EXPECT_TRUE(worker->job_Ready);
    EXPECT_FALSE(worker->targetJobPlace);
  }
}

INSTANTIATE_TEST_SUITE_P(Dispatcher, DispatchCases, ::testing::ValuesIn(kCases), ByName());

TEST_F(Dispatch, GritsTooTiredTurnsTheDoorToRoastedCorn) {
  Employ(*worker, *kitchenDoor);
  // The cost is raised after placing, from 10 to 80, above the worker's 50. Besides marking the
  // worker, the refusal changes what the whole door produces.
  Campfire("grits fire", 10, true).energyConsume = 80;
  recipes->LetsWorking(worker, C::Grits, kitchen);
  EXPECT_TRUE(worker->job_NoEnergy);
  EXPECT_EQ(kitchenDoor->GetActiveTargetResources(), C::RoastedCorn);
}

TEST_F(Dispatch, AHomelessWorkerLosesItsJob) {
  Employ(*worker, *waremineDoor);
  // A free ore within the worker's energy, so that the missing home is the only reason to lose the
  // job.
  Place<OrvAsdiumOre>(waremine->allAsdiumOre, "ore", 10);
  worker->targetDoorRestArea.Reset();  // as when the home door is destroyed
  recipes->LetsWorking(worker, C::AsdiumOre, waremine);
  EXPECT_EQ(waremineDoor->GetTargetWorker(), nullptr);
  // The job has to be undone on both sides: the door forgets the worker and the worker forgets the
  // door.
  EXPECT_FALSE(worker->targetJob);
}

TEST_F(Dispatch, AFinishedWorkerIsWalkedBackToItsDoorOrTheBook) {
  Employ(*worker, *waremineDoor);
  worker->job_Finished = true;
  // A value other than None, so that the check below proves it was cleared.
  worker->job_TargetPreResource = C::Barrel;
  recipes->LetsWorking(worker, C::AsdiumOre, waremine);
  EXPECT_EQ(worker->job_TargetPreResource, C::None);
  EXPECT_EQ(worker->agent->destination(), waremineDoor->gameObject().Position());

  // With the waremine gone the worker has no door to return to. Its home still stands, yet a
  // finished worker is sent to the book, not home as an idle one would be.
  scene->Destroy(waremine->gameObject());
  Frames(1);
  worker->job_Finished = true;
  recipes->LetsWorking(worker, C::AsdiumOre, nullptr);
  EXPECT_EQ(worker->agent->destination(), recipes->gameObject().Position());
}

TEST_F(Dispatch, TwoWorkersMaySeekTheSameFreeSite) {
  Employ(*worker, *waremineDoor);
  VantorDoorWaremine* second = nullptr;
  auto& other = JobBuilding<VantorBuildingWaremine>("second waremine", {0, 0, 60}, second);
  VantorWorker& ann = Worker("Ann", {6, 0, 6});
  // Without a home of her own Ann would lose her job instead of being sent to the ore.
  ann.targetDoorRestArea = &Home("ann home", {22, 0, 0});
  ann.job_Ready = true;
  Employ(ann, *second);
  // Built by hand because Place appends to a single list, and this ore has to be in the lists of
  // both buildings.
  GameObject& ore = Object("ore", {10, 0, 50});
  ore.AddComponent<OrvAsdiumOre>();
  waremine->allAsdiumOre.push_back(&ore);
  other.allAsdiumOre.push_back(&ore);
  recipes->LetsWorking(worker, C::AsdiumOre, waremine);
  // The first call leaves the ore without a worker, so it is still free when Ann's search reaches
  // it.
  recipes->LetsWorking(&ann, C::AsdiumOre, &other);
  EXPECT_EQ(worker->agent->destination(), ore.Position());
  EXPECT_EQ(ann.agent->destination(), ore.Position());
}

}  // namespace
}  // namespace vantor::test
