// One work wait at every kind of job place: the worker that stays gets the product; a worker that
// leaves mid-wait gets nothing and the place is free again; a second worker that takes the place
// during the wait receives the result.

#include <string>

#include "SiteFixture.h"
#include "extensions/OrvAsdiumOre.h"
#include "extensions/OrvCorn.h"
#include "extensions/OrvGrape.h"
#include "extensions/VantorExtensionAnvil.h"
#include "extensions/VantorExtensionCactus.h"
#include "extensions/VantorExtensionCampfire.h"
#include "extensions/VantorExtensionCornField.h"
#include "extensions/VantorExtensionMinpress.h"
#include "extensions/VantorExtensionVineyard.h"

namespace vantor::test {
namespace {

// A place ready for one wait, and how long that wait is.
struct Prepared {
  // Not owned: it points to a placed site or to a fruit of one, and is valid while that object
  // lives in the scene.
  OrvIJobPlace* place;
  float wait;
};

struct JobCase {
  std::string name;
  // A plain function pointer, so a row can name a free function; that function sees the fixture
  // only through its public members.
  Prepared (*prepare)(SiteTest&);
  TypeExtension sentFor;
  // What the worker is sent to get. The two anvil rows share one prepare function and one
  // extension, so this alone decides whether a bowl or a barrel is made.
  TypeConsumable plan;
  TypeConsumable product;
};

class JobCycle : public SiteTest, public ::testing::WithParamInterface<JobCase> {
 public:
  // The row's place, prepared, with a first worker that has taken it; `before` is the product's
  // stock at that moment.
  struct Begun {
    Prepared p;
    // A reference, so the structured bindings in the tests below still name the scene's worker
    // although Begun itself is returned by value.
    VantorWorker& worker;
    int32_t before;
  };
  Begun Begin() {
    const JobCase& c = GetParam();
    Prepared p = c.prepare(*this);
    VantorWorker& w = Worker(c.sentFor, c.plan);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(Touch(*p.place, w));
    // The stock is read after the touch, so whatever taking the place has already changed is part
    // of `before` and not of the difference checked later.
    return {p, w, Stock(c.product)};
  }
};

Prepared Anvil(SiteTest& t) {
  t.SetStock(TypeConsumable::AsdiumOre, 5);
  auto& a = t.Place<VantorExtensionAnvil>(t.sites.anvil);
  // The cast is needed because brace initialization rejects narrowing to float.
  return {&a, static_cast<float>(a.timeWorking)};
}

Prepared CampfireRoast(SiteTest& t) {
  t.SetStock(TypeConsumable::Corn, 2);
  auto& c = t.Place<VantorExtensionCampfire>(t.sites.campfire);
  return {&c, static_cast<float>(c.timeWorking)};
}

Prepared RipeCactus(SiteTest& t) {
  t.SetStock(TypeConsumable::Barrel, 1);
  auto& c = t.Place<VantorExtensionCactus>(t.sites.cactus);
  c.targetCactus->SetLocalScale({2, 2, 2});  // grown: only the drawing is left
  return {&c, c.timeWorking};
}

Prepared LoadedMinpress(SiteTest& t) {
  auto& m = t.Place<VantorExtensionMinpress>(t.sites.minpress);
  m.objectBarrel->SetActive(true);
  // The counter is set before SetActiveResource, which takes no argument and so depends on state
  // that is already in place.
  m.counterResource = VantorExtensionMinpress::kLoad;
  m.SetActiveResource();
  return {&m, m.timeWorking};
}

Prepared OreDeposit(SiteTest& t) {
  auto& o = t.Place<OrvAsdiumOre>(t.sites.oreDeposit);
  return {&o, static_cast<float>(o.timeWorking)};
}

Prepared RipeCorn(SiteTest& t) {
  auto& f = t.Place<VantorExtensionCornField>(t.sites.cornField);
  f.canHarvest = true;
  // Growth leaves the field with four finished stages and three corn; both are set here so that it
  // matches a field that ripened by itself.
  f.nextStage = 4;
  f.totalFruit = VantorExtensionCornField::kFruits;
  f.ShowAllFruit();
  auto* corn = f.fruit2->GetComponent<OrvCorn>();
  return {corn, static_cast<float>(corn->timeWorking)};
}

Prepared RipeGrape(SiteTest& t) {
  auto& v = t.Place<VantorExtensionVineyard>(t.sites.vineyard);
  for (GameObject* g : {v.fruit1.get(), v.fruit2.get(), v.fruit3.get()}) g->SetLocalScale({0.8f, 0.8f, 0.8f});
  v.canHarvest = true;
  auto* grape = v.fruit1->GetComponent<OrvGrape>();
  return {grape, static_cast<float>(grape->timeWorking)};
}

const JobCase kJobs[] = {
    {"AnvilBowl", Anvil, TypeExtension::Anvil, TypeConsumable::Bowl, TypeConsumable::Bowl},
    {"AnvilBarrel", Anvil, TypeExtension::Anvil, TypeConsumable::Barrel, TypeConsumable::Barrel},
    {"CampfireRoasting", CampfireRoast, TypeExtension::Campfire, TypeConsumable::RoastedCorn,
     TypeConsumable::RoastedCorn},
    {"CactusDrawing", RipeCactus, TypeExtension::Cactus, TypeConsumable::Water, TypeConsumable::Water},
    {"MinpressPressing", LoadedMinpress, TypeExtension::Minpress, TypeConsumable::CornOil, TypeConsumable::CornOil},
    {"OreMining", OreDeposit, TypeExtension::None, TypeConsumable::AsdiumOre, TypeConsumable::AsdiumOre},
    {"CornPicking", RipeCorn, TypeExtension::CornField, TypeConsumable::Corn, TypeConsumable::Corn},
    {"GrapePicking", RipeGrape, TypeExtension::Vineyard, TypeConsumable::Grape, TypeConsumable::Grape},
};

// GoogleTest appends this to the test's name, so row names must be unique and keep to letters,
// digits and underscores.
struct ByName {
  std::string operator()(const ::testing::TestParamInfo<JobCase>& row) const { return row.param.name; }
};

TEST_P(JobCycle, TheWorkerThatStaysCarriesTheProductBack) {
  const JobCase& c = GetParam();
  auto [p, w, before] = Begin();

  Run(p.wait + 1);

  EXPECT_EQ(Stock(c.product), before + 1);
  EXPECT_TRUE(w.job_Finished);
  EXPECT_FALSE(w.job_Working);
  EXPECT_EQ(w.job_TargetResource, c.product);
  EXPECT_FALSE(w.targetJobPlace);
  EXPECT_FALSE(p.place->HaveWorker());
}

TEST_P(JobCycle, AWorkerLeavingMidWaitGetsNothingAndFreesThePlace) {
  const JobCase& c = GetParam();
  auto [p, w, before] = Begin();
  Run(p.wait / 2);
  ASSERT_TRUE(w.job_Working) << "the wait should have begun";

  p.place->SetNoWorker();
  // Half a wait has passed already, so a full one more runs well past the moment the product would
  // have been given.
  Run(p.wait);

  EXPECT_EQ(Stock(c.product), before);
  EXPECT_FALSE(w.job_Finished);
  EXPECT_FALSE(p.place->HaveWorker());
  // Free again: the next worker begins a job of its own.
  VantorWorker& next = Worker(c.sentFor, c.plan);
  ASSERT_TRUE(Touch(*p.place, next));
  Run(kStep * 2);
  EXPECT_TRUE(next.job_Working);
}

TEST_P(JobCycle, ASecondWorkerTakingThePlaceMidWaitReceivesTheResult) {
  const JobCase& c = GetParam();
  auto [p, first, before] = Begin();
  Run(p.wait / 2);
  p.place->SetNoWorker();

  VantorWorker& second = Worker(c.sentFor, c.plan);
  ASSERT_TRUE(Touch(*p.place, second));
  // Just the rest of the first wait plus one. For a wait of 10 that is 6, less than the 10 a fresh
  // wait would need, so the result must come from the wait the first worker began. The argument
  // needs a wait longer than 2.
  Run(p.wait / 2 + 1);

  EXPECT_EQ(Stock(c.product), before + 1);
  EXPECT_TRUE(second.job_Finished);
  EXPECT_EQ(second.job_TargetResource, c.product);
  EXPECT_FALSE(first.job_Finished);
}

// Who holds a place, as a worker asks it: its own reference answers at once, anyone else is
// compared by name like every identity of the colony. HeldBy tells what GetNameWorker compared
// with the asker's name tells.
struct HolderCase {
  std::string name;
  bool askedIsHolder;  // else a second worker asks
  void (*change)(Scene& scene, VantorWorker& holder, VantorWorker& asked);
  bool held;
};

void TakeHoldersName(VantorWorker& holder, VantorWorker& asked) { asked.gameObject().SetName(holder.gameObject().name()); }

const HolderCase kHolders[] = {
    {"ItsHolder", true, nullptr, true},
    {"ItsHolderRenamed", true, [](Scene&, VantorWorker& h, VantorWorker&) { h.gameObject().SetName("renamed"); }, true},
    {"AnotherWorker", false, nullptr, false},
    {"ANamesake", false, [](Scene&, VantorWorker& h, VantorWorker& a) { TakeHoldersName(h, a); }, true},
    {"ANamesakeOfAHolderRenamedAway", false,
     [](Scene&, VantorWorker& h, VantorWorker& a) {
       // The name is copied before the holder changes its own; the other way round both workers
       // would end up with the new name and the place would count as held.
       TakeHoldersName(h, a);
       h.gameObject().SetName("renamed");
     },
     false},
    {"ANamesakeOfAHolderDestroyedThisFrame", false,
     [](Scene& s, VantorWorker& h, VantorWorker& a) {
       TakeHoldersName(h, a);
       // Destroy takes effect with the frame, so until one runs the place still finds its holder
       // and compares its name.
       s.Destroy(h.gameObject());
     },
     true},
    {"ANamesakeOfAHolderGone", false,
     [](Scene& s, VantorWorker& h, VantorWorker& a) {
       TakeHoldersName(h, a);
       s.Destroy(h.gameObject());
       // This frame completes the destruction and is the one difference from the row above.
       s.Frame(SiteTest::kStep);
     },
     false},
};

TEST_P(JobCycle, ThePlaceIsHeldByItsWorkerAndItsNamesakes) {
  const JobCase& c = GetParam();
  // The rows share one scene, but each prepares a place and a holder of its own, so a rename or
  // destruction in one row does not change who holds the next place.
  for (const HolderCase& h : kHolders) {
    Prepared p = c.prepare(*this);
    VantorWorker& holder = Worker(c.sentFor, c.plan);
    ASSERT_TRUE(Touch(*p.place, holder)) << h.name;
    VantorWorker& asked = h.askedIsHolder ? holder : Worker(c.sentFor, c.plan);
    if (h.change) h.change(*scene, holder, asked);
    EXPECT_EQ(p.place->HeldBy(asked), h.held) << h.name;
    // For the renamed holder this needs GetNameWorker to give the current name, not the one the
    // worker had at the touch.
    EXPECT_EQ(p.place->HeldBy(asked), p.place->GetNameWorker() == asked.gameObject().name()) << h.name;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, JobCycle, ::testing::ValuesIn(kJobs), ByName());

}  // namespace
}  // namespace vantor::test
