// The history takes its samples into rings made when the colony starts, and the open storage view
// redraws its graphs into series made when it first opened: minute after minute of sampling and
// redrawing allocates nothing.

#include <gtest/gtest.h>

#include "CountingAllocator.h"
#include "buildings/BuildingsFixture.h"
#include "market/VantorGlobalStorage.h"
#include "market/VantorStorageHistory.h"

namespace vantor::test {
namespace {

class StorageSteadyFrame : public ::testing::Test, public ColonyFixture {};

TEST_F(StorageSteadyFrame, SamplingAndRedrawingTheGraphsAllocateNothing) {
  VantorStorageHistory& history = *VantorStorageHistory::current;
  VantorGlobalStorage& view = *VantorGlobalStorage::current;
  history.sampleSeconds = 1;
  Frames(1);
  view.ShowUI();
  Frames(2 * 50);  // two samples drawn: the labels have their texts
  ASSERT_EQ(history.count(), 2u);

  const uint64_t before = counting::allocations.load();
  for (int step = 0; step < 5 * 50; ++step) {
    if (step % 7 == 0) Manager().AddResource(TypeConsumable::AsdiumOre, 1);
    history.FixedUpdate();
    view.Update();
  }
  EXPECT_EQ(counting::allocations.load() - before, 0u);
  EXPECT_EQ(history.count(), 7u);
  EXPECT_EQ(view.textGraphSpan->args.back(), "7");
}

}  // namespace
}  // namespace vantor::test
