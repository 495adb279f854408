// The worker panel on the real colony: a tapped worker opens it, next and previous step through
// the colony's workers, feeding and going home, each refusal with its cue, and the one line that
// says why a worker is not working.

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/WorkerPanelFixture.h"
#include "ui/UIBuilding.h"
#include "workers/VantorWorker.h"
#include "workers/WorkerTapPick.h"

namespace vantor::test {
namespace {

class WorkerPanelTest : public ::testing::Test, public WorkerPanelFixture {
 protected:
  VantorBuildingRestArea& Home() {
    if (!home_) {
      home_ = &PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(1));
      Frames(1);
    }
    return *home_;
  }
  VantorBuildingRestArea* home_ = nullptr;
};

TEST_F(WorkerPanelTest, ATappedWorkerOpensThePanelOnItAndTheCameraFollowsIt) {
  VantorWorker& w = HousedWorker(Home(), 0, {6, 0, 6});
  w.currentEnergy = 40;
  Frames(1);
  const size_t mark = Mark();
  TapOn(w.gameObject());
  ASSERT_TRUE(Shown(WorkerPanel().containerToolsWorker));
  EXPECT_EQ(WorkerPanel().targetWorker.get(), &w.gameObject());
  EXPECT_EQ(Text(WorkerPanel().textWorkerName), w.gameObject().name());
  EXPECT_EQ(Text(WorkerPanel().textHealthInfo), "20/20");
  EXPECT_EQ(Text(WorkerPanel().textEnergyInfo), "40/100");
  EXPECT_EQ(CuesSince(mark), std::vector<std::string>{"cue.press"});
  EXPECT_TRUE(Shown(w.part_Pointer));
  Frames(1);
  EXPECT_EQ(Camera().targetFollowing.get(), &w.gameObject());
  EXPECT_TRUE(Camera().isFollow);

  PressOnWorkerPanel("workerpanel.close");
  Frames(1);
  EXPECT_FALSE(Shown(WorkerPanel().containerToolsWorker));
  EXPECT_FALSE(WorkerPanel().targetWorker);
  EXPECT_FALSE(Shown(w.part_Pointer));
  EXPECT_FALSE(Camera().isFollow);
}

// A worker is a few pixels tall and often stands in a building's box: a press on it or near it
// picks it before the building behind, while a press on the building away from its workers still
// opens the building, and one on open ground opens nothing.
TEST_F(WorkerPanelTest, APressPicksTheWorkerOnOrNearItBeforeTheBuildingBehind) {
  VantorBuildingRestArea& home = Home();
  const Vec3 door = home.allDoors[0]->gameObject().Position();
  VantorWorker& atDoor = HousedWorker(home, 0, door - home.gameObject().Position());
  VantorWorker& inside = HousedWorker(home, 1, {0, 0, 0});  // in the rest area's box
  atDoor.gameObject().SetLocalPosition(door);
  Frames(1);
  auto& camera = *scene.mainCamera();
  const auto onScreen = [&](Vec3 world) {
    auto at = camera.WorldToScreenPoint(world);
    EXPECT_TRUE(at);
    return at.value_or(Vec2{});
  };
  const float nearby = kWorkerPickRadius * scene.ui().scale() * 0.6f;
  // The open part of the building: the point of its box drawn farthest from both workers.
  Vec2 openPart = onScreen(home.gameObject().Position() + Vec3{0, 2, 0});
  float best = -1;
  for (float dx : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f})
    for (float dz : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f}) {
      const Vec2 p = onScreen(home.gameObject().Position() + Vec3{dx, 2, dz});
      auto hit = scene.physics().Raycast(camera.ScreenPointToRay(p), camera.farClip);
      if (!hit || &hit->collider->gameObject() != &home.gameObject()) continue;
      float d = 1e9f;
      for (const VantorWorker* w : {&atDoor, &inside}) {
        const Vec2 q = onScreen(w->gameObject().Position() + Vec3{0, 0.5f, 0});
        d = std::min(d, std::hypot(p.x - q.x, p.y - q.y));
      }
      if (d > best) best = d, openPart = p;
    }
  ASSERT_GT(best, 2 * kWorkerPickRadius * scene.ui().scale()) << "no part of the rest area lies clear of its workers";

  // Workers walk between cases: each point is taken where the camera shows things at the press.
  const auto feet = [&](const VantorWorker& w) { return onScreen(w.gameObject().Position() + Vec3{0, 0.3f, 0}); };
  struct Case {
    const char* name;
    std::function<Vec2()> at;
    const VantorWorker* worker;  // the worker whose panel opens, or none
    bool restArea;               // the rest area's panel opens
  };
  const Case cases[] = {
      {"on the worker at its door", [&] { return feet(atDoor); }, &atDoor, false},
      {"beside the worker at its door", [&] { return Vec2{feet(atDoor).x + nearby, feet(atDoor).y}; }, &atDoor, false},
      {"on the worker inside the building's box", [&] { return feet(inside); }, &inside, false},
      {"on the building, clear of its workers", [&] { return openPart; }, nullptr, true},
      {"on open ground", [&] { return onScreen(home.gameObject().Position() + Vec3{0, 0, -30}); }, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIBuilding::current->HiddenAllUIContainers();
    WorkerPanel().HiddenUI();
    Frames(1);
    platform.input.Tap(c.at());
    Frames(1);
    EXPECT_EQ(WorkerPanel().targetWorker.get(), c.worker ? &c.worker->gameObject() : nullptr);
    EXPECT_EQ(Shown(WorkerPanel().containerToolsWorker), c.worker != nullptr);
    EXPECT_EQ(Shown(RestPanel().containerUI), c.restArea);
  }
}

TEST_F(WorkerPanelTest, NextAndPreviousGoRoundTheColonysWorkers) {
  VantorWorker* w[3] = {&HousedWorker(Home(), 0, {4, 0, 6}), &HousedWorker(Home(), 1, {-4, 0, 6}),
                        &NewWorker(Home().gameObject().Position() + Vec3{0, 0, 10})};
  Frames(1);
  ASSERT_EQ(Manager().workers.size(), 3u);
  WorkerPanel().ShowWorker(w[1]->gameObject());
  // {button, the worker selected after it}
  const std::pair<const char*, int> presses[] = {{"workerpanel.next", 2}, {"workerpanel.next", 0},
                                                 {"workerpanel.previous", 2}, {"workerpanel.previous", 1}};
  for (const auto& [button, selected] : presses) {
    PressOnWorkerPanel(button);
    Frames(1);
    EXPECT_EQ(WorkerPanel().targetWorker.get(), &w[selected]->gameObject()) << button;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(w[i]->part_Pointer), i == selected) << button << " marker " << i;
  }
}

// Stepping over an empty colony divided by zero: now it is refused and nothing changes.
TEST_F(WorkerPanelTest, NextOrPreviousWithNoWorkerIsRefused) {
  ASSERT_TRUE(Manager().workers.empty());
  for (auto step : {&OrvUIWorker::NextWorker, &OrvUIWorker::PrevWorker}) {
    const size_t mark = Mark();
    (WorkerPanel().*step)();
    Frames(1);
    EXPECT_EQ(CuesSince(mark), std::vector<std::string>{"cue.refused"});
    EXPECT_FALSE(WorkerPanel().targetWorker);
    EXPECT_FALSE(Shown(WorkerPanel().containerToolsWorker));
  }
}

struct FeedCase {
  const char* name;
  int32_t energy, health;
  int32_t grits;
  const char* cue;
  bool eats;
};

class Feeding : public ::testing::TestWithParam<FeedCase>, public WorkerPanelFixture {};

TEST_P(Feeding, EatsOneFoodOnlyWhenThereIsRoomAndFood) {
  const FeedCase& c = GetParam();
  auto& home = PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(1));
  Frames(1);
  for (TypeConsumable food : {TypeConsumable::Corn, TypeConsumable::RoastedCorn, TypeConsumable::Grits, TypeConsumable::Grape})
    Manager().SetDataResource(food, 0);
  Manager().SetDataResource(TypeConsumable::Grits, c.grits);
  VantorWorker& w = HousedWorker(home, 0);
  WorkerPanel().ShowWorker(w.gameObject());
  w.currentEnergy = c.energy;
  w.currentHealth = c.health;
  const size_t mark = Mark();
  PressOnWorkerPanel("workerpanel.feed");
  EXPECT_EQ(CuesSince(mark), std::vector<std::string>{c.cue});
  EXPECT_EQ(Manager().GetDataResource(TypeConsumable::Grits), c.eats ? c.grits - 1 : c.grits);
  EXPECT_EQ(w.currentEnergy > c.energy || w.currentHealth > c.health, c.eats);
  Frames(1);
  EXPECT_EQ(Text(WorkerPanel().textEnergyInfo), std::to_string(std::min(w.currentEnergy, 100)) + "/100");
}

INSTANTIATE_TEST_SUITE_P(Cases, Feeding,
                         ::testing::Values(FeedCase{"Tired", 30, 20, 3, "cue.press", true},
                                           FeedCase{"Hurt", 100, 5, 3, "cue.press", true},
                                           FeedCase{"FullUp", 100, 20, 3, "cue.refused", false},
                                           FeedCase{"TiredWithNoFood", 30, 20, 0, "cue.refused", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(WorkerPanelTest, GoingHomeWithNobodySelectedIsRefused) {
  const size_t mark = Mark();
  WorkerPanel().GoToRestArea();
  EXPECT_EQ(CuesSince(mark), std::vector<std::string>{"cue.refused"});
}

// Put at its door at once, with its walker: it stands there instead of walking back, keeps its
// job door and has its working and finished flags cleared.
TEST_F(WorkerPanelTest, GoingHomeMovesTheWorkerAndItsWalkerToItsDoorAtOnce) {
  auto& mine = PlaceJob(TypeBuilding::Waremine, Spot(2));
  VantorWorker& w = HousedWorker(Home(), 0, {0, 0, 30});
  Employ(mine, w, TypeConsumable::AsdiumOre);
  Frames(30);  // on its way
  w.job_Working = true;
  w.job_Finished = true;
  WorkerPanel().ShowWorker(w.gameObject());
  const size_t mark = Mark();
  PressOnWorkerPanel("workerpanel.go-home");
  EXPECT_EQ(CuesSince(mark), std::vector<std::string>{"cue.press"});
  const Vec3 door = Home().allDoors[0]->gameObject().Position();
  auto flat = [](Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
  EXPECT_LT(flat(w.gameObject().Position(), door), 1e-3f);
  EXPECT_LT(flat(w.agent->destination(), door), 1e-3f);  // its walker stands there too
  EXPECT_FALSE(w.job_Working);
  EXPECT_FALSE(w.job_Finished);
  EXPECT_NE(w.targetJob.get(), nullptr);
}

TEST_F(WorkerPanelTest, AHousedWorkerWithoutAJobSentHomeStaysThere) {
  VantorWorker& w = HousedWorker(Home(), 0, {0, 0, 40});
  Frames(20);
  WorkerPanel().ShowWorker(w.gameObject());
  PressOnWorkerPanel("workerpanel.go-home");
  const Vec3 door = Home().allDoors[0]->gameObject().Position();
  for (int f = 0; f < 100; ++f) {
    Frames(1);
    ASSERT_LT(std::hypot(w.gameObject().Position().x - door.x, w.gameObject().Position().z - door.z), 2.5f)
        << "frame " << f;
  }
}

// --- Why a worker is not working.

struct StatusCase {
  const char* name;
  // Sets the colony up; `w` is a worker with a home at a rest area, employed at nothing.
  std::function<void(WorkerPanelFixture&, VantorWorker& w)> setUp;
  const char* status;
};

class Status : public ::testing::TestWithParam<StatusCase>, public WorkerPanelFixture {};

TEST_P(Status, TheLineSaysWhyTheWorkerIsNotWorking) {
  auto& home = PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(1));
  Frames(1);
  VantorWorker& w = HousedWorker(home, 0, {0, 0, 8});
  GetParam().setUp(*this, w);
  WorkerPanel().ShowWorker(w.gameObject());
  Frames(1);
  const std::string term = std::string("workerpanel.status.") + GetParam().status;
  EXPECT_EQ(WorkerPanel().textStatus->termKey, term);
  EXPECT_NE(WorkerPanel().textStatus->ShownText(platform.localization), term) << "no text for it";
}

// Employed at a new building of `kind` making `product`, walked to its door and left to the
// dispatcher there.
void AtItsDoor(WorkerPanelFixture& f, VantorWorker& w, TypeBuilding kind, TypeConsumable product) {
  WorkerPanelFixture::Employ(f.PlaceJob(kind, Spot(2)), w, product);
  for (int i = 0; i < 3000 && !(w.job_Ready && w._inOffice); ++i) f.Frames(1);
  ASSERT_TRUE(w.job_Ready && w._inOffice) << "never reached its door";
  f.Frames(10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Status,
    ::testing::Values(
        StatusCase{"NoHome",
                   [](WorkerPanelFixture&, VantorWorker& w) {
                     w.targetDoorRestArea->targetWorker.Reset();
                     w.targetDoorRestArea.Reset();
                   },
                   "no-home"},
        StatusCase{"NoJob", [](WorkerPanelFixture&, VantorWorker&) {}, "no-job"},
        StatusCase{"StorageFull",
                   [](WorkerPanelFixture& f, VantorWorker& w) {
                     WorkerPanelFixture::Employ(f.PlaceJob(TypeBuilding::Waremine, Spot(2)), w, TypeConsumable::AsdiumOre);
                     f.Manager().SetDataResource(TypeConsumable::Barrel, 1000000);
                     f.Frames(2);
                   },
                   "storage-full"},
        StatusCase{"TooTired",
                   [](WorkerPanelFixture& f, VantorWorker& w) {
                     WorkerPanelFixture::Employ(f.PlaceJob(TypeBuilding::Waremine, Spot(2)), w, TypeConsumable::AsdiumOre);
                     w.job_NoEnergy = true;
                   },
                   "too-tired"},
        StatusCase{"WalkingToWork",
                   [](WorkerPanelFixture& f, VantorWorker& w) {
                     WorkerPanelFixture::Employ(f.PlaceJob(TypeBuilding::Waremine, Spot(2)), w, TypeConsumable::AsdiumOre);
                     f.Frames(20);
                   },
                   "walking"},
        StatusCase{"NoFreeSite",
                   [](WorkerPanelFixture& f, VantorWorker& w) {
                     AtItsDoor(f, w, TypeBuilding::Waremine, TypeConsumable::AsdiumOre);  // no ore near it
                   },
                   "no-site"},
        StatusCase{"NoMaterials",
                   [](WorkerPanelFixture& f, VantorWorker& w) {
                     f.Manager().SetDataResource(TypeConsumable::AsdiumOre, 0);
                     AtItsDoor(f, w, TypeBuilding::Minprod, TypeConsumable::Bowl);
                   },
                   "no-materials"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vantor::test
