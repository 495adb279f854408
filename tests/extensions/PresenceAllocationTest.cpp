// The presence step runs every frame at every busy site of the colony: once a job is under way it
// allocates nothing (pinning, turning, the minpress's wheel, the pumpjack's machine check, growth
// steps resuming).


#include "SiteFixture.h"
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

#include "CountingAllocator.h"

namespace vantor::test {
namespace {

// Five rows of sites are set to work side by side, and the heap allocations made while they run on
// are counted and must come to zero. It goes in three stages whose order matters: placing and
// staffing the sites, a warm-up run in which jobs begin and buffers grow, then the counted run.
// Working times of 1000 seconds keep jobs from ending within the roughly 35 seconds simulated in
// all. A check between the last two stages proves that the workers really are busy.
TEST_F(SiteTest, BusySitesAllocateNothingFrameByFrame) {
  constexpr float kLong = 1000;
  SetStock(TypeConsumable::AsdiumOre, 10);
  SetStock(TypeConsumable::Corn, 10);
  SetStock(TypeConsumable::Barrel, 10);
  for (int row = 0; row < 5; ++row) {
    // The rows lie at z = 20, 35, 50, 65 and 80, and within a row x runs from 10 to 115, so each
    // site has its own spot.
    float z = 20.0f + 15.0f * static_cast<float>(row);
    auto at = [z](float x) { return Vec3{x, 0, z}; };

    auto& anvil = Place<VantorExtensionAnvil>(sites.anvil, at(10));
    anvil.timeWorking = static_cast<int32_t>(kLong);
    Touch(anvil, Worker(TypeExtension::Anvil, TypeConsumable::Bowl));

    auto& fire = Place<VantorExtensionCampfire>(sites.campfire, at(20));
    fire.timeWorking = static_cast<int32_t>(kLong);
    Touch(fire, Worker(TypeExtension::Campfire, TypeConsumable::RoastedCorn));

    auto& cactus = Place<VantorExtensionCactus>(sites.cactus, at(30));
    cactus.targetCactus->SetLocalScale({0, 0, 0});
    cactus.timePlantWorking = 1.0f;  // twenty growth steps: they keep resuming during the count
    cactus.timeWorking = kLong;
    Touch(cactus, Worker(TypeExtension::Cactus, TypeConsumable::Water));

    auto& field = Place<VantorExtensionCornField>(sites.cornField, at(45));
    field.timeWorking = static_cast<int32_t>(kLong);
    Touch(field, Worker(TypeExtension::CornField, TypeConsumable::Corn));

    auto& press = Place<VantorExtensionMinpress>(sites.minpress, at(60));
    // The barrel and the full load are put in by hand, so a single worker starts pressing at once
    // instead of making a delivery and leaving.
    press.objectBarrel->SetActive(true);
    press.counterResource = VantorExtensionMinpress::kLoad;
    press.timeWorking = kLong;
    Touch(press, Worker(TypeExtension::Minpress, TypeConsumable::CornOil));

    auto& pump = Place<VantorExtensionPumpjack>(sites.pumpjack, at(70));
    pump.timeWorking = kLong;
    // The pumpjack gets no worker: one empty barrel and one corn oil are enough for its machine to
    // run by itself.
    for (GameObject* slot : {pump.objectEmptyBarrel1.get(), pump.objectCornOilBarrel1.get()}) slot->SetActive(true);

    auto& vines = Place<VantorExtensionVineyard>(sites.vineyard, at(85));
    vines.timeWorking = static_cast<int32_t>(kLong);
    Touch(vines, Worker(TypeExtension::Vineyard, TypeConsumable::Grape));

    auto& ore = Place<OrvAsdiumOre>(sites.oreDeposit, at(95));
    ore.timeWorking = static_cast<int32_t>(kLong);
    Touch(ore, Worker(TypeExtension::None, TypeConsumable::AsdiumOre));

    auto& ripe = Place<VantorExtensionCornField>(sites.cornField, at(105));
    ripe.canHarvest = true;
    ripe.ShowAllFruit();
    // On a ripe field the job place is the fruit, so the working time and the worker go to the
    // corn, not to the field.
    auto* corn = ripe.fruit1->GetComponent<OrvCorn>();
    corn->timeWorking = static_cast<int32_t>(kLong);
    Touch(*corn, Worker(TypeExtension::CornField, TypeConsumable::Corn));

    auto& ripeVines = Place<VantorExtensionVineyard>(sites.vineyard, at(115));
    ripeVines.canHarvest = true;
    ripeVines.fruit1->SetLocalScale({0.8f, 0.8f, 0.8f});
    auto* grape = ripeVines.fruit1->GetComponent<OrvGrape>();
    grape->timeWorking = static_cast<int32_t>(kLong);
    Touch(*grape, Worker(TypeExtension::Vineyard, TypeConsumable::Grape));
  }
  Run(10);  // every job has begun and every buffer has reached its size
  size_t busy = 0;
  for (const auto& o : scene->objects())
    if (const VantorWorker* w = o->GetComponent<VantorWorker>()) busy += w->job_Working ? 1 : 0;
  // Ten sites a row, but the pumpjack has no worker, so 5 x 9 = 45 must be working. Without this
  // check, idle sites would also give a count of zero.
  ASSERT_EQ(busy, 5u * 9u);

  const uint64_t before = counting::allocations.load();
  // 200 frames of 0.1 seconds; only the difference counts, as setup and warm-up may allocate.
  Run(20);
  EXPECT_EQ(counting::allocations.load() - before, 0u);
}

}  // namespace
}  // namespace vantor::test
