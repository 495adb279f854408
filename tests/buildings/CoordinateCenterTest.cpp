// Recruitment, the homeless list and the reset of the coordinate center.

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "core/VantorSaveSystem.h"
#include "buildings/BuildingsFixture.h"
#include "platform/Ui.h"

namespace vantor::test {
namespace {

// Not derived from ::testing::Test, so that it can be combined with either Test or TestWithParam
// without a second Test base.
class Center : public ColonyFixture {
 public:
  Center() {
    // The member initializer has already placed `center` when this body runs, so the template is
    // set before the building's first frame.
    center.objectWorker = Manager().workerTemplate;
    Frames(1);
  }
  VantorBuildingCoordinateCenter& center = PlaceAs<VantorBuildingCoordinateCenter>(TypeBuilding::CoordinateCenter, Spot(4));

  int32_t Credit() const { return Manager().GetDataResource(TypeConsumable::CloudCredit); }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    // A destroyed row can still be among the children until the frame ends, so it is skipped here.
    for (GameObject* row : center.parentItemContent->children())
      if (!row->IsDestroyed()) names.push_back(row->GetComponentInChildren<Label>()->text);
    return names;
  }
};

using Outcome = VantorBuildingCoordinateCenter::Recruit;

// `capacity`, `workers` and `credit` set the colony up before the call; `recruited` decides the
// expected changes in workers, credit and cues, and `outcome` is the expected return value.
struct RecruitCase {
  std::string name;
  int32_t capacity;
  int workers;
  int32_t credit;
  bool recruited;
  VantorBuildingCoordinateCenter::Recruit outcome;
};

class Recruit : public ::testing::TestWithParam<RecruitCase>, public Center {};

TEST_P(Recruit, SpendsThePriceOnlyWhenThereIsRoomAndCredit) {
  const RecruitCase& c = GetParam();
  for (int i = 0; i < c.workers; ++i) NewWorker(Spot(5));
  Frames(1);
  // Workers register on their first frame; this makes sure the count the capacity is compared with
  // is exactly the case's own.
  ASSERT_EQ(Manager().workers.size(), static_cast<size_t>(c.workers));
  // Capacity and credit are set after the frame, so no frame update can change them before the
  // recruit call reads them.
  Manager().maxWorker = c.capacity;
  Manager().SetDataResource(TypeConsumable::CloudCredit, c.credit);
  int refused = Played("cue.refused"), pressed = Played("cue.press");

  EXPECT_EQ(center.TryRecruitWorker(), c.outcome);

  size_t expected = static_cast<size_t>(c.workers) + (c.recruited ? 1 : 0);
  // Checked before another frame runs: a recruit has to be listed by the call itself, so that a
  // second call in the same frame counts it.
  EXPECT_EQ(Manager().workers.size(), expected);
  EXPECT_EQ(Credit(), c.credit - (c.recruited ? center.workerPrice : 0));
  EXPECT_EQ(Played("cue.refused"), refused + (c.recruited ? 0 : 1));
  EXPECT_EQ(Played("cue.press"), pressed + (c.recruited ? 1 : 0));
  // Refused cases stop here; some have no workers at all, and back() needs a non-empty list.
  if (!c.recruited) return;
  VantorWorker& recruit = *Manager().workers.back();
  EXPECT_LT(Vec3::Distance(recruit.gameObject().Position(), center.positionSpawn->Position()), 0.01f);
  Frames(1);
  EXPECT_EQ(Manager().workers.size(), expected);  // its first frame does not list it twice
}

// Credit 5 is enough and 4 is not, which fits a price of 5. Zero workers against zero capacity
// already counts as full. With 1 of 1 places taken and no credit both conditions fail, so the
// outcome shows which is tested first.
INSTANTIATE_TEST_SUITE_P(Cases, Recruit,
                         ::testing::Values(RecruitCase{"LastPlaceTakesTheLastCredit", 5, 4, 5, true, Outcome::Recruited},
                                           RecruitCase{"AtCapacity", 5, 5, 100, false, Outcome::AtWorkerCapacity},
                                           RecruitCase{"OverCapacity", 2, 3, 100, false, Outcome::AtWorkerCapacity},
                                           RecruitCase{"NoBuildingsNoCapacity", 0, 0, 100, false, Outcome::AtWorkerCapacity},
                                           RecruitCase{"CapacityIsCheckedBeforeCredit", 1, 1, 0, false,
                                                       Outcome::AtWorkerCapacity},
                                           RecruitCase{"ShortOfCredit", 5, 0, 4, false, Outcome::ShortOfCredit}),
                         ByName{});

class CenterPanel : public ::testing::Test, public Center {};

// ShowUI is not called, so the labels have to be filled by the frame update alone.
TEST_F(CenterPanel, ShowsWorkersAgainstCapacityPriceAndCredit) {
  for (int i = 0; i < 3; ++i) NewWorker(Spot(5));
  Frames(1);
  Manager().SetDataResource(TypeConsumable::CloudCredit, 37);
  Frames(1);
  EXPECT_EQ(center.textWorkerInfo->text, "3/" + std::to_string(Manager().maxWorker));
  EXPECT_EQ(center.textWorkerPrice->text, std::to_string(center.workerPrice));
  EXPECT_EQ(center.textResourceCloudCredit->text, "37");
}

TEST_F(CenterPanel, ListsTheHomelessInWorkerOrderAndAddsARecruitAtOnce) {
  auto& rest = PlaceAs<VantorBuildingRestArea>(TypeBuilding::RestArea, Spot(0));
  VantorWorker& first = NewWorker(Spot(5));
  VantorWorker& housed = NewWorker(Spot(5));
  VantorWorker& third = NewWorker(Spot(5));
  // The middle worker gets the home, so the list has to leave out one entry and still keep the
  // order of those around it.
  rest.allDoors[0]->targetWorker = &housed;
  Frames(2);
  center.ShowUI();
  Frames(1);
  EXPECT_TRUE(center.containerUI->activeSelf());
  EXPECT_EQ(RowNames(), (std::vector<std::string>{first.gameObject().name(), third.gameObject().name()}));

  // Three workers against 10 places and 50 credit leave nothing to refuse the recruit.
  Manager().maxWorker = 10;
  Manager().SetDataResource(TypeConsumable::CloudCredit, 50);
  center.RecruitWorker();
  Frames(1);  // the old rows go; the recruit has drawn its name
  VantorWorker& recruit = *Manager().workers.back();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{first.gameObject().name(), third.gameObject().name(),
                                                  recruit.gameObject().name()}));
}

// A crowd recruited in one frame is listed by one rebuild on the next frame, not one per recruit
// (whose superseded rows would all live until the frame ended).
TEST_F(CenterPanel, ListsACrowdOfOneFrameInOneRebuild) {
  center.ShowUI();
  Frames(1);
  ASSERT_TRUE(RowNames().empty());
  Manager().maxWorker = 200;
  // At a price of 5 the 1000 credit pays for exactly 200 recruits, who also fill exactly 200
  // places; charging or counting one of them twice would make a later call in the loop fail.
  Manager().SetDataResource(TypeConsumable::CloudCredit, 1000);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(center.TryRecruitWorker(), Outcome::Recruited);
  EXPECT_TRUE(center.parentItemContent->children().empty());  // no row made, none to throw away
  Frames(1);
  // Counts the children directly, destroyed ones included, so rows left over from an extra rebuild
  // would show up here though RowNames skips them.
  EXPECT_EQ(center.parentItemContent->children().size(), 200u);
  std::vector<std::string> names;
  for (const Ref<VantorWorker>& w : Manager().workers) names.push_back(w->gameObject().name());
  EXPECT_EQ(RowNames(), names);
}

struct ResetCase {
  std::string name;
  int64_t gameTime;
  bool resets;
};

class Reset : public ::testing::TestWithParam<ResetCase>, public Center {};

// Sets up a data folder with one file in it, asks for a reset at the given play time, and tells
// from the file, the requested scene and the cue whether it went ahead.
TEST_P(Reset, WipesTheDataFolderAndReloadsOnlyAYoungColony) {
  const TempDir data("vantor-reset");
  const std::string& folder = data.path();
  platform.headlessDevice.dataPath = folder;
  VantorSaveSystem::Use(platform.headlessDevice, *platform.files);
  ASSERT_TRUE(platform.files->CreateDirectories(folder, nullptr));
  // The three bytes are only a marker: the test looks at whether the file exists, not at what it
  // holds.
  ASSERT_TRUE(WriteFileDurably(*platform.files, folder + "/data.vantor", Bytes{1, 2, 3}, nullptr));
  Manager().gameTime = GetParam().gameTime;
  int refused = Played("cue.refused");

  center.ResetGame();

  bool resets = GetParam().resets;
  EXPECT_EQ(platform.files->Exists(folder + "/data.vantor"), !resets);
  // The folder itself has to survive in both cases; a reset removes only what is in it.
  EXPECT_TRUE(platform.files->IsDirectory(folder));
  // A reset requests scene 0; -1 means that no scene was requested.
  EXPECT_EQ(platform.headlessScenes.requested, resets ? 0 : -1);
  EXPECT_EQ(Played("cue.refused"), refused + (resets ? 0 : 1));
  // Pairs with Use above, and runs before `data` goes out of scope and removes the folder.
  VantorSaveSystem::Release();
}

// The limit is 3 * 3600 = 10800 seconds and is exclusive: 10799 still resets, 10800 is refused.
INSTANTIATE_TEST_SUITE_P(PlayTime, Reset,
                         ::testing::Values(ResetCase{"LastSecondOfTheThirdHour", 10799, true},
                                           ResetCase{"ThreeHours", 10800, false}),
                         ByName{});

}  // namespace
}  // namespace vantor::test
