// The rest-area panel on the real colony: its numbers, the row of every housed worker (of any
// rest area), following and feeding from a row, the list rebuilt when its workers change, the
// panel closing with its rest area, and a homeless worker's row finding it a home at once.

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "ui/WorkerPanelFixture.h"
#include "workers/VantorWorker.h"

namespace vantor::test {
namespace {

class RestAreaPanel : public ::testing::Test, public WorkerPanelFixture {
 protected:
  RestAreaPanel()
      : first(PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(1))),
        second(PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(2))) {
    Frames(1);
  }
  VantorBuildingRestArea& first;
  VantorBuildingRestArea& second;
};

TEST_F(RestAreaPanel, ATapShowsTheHousedWorkersOfEveryRestAreaAndTheCapacity) {
  VantorWorker& a = HousedWorker(first, 0);
  VantorWorker& b = HousedWorker(second, 1);
  NewWorker(first.gameObject().Position() + Vec3{0, 0, 30});  // homeless, far from any door
  Manager().SetDataResource(TypeConsumable::Grits, 7);
  Frames(2);
  const size_t mark = Mark();
  TapOn(first.gameObject(), 2);
  ASSERT_TRUE(Shown(RestPanel().containerUI));
  EXPECT_EQ(CuesSince(mark), std::vector<std::string>{"cue.press"});
  EXPECT_EQ(Text(RestPanel().textWorkerInfo), "2/" + std::to_string(Manager().maxWorker));
  EXPECT_EQ(Text(RestPanel().textGrits), "7");
  Frames(1);
  ASSERT_EQ(Residents().size(), 2u);
  OrvUIItemRestArea* row = ResidentRow(b);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Text(row->texts.textWorkerName), b.gameObject().name());
  EXPECT_EQ(Text(row->texts.textLieIdle), "Job: -");
  EXPECT_EQ(Text(row->texts.textHealthInfo), "20/20");
  EXPECT_NE(ResidentRow(a), nullptr);
  EXPECT_EQ(Camera().targetFollowing.get(), &first.gameObject());
}

TEST_F(RestAreaPanel, TheListFollowsWhoIsHousedNotOnlyHowMany) {
  VantorWorker& a = HousedWorker(first, 0);
  RestPanel().ShowBuilding(first.gameObject());
  Frames(1);
  ASSERT_NE(ResidentRow(a), nullptr);
  // In one frame one worker loses its home and another finds one: the count stays at one.
  VantorWorker& b = NewWorker(second.gameObject().Position() + Vec3{0, 0, 6});
  Frames(1);
  first.allDoors[0]->targetWorker.Reset();
  a.targetDoorRestArea.Reset();
  second.allDoors[0]->targetWorker = &b;
  Frames(2);
  ASSERT_EQ(Residents().size(), 1u);
  EXPECT_NE(ResidentRow(b), nullptr);
  EXPECT_EQ(ResidentRow(a), nullptr);
}

TEST_F(RestAreaPanel, ARowFollowsItsWorkerAndFeedsIt) {
  VantorWorker& a = HousedWorker(first, 0);
  for (TypeConsumable food : {TypeConsumable::Corn, TypeConsumable::RoastedCorn, TypeConsumable::Grape})
    Manager().SetDataResource(food, 0);
  Manager().SetDataResource(TypeConsumable::Grits, 2);
  RestPanel().ShowBuilding(first.gameObject());
  Frames(1);
  // {energy, cue of the feed button}: a worker at full energy and health is refused.
  for (const auto& [energy, cue] : {std::pair{100, "cue.refused"}, std::pair{10, "cue.press"}}) {
    a.currentEnergy = energy;
    const size_t mark = Mark();
    Press(ResidentRow(a)->gameObject(), "restarea.feed");
    EXPECT_EQ(CuesSince(mark), std::vector<std::string>{cue}) << energy;
  }
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::Grits), 1);

  Press(ResidentRow(a)->gameObject(), "restarea.follow");
  Frames(1);
  EXPECT_FALSE(Shown(RestPanel().containerUI));  // one panel at a time
  EXPECT_TRUE(Shown(WorkerPanel().containerToolsWorker));
  EXPECT_EQ(WorkerPanel().targetWorker.get(), &a.gameObject());
  EXPECT_EQ(Camera().targetFollowing.get(), &a.gameObject());
}

TEST_F(RestAreaPanel, ThePanelClosesWhenItsRestAreaGoes) {
  HousedWorker(first, 0);
  RestPanel().ShowBuilding(first.gameObject());
  Frames(1);
  first.currentHealth = 0;
  Frames(2);
  EXPECT_FALSE(Shown(RestPanel().containerUI));
  EXPECT_TRUE(Residents().empty());
  const size_t mark = Mark();
  RestPanel().ShowUI();  // nothing to show
  EXPECT_EQ(CuesSince(mark), std::vector<std::string>{"cue.refused"});
  EXPECT_FALSE(Shown(RestPanel().containerUI));
}

// The homeless row's find: put at once at an open door with its walker, it claims the door.
TEST_F(RestAreaPanel, AHomelessWorkersFindPutsItAtAnOpenDoorAndItMovesIn) {
  for (auto* area : {&first, &second})
    for (int d = 0; d < 2; ++d) HousedWorker(*area, d);
  VantorWorker& w = NewWorker(first.gameObject().Position() + Vec3{0, 0, 40});
  Frames(1);
  GameObject& rowObject = scene.CreateObject("homeless row");
  auto& row = rowObject.AddComponent<OrvUIItemCoordinateCenter>();
  row.targetWorker = &w;
  row.UpdateUIData();
  size_t mark = Mark();
  row.FindRestArea();  // every door taken
  EXPECT_EQ(CuesSince(mark), std::vector<std::string>{"cue.refused"});

  // A resident dies; its door still reads closed until the find opens it again.
  VantorWorker* resident = second.allDoors[1]->targetWorker.get();
  scene.Destroy(resident->gameObject());
  Frames(1);
  mark = Mark();
  row.FindRestArea();
  EXPECT_EQ(CuesSince(mark), std::vector<std::string>{"cue.press"});
  const Vec3 door = second.allDoors[1]->gameObject().Position();
  EXPECT_LT(std::hypot(w.gameObject().Position().x - door.x, w.gameObject().Position().z - door.z), 1e-3f);
  EXPECT_LT(std::hypot(w.agent->destination().x - door.x, w.agent->destination().z - door.z), 1e-3f);
  Frames(5);
  EXPECT_EQ(w.targetDoorRestArea.get(), second.allDoors[1].get());
  EXPECT_TRUE(rowObject.IsDestroyed() || !rowObject.activeSelf());  // housed: off the homeless list
}

}  // namespace
}  // namespace vantor::test
