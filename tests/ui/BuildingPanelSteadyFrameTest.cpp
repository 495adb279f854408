// Once a job building has been shown, its panel refreshes from it every frame, open or closed:
// with nothing changing in the colony, the closed panel's refresh allocates nothing.

#include "BuildingPanelFixture.h"
#include "CountingAllocator.h"

namespace vantor::test {
namespace {

class ClosedPanel : public ::testing::Test, public BuildingPanelFixture {};

TEST_F(ClosedPanel, RefreshesFrameByFrameWithoutAllocating) {
  auto& home = PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(0));
  VantorJobBuilding& waremine = PlaceJob(TypeBuilding::Waremine, Spot(1));
  Frames(1);
  VantorWorker& employed = HousedWorker(home, 0);
  HousedWorker(home, 1);
  Employ(waremine, employed);
  JobPanel().ShowBuilding(waremine.gameObject());
  Frames(2);
  PressOnJobPanel("buildingjob.close");
  Frames(5);  // the lists built again behind the closed panel, the closed rows gone

  const uint64_t before = counting::allocations.load();
  for (int i = 0; i < 50; ++i) JobPanel().UpdateUIData();
  EXPECT_EQ(counting::allocations.load() - before, 0u);
}

}  // namespace
}  // namespace vantor::test
